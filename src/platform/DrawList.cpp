/*
 * Builds a frame's triangle list and keeps its bookkeeping straight. Shapes append to the list's
 * own vectors, refer() slots borrowed runs between them, and pieces_ records the order of both.
 * The run still being made is not in pieces_: it reaches from openVertex_ and openIndex_ to the
 * vectors' ends, so whatever cuts or replaces the vectors must adjust those starts, the pieces and
 * the referred totals together. Opaque fills are noted on the way, for coversScreen() to judge and
 * dropBefore() to act on.
 */
#include "platform/DrawList.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

std::uint8_t channel(float v) {
    if (!(v > 0.0f)) return 0; // NaN too
    if (v >= 1.0f) return 255;
    // Rounds to the nearest step: 0.5 gives 127.5, which becomes 128.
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
    // Only full opacity hides what lies behind: at alpha 254 the rectangle is drawn but not noted.
    if (color.a == 255) noteOpaque(min, max);
    addTexturedRect(min, max, solidUv_, solidUv_, color);
}

float DrawList::shiftReach() const {
    return std::max(std::fabs(shift.x), std::fabs(shift.y));
}

void DrawList::noteOpaque(Vec2 min, Vec2 max) {
    opaque_.push_back({min, max});
}

bool DrawList::coversScreen(std::size_t from) const {
    if (coverNoted_) return true;
    // Written as a negation so that a NaN size fails as well as a zero one.
    if (!(screen.x > 0.0f && screen.y > 0.0f) || from >= opaque_.size()) return false;
    const bool shifted = shift.x != 0.0f || shift.y != 0.0f;
    onScreen_.clear();
    for (std::size_t i = from; i < opaque_.size(); ++i) {
        Box b = opaque_[i];
        // Shifted before clipping, since the shift can bare an edge: on a screen 100 wide, 0 to
        // 100 shifted by 10 clips to 10 to 100 and leaves the first 10 pixels open.
        if (shifted) b = {b.min + shift, b.max + shift};
        b = {{std::max(b.min.x, 0.0f), std::max(b.min.y, 0.0f)},
             {std::min(b.max.x, screen.x), std::min(b.max.y, screen.y)}};
        if (b.min.x < b.max.x && b.min.y < b.max.y) onScreen_.push_back(b);
    }
    if (onScreen_.empty()) return false;
    // Cheap first: together they must be at least as large as the screen.
    float area = 0.0f;
    for (const Box& b : onScreen_)
        area += (b.max.x - b.min.x) * (b.max.y - b.min.y);
    // Necessary but not sufficient, as overlaps count twice; the columns below decide.
    if (area < screen.x * screen.y) return false;
    // Column by column between neighbouring edges, the rectangles spanning the column must reach
    // from the top of the screen to its bottom without a gap.
    xs_.assign({0.0f, screen.x});
    // No rectangle starts or ends inside a column between neighbouring edges, so each one spans it
    // or misses it. Rectangles from 0 to 60 and 40 to 100 make the columns 0-40, 40-60 and 60-100.
    for (const Box& b : onScreen_)
        xs_.insert(xs_.end(), {b.min.x, b.max.x});
    std::sort(xs_.begin(), xs_.end());
    xs_.erase(std::unique(xs_.begin(), xs_.end()), xs_.end());
    for (std::size_t i = 0; i + 1 < xs_.size(); ++i) {
        // Down from the top as far as they reach, rectangle after rectangle; they most often come
        // in order, so this seldom goes round more than once or twice.
        float reached = 0.0f;
        // Each further round needs a rectangle that reached strictly lower, so the loop ends;
        // touching edges count as no gap.
        for (bool further = true; further && reached < screen.y;) {
            further = false;
            for (const Box& b : onScreen_)
                if (b.min.x <= xs_[i] && b.max.x >= xs_[i + 1] && b.min.y <= reached && b.max.y > reached) {
                    reached = b.max.y;
                    further = true;
                }
        }
        if (reached < screen.y) return false;
    }
    return true;
}

void DrawList::refer(std::span<const Vertex> kept, std::span<const std::uint32_t> keptIndices) {
    if (kept.empty() && keptIndices.empty()) return;
    // Own triangles made so far must become a piece first, or they would be drawn after the
    // borrowed ones.
    endPiece();
    pieces_.push_back({kept.data(), keptIndices.data(), 0, static_cast<std::uint32_t>(kept.size()), 0,
                       static_cast<std::uint32_t>(keptIndices.size())});
    referredVertices_ += kept.size();
    referredIndices_ += keptIndices.size();
}

