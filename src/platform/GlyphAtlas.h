#pragma once

#include "platform/Math.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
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
    int table = 0;             // where its atlas keeps the glyphs of this size still to rasterise
};

struct FontFiles {
    std::string regular;
    std::string bold;
    static FontFiles defaults();
};

namespace glyphs {
struct TrueType;
}

// All text comes from one 8-bit coverage texture: DejaVu Sans (regular and bold) baked at several
// sizes, plus a small solid block for untextured triangles. When a font file cannot be read it
// says so once on the warnings stream and bakes a built-in face instead.
//
// Made with Rasterise::AsDrawn, the atlas is laid out whole at once (every glyph's place, box and
// advance final, the texture's size too) but a glyph's coverage is rasterised only when text asks
// for it to draw, or by rasteriseMore(): text drawn from it is right from the first frame, and the
// rest of the work waits for later frames. Finished, it is texel for texel the atlas made at once.
// While glyphs remain, lookups write to it: such an atlas belongs to one thread.
class GlyphAtlas {
  public:
    static constexpr std::array<float, 6> kBakedSizes{16, 24, 34, 48, 68, 96};
    enum class Rasterise { AtOnce, AsDrawn };

    explicit GlyphAtlas(const FontFiles& files = FontFiles::defaults(), Rasterise when = Rasterise::AtOnce);
    GlyphAtlas(const FontFiles& files, std::ostream& warnings, Rasterise when = Rasterise::AtOnce);
    void rebuild(const FontFiles& files, std::ostream& warnings, Rasterise when = Rasterise::AtOnce);

    // Coverage, one byte a texel, row after row (width() bytes each). Back ends that want colour
    // expand it to white with this as alpha.
    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint8_t* pixels() const { return pixels_.data(); }
    // Changes whenever the pixels do (and differs between atlases), so back ends know to upload.
    std::uint32_t generation() const;
    // The rows [first, end) holding every texel changed since the atlas's pixels were those of
    // `generation`: all of them when they never were, none when nothing changed since.
    struct Rows {
        int first = 0, end = 0;
    };
    Rows changedSince(std::uint32_t generation) const;
    // Changes only when the atlas is laid out again (and differs between atlases): while it stays,
    // every glyph keeps its place, box and advance, however many are rasterised meanwhile.
    std::uint32_t layout() const { return history_.front(); }
    // A texel inside the solid white block.
    Vec2 whiteUv() const { return whiteUv_; }

    // Whether every glyph is rasterised.
    bool complete() const { return unrasterised_ == 0; }
    // Rasterises glyphs still to come, row by row down the texture, until about `texels` texels'
    // worth of work is done. Whether any remain.
    bool rasteriseMore(std::size_t texels);

    // Whether that face fell back to the built-in one.
    bool builtIn(bool bold) const { return faces_[bold ? 1 : 0].builtIn; }
    // The baked size to draw `pixelSize` text from: the smallest not smaller, else the largest.
    const BakedFont& font(bool bold, float pixelSize) const;
    // A glyph to draw: rasterised by the time it is returned.
    const Glyph& glyph(const BakedFont& font, char32_t codepoint) const;
    // Its box and advance only, to measure with: its texels may still be to come.
    const Glyph& glyphMetrics(const BakedFont& font, char32_t codepoint) const;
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
    // A glyph laid out but not yet rasterised: its place inside its padding, and how to draw it.
    struct Unrasterised {
        std::uint16_t x = 0, y = 0, w = 0, h = 0;
        int glyph = 0;
        float scale = 0;
        std::uint8_t face = 0;
        bool done = false;
    };
    int slotOf(char32_t codepoint) const;
    std::size_t glyphSlot(char32_t codepoint) const;

    // The phases of a rebuild, in order; Bake is the working state they hand along.
    struct Bake;
    void bakeAtlas(const FontFiles& files, std::string& warnings, Rasterise when);
    void chooseCharset();
    void planFaces(Bake& bake);
    void packAtlas(Bake& bake);
    void renderWhiteBlock(const Bake& bake);
    void layOutFaces(Bake& bake);
    void fillMissingGlyphs(const Bake& bake);

    // GlyphRasterising.cpp: the glyphs' coverage, and what changed for the back ends.
    void rasterise(std::size_t index) const;
    void rasteriseFor(const BakedFont& font, std::size_t slot) const;
    void changed(int firstRow, int endRow) const;
    void finishRasterising() const;

    int width_ = 0, height_ = 0;
    Vec2 whiteUv_{};
    std::array<Face, 2> faces_;
    std::vector<char32_t> charset_;         // slot -> code point
    std::array<std::int16_t, 256> latin_{}; // code point -> slot, -1 when absent
    int replacementSlot_ = 0;

    // The texture and what it has been through; lookups may rasterise, so these change under const.
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::uint32_t generation_ = 0;
    mutable bool generationShown_ = true;          // since the last change: false, the next starts anew
    mutable std::vector<std::uint32_t> history_;   // every generation the pixels have had, in order
    mutable std::vector<std::uint32_t> rowChange_; // by row: the generation that last changed it
    // What remains to rasterise, in texture order, and each baked size's index into it by slot.
    mutable std::array<std::shared_ptr<const glyphs::TrueType>, 2> fonts_;
    mutable std::vector<Unrasterised> toRasterise_;
    mutable std::vector<std::vector<std::int32_t>> unrasterisedOf_; // by BakedFont::table, by slot; -1: none
    mutable std::size_t unrasterised_ = 0;
    mutable std::size_t nextInOrder_ = 0;
};

} // namespace plat
