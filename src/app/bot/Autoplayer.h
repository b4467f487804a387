#pragma once

#include "bot/Aim.h"
#include "bot/SceneIndex.h"

#include "platform/Handle.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Random.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class World;
class Object;
} // namespace plat

namespace bot {

// Who plays. The expert aims each shot by flying it ahead of time, leads what moves, shops and uses
// items. The novice is a measuring tool for the game's difficulty, a first-time player: it aims at
// where a target is now (never ahead of it), its hand misses the drag it meant (unsteadyDrag), it
// waits 0.6 to 1.2 s between shots, and it never shops or uses an item.
enum class Skill { Expert, Novice };

// Plays the game through the pointer alone, at a person's pace: reads the scene, presses the menu
// buttons a player would, and aims each shot by flying it ahead of time under the game's own launch
// rules. Its chance is its own, so the game's draws stay as they are.
class Autoplayer {
  public:
    explicit Autoplayer(plat::World& world, std::uint64_t seed, Skill skill = Skill::Expert);

    // The pointer for the coming frame; call it before each frame. A live press takes the game
    // back from the bot for good; until then `live` is ignored.
    plat::PointerSample next(plat::PointerSample live);

    bool active() const { return active_; }
    Skill skill() const { return skill_; }
    void setActive(bool on);

    // The shots released so far; for tools and tests.
    int shotsTaken() const { return shots_; }

  private:
    enum class Phase { Idle, Pausing, Clicking, Drawing };

    struct Seen {
        plat::ObjectHandle object;
        plat::Vec2 at;
        plat::Vec2 velocity;
        std::uint64_t frame = 0;
    };

    plat::PointerSample decide();
    plat::PointerSample draw();
    plat::PointerSample click();
    bool shownButton(std::string_view name) const;
    bool startClick(const std::string& button);
    bool press(const char* name);
    const char* wantedPurchase() const;
    bool playing() const;
    bool useItem();
    bool startShot();
    std::optional<Target> targetFor(const plat::Object& foe) const;
    plat::Vec2 velocityOf(const plat::Object& o) const;
    // Who to shoot at, most pressing first.
    std::vector<const plat::Object*> rankTargets() const;
    void observe();
    // The scene's start-menu controller and item bar, looked up once for each scene opened: a
    // search of every object each frame costs more than the game's own frame.
    void refreshSceneParts() const;
    template <class T> T* scenePart(const plat::ObjectHandle& h) const;
    plat::PointerSample up() const { return {false, last_}; }
    plat::PointerSample at(plat::Vec2 worldPoint, bool down);
    void pause(float lo, float hi);

    plat::World& world_;
    mutable SceneIndex index_;
    plat::Random random_;
    Skill skill_;
    bool active_ = true;
    Phase phase_ = Phase::Idle;
    int frames_ = 0;  // left in the current phase
    plat::Vec2 last_; // the pointer, on screen

    std::string button_;
    int clickStage_ = 0;

    plat::ObjectHandle target_;
    plat::Vec2 press_;
    plat::Vec2 drag_;
    plat::Vec2 wobble_;
    int drawFrames_ = 0;
    int drawn_ = 0;
    int shots_ = 0;

    std::vector<Seen> seen_;

    mutable std::uint64_t partsScene_ = ~std::uint64_t{0};
    mutable plat::ObjectHandle startMenu_;
    mutable plat::ObjectHandle itemBar_;
    mutable plat::ObjectHandle levelScript_;
};

} // namespace bot
