// The glyph atlas's last phase: every glyph's box and texture corners recorded, and its coverage
// readied to rasterise, then the stand-ins for characters a face lacks.
#include "platform/GlyphBake.h"

#include <algorithm>
#include <cmath>

namespace plat {

using namespace glyphs;

// Turns packed rectangles into what text drawing reads: a solid white patch, then metrics, boxes
// and texture corners for each face and size, then substitutes for absent characters. Built-in
// glyphs are copied into pixels_ at once, while TrueType ones are queued in toRasterise_.
// unrasterisedOf_ links a font table and slot to its queue entry, with -1 for no entry. All of it
// needs the width_, height_ and pixels_ that packAtlas settled, and fillMissingGlyphs must run
// after layOutFaces, whose results it copies.
void GlyphAtlas::renderWhiteBlock(const Bake& bake) {
    const float iw = 1.0f / static_cast<float>(width_), ih = 1.0f / static_cast<float>(height_);
    const stbrp_rect& r = bake.rects[0];
    for (int y = 0; y < kWhiteBlock; ++y)
        for (int x = 0; x < kWhiteBlock; ++x)
            pixels_[static_cast<std::size_t>(r.y + kPadding + y) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(r.x + kPadding + x)] = 255;
    // The middle of the block, two texels from each edge, so filtering between neighbours still
    // reads pure white. With the rectangle at x = 0 the block covers texels 1 to 4 and the centre
    // is 3.
    whiteUv_ = {(static_cast<float>(r.x + kPadding) + kWhiteBlock * 0.5f) * iw,
                (static_cast<float>(r.y + kPadding) + kWhiteBlock * 0.5f) * ih};
}

// Every glyph's box, advance and place in the texture, as the font rasteriser's packing would
// record them when it draws; the TrueType glyphs' coverage itself is left to rasterise().
void GlyphAtlas::layOutFaces(Bake& bake) {
    const std::size_t slots = charset_.size();
    const std::vector<stbrp_rect>& rects = bake.rects;
    const float iw = 1.0f / static_cast<float>(width_), ih = 1.0f / static_cast<float>(height_);
    auto texel = [&](int x, int y) -> std::uint8_t& {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    };
    toRasterise_.clear();
    // One table per face and size, numbered by f.table below: with five sizes, size 2 of face 1
    // would be table 7. rasteriseFor looks glyphs up by the same number.
    unrasterisedOf_.assign(static_cast<std::size_t>(bake.faceCount) * kBakedSizes.size(),
                           std::vector<std::int32_t>(slots, -1));
    for (int i = 0; i < bake.faceCount; ++i) {
        Face& face = faces_[i];
        face.sizes.resize(kBakedSizes.size());
        for (std::size_t z = 0; z < kBakedSizes.size(); ++z) {
            BakedFont& f = face.sizes[z];
            f.pixelSize = kBakedSizes[z];
            f.glyphs.assign(slots, Glyph{});
            f.table = i * static_cast<int>(kBakedSizes.size()) + static_cast<int>(z);
        }
        // Shares ownership, since queued glyphs are drawn from the font after this phase;
        // finishRasterising lets it go. Null for a built-in face.
        fonts_[i] = bake.ttf[i];
        if (bake.ttf[i]) {
            const stbtt_fontinfo& info = bake.ttf[i]->info;
            const Bake::TtfPlan& plan = bake.plans[i];
            int ascent = 0, descent = 0, gap = 0;
            stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
            for (std::size_t z = 0; z < kBakedSizes.size(); ++z) {
                BakedFont& f = face.sizes[z];
                float scale = stbtt_ScaleForMappingEmToPixels(&info, f.pixelSize);
                f.ascent = static_cast<float>(ascent) * scale;
                // The font gives descent as negative below the baseline; it is kept here as a
                // positive distance. With 800, -200 and a gap of 90 in an em of 1000, a 20 pixel
                // line is 1090 * 0.02 = 21.8 high.
                f.descent = static_cast<float>(-descent) * scale;
                f.lineHeight = static_cast<float>(ascent - descent + gap) * scale;
                std::vector<std::int32_t>& pending = unrasterisedOf_[static_cast<std::size_t>(f.table)];
                for (std::size_t c = 0; c < plan.codes.size(); ++c) {
                    // The numbering planFaces set up: with firstRect 1 and 100 characters,
                    // character 5 at size 2 is rectangle 206.
                    const stbrp_rect& r = rects[plan.firstRect + z * plan.codes.size() + c];
                    const int index = plan.glyphOfCode[c];
                    const auto slot = static_cast<std::size_t>(plan.slotOfCode[c]);
                    Glyph& g = f.glyphs[slot];
                    int advance = 0, lsb = 0;
                    stbtt_GetGlyphHMetrics(&info, index, &advance, &lsb);
                    g.advance = scale * static_cast<float>(advance);
                    // The advance is already recorded, so a glyph that found no room still moves
                    // the pen.
                    if (!r.was_packed || r.w == 0 || r.h == 0) continue;
                    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                    stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
                    // Inside the padding on the left and top, as the packer's own drawing puts it.
                    const int x = r.x + kPadding, y = r.y + kPadding;
                    // The rectangle's size was the glyph's bitmap plus padding, so this is the
                    // bitmap's own size: a rectangle at x = 10 and 9 wide holds texels 11 to 18, 8
                    // of them.
                    const int w = r.w - kPadding, h = r.h - kPadding;
                    g.x0 = static_cast<float>(x0);
                    g.y0 = static_cast<float>(y0);
                    g.x1 = static_cast<float>(x0 + w);
                    g.y1 = static_cast<float>(y0 + h);
                    g.u0 = static_cast<float>(x) * iw;
                    g.v0 = static_cast<float>(y) * ih;
                    g.u1 = static_cast<float>(x + w) * iw;
                    g.v1 = static_cast<float>(y + h) * ih;
                    // A character without an outline, such as a space, packs as padding alone. It
                    // has nothing to draw, so its entry stays -1.
                    if (w <= 0 || h <= 0) continue;
                    // A provisional number, in the order of queueing; it is translated once the
                    // queue has been sorted.
                    pending[slot] = static_cast<std::int32_t>(toRasterise_.size());
                    // 16 bits are enough for places and sizes, as the texture is at most 4096
                    // either way.
                    toRasterise_.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                                            static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h),
                                            index, scale, static_cast<std::uint8_t>(i), false});
                }
            }
            // The glyphs' indices once, not once a pair.
            std::array<int, kKernCount> index{};
            for (int a = 0; a < kKernCount; ++a)
                index[static_cast<std::size_t>(a)] = stbtt_FindGlyphIndex(&info, kKernFirst + a);
            // The scale for a one pixel em, so one table serves all sizes: -50 units in an em of
            // 1000 is kept as -0.05, which is -1 pixel at size 20.
            float em = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
            face.kerning.assign(static_cast<std::size_t>(kKernCount * kKernCount), 0.0f);
            for (int a = 0; a < kKernCount; ++a)
                for (int b = 0; b < kKernCount; ++b)
                    face.kerning[static_cast<std::size_t>(a * kKernCount + b)] =
                        static_cast<float>(stbtt_GetGlyphKernAdvance(
                            &info, index[static_cast<std::size_t>(a)], index[static_cast<std::size_t>(b)])) *
                        em;
        } else {
            // Fixed proportions in the built-in font's units, leaving one unit between lines: at
            // 19 pixels a unit is 2, giving 16 up, 6 down and a line of 24. The kerning table
            // stays empty, as planFaces reset it.
            for (std::size_t z = 0; z < kBakedSizes.size(); ++z) {
                BakedFont& f = face.sizes[z];
                float unit = f.pixelSize / kEasyUnitsPerEm;
                f.ascent = 8.0f * unit;
                f.descent = 3.0f * unit;
                f.lineHeight = 12.0f * unit;
            }
        }
    }
    // The built-in face is rasterised already, for its packing: it goes straight in.
    for (const Bake::OwnGlyph& og : bake.own) {
        const stbrp_rect& r = rects[og.rect];
        Glyph& g = faces_[og.face]
                       .sizes[static_cast<std::size_t>(og.size)]
                       .glyphs[static_cast<std::size_t>(og.slot)];
        const Bitmap& bm = og.bitmap;
        g.advance = bm.advance;
        if (!r.was_packed || bm.w <= 0 || bm.h <= 0) continue;
        int ox = r.x + kPadding, oy = r.y + kPadding;
        for (int y = 0; y < bm.h; ++y)
            for (int x = 0; x < bm.w; ++x) {
                // Quads that overlap add up to more than full coverage; without the limit the
                // value would wrap round in 8 bits.
                float c = std::min(bm.coverage[static_cast<std::size_t>(y * bm.w + x)], 1.0f);
                texel(ox + x, oy + y) = static_cast<std::uint8_t>(std::lround(c * 255.0f));
            }
        g.x0 = static_cast<float>(bm.x0);
        g.y0 = static_cast<float>(bm.y0);
        g.x1 = static_cast<float>(bm.x0 + bm.w);
        g.y1 = static_cast<float>(bm.y0 + bm.h);
        g.u0 = static_cast<float>(ox) * iw;
        g.v0 = static_cast<float>(oy) * ih;
        g.u1 = static_cast<float>(ox + bm.w) * iw;
        g.v1 = static_cast<float>(oy + bm.h) * ih;
    }
    // Frees the packer's working memory only; the rectangles belong to the Bake.
    stbtt_PackEnd(&bake.pc);
    // Down the texture, row by row, so what a frame rasterises in turn is one band of rows: placed
    // by the row each starts on (a counting sort, rows being few).
    std::vector<std::int32_t> placeOf(toRasterise_.size());
    // Counts go one row further on, so that after the running sum each entry holds the first place
    // for its own row. Glyphs starting on rows 5, 2 and 5 get places 1, 0 and 2.
    std::vector<std::size_t> firstOfRow(static_cast<std::size_t>(height_) + 1, 0);
    for (const Unrasterised& g : toRasterise_)
        ++firstOfRow[std::size_t{g.y} + 1];
    for (std::size_t y = 1; y < firstOfRow.size(); ++y)
        firstOfRow[y] += firstOfRow[y - 1];
    std::vector<Unrasterised> sorted(toRasterise_.size());
    for (std::size_t k = 0; k < toRasterise_.size(); ++k) {
        // Stepping the entry on gives the next glyph of the same row the next place, which also
        // keeps their queueing order.
        const std::size_t at = firstOfRow[toRasterise_[k].y]++;
        sorted[at] = toRasterise_[k];
        placeOf[k] = static_cast<std::int32_t>(at);
    }
    toRasterise_ = std::move(sorted);
    // The tables still hold provisional numbers; untranslated, rasteriseFor would draw some other
    // glyph than the one asked for.
    for (std::vector<std::int32_t>& table : unrasterisedOf_)
        for (std::int32_t& at : table)
            if (at >= 0) at = placeOf[static_cast<std::size_t>(at)];
    // With no TrueType face this is 0, and rasteriseMore returns at once.
    unrasterised_ = toRasterise_.size();
    nextInOrder_ = 0;
}

// Characters a face lacks draw as its replacement: U+FFFD when it has one, else '?'.
void GlyphAtlas::fillMissingGlyphs(const Bake& bake) {
    const std::size_t slots = charset_.size();
    const int question = slotOf(U'?');
    for (int i = 0; i < bake.faceCount; ++i) {
        Face& face = faces_[i];
        // The choice is made per face, so one may show U+FFFD while the other shows a question
        // mark.
        const auto fallback = static_cast<std::size_t>(
            face.present[static_cast<std::size_t>(replacementSlot_)] ? replacementSlot_ : question);
        for (BakedFont& f : face.sizes) {
            Glyph stand = f.glyphs[fallback];
            std::vector<std::int32_t>& pending = unrasterisedOf_[static_cast<std::size_t>(f.table)];
            for (std::size_t s = 0; s < slots; ++s)
                if (!face.present[s]) {
                    f.glyphs[s] = stand;
                    // Shares the replacement's queue entry as well as its box, so whichever of
                    // these characters is asked for first gets the common texels drawn, and the
                    // entry's done flag stops a second drawing.
                    pending[s] = pending[fallback];
                }
        }
    }
}

} // namespace plat
