#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace plat {

// Keeps an object at one size on screen whatever its parent's scale does later. An arrow that
// sticks in a stand while the stand is still growing in would otherwise grow with it, many times
// its own length; with this it stays at the point it struck (which moves with the parent) and keeps
// its size. An axis on which the parent has no size hides the object on that axis.
class FixedWorldScale : public Component {
  public:
    Vec3 scale{1.0f, 1.0f, 1.0f};

  protected:
    void advance(float dt) override;
};

} // namespace plat