void DrawList::endPieceAt(std::size_t vertex, std::size_t index) {
    // Already a piece's end (something was referred to since) or not a point of the run.
    if (vertex < openVertex_ || index < openIndex_ || vertex > vertices.size() || index > indices.size())
        return;
    // Own pieces hold positions and null pointers, because the vectors may move as they grow;
    // view() adds the current addresses. An empty run adds no piece.
    if (vertex > openVertex_ || index > openIndex_)
        pieces_.push_back({nullptr, nullptr, static_cast<std::uint32_t>(openVertex_),
                           static_cast<std::uint32_t>(vertex), static_cast<std::uint32_t>(openIndex_),
                           static_cast<std::uint32_t>(index)});
    openVertex_ = vertex;
    openIndex_ = index;
}

void DrawList::flatten(std::vector<Vertex>& flatVertices, std::vector<std::uint32_t>& flatIndices) const {
    flatVertices.clear();
    flatIndices.clear();
    flatVertices.reserve(vertexCount());
    flatIndices.reserve(indexCount());
    forEachPiece([&](const DrawPiece& d) {
        flatVertices.insert(flatVertices.end(), d.vertices + d.firstVertex, d.vertices + d.endVertex);
        const auto by = static_cast<std::uint32_t>(d.toFlat()); // wraps round when it moves down
        const std::size_t start = flatIndices.size();
        // Indices are copied as they are, then moved to where their vertices landed. With 4 own
        // vertices, 8 borrowed and an own run from vertex 4, that last run starts at flat vertex
        // 12, so its indices go up by 8.
        flatIndices.insert(flatIndices.end(), d.indices, d.indices + d.indexCount);
        if (by != 0)
            for (std::size_t i = start; i < flatIndices.size(); ++i)
                flatIndices[i] += by;
    });
}

DrawList DrawList::flattened() const {
    DrawList flat = *this;
    flat.ownEverything();
    return flat;
}

void DrawList::ownEverything() {
    // A single own run from the start is flat already.
    if (pieces_.empty() && openVertex_ == 0 && openIndex_ == 0) return;
    // Flattening reads the vectors it replaces, so it writes to the spares; after the swap these
    // hold the old buffers for the next call to reuse.
    flatten(spareVertices_, spareIndices_);
    vertices.swap(spareVertices_);
    indices.swap(spareIndices_);
    pieces_.clear();
    openVertex_ = openIndex_ = 0;
    referredVertices_ = referredIndices_ = 0;
}

void DrawList::dropBefore(const Mark& m) {
    if (m.flatIndex == 0 && m.flatVertex == 0) return;
    // Pieces closed before the mark go whole. One closed later may still begin before it and is
    // trimmed below.
    pieces_.erase(pieces_.begin(), pieces_.begin() + static_cast<std::ptrdiff_t>(m.pieces));
    // An own run that began before the mark keeps only what came after it.
    const auto down = [](std::uint32_t at, std::size_t by) {
        return static_cast<std::uint32_t>(std::max<std::size_t>(at, by) - by);
    };
    referredVertices_ = referredIndices_ = 0;
    // The referred totals are summed afresh from the borrowed pieces that remain, whose own
    // numbering does not change; own runs left empty are removed.
    std::erase_if(pieces_, [&](Piece& p) {
        if (p.kept) {
            referredVertices_ += p.endVertex;
            referredIndices_ += p.endIndex;
            return false;
        }
        p = {nullptr,
             nullptr,
             down(p.firstVertex, m.vertex),
             down(p.endVertex, m.vertex),
             down(p.firstIndex, m.index),
             down(p.endIndex, m.index)};
        return p.firstVertex == p.endVertex && p.firstIndex == p.endIndex;
    });
    openVertex_ = std::max(openVertex_, m.vertex) - m.vertex;
    openIndex_ = std::max(openIndex_, m.index) - m.index;
    vertices.erase(vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(m.vertex));
    indices.erase(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(m.index));
    // Own indices count from the start of the vector, which has just moved. An index below the
    // mark would wrap round here, hence the rule that nothing after the mark uses earlier own
    // vertices.
    const auto by = static_cast<std::uint32_t>(m.vertex);
    if (by != 0)
        for (std::uint32_t& i : indices)
            i -= by;
    // The still part is a prefix of the flat list, so it loses what was dropped, or vanishes when
    // the mark is at or past its end.
    if (stillIndices > m.flatIndex) {
        stillIndices -= m.flatIndex;
        stillVertices -= m.flatVertex;
    } else {
        stillIndices = stillVertices = 0;
    }
}

void DrawList::addTexturedRect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Rgba8 color) {
    // Clockwise on screen from the top left; addQuad needs the corners in order round the edge.
    std::uint32_t i = addVertex(min, uvMin, color);
    addVertex({max.x, min.y}, {uvMax.x, uvMin.y}, color);
    addVertex(max, uvMax, color);
    addVertex({min.x, max.y}, {uvMin.x, uvMax.y}, color);
    addQuad(i, i + 1, i + 2, i + 3);
}

} // namespace plat
