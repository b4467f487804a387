#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

#include <vector>

namespace plat {

class Component;

// Keeps an object's drawing (its shapes, or its widget's panel, picture and text), and its
// children, off screen for its first `frames` frames once shown. An object whose pose or words are
// only set by its behaviour's first frame would otherwise be drawn once in the raw pose it was
// created with, or with the empty labels of a screen not yet filled in.
class LateReveal : public Animated {
  public:
    int frames = 1;

  protected:
    void advance(float dt) override;

  private:
    void hide();
    void reveal();
    int advances_ = 0;
    bool revealed_ = false;
    std::vector<Component*> hiddenDrawing_;
    std::vector<ObjectHandle> hiddenChildren_;
};

} // namespace plat
