#include "platform/Camera.h"

#include "platform/Object.h"

#include <algorithm>

namespace plat {

float Camera::pixelsPerUnit(Vec2 screenPixels) const {
    return std::min(screenPixels.x / fieldSize.x, screenPixels.y / fieldSize.y);
}

WorldRect Camera::viewAround(Vec2 c, Vec2 screenPixels) const {
    float ppu = pixelsPerUnit(screenPixels);
    Vec2 size{screenPixels.x / ppu, screenPixels.y / ppu};
    // Extra height goes above the field; extra width is shared by both sides.
    float bottom = c.y - fieldSize.y * 0.5f;
    return {{c.x - size.x * 0.5f, bottom}, {c.x + size.x * 0.5f, bottom + size.y}};
}

WorldRect Camera::view(Vec2 screenPixels) const {
    return viewAround(object().position().xy() + jolt, screenPixels);
}

Vec2 Camera::screenToWorld(Vec2 screen, Vec2 screenPixels) const {
    WorldRect v = view(screenPixels);
    float ppu = pixelsPerUnit(screenPixels);
    return {v.min.x + screen.x / ppu, v.max.y - screen.y / ppu};
}

Vec2 Camera::toScreen(const WorldRect& v, Vec2 world, Vec2 screenPixels) const {
    float ppu = pixelsPerUnit(screenPixels);
    return {(world.x - v.min.x) * ppu, (v.max.y - world.y) * ppu};
}

Vec2 Camera::worldToScreen(Vec2 world, Vec2 screenPixels) const {
    return toScreen(view(screenPixels), world, screenPixels);
}

Vec2 Camera::worldToScreenAtRest(Vec2 world, Vec2 screenPixels) const {
    return toScreen(viewAround(object().position().xy(), screenPixels), world, screenPixels);
}

Vec2 Camera::joltPixels(Vec2 screenPixels) const {
    const float ppu = pixelsPerUnit(screenPixels);
    return {-jolt.x * ppu, jolt.y * ppu};
}

} // namespace plat
