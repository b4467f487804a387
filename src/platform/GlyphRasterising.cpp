// The glyph atlas's coverage, drawn glyph by glyph into the places its layout gave them: all at once,
// or as text asks for them and a budget a frame; and which rows changed since a back end's upload.
#include "platform/GlyphBake.h"

#include <algorithm>

namespace plat {

using namespace glyphs;

namespace {

// What one glyph costs beyond its texels: finding and flattening its outline.
constexpr std::size_t kGlyphOverhead = 256;

} // namespace

std::uint32_t GlyphAtlas::generation() const {
    generationShown_ = true;
    return generation_;
}

GlyphAtlas::Rows GlyphAtlas::changedSince(std::uint32_t generation) const {
    if (!std::binary_search(history_.begin(), history_.end(), generation)) return {0, height_};
    Rows rows{height_, 0};
    for (int y = 0; y < height_; ++y)
        if (rowChange_[static_cast<std::size_t>(y)] > generation) {
            rows.first = std::min(rows.first, y);
            rows.end = y + 1;
        }
    if (rows.end == 0) rows.first = 0;
    return rows;
}

// Exactly as the font rasteriser's packing draws a glyph into its place, so that the texels are
// the same whichever way and in whatever order they come.
void GlyphAtlas::rasterise(std::size_t index) const {
    Unrasterised& g = toRasterise_[index];
    if (g.done) return;
    g.done = true;
    --unrasterised_;
    stbtt_MakeGlyphBitmapSubpixel(&fonts_[g.face]->info,
                                  pixels_.data() +
                                      static_cast<std::size_t>(g.y) * static_cast<std::size_t>(width_) + g.x,
                                  g.w, g.h, width_, g.scale, g.scale, 0.0f, 0.0f, g.glyph);
}

void GlyphAtlas::changed(int firstRow, int endRow) const {
    if (generationShown_) {
        generation_ = newGeneration();
        history_.push_back(generation_);
        generationShown_ = false;
    }
    std::fill(rowChange_.begin() + firstRow, rowChange_.begin() + endRow, generation_);
}

void GlyphAtlas::rasteriseFor(const BakedFont& font, std::size_t slot) const {
    const std::int32_t at = unrasterisedOf_[static_cast<std::size_t>(font.table)][slot];
    if (at < 0) return;
    const auto index = static_cast<std::size_t>(at);
    if (toRasterise_[index].done) return;
    rasterise(index);
    changed(toRasterise_[index].y, toRasterise_[index].y + toRasterise_[index].h);
    if (unrasterised_ == 0) finishRasterising();
}

bool GlyphAtlas::rasteriseMore(std::size_t texels) {
    if (unrasterised_ == 0) return false;
    std::size_t spent = 0;
    int first = height_, end = 0;
    while (nextInOrder_ < toRasterise_.size() && spent < texels) {
        const Unrasterised& g = toRasterise_[nextInOrder_];
        if (!g.done) {
            rasterise(nextInOrder_);
            spent += std::size_t{g.w} * g.h + kGlyphOverhead;
            first = std::min(first, int{g.y});
            end = std::max(end, g.y + g.h);
        }
        ++nextInOrder_;
    }
    if (end > first) changed(first, end);
    if (unrasterised_ == 0) finishRasterising();
    return unrasterised_ != 0;
}

// Everything left, and then the fonts and the plan are let go.
void GlyphAtlas::finishRasterising() const {
    for (std::size_t i = 0; i < toRasterise_.size(); ++i)
        rasterise(i);
    toRasterise_ = {};
    unrasterisedOf_ = {};
    fonts_ = {};
    unrasterised_ = 0;
    nextInOrder_ = 0;
}

} // namespace plat
