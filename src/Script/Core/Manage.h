#pragma once

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <cstdint>
#include <vector>

namespace game {

// The one long-lived game state: saved progress, the level being played, and the play flags the
// other behaviours exchange. Survives every scene load; a second copy removes itself.
class Manage : public plat::Behaviour {
  public:
    static plat::ObjectHandle Instance;
    // The live game state, or nothing.
    static Manage* live();

    plat::ObjectHandle Shield;
    plat::ObjectHandle shotpoint;
    plat::ObjectHandle Enemyshotpoint;
    std::vector<plat::TemplateRef> Arrow;
    plat::TemplateRef EnemyArrow;
    plat::ObjectHandle rewardTextAnim;
    std::int32_t Level = 0;
    plat::Vec2 force;
    float Life = 0.0f;
    bool Drag = false;
    float AngleZ = 0.0f;
    float EnemyBowAngleZ = 0.0f;
    bool hit = false;
    std::int32_t Enemy = 0;
    plat::ObjectHandle AgainMenu;
    std::int32_t Score = 0;
    bool ResumeGame = false;
    bool Lose = false;
    float EnemyForceX = 0.0f;
    float EnemyForceY = 0.0f;
    plat::Ref<plat::Label> ShowLevel;
    plat::Ref<plat::Label> ShowScore;
    plat::Ref<plat::Label> ShowKillScore;
    plat::Ref<plat::Label> ShowCoin;
    plat::ObjectHandle IntenseShootingPosition;
    bool Shoting = false;
    bool Three = false;
    std::int32_t Coin = 0;
    std::int32_t NumberOfThreeArrows = 0;
    std::int32_t NumberOfShield = 0;
    std::int32_t NumberOfShootings = 0;
    std::int32_t NumberOfLife = 0;
    bool Win = false;
    std::int32_t Sound = 0;

  private:
    float Timer = 0.0f;
    std::int32_t Count = 0;

  public:
    std::int32_t Lock = 0;
    plat::ObjectHandle WinMenu;
    bool SelectLevel = false;

  private:
    std::int32_t gameOverCount = 0;
    std::int32_t gameWinCount = 0;

  public:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // The level outcome.
    void SaveLevel();
    void Losegame();
    void ShowScores();
    // The reward handler: credits coins granted by a rewarded advertisement.
    void OnRewardGranted(int coin);

    void PlayHeadShot();
    void SaveScore();
    void defend();
    void NoDefense();
    void newArrow();
    // Switches the three-arrow mode on for three shots.
    void StartThreeShot();

    // Read-only views of the private counters, for tools and tests.
    float timer() const { return Timer; }
    std::int32_t count() const { return Count; }
    std::int32_t gameOverCounter() const { return gameOverCount; }
    std::int32_t gameWinCounter() const { return gameWinCount; }
    static void exposeFields();

  private:
    plat::Routine Logo();
    plat::Routine Playnow();
    plat::Routine EndLevel();
    plat::Routine isGameover();
    plat::Routine RewardTextAnim(int coin);
    void askForInterstitial();
    bool duplicate_ = false;
    int rewardSubscription_ = 0;
};

} // namespace game
