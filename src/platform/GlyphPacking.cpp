// The glyph atlas's middle phases: what each face packs, then packing it all, growing the atlas
// until everything fits.
#include "platform/GlyphBake.h"

#include <algorithm>
#include <iterator>

namespace plat {

using namespace glyphs;

// Decides what goes into the atlas and where each piece lies. planFaces finds the characters each
// face has and hands out rectangle numbers, with rectangle 0 kept for the white block; packAtlas
// sizes those rectangles, tries ever larger textures and leaves width_, height_ and a cleared
// pixels_ behind. The two share the Bake, and the numbering made by the first is how later phases
// find a glyph's place.
void GlyphAtlas::planFaces(Bake& bake) {
    const std::size_t slots = charset_.size();
    for (int i = 0; i < bake.faceCount; ++i) {
        Face& face = faces_[i];
        face = Face{};
        face.builtIn = !bake.ttf[i];
        face.present.assign(slots, false);
        if (bake.ttf[i]) {
            Bake::TtfPlan& plan = bake.plans[i];
            for (std::size_t s = 0; s < slots; ++s)
                if (int glyph = stbtt_FindGlyphIndex(&bake.ttf[i]->info, static_cast<int>(charset_[s]));
                    glyph != 0) {
                    // These three lists run in parallel: entry c of each is about the same
                    // character.
                    plan.codes.push_back(static_cast<int>(charset_[s]));
                    plan.glyphOfCode.push_back(glyph);
                    plan.slotOfCode.push_back(static_cast<int>(s));
                    face.present[s] = true;
                }
            plan.chars.assign(kBakedSizes.size(), std::vector<stbtt_packedchar>(plan.codes.size()));
            // Each size takes one run of codes.size() rectangles, so character c at size z is
            // rectangle firstRect + z * codes.size() + c. The ranges pushed below must keep that
            // order.
            plan.firstRect = bake.rectCount;
            for (std::size_t z = 0; z < kBakedSizes.size(); ++z) {
                stbtt_pack_range r{};
                // The negated size this macro gives asks for em scaling, the same scale
                // layOutFaces uses, so packed sizes and recorded boxes agree.
                r.font_size = STBTT_POINT_SIZE(kBakedSizes[z]);
                // The range only borrows these arrays, so codes and chars must not be resized from
                // here until packing is over.
                r.array_of_unicode_codepoints = plan.codes.data();
                r.num_chars = static_cast<int>(plan.codes.size());
                r.chardata_for_range = plan.chars[z].data();
                plan.ranges.push_back(r);
                bake.rectCount += plan.codes.size();
            }
        } else {
            for (std::size_t z = 0; z < kBakedSizes.size(); ++z)
                for (char ch = 0x20; ch <= 0x7E; ++ch) {
                    int slot = slotOf(static_cast<char32_t>(ch));
                    face.present[static_cast<std::size_t>(slot)] = true;
                    // Rasterised now because the packer needs its width and height; only face 1 is
                    // drawn bold.
                    bake.own.push_back({i, static_cast<int>(z), slot,
                                        rasteriseEasyGlyph(ch, kBakedSizes[z], i == 1), bake.rectCount++});
                }
        }
    }
}

void GlyphAtlas::packAtlas(Bake& bake) {
    constexpr int kDims[][2] = {{512, 512},   {1024, 512},  {1024, 1024}, {2048, 1024},
                                {2048, 2048}, {4096, 2048}, {4096, 4096}};
    std::vector<stbrp_rect>& rects = bake.rects;
    rects.assign(bake.rectCount, stbrp_rect{});
    stbtt_pack_context& pc = bake.pc;
    // Negative until the rectangles have been measured, which happens once: their sizes do not
    // depend on the texture's.
    double area = -1;
    for (const auto& dim : kDims) {
        const bool last = &dim == &kDims[std::size(kDims) - 1];
        width_ = dim[0];
        height_ = dim[1];
        // No pixels yet: they are made once the size is settled.
        if (!stbtt_PackBegin(&pc, nullptr, width_, height_, 0, kPadding, nullptr)) continue;
        if (area < 0) {
            rects[0].w = rects[0].h = static_cast<stbrp_coord>(kWhiteBlock + kPadding);
            for (int i = 0; i < bake.faceCount; ++i)
                if (bake.ttf[i])
                    stbtt_PackFontRangesGatherRects(&pc, &bake.ttf[i]->info, bake.plans[i].ranges.data(),
                                                    static_cast<int>(bake.plans[i].ranges.size()),
                                                    rects.data() + bake.plans[i].firstRect);
            for (const Bake::OwnGlyph& g : bake.own) {
                rects[g.rect].w = static_cast<stbrp_coord>(g.bitmap.w + kPadding);
                rects[g.rect].h = static_cast<stbrp_coord>(g.bitmap.h + kPadding);
            }
            area = 0;
            for (const stbrp_rect& r : rects)
                area += double(r.w) * double(r.h);
        }
        // The largest size is tried regardless; whatever does not fit there stays unpacked and is
        // later given an advance but no picture.
        if (area > double(width_) * double(height_) && !last) { // cannot fit: no attempt
            stbtt_PackEnd(&pc);
            continue;
        }
        for (stbrp_rect& r : rects)
            r.was_packed = 0;
        stbtt_PackFontRangesPackRects(&pc, rects.data(), static_cast<int>(rects.size()));
        bool all =
            std::all_of(rects.begin(), rects.end(), [](const stbrp_rect& r) { return r.was_packed != 0; });
        // Leaves the packing context open; layOutFaces ends it.
        if (all || last) break;
        stbtt_PackEnd(&pc);
    }

    // The packer fills from the top; rows below the last glyph are dropped.
    int used = 0;
    for (const stbrp_rect& r : rects)
        if (r.was_packed) used = std::max(used, static_cast<int>(r.y + r.h) + kPadding);
    // Rounded up to a multiple of 16, so 301 used rows become 304. Texture coordinates divide by
    // this height, so it must be final before any are computed.
    height_ = std::min(height_, (used + 15) / 16 * 16);

    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
}

} // namespace plat
