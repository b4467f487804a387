#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

#include <utility>
#include <vector>

namespace plat {

// Fades an object's shapes, and its children's, to nothing over the last `seconds` of `lifetime`,
// counted in game time from its first shown frame: something removed on a timer then goes gently
// instead of all at once. The removal itself is left to whatever times it. Until shortly before the
// fade, the frame leaves it alone: set both times before it is first shown.
class FadeOut : public Animated {
  public:
    float lifetime = 0.0f;
    float seconds = 0.5f;

  protected:
    void advance(float dt) override;
    void activeChanged(bool nowActive) override;

  private:
    void gather(const class Object& o);
    float age_ = 0.0f;
    bool sized_ = false;
    bool started_ = false;
    // Each faded renderer's object and the opacity it had when the fade began.
    std::vector<std::pair<ObjectHandle, float>> faded_;
};

} // namespace plat
