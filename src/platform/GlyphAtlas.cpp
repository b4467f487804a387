#include "platform/GlyphAtlas.h"

#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_easy_font.h>
#include <stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

namespace plat {

namespace {

constexpr int kPadding = 1;
constexpr int kWhiteBlock = 4;
constexpr char32_t kReplacement = 0xFFFD;
constexpr int kKernFirst = 32, kKernCount = 95; // printable ASCII

// Beyond Latin-1: typography, arrows and a few symbols a game's UI reaches for.
constexpr char32_t kExtras[] = {
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026,       0x20AC, 0x2190,
    0x2191, 0x2192, 0x2193, 0x21BB, 0x221E, 0x25B6, 0x25C0, 0x25CF,       0x2605, 0x2606,
    0x2665, 0x266A, 0x2699, 0x2713, 0x2714, 0x2715, 0x2716, kReplacement,
};

std::atomic<std::uint32_t> nextGeneration{1};

struct TrueType {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

std::uint32_t be32(const std::vector<unsigned char>& d, std::size_t at) {
    return std::uint32_t(d[at]) << 24 | std::uint32_t(d[at + 1]) << 16 | std::uint32_t(d[at + 2]) << 8 |
           d[at + 3];
}

// stb_truetype trusts the file's table directory; check it lies inside the file before handing
// it over, so a damaged or mistaken file cannot send it reading past the end.
bool plausibleFont(const std::vector<unsigned char>& d) {
    std::size_t size = d.size();
    if (size < 12) return false;
    std::size_t at = 0;
    if (be32(d, 0) == 0x74746366) { // 'ttcf': a collection; use its first face
        if (size < 16) return false;
        at = be32(d, 12);
        if (at + 12 > size) return false;
    }
    std::uint32_t tag = be32(d, at);
    if (tag != 0x00010000 && tag != 0x74727565 && tag != 0x4F54544F) return false; // 1.0, 'true', 'OTTO'
    std::size_t tables = std::size_t(d[at + 4]) << 8 | d[at + 5];
    if (at + 12 + tables * 16 > size) return false;
    int needed = 0;
    for (std::size_t t = 0; t < tables; ++t) {
        std::size_t rec = at + 12 + t * 16;
        std::uint64_t offset = be32(d, rec + 8), length = be32(d, rec + 12);
        if (offset + length > size) return false;
        std::uint32_t name = be32(d, rec);
        if (name == 0x636D6170 || name == 0x68656164 || name == 0x68686561 || name == 0x686D7478) ++needed;
    }
    return needed == 4; // cmap, head, hhea, hmtx
}

// Reads and checks a font file; on failure says why.
std::unique_ptr<TrueType> loadFont(const std::string& path, std::string& reason) {
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        reason = errno ? std::strerror(errno) : "cannot open";
        return nullptr;
    }
    auto font = std::make_unique<TrueType>();
    unsigned char chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        font->data.insert(font->data.end(), chunk, chunk + got);
    bool failed = std::ferror(f) != 0;
    int readErrno = errno;
    std::fclose(f);
    if (failed) {
        reason = readErrno ? std::strerror(readErrno) : "read error";
        return nullptr;
    }
    if (!plausibleFont(font->data)) {
        reason = "not a TrueType font";
        return nullptr;
    }
    int offset = stbtt_GetFontOffsetForIndex(font->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info, font->data.data(), offset)) {
        reason = "not a TrueType font";
        return nullptr;
    }
    return font;
}

// The built-in face: stb_easy_font's segment glyphs, rasterised with exact area coverage.
// Its cells are 7 units from cap top to baseline and 2 more for descenders.
constexpr float kEasyUnitsPerEm = 9.5f;
constexpr float kEasyBaseline = 7.0f;

struct Bitmap {
    int x0 = 0, y0 = 0, w = 0, h = 0; // box relative to pen and baseline
    float advance = 0;
    std::vector<float> coverage;
};

Bitmap rasteriseEasyGlyph(char ch, float pixelSize, bool bold) {
    Bitmap bm;
    char text[2] = {ch, 0};
    float unit = pixelSize / kEasyUnitsPerEm;
    bm.advance = static_cast<float>(stb_easy_font_width(text)) * unit + (bold ? 0.5f * unit : 0.0f);
    char vertices[16 * 1024];
    int quads = stb_easy_font_print(0, 0, text, nullptr, vertices, sizeof vertices);
    if (quads <= 0) return bm;
    struct Box {
        float x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int q = 0; q < quads; ++q) {
        float xs[4], ys[4];
        for (int k = 0; k < 4; ++k) {
            float xy[2];
            std::memcpy(xy, vertices + (q * 4 + k) * 16, sizeof xy);
            xs[k] = xy[0];
            ys[k] = xy[1];
        }
        Box b{*std::min_element(xs, xs + 4) * unit, (*std::min_element(ys, ys + 4) - kEasyBaseline) * unit,
              *std::max_element(xs, xs + 4) * unit, (*std::max_element(ys, ys + 4) - kEasyBaseline) * unit};
        if (bold) b.x1 += 0.5f * unit;
        boxes.push_back(b);
        minX = std::min(minX, b.x0);
        minY = std::min(minY, b.y0);
        maxX = std::max(maxX, b.x1);
        maxY = std::max(maxY, b.y1);
    }
    bm.x0 = static_cast<int>(std::floor(minX));
    bm.y0 = static_cast<int>(std::floor(minY));
    bm.w = static_cast<int>(std::ceil(maxX)) - bm.x0;
    bm.h = static_cast<int>(std::ceil(maxY)) - bm.y0;
    bm.coverage.assign(static_cast<std::size_t>(bm.w * bm.h), 0.0f);
    for (const Box& b : boxes) {
        float bx0 = b.x0 - static_cast<float>(bm.x0), bx1 = b.x1 - static_cast<float>(bm.x0);
        float by0 = b.y0 - static_cast<float>(bm.y0), by1 = b.y1 - static_cast<float>(bm.y0);
        for (int y = static_cast<int>(std::floor(by0)); y < static_cast<int>(std::ceil(by1)); ++y) {
            float cy = std::min(by1, static_cast<float>(y + 1)) - std::max(by0, static_cast<float>(y));
            for (int x = static_cast<int>(std::floor(bx0)); x < static_cast<int>(std::ceil(bx1)); ++x) {
                float cx = std::min(bx1, static_cast<float>(x + 1)) - std::max(bx0, static_cast<float>(x));
                if (x >= 0 && y >= 0 && x < bm.w && y < bm.h)
                    bm.coverage[static_cast<std::size_t>(y * bm.w + x)] += cx * cy;
            }
        }
    }
    return bm;
}

} // namespace

