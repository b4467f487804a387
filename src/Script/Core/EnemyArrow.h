#pragma once

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace game {

// An arrow shot at the player: launches itself from the force its shooter left in the game state,
// points along its flight, stops on the player or the ground, and gives way to a deflected arrow at
// the shield. A deflected arrow is the same behaviour with SecondaryArrow set.
class EnemyArrow : public plat::Behaviour {
  private:
    bool hasHit = false;

  public:
    plat::ObjectHandle Fire;
    plat::TemplateRef FireParticle;

  private:
    plat::Ref<plat::Body> rb;

  public:
    plat::Vec2 force;
    plat::TemplateRef BloodParticle;
    plat::ObjectHandle BloodPoint;

  private:
    plat::Ref<plat::Animator> Anim;

  public:
    bool SecondaryArrow = false;
    plat::TemplateRef SecondaryArrowPrefab;
    float RotateSpeed = 0.0f;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEntry(const plat::TriggerEntry& entry) override;

    bool stopped() const { return hasHit; }
    static void exposeFields();

  private:
    plat::Body* body() const;
    plat::Vec3 effectPoint() const;
    void stop();
};

} // namespace game
