#pragma once

// What the glyph atlas's rebuild phases share, split over their files. Internal to the atlas: nothing
// outside GlyphAtlas*.cpp includes it.

#include "platform/GlyphAtlas.h"

#include <stb_rect_pack.h> // before stb_truetype.h, so that its packer is the real one
#include <stb_truetype.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::glyphs {

inline constexpr int kPadding = 1;
inline constexpr int kWhiteBlock = 4;
inline constexpr char32_t kReplacement = 0xFFFD;
inline constexpr int kKernFirst = 32, kKernCount = 95; // printable ASCII

// The built-in face: stb_easy_font's segment glyphs, rasterised with exact area coverage.
// Its cells are 7 units from cap top to baseline and 2 more for descenders.
inline constexpr float kEasyUnitsPerEm = 9.5f;
inline constexpr float kEasyBaseline = 7.0f;

struct TrueType {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

// Reads and checks a font file; on failure says why.
std::unique_ptr<TrueType> loadFont(const std::string& path, std::string& reason);

// A number no atlas's pixels have had before.
std::uint32_t newGeneration();

struct Bitmap {
    int x0 = 0, y0 = 0, w = 0, h = 0; // box relative to pen and baseline
    float advance = 0;
    std::vector<float> coverage;
};

Bitmap rasteriseEasyGlyph(char ch, float pixelSize, bool bold);

} // namespace plat::glyphs

namespace plat {

struct GlyphAtlas::Bake {
    // What a TrueType face packs: its characters at every baked size.
    struct TtfPlan {
        std::vector<int> codes;
        std::vector<int> glyphOfCode; // the font's own glyph index
        std::vector<int> slotOfCode;
        std::vector<std::vector<stbtt_packedchar>> chars;
        std::vector<stbtt_pack_range> ranges;
        std::size_t firstRect = 0;
    };
    // A built-in glyph, rasterised before packing.
    struct OwnGlyph {
        int face, size, slot;
        glyphs::Bitmap bitmap;
        std::size_t rect;
    };

    std::array<std::shared_ptr<glyphs::TrueType>, 2> ttf;
    bool boldIsRegular = false;
    int faceCount = 2;
    std::array<TtfPlan, 2> plans;
    std::vector<OwnGlyph> own;
    std::size_t rectCount = 1; // the white block comes first
    std::vector<stbrp_rect> rects;
    stbtt_pack_context pc{};
};

} // namespace plat
