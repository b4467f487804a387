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
    // A moment's offset from where the object puts the camera (a shake), in world units. Mapping
    // to and from the screen includes it; the drawer moves the world's finished triangles by it
    // instead of drawing them afresh from a moved camera.
    Vec2 jolt{};

    WorldRect view(Vec2 screenPixels) const;
    Vec2 screenToWorld(Vec2 screen, Vec2 screenPixels) const;
    Vec2 worldToScreen(Vec2 world, Vec2 screenPixels) const;
    // Without the jolt.
    Vec2 worldToScreenAtRest(Vec2 world, Vec2 screenPixels) const;
    // How far the jolt moves the picture, in pixels (y down).
    Vec2 joltPixels(Vec2 screenPixels) const;
    // Pixels per world unit on this screen.
    float pixelsPerUnit(Vec2 screenPixels) const;

  private:
    WorldRect viewAround(Vec2 centre, Vec2 screenPixels) const;
    Vec2 toScreen(const WorldRect& view, Vec2 world, Vec2 screenPixels) const;
};

} // namespace plat
