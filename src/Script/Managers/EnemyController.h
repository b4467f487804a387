#pragma once

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/World.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace game {

class Manage;

// Which template list an opponent of a wave is made from.
enum class From : std::uint8_t { Enemy, Boss };

// One opponent of a wave: the target positions its place is drawn from (both ends included) and the
// element of Enemy or Boss it is made of.
struct Opponent {
    std::int32_t first = 0;
    std::int32_t last = 0;
    From from = From::Enemy;
    std::int32_t index = 0;

    // Where its reference goes: 1 for the first group and the boss; 2, 3 and 4 for positions 5-8,
    // 9-12 and 13-16, which go into a drawn slot.
    constexpr int group() const {
        if (first == 5 && last == 8) return 2;
        if (first == 9 && last == 12) return 3;
        if (first == 13 && last == 16) return 4;
        return 1;
    }
};

// One wave step of one level: its opponents in creation order, and whether the level's script runs
// out after it or its balloon wave begins.
struct WaveCell {
    std::array<Opponent, 4> opponents{};
    std::int32_t count = 0;
    bool last = false;
    bool balloonWave = false;

    std::span<const Opponent> entries() const { return {opponents.data(), static_cast<std::size_t>(count)}; }
};

// The cell of the level table for a level and a wave step; an empty cell for a level outside 1-40 or
// a step outside 0-4.
const WaveCell& waveCell(std::int32_t level, std::int32_t step);

// The level script: places each level's opponents wave by wave on the sixteen target positions, the
// next wave once the last stand of the previous one is gone; runs the balloon waves and the bosses,
// and wins the level when its script has run out.
class EnemyController : public plat::Behaviour {
  public:
    // Element n (1 to 16) is target position n; element 0 is never drawn.
    std::vector<plat::ObjectHandle> Targets;
    plat::Ref<game::Manage> Manage;
    plat::ObjectHandle Player;
    // The wave step: 0 to 4 while waves remain, 5 or 6 once the level's script has run out.
    std::int32_t Level = 0;
    std::vector<plat::TemplateRef> Boss;
    // Element 0: the latest enemy of the first group; element 1: the latest boss.
    std::vector<plat::ObjectHandle> OutPut1;
    std::vector<plat::ObjectHandle> OutPut2;
    std::vector<plat::ObjectHandle> OutPut3;
    std::vector<plat::ObjectHandle> OutPut4;
    std::vector<plat::TemplateRef> Enemy;
    plat::ObjectHandle Target;
    std::vector<plat::TemplateRef> Balloons;
    bool Balloon = false;
    std::int32_t Count = 0;
    float BallonsTimer = 0.0f;
    std::int32_t random = 0;
    bool Once = false;

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void newEnemy();
    static void exposeFields();

  private:
    plat::Routine EndLevel();
    bool newOpponent(const Opponent& o);
    void newBalloon();
};

} // namespace game
