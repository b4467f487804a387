#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace plat {

struct WorldRect {
    Vec2 min;
    Vec2 max;
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
};

// An orthographic camera centred on its object. It always shows the whole field (a box of the
// design aspect); a wider screen shows more at the sides, a taller one more above the field, so
// the ground stays at the bottom and nothing is stretched or cut.
class Camera : public Component {
  public:
    Vec2 fieldSize{17.7778f, 10.0f}; // world units shown on a 16:9 screen
    Color background = rgb(0x87b5d9);

    WorldRect view(Vec2 screenPixels) const;
    Vec2 screenToWorld(Vec2 screen, Vec2 screenPixels) const;
    Vec2 worldToScreen(Vec2 world, Vec2 screenPixels) const;
    // Pixels per world unit on this screen.
    float pixelsPerUnit(Vec2 screenPixels) const;
};

} // namespace plat
