#pragma once

#include "platform/Component.h"

namespace plat {

// Keeps an object's shapes, and its children, off screen for its first `frames` frames. An object
// whose pose is set by its behaviour's first frame (an arrow turned along the flight its first
// frame gives it) would otherwise be drawn once in the raw pose it was created with.
class LateReveal : public Component {
  public:
    int frames = 1;

  protected:
    void advance(float dt) override;

  private:
    void showParts(bool shown);
    int advances_ = 0;
    bool revealed_ = false;
};

} // namespace plat
