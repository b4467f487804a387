#pragma once

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/World.h"

#include <array>

namespace game {

class Manage;

// The launch speed of a single or middle arrow from the drag force.
float arrowSpeed(plat::Vec2 force);

// A player's arrow: launches itself on its first frame, turns along its flight, and sticks to the
// first thing it touches.
class Arrow : public plat::Behaviour {
  private:
    bool hasHit = false;

  public:
    float power = 10.0f;

  private:
    plat::Ref<plat::Body> rb;
    plat::Vec2 force;
    plat::Ref<game::Manage> Manage;

  public:
    plat::TemplateRef BloodParticle;
    plat::ObjectHandle BloodPoint;
    bool ThreeArrows = false;
    bool IntenseShooting = false;

  private:
    std::array<plat::ObjectHandle, 2> Output{};

  public:
    plat::TemplateRef AnotherOne;

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnContactBegin(const plat::Contact& contact) override;

    bool stuck() const { return hasHit; }
    const std::array<plat::ObjectHandle, 2>& sideArrows() const { return Output; }
};

// A side arrow of the three-arrow shot, launched by the middle arrow at +10 and -10 degrees.
class ThreeArrow : public plat::Behaviour {
  public:
    float Force = 0.0f;

  private:
    bool hasHit = false;

  public:
    float power = 10.0f;

  private:
    plat::Ref<plat::Body> rb;

  public:
    plat::TemplateRef BloodParticle;
    plat::ObjectHandle BloodPoint;
    bool Up = false;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnContactBegin(const plat::Contact& contact) override;

    bool stuck() const { return hasHit; }
};

} // namespace game
