#pragma once

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/World.h"

#include <cstdint>
#include <vector>

namespace game {

class Manage;

// Turns the bow toward the pointer while a drag lasts, publishes its angle, and previews the
// flight with a row of dots.
class Bow : public plat::Behaviour {
  public:
    float launchForce = 0.0f;
    plat::ObjectHandle shotPoint;
    plat::Vec2 Direction;
    plat::TemplateRef point;

  private:
    std::vector<plat::ObjectHandle> points;

  public:
    std::int32_t numberOfPoints = 0;
    float spaceBetweenPoints = 0.0f;

  private:
    plat::Ref<game::Manage> Manage;

  public:
    plat::ObjectHandle Parent;

  private:
    plat::Vec2 bowPosition;

  public:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    plat::Vec2 PointPosition(float t);
    const std::vector<plat::ObjectHandle>& dots() const { return points; }
    static void exposeFields();

  private:
    // The previewed flight of this frame, t seconds along which PointPosition(t) lies.
    struct Flight {
        plat::Vec2 start, aim, fall;
        float force;
        plat::Vec2 at(float t) const;
    };
    Flight previewedFlight();
};

} // namespace game
