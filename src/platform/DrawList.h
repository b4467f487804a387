#pragma once

#include "platform/Math.h"

#include <cstdint>
#include <span>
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
    // it, instead of drawing them again each frame. They cover the whole screen opaquely. They use
    // the first `stillVertices` vertices and no others, and the indices after them none of those.
    std::size_t stillIndices = 0;
    std::size_t stillVertices = 0;
    std::uint64_t stillGeneration = 0;
    Vec2 screen{}; // the screen, in pixels, the list was built for
    // How far the drawer will move what is being drawn now once it is made (the world, under a
    // camera's jolt), in pixels: what covers the screen is judged where it will end up, and only
    // what lies off the screen wherever the shift could take it (`shiftReach()`) is left out.
    Vec2 shift{};
    float shiftReach() const;

    // Keeps the capacity, so a list reused every frame stops allocating once it has grown.
    void clear() {
        vertices.clear();
        indices.clear();
        stillIndices = 0;
        stillVertices = 0;
        shift = {};
        beginItem();
    }
    bool empty() const { return indices.empty(); }
    std::size_t triangleCount() const { return indices.size() / 3; }

    // What hides what. A fill that is opaque over an upright rectangle notes it; a run of drawing
    // (an item) whose noted rectangles together cover the whole screen hides everything drawn
    // before it, which its drawer then drops, so that no back end draws what nobody can see.
    void beginItem() {
        opaque_.clear();
        coverNoted_ = false;
    }
    void noteOpaque(Vec2 min, Vec2 max);
    // An item copied from one that covered the screen covers it again.
    void noteCoversScreen() { coverNoted_ = true; }
    struct Box {
        Vec2 min, max;
    };
    std::size_t opaqueCount() const { return opaque_.size(); }
    // The rectangles noted from the `from`th on, as noted: before the shift and the screen's edges.
    std::span<const Box> opaqueSince(std::size_t from) const {
        return std::span<const Box>(opaque_).subspan(from);
    }
    // Whether the rectangles noted from the `from`th on cover the screen (or a cover was noted).
    bool coversScreen(std::size_t from = 0) const;
    // Drops the first `index` indices and the `vertex` vertices they alone use; those after are
    // moved down to match.
    void dropBefore(std::size_t index, std::size_t vertex);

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
    std::vector<Box> opaque_; // as noted: not yet shifted nor clipped to the screen
    bool coverNoted_ = false;
    mutable std::vector<Box> onScreen_; // scratch for coversScreen: shifted and clipped
    mutable std::vector<float> xs_;     // likewise: their left and right edges
};

} // namespace plat
