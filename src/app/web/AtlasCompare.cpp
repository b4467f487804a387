// Bakes the glyph atlas from two pairs of font files and says whether the results are the same:
// texture, metrics, every glyph at every size and the kerning. The browser build ships fonts cut
// down to what the atlas draws; this proves the cut changed nothing a player can see.
//   atlas-compare REGULAR BOLD OTHER-REGULAR OTHER-BOLD   (exit 0: the same, 1: differs, 2: error)

#include "platform/GlyphAtlas.h"

#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

bool sameGlyph(const plat::Glyph& a, const plat::Glyph& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.u0 == b.u0 && a.v0 == b.v0 &&
           a.u1 == b.u1 && a.v1 == b.v1 && a.advance == b.advance;
}

// The first difference, or empty.
std::string difference(const plat::GlyphAtlas& a, const plat::GlyphAtlas& b) {
    if (a.width() != b.width() || a.height() != b.height()) return "texture size";
    if (std::memcmp(a.pixels(), b.pixels(), static_cast<std::size_t>(a.width()) * a.height()) != 0)
        return "texels";
    for (bool bold : {false, true}) {
        for (float size : plat::GlyphAtlas::kBakedSizes) {
            const plat::BakedFont& fa = a.font(bold, size);
            const plat::BakedFont& fb = b.font(bold, size);
            if (fa.ascent != fb.ascent || fa.descent != fb.descent || fa.lineHeight != fb.lineHeight)
                return "line metrics at size " + std::to_string(size);
            for (char32_t c = 0; c <= 0xFFFF; ++c) {
                if (a.hasGlyph(bold, c) != b.hasGlyph(bold, c) ||
                    !sameGlyph(a.glyph(fa, c), b.glyph(fb, c))) {
                    std::ostringstream out;
                    out << "glyph U+" << std::hex << static_cast<unsigned>(c) << std::dec << " at size "
                        << size << (bold ? " (bold)" : "");
                    return out.str();
                }
            }
        }
        for (char32_t l = 32; l < 127; ++l)
            for (char32_t r = 32; r < 127; ++r)
                if (a.kerning(bold, l, r) != b.kerning(bold, l, r))
                    return std::string("kerning of ") + static_cast<char>(l) + static_cast<char>(r) +
                           (bold ? " (bold)" : "");
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: atlas-compare REGULAR BOLD OTHER-REGULAR OTHER-BOLD\n";
        return 2;
    }
    std::ostringstream warnings;
    plat::GlyphAtlas a(plat::FontFiles{argv[1], argv[2]}, warnings);
    plat::GlyphAtlas b(plat::FontFiles{argv[3], argv[4]}, warnings);
    // Two built-in faces would agree without saying anything of the files.
    if (a.builtIn(false) || a.builtIn(true) || b.builtIn(false) || b.builtIn(true)) {
        std::cerr << warnings.str();
        return 2;
    }
    std::string diff = difference(a, b);
    if (!diff.empty()) {
        std::cout << "differs: " << diff << '\n';
        return 1;
    }
    std::cout << "same\n";
    return 0;
}