FontFiles FontFiles::defaults() {
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
}

GlyphAtlas::GlyphAtlas(const FontFiles& files) : GlyphAtlas(files, std::cerr) {}

GlyphAtlas::GlyphAtlas(const FontFiles& files, std::ostream& warnings) {
    rebuild(files, warnings);
}

int GlyphAtlas::slotOf(char32_t codepoint) const {
    if (codepoint < 256) return latin_[codepoint];
    auto it = std::lower_bound(charset_.begin(), charset_.end(), codepoint);
    return it != charset_.end() && *it == codepoint ? static_cast<int>(it - charset_.begin()) : -1;
}

const BakedFont& GlyphAtlas::font(bool bold, float pixelSize) const {
    const auto& sizes = faces_[bold ? 1 : 0].sizes;
    for (const BakedFont& f : sizes)
        if (f.pixelSize >= pixelSize * 0.98f) return f;
    return sizes.back();
}

const Glyph& GlyphAtlas::glyph(const BakedFont& font, char32_t codepoint) const {
    int slot = slotOf(codepoint);
    return font.glyphs[static_cast<std::size_t>(slot >= 0 ? slot : replacementSlot_)];
}

bool GlyphAtlas::hasGlyph(bool bold, char32_t codepoint) const {
    int slot = slotOf(codepoint);
    return slot >= 0 && faces_[bold ? 1 : 0].present[static_cast<std::size_t>(slot)];
}

float GlyphAtlas::kerning(bool bold, char32_t left, char32_t right) const {
    const auto& k = faces_[bold ? 1 : 0].kerning;
    if (k.empty()) return 0.0f;
    auto a = static_cast<long>(left) - kKernFirst, b = static_cast<long>(right) - kKernFirst;
    if (a < 0 || b < 0 || a >= kKernCount || b >= kKernCount) return 0.0f;
    return k[static_cast<std::size_t>(a * kKernCount + b)];
}

