#pragma once

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/World.h"

namespace game {

class Manage;

// The boss archer: the archer's cycle with a set draw time, no bow or fire, set damages above and
// below one head line, a release that no hit can stop, and a bigger prize.
class Boss : public plat::Behaviour {
  public:
    float ShootingTime = 0.0f;

  private:
    float Life = 0.0f;

  public:
    float Damage1 = 0.0f;
    float Damage2 = 0.0f;
    plat::ObjectHandle Shootpoint;

  private:
    plat::Ref<plat::Animator> Anim;
    bool hit = false;

  public:
    float HitPosition = 0.0f;

  private:
    float ShootTimer = 0.0f;
    float rotate = 0.0f;

  public:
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
    float aim() const { return rotate; }
    plat::ObjectHandle lastCoin() const { return OutPut; }
    static void exposeFields();

  private:
    plat::Routine ShootArrowNow();
    plat::Routine idelNow();
    plat::Routine Endshowbarlife();
    void setEnemy(int code);
    void die();
    bool dead_ = false;
};

} // namespace game
