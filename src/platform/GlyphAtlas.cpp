/*
 * Bakes the atlas and answers lookups in it. bakeAtlas() chooses the characters, loads the two
 * faces, runs the layout phases and stamps the result with a new generation. A character's slot is
 * its index in the sorted charset_, and the same slot serves each size's glyphs and the face's
 * present flags. Lookups go from code point to slot to glyph, and may rasterise on the way while
 * the atlas is incomplete.
 */
#include "platform/GlyphBake.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iterator>
#include <ostream>

namespace plat {

using namespace glyphs;

namespace {

// Beyond Latin-1: typography, arrows and a few symbols a game's UI reaches for.
constexpr char32_t kExtras[] = {
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026,       0x20AC, 0x2190,
    0x2191, 0x2192, 0x2193, 0x21BB, 0x221E, 0x25B6, 0x25C0, 0x25CF,       0x2605, 0x2606,
    0x2665, 0x266A, 0x2699, 0x2713, 0x2714, 0x2715, 0x2716, kReplacement,
};

// Shared by all atlases, so that two of them do not show a back end the same number; atomic
// because they may be made on different threads.
std::atomic<std::uint32_t> generations{1};

} // namespace

std::uint32_t glyphs::newGeneration() {
    return generations.fetch_add(1);
}

FontFiles FontFiles::defaults() {
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
}

// Straight to stderr, not through std::cerr: a program that never names a stream (the browser's)
// then carries none of the stream library's locales in its download.
GlyphAtlas::GlyphAtlas(const FontFiles& files, Rasterise when) {
    std::string warnings;
    bakeAtlas(files, warnings, when);
    if (!warnings.empty()) std::fputs(warnings.c_str(), stderr);
}

GlyphAtlas::GlyphAtlas(const FontFiles& files, std::ostream& warnings, Rasterise when) {
    rebuild(files, warnings, when);
}

void GlyphAtlas::rebuild(const FontFiles& files, std::ostream& warnings, Rasterise when) {
    std::string text;
    bakeAtlas(files, text, when);
    warnings << text;
}

int GlyphAtlas::slotOf(char32_t codepoint) const {
    if (codepoint < 256) return latin_[codepoint];
    // Relies on charset_ being sorted.
    auto it = std::lower_bound(charset_.begin(), charset_.end(), codepoint);
    return it != charset_.end() && *it == codepoint ? static_cast<int>(it - charset_.begin()) : -1;
}

const BakedFont& GlyphAtlas::font(bool bold, float pixelSize) const {
    const auto& sizes = faces_[bold ? 1 : 0].sizes;
    // Takes the first that fits, so sizes must run from small to large. The 2% slack avoids a jump
    // for a hair's breadth: with 24 and 34 baked, 24.4 asks for 23.9 and gets 24, while 25 asks
    // for 24.5 and gets 34.
    for (const BakedFont& f : sizes)
        if (f.pixelSize >= pixelSize * 0.98f) return f;
    return sizes.back();
}

std::size_t GlyphAtlas::glyphSlot(char32_t codepoint) const {
    int slot = slotOf(codepoint);
    return static_cast<std::size_t>(slot >= 0 ? slot : replacementSlot_);
}

const Glyph& GlyphAtlas::glyph(const BakedFont& font, char32_t codepoint) const {
    std::size_t slot = glyphSlot(codepoint);
    // Once nothing is left to rasterise, a lookup only reads.
    if (unrasterised_ != 0) rasteriseFor(font, slot);
    return font.glyphs[slot];
}

const Glyph& GlyphAtlas::glyphMetrics(const BakedFont& font, char32_t codepoint) const {
    return font.glyphs[glyphSlot(codepoint)];
}

bool GlyphAtlas::hasGlyph(bool bold, char32_t codepoint) const {
    int slot = slotOf(codepoint);
    // The present flag is needed because a missing character's slot still holds a glyph, the
    // replacement.
    return slot >= 0 && faces_[bold ? 1 : 0].present[static_cast<std::size_t>(slot)];
}

float GlyphAtlas::kerning(bool bold, char32_t left, char32_t right) const {
    const auto& k = faces_[bold ? 1 : 0].kerning;
    if (k.empty()) return 0.0f;
    auto a = static_cast<long>(left) - kKernFirst, b = static_cast<long>(right) - kKernFirst;
    if (a < 0 || b < 0 || a >= kKernCount || b >= kKernCount) return 0.0f;
    // One row for each left character, one column for each right.
    return k[static_cast<std::size_t>(a * kKernCount + b)];
}

// Four phases: the faces, what to pack, the packing, the laying out (GlyphPacking.cpp and
// GlyphRendering.cpp hold the last three); then the rasterising, now or as text asks for it
// (GlyphRasterising.cpp).
void GlyphAtlas::bakeAtlas(const FontFiles& files, std::string& warnings, Rasterise when) {
    chooseCharset();
    Bake bake;
    for (int i = 0; i < 2; ++i) {
        const std::string& path = i == 0 ? files.regular : files.bold;
        std::string reason;
        bake.ttf[i] = loadFont(path, reason);
        if (bake.ttf[i]) continue;
        if (i == 1 && bake.ttf[0]) {
            bake.boldIsRegular = true;
            warnings += "longshot: cannot read font " + path + ": " + reason + "; using the regular face\n";
        } else {
            warnings += "longshot: cannot read font " + path + ": " + reason + "; using the built-in face\n";
        }
    }
    bake.faceCount = bake.boldIsRegular ? 1 : 2;
    planFaces(bake);
    packAtlas(bake);
    renderWhiteBlock(bake);
    layOutFaces(bake);
    fillMissingGlyphs(bake);
    // Copied after the gaps are filled, so the bold face gets the finished slots, and the same
    // table numbers for glyphs still to rasterise.
    if (bake.boldIsRegular) faces_[1] = faces_[0];
    if (when == Rasterise::AtOnce) finishRasterising();
    // Taken after any rasterising at once, so the number stands for the finished pixels. History
    // restarts with it alone and each row is marked as changed by it, which makes older
    // generations unknown to this layout.
    generation_ = newGeneration();
    generationShown_ = true;
    history_.assign(1, generation_);
    rowChange_.assign(static_cast<std::size_t>(height_), generation_);
}

void GlyphAtlas::chooseCharset() {
    charset_.clear();
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        charset_.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c)
        charset_.push_back(c);
    charset_.insert(charset_.end(), std::begin(kExtras), std::end(kExtras));
    std::sort(charset_.begin(), charset_.end());
    // Code points below 256 that are left out, such as 0x7F to 0x9F, stay at -1.
    latin_.fill(-1);
    for (std::size_t i = 0; i < charset_.size(); ++i)
        if (charset_[i] < 256) latin_[charset_[i]] = static_cast<std::int16_t>(i);
    // Comes last, as slotOf() needs the sorted set and the filled table; kExtras holds this
    // character, so the slot is never -1.
    replacementSlot_ = slotOf(kReplacement);
}

} // namespace plat
