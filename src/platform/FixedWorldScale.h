#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace plat {

// Keeps an object at one size on screen whatever its parent's scale does later: a child attached
// to something that is still growing in would otherwise grow with it. Its place still follows the
// parent (the point it is attached at moves outward as the parent grows); only its size holds. An
// axis on which the parent has no size hides the object on that axis. Meant for a parent scaled the
// same on both axes, or a child not turned against it. It acts whenever a pose above it changes, so
// a scene full of such objects that stand still costs nothing a frame.
class FixedWorldScale : public Component {
  public:
    Vec3 scale{1.0f, 1.0f, 1.0f};

    FixedWorldScale() { tellPoseChanges(); }

  protected:
    void activeChanged(bool nowActive) override;
    void poseChanged() override;

  private:
    void hold();
};

} // namespace plat
