#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace plat {

// Keeps an object at one size on screen whatever its parent's scale does later: a child attached
// to something that is still growing in would otherwise grow with it. Its place still follows the
// parent (the point it is attached at moves outward as the parent grows); only its size holds. An
// axis on which the parent has no size hides the object on that axis. Meant for a parent scaled the
// same on both axes, or a child not turned against it.
class FixedWorldScale : public Animated {
  public:
    Vec3 scale{1.0f, 1.0f, 1.0f};

  protected:
    void advance(float dt) override;
};

} // namespace plat
