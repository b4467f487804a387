#pragma once

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/World.h"

#include <array>
#include <cstdint>
#include <optional>

namespace game {

class Manage;

// Enemy archers come in difficulty levels 1 to kEnemyLevels.
inline constexpr int kEnemyLevels = 4;
// Health taken per hit, by zone, for each difficulty level (index level - 1).
inline constexpr std::array<float, kEnemyLevels> kHeadDamage{-101.0f, -101.0f, -75.0f, -60.0f};
inline constexpr std::array<float, kEnemyLevels> kBodyDamage{-50.0f, -45.0f, -40.0f, -35.0f};
inline constexpr std::array<float, kEnemyLevels> kLowDamage{-30.0f, -25.0f, -20.0f, -15.0f};

// A launch force drawn from the band the aim angle falls in (x first, then y), or nothing for an
// angle in no band, which keeps the previous force. Shared by the archer and the boss.
std::optional<plat::Vec2> launchForceFor(float rotate, plat::Random& random);

// A copy of a template at a position, sent off at a velocity when it has a body.
plat::ObjectHandle throwCopy(plat::World& world, plat::TemplateRef t, plat::Vec3 at, plat::Vec2 velocity);

// An enemy archer on a stand: rests for a while, draws to a random angle and looses an arrow to the
// left; graded hits cost health by its level; at zero it pays out and leaves a falling body.
class Enemy : public plat::Behaviour {
  public:
    // The hit zones, above the archer's origin: a strike at or above the head line is a head shot,
    // one below the low line hits the legs (see HitLines.h). The art draws the figures to match.
    static constexpr float kHeadLine = 0.3f;
    static constexpr float kLowLine = -0.1f;

    std::int32_t EnemyLevel = 0;

  private:
    float Life = 0.0f;
    plat::Ref<plat::Animator> BowAnim;

  public:
    plat::ObjectHandle Bow;
    plat::ObjectHandle Shootpoint;

  private:
    plat::Ref<plat::Animator> Anim;
    bool hit = false;

  public:
    std::int32_t hitNumber = 0;

  private:
    float ShootTimer = 0.0f;

  public:
    plat::ObjectHandle BowRotate;
    float rotate = 0.0f;
    float ShootTime = 0.0f;

  private:
    bool Shooting = false;
    bool Once = false;
    float HitTimer = 0.0f;

  public:
    plat::TemplateRef Arrow;
    plat::TemplateRef DeadEnemy;
    float EnemyForceX = 0.0f;
    float EnemyForceY = 0.0f;

  private:
    plat::Ref<game::Manage> Manage;

  public:
    plat::ObjectHandle barlife;
    plat::ObjectHandle Mylife;
    plat::TemplateRef Coin;

  private:
    plat::ObjectHandle OutPut;
    std::int32_t RandomMoveUp = 0;

  public:
    plat::ObjectHandle Ground;
    plat::ObjectHandle Fire;

  private:
    bool HeadShot = false;

  public:
    plat::TemplateRef HeadShotPrefab;

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnContactBegin(const plat::Contact& contact) override;

    void newEnemyArrow();
    void ShowBarlife();

    // Read-only views of the run-time state, for tools and tests.
    float life() const { return Life; }
    bool hitReaction() const { return hit; }
    float shootTimer() const { return ShootTimer; }
    bool shooting() const { return Shooting; }
    bool headShot() const { return HeadShot; }
    std::int32_t randomMoveUp() const { return RandomMoveUp; }
    plat::ObjectHandle lastCoin() const { return OutPut; }
    static void exposeFields();

  private:
    plat::Routine ShootArrowNow();
    plat::Routine idelNow();
    plat::Routine Endshowbarlife();
    void setEnemy(int code);
    void setBow(int code);
    void showBow(bool shown);
    void showFire(bool shown);
    void die();
    bool dead_ = false;
};

} // namespace game
