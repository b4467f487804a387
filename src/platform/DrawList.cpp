#include "platform/DrawList.h"

#include <cmath>

namespace plat {

namespace {

std::uint8_t channel(float v) {
    if (!(v > 0.0f)) return 0; // NaN too
    if (v >= 1.0f) return 255;
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

} // namespace

Rgba8 toRgba8(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void DrawList::addTriangle(Vec2 a, Vec2 b, Vec2 c, Rgba8 color) {
    std::uint32_t i = addVertex(a, color);
    addVertex(b, color);
    addVertex(c, color);
    addTriangle(i, i + 1, i + 2);
}

void DrawList::addRect(Vec2 min, Vec2 max, Rgba8 color) {
    addTexturedRect(min, max, solidUv_, solidUv_, color);
}

void DrawList::addTexturedRect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Rgba8 color) {
    std::uint32_t i = addVertex(min, uvMin, color);
    addVertex({max.x, min.y}, {uvMax.x, uvMin.y}, color);
    addVertex(max, uvMax, color);
    addVertex({min.x, max.y}, {uvMin.x, uvMax.y}, color);
    addQuad(i, i + 1, i + 2, i + 3);
}

} // namespace plat
