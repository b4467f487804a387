// The glyph atlas's last phase: the packed places filled with coverage and every glyph's box and
// texture corners recorded, then the stand-ins for characters a face lacks.
#include "platform/GlyphBake.h"

#include <algorithm>
#include <cmath>

namespace plat {

using namespace glyphs;

void GlyphAtlas::renderWhiteBlock(const Bake& bake) {
    const float iw = 1.0f / static_cast<float>(width_), ih = 1.0f / static_cast<float>(height_);
    const stbrp_rect& r = bake.rects[0];
    for (int y = 0; y < kWhiteBlock; ++y)
        for (int x = 0; x < kWhiteBlock; ++x)
            pixels_[static_cast<std::size_t>(r.y + kPadding + y) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(r.x + kPadding + x)] = 255;
    whiteUv_ = {(static_cast<float>(r.x + kPadding) + kWhiteBlock * 0.5f) * iw,
                (static_cast<float>(r.y + kPadding) + kWhiteBlock * 0.5f) * ih};
}

void GlyphAtlas::renderFaces(Bake& bake) {
    const std::size_t slots = charset_.size();
    const std::vector<stbrp_rect>& rects = bake.rects;
    const float iw = 1.0f / static_cast<float>(width_), ih = 1.0f / static_cast<float>(height_);
    auto texel = [&](int x, int y) -> std::uint8_t& {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    };
    for (int i = 0; i < bake.faceCount; ++i) {
        Face& face = faces_[i];
        face.sizes.resize(kBakedSizes.size());
        for (std::size_t z = 0; z < kBakedSizes.size(); ++z) {
            BakedFont& f = face.sizes[z];
            f.pixelSize = kBakedSizes[z];
            f.glyphs.assign(slots, Glyph{});
        }
        if (bake.ttf[i]) {
            const stbtt_fontinfo& info = bake.ttf[i]->info;
            Bake::TtfPlan& plan = bake.plans[i];
            stbtt_PackFontRangesRenderIntoRects(&bake.pc, &bake.ttf[i]->info, plan.ranges.data(),
                                                static_cast<int>(plan.ranges.size()),
                                                bake.rects.data() + plan.firstRect);
            int ascent = 0, descent = 0, gap = 0;
            stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
            for (std::size_t z = 0; z < kBakedSizes.size(); ++z) {
                BakedFont& f = face.sizes[z];
                float scale = stbtt_ScaleForMappingEmToPixels(&info, f.pixelSize);
                f.ascent = static_cast<float>(ascent) * scale;
                f.descent = static_cast<float>(-descent) * scale;
                f.lineHeight = static_cast<float>(ascent - descent + gap) * scale;
                for (std::size_t c = 0; c < plan.codes.size(); ++c) {
                    const stbtt_packedchar& p = plan.chars[z][c];
                    const stbrp_rect& r = rects[plan.firstRect + z * plan.codes.size() + c];
                    Glyph& g = f.glyphs[static_cast<std::size_t>(plan.slotOfCode[c])];
                    g.advance = p.xadvance;
                    if (!r.was_packed) continue;
                    g.x0 = p.xoff;
                    g.y0 = p.yoff;
                    g.x1 = p.xoff2;
                    g.y1 = p.yoff2;
                    g.u0 = static_cast<float>(p.x0) * iw;
                    g.v0 = static_cast<float>(p.y0) * ih;
                    g.u1 = static_cast<float>(p.x1) * iw;
                    g.v1 = static_cast<float>(p.y1) * ih;
                }
            }
            float em = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
            face.kerning.assign(static_cast<std::size_t>(kKernCount * kKernCount), 0.0f);
            for (int a = 0; a < kKernCount; ++a) {
                int ga = stbtt_FindGlyphIndex(&info, kKernFirst + a);
                for (int b = 0; b < kKernCount; ++b) {
                    int gb = stbtt_FindGlyphIndex(&info, kKernFirst + b);
                    face.kerning[static_cast<std::size_t>(a * kKernCount + b)] =
                        static_cast<float>(stbtt_GetGlyphKernAdvance(&info, ga, gb)) * em;
                }
            }
        } else {
            for (std::size_t z = 0; z < kBakedSizes.size(); ++z) {
                BakedFont& f = face.sizes[z];
                float unit = f.pixelSize / kEasyUnitsPerEm;
                f.ascent = 8.0f * unit;
                f.descent = 3.0f * unit;
                f.lineHeight = 12.0f * unit;
            }
        }
    }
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
    stbtt_PackEnd(&bake.pc);
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
}

// Characters a face lacks draw as its replacement: U+FFFD when it has one, else '?'.
void GlyphAtlas::fillMissingGlyphs(const Bake& bake) {
    const std::size_t slots = charset_.size();
    const int question = slotOf(U'?');
    for (int i = 0; i < bake.faceCount; ++i) {
        Face& face = faces_[i];
        int fallback = face.present[static_cast<std::size_t>(replacementSlot_)] ? replacementSlot_ : question;
        for (BakedFont& f : face.sizes) {
            Glyph stand = f.glyphs[static_cast<std::size_t>(fallback)];
            for (std::size_t s = 0; s < slots; ++s)
                if (!face.present[s]) f.glyphs[s] = stand;
        }
    }
}

} // namespace plat
