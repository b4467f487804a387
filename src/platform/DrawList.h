#pragma once

#include "platform/Math.h"

#include <cstdint>
#include <vector>

namespace plat {

// A colour as the back ends take it: 8 bits a channel, straight (not premultiplied) alpha.
struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Rgba8&) const = default;
};

Rgba8 toRgba8(Color c);
// Channel-wise product, for tints.
Color multiply(Color a, Color b);

// One corner of a triangle, in screen pixels (origin top left, y down) with atlas coordinates.
struct Vertex {
    float x, y;
    float u, v;
    std::uint8_t r, g, b, a;
};

// A frame's triangles in drawing order, all sampling the one glyph atlas. Untextured geometry
// samples the atlas's white block, so a back end draws the whole list in one call.
class DrawList {
  public:
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // The first `stillIndices` indices (and the vertices they use) are the same as in every list
    // of this stillGeneration: a back end may draw them once into a picture of its own and reuse
    // it, instead of drawing them again each frame. They cover the whole screen opaquely.
    std::size_t stillIndices = 0;
    std::uint64_t stillGeneration = 0;
    Vec2 screen{}; // the screen, in pixels, the list was built for

    // Keeps the capacity, so a list reused every frame stops allocating once it has grown.
    void clear() {
        vertices.clear();
        indices.clear();
        stillIndices = 0;
    }
    bool empty() const { return indices.empty(); }
    std::size_t triangleCount() const { return indices.size() / 3; }

    // Where untextured geometry samples the atlas; set from GlyphAtlas::whiteUv().
    void setSolidUv(Vec2 uv) { solidUv_ = uv; }
    Vec2 solidUv() const { return solidUv_; }

    std::uint32_t nextIndex() const { return static_cast<std::uint32_t>(vertices.size()); }
    std::uint32_t addVertex(Vec2 at, Rgba8 c) { return addVertex(at, solidUv_, c); }
    std::uint32_t addVertex(Vec2 at, Vec2 uv, Rgba8 c) {
        vertices.push_back({at.x, at.y, uv.x, uv.y, c.r, c.g, c.b, c.a});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    void addTriangle(Vec2 a, Vec2 b, Vec2 c, Rgba8 color);
    // Corners in order around the quad (either direction).
    void addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        addTriangle(a, b, c);
        addTriangle(a, c, d);
    }
    // An axis-aligned solid rectangle.
    void addRect(Vec2 min, Vec2 max, Rgba8 color);
    // An axis-aligned textured rectangle (glyphs).
    void addTexturedRect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Rgba8 color);

  private:
    Vec2 solidUv_{};
};

} // namespace plat
