#pragma once

#include "platform/Math.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace plat {

// One baked glyph. The box is relative to the pen on the baseline, in pixels at the baked size
// with y down; uv is its place in the atlas.
struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
    bool visible() const { return x1 > x0 && y1 > y0; }
};

// A face baked at one pixel size (the em: a size-40 'M' is about 40 pixels wide and tall).
struct BakedFont {
    float pixelSize = 0;
    float ascent = 0;  // pixels above the baseline
    float descent = 0; // pixels below it
    float lineHeight = 0;
    std::vector<Glyph> glyphs; // by slot; missing characters hold the replacement glyph
};

struct FontFiles {
    std::string regular;
    std::string bold;
    static FontFiles defaults();
};

// All text comes from one 8-bit coverage texture: DejaVu Sans (regular and bold) baked at several
// sizes, plus a small solid block for untextured triangles. When a font file cannot be read it
// says so once on the warnings stream and bakes a built-in face instead.
class GlyphAtlas {
  public:
    static constexpr std::array<float, 6> kBakedSizes{16, 24, 34, 48, 68, 96};

    explicit GlyphAtlas(const FontFiles& files = FontFiles::defaults());
    GlyphAtlas(const FontFiles& files, std::ostream& warnings);
    void rebuild(const FontFiles& files, std::ostream& warnings);

    // Coverage, one byte a texel, row after row (width() bytes each). Back ends that want colour
    // expand it to white with this as alpha.
    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint8_t* pixels() const { return pixels_.data(); }
    // Changes whenever the pixels do (and differs between atlases), so back ends know to upload.
    std::uint32_t generation() const { return generation_; }
    // A texel inside the solid white block.
    Vec2 whiteUv() const { return whiteUv_; }

    // Whether that face fell back to the built-in one.
    bool builtIn(bool bold) const { return faces_[bold ? 1 : 0].builtIn; }
    // The baked size to draw `pixelSize` text from: the smallest not smaller, else the largest.
    const BakedFont& font(bool bold, float pixelSize) const;
    const Glyph& glyph(const BakedFont& font, char32_t codepoint) const;
    bool hasGlyph(bool bold, char32_t codepoint) const;
    // Extra advance between two characters, in ems.
    float kerning(bool bold, char32_t left, char32_t right) const;

  private:
    struct Face {
        bool builtIn = false;
        std::vector<BakedFont> sizes;
        std::vector<bool> present;  // by slot
        std::vector<float> kerning; // ems, for pairs of printable ASCII
    };
    int slotOf(char32_t codepoint) const;

    // The phases of a rebuild, in order; Bake is the working state they hand along.
    struct Bake;
    void bakeAtlas(const FontFiles& files, std::string& warnings);
    void chooseCharset();
    void planFaces(Bake& bake);
    void packAtlas(Bake& bake);
    void renderWhiteBlock(const Bake& bake);
    void renderFaces(Bake& bake);
    void fillMissingGlyphs(const Bake& bake);

    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint32_t generation_ = 0;
    Vec2 whiteUv_{};
    std::array<Face, 2> faces_;
    std::vector<char32_t> charset_;         // slot -> code point
    std::array<std::int16_t, 256> latin_{}; // code point -> slot, -1 when absent
    int replacementSlot_ = 0;
};

} // namespace plat
