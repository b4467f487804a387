#pragma once

#include "platform/Math.h"

#include <algorithm>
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

// A run of a list's triangles, in drawing order with the others: `indices` count from `vertices`
// and use only the vertices from `firstVertex` to `endVertex`, which land in the flat list
// (DrawList::flatten) from `flatVertex` on.
struct DrawPiece {
    const Vertex* vertices;
    const std::uint32_t* indices;
    std::uint32_t indexCount;
    std::uint32_t firstVertex, endVertex;
    std::size_t flatVertex;
    std::span<const std::uint32_t> indexSpan() const { return {indices, indexCount}; }
    // What an index of this piece is in the flat list.
    std::int64_t toFlat() const {
        return static_cast<std::int64_t>(flatVertex) - static_cast<std::int64_t>(firstVertex);
    }
};

// A frame's triangles in drawing order, all sampling the one glyph atlas. Untextured geometry
// samples the atlas's white block, so a back end draws the whole list in one go.
//
// The triangles come in pieces: runs of the list's own `vertices` and `indices` (what was drawn
// afresh), and between them triangles the list only refers to, kept by whoever built it (a
// drawer's kept items) and valid until it builds again, so that a frame need not copy what did
// not change. Positions and counts below (`stillIndices`, dropBefore's) are those of the flat
// list the pieces make one after another, as flatten() writes it.
class DrawList {
  public:
    // The list's own triangles; the indices count from the start of `vertices`.
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // The first `stillIndices` indices (and the vertices they use) are the same as in every list
    // of this stillGeneration: a back end may draw them once into a picture of its own and reuse
    // it, instead of drawing them again each frame. They cover the whole screen opaquely. They use
    // the first `stillVertices` vertices and no others, and the indices after them none of those.
    // A list its drawer built starts a new piece there.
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
        pieces_.clear();
        openVertex_ = openIndex_ = 0;
        referredVertices_ = referredIndices_ = 0;
        stillIndices = 0;
        stillVertices = 0;
        shift = {};
        beginItem();
    }
    // Of the flat list: the own triangles and those referred to.
    std::size_t vertexCount() const { return vertices.size() + referredVertices_; }
    std::size_t indexCount() const { return indices.size() + referredIndices_; }
    bool empty() const { return indexCount() == 0; }
    std::size_t triangleCount() const { return indexCount() / 3; }

    // Triangles held elsewhere, drawn here in turn: their indices count from `kept`'s start. They
    // must stay as they are until the list is cleared or no longer drawn.
    void refer(std::span<const Vertex> kept, std::span<const std::uint32_t> keptIndices);
    // Ends the run of own triangles here, so that a piece starts at this point.
    void endPiece() { endPieceAt(vertices.size(), indices.size()); }
    // Makes every piece the list's own, laid out as flatten() lays them, so that all its
    // triangles can be changed in place (moved, scaled).
    void ownEverything();

    // The pieces in drawing order, each as a DrawPiece.
    template <class F> void forEachPiece(F&& f) const {
        std::size_t flatVertex = 0;
        for (const Piece& p : pieces_) {
            const DrawPiece d = view(p, flatVertex);
            flatVertex += d.endVertex - d.firstVertex;
            f(d);
        }
        if (openVertex_ < vertices.size() || openIndex_ < indices.size())
            f(view({nullptr, nullptr, static_cast<std::uint32_t>(openVertex_),
                    static_cast<std::uint32_t>(vertices.size()), static_cast<std::uint32_t>(openIndex_),
                    static_cast<std::uint32_t>(indices.size())},
                   flatVertex));
    }
    // Those of the flat list's indices from `from` to `to`: pieces cut to them, the cut ones with
    // all their vertices still.
    template <class F> void forEachPiece(std::size_t from, std::size_t to, F&& f) const {
        std::size_t at = 0;
        forEachPiece([&](DrawPiece d) {
            const std::size_t begin = at, end = at + d.indexCount;
            at = end;
            if (end <= from || begin >= to) return;
            const std::size_t skip = from > begin ? from - begin : 0;
            d.indices += skip;
            d.indexCount = static_cast<std::uint32_t>(std::min(end, to) - begin - skip);
            f(d);
        });
    }
    std::size_t pieceCount() const {
        return pieces_.size() + (openVertex_ < vertices.size() || openIndex_ < indices.size() ? 1 : 0);
    }
    // The flat list: every piece's vertices one after another, the indices counting from the first.
    void flatten(std::vector<Vertex>& flatVertices, std::vector<std::uint32_t>& flatIndices) const;
    // A copy whose triangles are all its own, as flatten() makes them.
    DrawList flattened() const;

    // Where the list has got to, for dropBefore and to tell whether something was drawn since.
    struct Mark {
        std::size_t pieces = 0, vertex = 0, index = 0; // own
        std::size_t flatVertex = 0, flatIndex = 0;
    };
    Mark mark() const {
        return {pieces_.size(), vertices.size(), indices.size(), vertexCount(), indexCount()};
    }
    // Ends the run of own triangles at `m`, made since then or not.
    void endPieceAt(const Mark& m) { endPieceAt(m.vertex, m.index); }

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
    // Drops everything drawn before `m` (which must not have drawn, since, with own vertices from
    // before it); what is after is moved down to match.
    void dropBefore(const Mark& m);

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
    // Own: `vertices` and `indices` from the first to the end given. Referred to: `kept` and
    // `keptIndices`, all of them, counted from 0.
    struct Piece {
        const Vertex* kept;
        const std::uint32_t* keptIndices;
        std::uint32_t firstVertex, endVertex, firstIndex, endIndex;
    };
    DrawPiece view(const Piece& p, std::size_t flatVertex) const {
        if (p.kept) return {p.kept, p.keptIndices, p.endIndex, 0, p.endVertex, flatVertex};
        return {vertices.data(),
                indices.data() + p.firstIndex,
                p.endIndex - p.firstIndex,
                p.firstVertex,
                p.endVertex,
                flatVertex};
    }
    void endPieceAt(std::size_t vertex, std::size_t index);

    std::vector<Piece> pieces_;                  // before the run of own triangles being made
    std::size_t openVertex_ = 0, openIndex_ = 0; // where that run starts
    std::size_t referredVertices_ = 0, referredIndices_ = 0;
    std::vector<Vertex> spareVertices_; // ownEverything's, kept for its capacity
    std::vector<std::uint32_t> spareIndices_;
    Vec2 solidUv_{};
    std::vector<Box> opaque_; // as noted: not yet shifted nor clipped to the screen
    bool coverNoted_ = false;
    mutable std::vector<Box> onScreen_; // scratch for coversScreen: shifted and clipped
    mutable std::vector<float> xs_;     // likewise: their left and right edges
};

} // namespace plat
