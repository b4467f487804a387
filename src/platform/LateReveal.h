#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

#include <vector>

namespace plat {

class ShapeRenderer;

// Keeps an object's shapes, and its children, off screen for its first `frames` frames. An object
// whose pose is only set by its behaviour's first frame would otherwise be drawn once in the raw
// pose it was created with.
class LateReveal : public Component {
  public:
    int frames = 1;

  protected:
    void advance(float dt) override;

  private:
    void hide();
    void reveal();
    int advances_ = 0;
    bool revealed_ = false;
    std::vector<ShapeRenderer*> hiddenShapes_;
    std::vector<ObjectHandle> hiddenChildren_;
};

} // namespace plat