void GlyphAtlas::rebuild(const FontFiles& files, std::ostream& warnings) {
    charset_.clear();
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        charset_.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c)
        charset_.push_back(c);
    charset_.insert(charset_.end(), std::begin(kExtras), std::end(kExtras));
    std::sort(charset_.begin(), charset_.end());
    latin_.fill(-1);
    for (std::size_t i = 0; i < charset_.size(); ++i)
        if (charset_[i] < 256) latin_[charset_[i]] = static_cast<std::int16_t>(i);
    replacementSlot_ = slotOf(kReplacement);
    const std::size_t slots = charset_.size();
    const int question = slotOf(U'?');

    // ---- Faces ----
    std::array<std::unique_ptr<TrueType>, 2> ttf;
    bool boldIsRegular = false;
    for (int i = 0; i < 2; ++i) {
        const std::string& path = i == 0 ? files.regular : files.bold;
        std::string reason;
        ttf[i] = loadFont(path, reason);
        if (ttf[i]) continue;
        if (i == 1 && ttf[0]) {
            boldIsRegular = true;
            warnings << "longshot: cannot read font " << path << ": " << reason
                     << "; using the regular face\n";
        } else {
            warnings << "longshot: cannot read font " << path << ": " << reason
                     << "; using the built-in face\n";
        }
    }
    const int faceCount = boldIsRegular ? 1 : 2;

    // ---- What to pack ----
    struct TtfPlan {
        std::vector<int> codes;
        std::vector<int> slotOfCode;
        std::vector<std::vector<stbtt_packedchar>> chars;
        std::vector<stbtt_pack_range> ranges;
        std::size_t firstRect = 0;
    };
    struct OwnGlyph {
        int face, size, slot;
        Bitmap bitmap;
        std::size_t rect;
    };
    std::array<TtfPlan, 2> plans;
    std::vector<OwnGlyph> own;
    std::size_t rectCount = 1; // the white block comes first
    for (int i = 0; i < faceCount; ++i) {
        Face& face = faces_[i];
        face = Face{};
        face.builtIn = !ttf[i];
        face.present.assign(slots, false);
        if (ttf[i]) {
            TtfPlan& plan = plans[i];
            for (std::size_t s = 0; s < slots; ++s)
                if (stbtt_FindGlyphIndex(&ttf[i]->info, static_cast<int>(charset_[s])) != 0) {
                    plan.codes.push_back(static_cast<int>(charset_[s]));
                    plan.slotOfCode.push_back(static_cast<int>(s));
                    face.present[s] = true;
                }
            plan.chars.assign(kBakedSizes.size(), std::vector<stbtt_packedchar>(plan.codes.size()));
            plan.firstRect = rectCount;
            for (std::size_t z = 0; z < kBakedSizes.size(); ++z) {
                stbtt_pack_range r{};
                r.font_size = STBTT_POINT_SIZE(kBakedSizes[z]);
                r.array_of_unicode_codepoints = plan.codes.data();
                r.num_chars = static_cast<int>(plan.codes.size());
                r.chardata_for_range = plan.chars[z].data();
                plan.ranges.push_back(r);
                rectCount += plan.codes.size();
            }
        } else {
            for (std::size_t z = 0; z < kBakedSizes.size(); ++z)
                for (char ch = 0x20; ch <= 0x7E; ++ch) {
                    int slot = slotOf(static_cast<char32_t>(ch));
                    face.present[static_cast<std::size_t>(slot)] = true;
                    own.push_back({i, static_cast<int>(z), slot,
                                   rasteriseEasyGlyph(ch, kBakedSizes[z], i == 1), rectCount++});
                }
        }
    }

    // ---- Pack, growing the atlas until everything fits ----
    constexpr int kDims[][2] = {{512, 512},   {1024, 512},  {1024, 1024}, {2048, 1024},
                                {2048, 2048}, {4096, 2048}, {4096, 4096}};
    std::vector<stbrp_rect> rects(rectCount);
    stbtt_pack_context pc{};
    for (const auto& dim : kDims) {
        width_ = dim[0];
        height_ = dim[1];
        pixels_.assign(static_cast<std::size_t>(width_ * height_), 0);
        if (!stbtt_PackBegin(&pc, pixels_.data(), width_, height_, 0, kPadding, nullptr)) continue;
        std::fill(rects.begin(), rects.end(), stbrp_rect{});
        rects[0].w = rects[0].h = static_cast<stbrp_coord>(kWhiteBlock + kPadding);
        for (int i = 0; i < faceCount; ++i)
            if (ttf[i])
                stbtt_PackFontRangesGatherRects(&pc, &ttf[i]->info, plans[i].ranges.data(),
                                                static_cast<int>(plans[i].ranges.size()),
                                                rects.data() + plans[i].firstRect);
        for (const OwnGlyph& g : own) {
            rects[g.rect].w = static_cast<stbrp_coord>(g.bitmap.w + kPadding);
            rects[g.rect].h = static_cast<stbrp_coord>(g.bitmap.h + kPadding);
        }
        double area = 0;
        for (const stbrp_rect& r : rects)
            area += double(r.w) * double(r.h);
        if (area > double(width_) * double(height_) && &dim != &kDims[std::size(kDims) - 1]) {
            stbtt_PackEnd(&pc);
            continue;
        }
        stbtt_PackFontRangesPackRects(&pc, rects.data(), static_cast<int>(rects.size()));
        bool all =
            std::all_of(rects.begin(), rects.end(), [](const stbrp_rect& r) { return r.was_packed != 0; });
        if (all || &dim == &kDims[std::size(kDims) - 1]) break;
        stbtt_PackEnd(&pc);
    }

    // The packer fills from the top; rows below the last glyph are dropped.
    int used = 0;
    for (const stbrp_rect& r : rects)
        if (r.was_packed) used = std::max(used, static_cast<int>(r.y + r.h) + kPadding);
    height_ = std::min(height_, (used + 15) / 16 * 16);

    // ---- Render ----
    const float iw = 1.0f / static_cast<float>(width_), ih = 1.0f / static_cast<float>(height_);
    auto texel = [&](int x, int y) -> std::uint8_t& {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    };
    {
        const stbrp_rect& r = rects[0];
        for (int y = 0; y < kWhiteBlock; ++y)
            for (int x = 0; x < kWhiteBlock; ++x)
                texel(r.x + kPadding + x, r.y + kPadding + y) = 255;
        whiteUv_ = {(static_cast<float>(r.x + kPadding) + kWhiteBlock * 0.5f) * iw,
                    (static_cast<float>(r.y + kPadding) + kWhiteBlock * 0.5f) * ih};
    }
    for (int i = 0; i < faceCount; ++i) {
        Face& face = faces_[i];
        face.sizes.resize(kBakedSizes.size());
        for (std::size_t z = 0; z < kBakedSizes.size(); ++z) {
            BakedFont& f = face.sizes[z];
            f.pixelSize = kBakedSizes[z];
            f.glyphs.assign(slots, Glyph{});
        }
        if (ttf[i]) {
            TtfPlan& plan = plans[i];
            stbtt_PackFontRangesRenderIntoRects(&pc, &ttf[i]->info, plan.ranges.data(),
                                                static_cast<int>(plan.ranges.size()),
                                                rects.data() + plan.firstRect);
            int ascent = 0, descent = 0, gap = 0;
            stbtt_GetFontVMetrics(&ttf[i]->info, &ascent, &descent, &gap);
            for (std::size_t z = 0; z < kBakedSizes.size(); ++z) {
                BakedFont& f = face.sizes[z];
                float scale = stbtt_ScaleForMappingEmToPixels(&ttf[i]->info, f.pixelSize);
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
            float em = stbtt_ScaleForMappingEmToPixels(&ttf[i]->info, 1.0f);
            face.kerning.assign(static_cast<std::size_t>(kKernCount * kKernCount), 0.0f);
            for (int a = 0; a < kKernCount; ++a) {
                int ga = stbtt_FindGlyphIndex(&ttf[i]->info, kKernFirst + a);
                for (int b = 0; b < kKernCount; ++b) {
                    int gb = stbtt_FindGlyphIndex(&ttf[i]->info, kKernFirst + b);
                    face.kerning[static_cast<std::size_t>(a * kKernCount + b)] =
                        static_cast<float>(stbtt_GetGlyphKernAdvance(&ttf[i]->info, ga, gb)) * em;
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
    for (const OwnGlyph& og : own) {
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
    stbtt_PackEnd(&pc);
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));

    // Characters a face lacks draw as its replacement: U+FFFD when it has one, else '?'.
    for (int i = 0; i < faceCount; ++i) {
        Face& face = faces_[i];
        int fallback = face.present[static_cast<std::size_t>(replacementSlot_)] ? replacementSlot_ : question;
        for (BakedFont& f : face.sizes) {
            Glyph stand = f.glyphs[static_cast<std::size_t>(fallback)];
            for (std::size_t s = 0; s < slots; ++s)
                if (!face.present[s]) f.glyphs[s] = stand;
        }
    }
    if (boldIsRegular) faces_[1] = faces_[0];
    generation_ = nextGeneration.fetch_add(1);
}

} // namespace plat
