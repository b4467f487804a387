#include "platform/DrawList.h"

#include <algorithm>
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
    if (!(screen.x > 0.0f && screen.y > 0.0f) || from >= opaque_.size()) return false;
    const bool shifted = shift.x != 0.0f || shift.y != 0.0f;
    onScreen_.clear();
    for (std::size_t i = from; i < opaque_.size(); ++i) {
        Box b = opaque_[i];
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
    if (area < screen.x * screen.y) return false;
    // Column by column between neighbouring edges, the rectangles spanning the column must reach
    // from the top of the screen to its bottom without a gap.
    xs_.assign({0.0f, screen.x});
    for (const Box& b : onScreen_)
        xs_.insert(xs_.end(), {b.min.x, b.max.x});
    std::sort(xs_.begin(), xs_.end());
    xs_.erase(std::unique(xs_.begin(), xs_.end()), xs_.end());
    for (std::size_t i = 0; i + 1 < xs_.size(); ++i) {
        // Down from the top as far as they reach, rectangle after rectangle; they most often come
        // in order, so this seldom goes round more than once or twice.
        float reached = 0.0f;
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

void DrawList::dropBefore(std::size_t index, std::size_t vertex) {
    if (index == 0) return;
    vertices.erase(vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(vertex));
    indices.erase(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(index));
    const auto down = static_cast<std::uint32_t>(vertex);
    for (std::uint32_t& i : indices)
        i -= down;
    if (stillIndices > index) {
        stillIndices -= index;
        stillVertices -= vertex;
    } else {
        stillIndices = stillVertices = 0;
    }
}

void DrawList::addTexturedRect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Rgba8 color) {
    std::uint32_t i = addVertex(min, uvMin, color);
    addVertex({max.x, min.y}, {uvMax.x, uvMin.y}, color);
    addVertex(max, uvMax, color);
    addVertex({min.x, max.y}, {uvMin.x, uvMax.y}, color);
    addQuad(i, i + 1, i + 2, i + 3);
}

} // namespace plat
