/*
 * Measures and draws UTF-8 text with glyphs from a baked atlas. Measuring and drawing share one
 * loop per line that decodes, kerns and advances the pen, so alignment rests on the same
 * arithmetic that places the glyphs. A `Fit` pairs the baked font with the scale from its pixels
 * to the requested size. Drawing measures first, may shrink and measure again, then adds quads
 * line by line.
 */
#include "platform/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Characters that take no room: control codes, the byte-order mark and zero-width spaces.
bool invisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFEFF || c == 0x200B;
}

struct Fit {
    const BakedFont* font;
    float size;  // requested pixels per em
    float scale; // requested over baked
};

// Needs a positive size. A request for 30 pixels served by a font baked at 40 gets scale 0.75.
Fit fitFor(const GlyphAtlas& atlas, float size, bool bold) {
    const BakedFont& f = atlas.font(bold, size);
    return {&f, size, size / f.pixelSize};
}

// Walks one line's characters, calling f(glyph, penBeforeGlyph); returns the width. Measuring
// needs only the glyphs' advances; drawing needs their texels too.
enum class Need { Advances, Texels };
template <Need need, class F>
float walkLine(const GlyphAtlas& atlas, const Fit& fit, bool bold, std::string_view line, F&& f) {
    float pen = 0.0f;
    char32_t prev = 0;
    for (std::size_t i = 0; i < line.size();) {
        char32_t c = decodeUtf8(line, i);
        // Comes before the test below, which would drop a tab as a control code.
        if (c == '\t') c = ' ';
        // Leaves `prev` alone, so the characters on either side still kern as neighbours.
        if (invisible(c)) continue;
        // Kerning is per em, hence the requested size; advances are in baked pixels, hence the
        // scale.
        if (prev) pen += atlas.kerning(bold, prev, c) * fit.size;
        const Glyph& g = need == Need::Texels ? atlas.glyph(*fit.font, c) : atlas.glyphMetrics(*fit.font, c);
        f(g, pen);
        pen += g.advance * fit.scale;
        prev = c;
    }
    return pen;
}

float lineWidth(const GlyphAtlas& atlas, const Fit& fit, bool bold, std::string_view line) {
    return walkLine<Need::Advances>(atlas, fit, bold, line, [](const Glyph&, float) {});
}

// Calls f(line) for each '\n'-separated line.
template <class F> void forEachLine(std::string_view text, F&& f) {
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // Text ending in '\n' gives a last, empty line, which counts towards the height.
            f(text.substr(start));
            return;
        }
        f(text.substr(start, end - start));
        start = end + 1;
    }
}

TextMetrics measure(const GlyphAtlas& atlas, std::string_view text, const Fit& fit, bool bold) {
    TextMetrics m;
    if (text.empty()) return m;
    float widest = 0.0f;
    forEachLine(text, [&](std::string_view line) {
        widest = std::max(widest, lineWidth(atlas, fit, bold, line));
        ++m.lines;
    });
    float lineHeight = fit.font->lineHeight * fit.scale;
    float body = (fit.font->ascent + fit.font->descent) * fit.scale;
    // The last line adds only its ascent and descent: three lines of height 50 and body 44 make 2
    // * 50 + 44 = 144.
    m.size = {widest, static_cast<float>(m.lines - 1) * lineHeight + body};
    return m;
}

} // namespace

char32_t decodeUtf8(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // Moves on before any return, so a caller's loop ends even on malformed text.
    unsigned char b0 = byte(i++);
    if (b0 < 0x80) return b0;
    int more;
    char32_t cp;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        more = 1;
        cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        more = 2;
        cp = b0 & 0x0Fu;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        more = 3;
        cp = b0 & 0x07u;
    } else {
        return kReplacement; // a stray continuation byte, or a lead that is never valid
    }
    // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
    for (int k = 0; k < more; ++k) {
        if (i >= text.size()) return kReplacement;
        unsigned char b = byte(i);
        if (b < lo || b > hi) return kReplacement; // leave it to start the next character
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3Fu);
        ++i;
        lo = 0x80;
        hi = 0xBF;
    }
    return cp;
}

TextMetrics measureText(const GlyphAtlas& atlas, std::string_view text, float size, bool bold) {
    // Negated so that NaN is refused too.
    if (!(size > 0.0f)) return {};
    return measure(atlas, text, fitFor(atlas, size, bold), bold);
}

int drawText(DrawList& out, const GlyphAtlas& atlas, std::string_view text, const ScreenRect& rect,
             const TextStyle& style) {
    Rgba8 color = toRgba8(style.color);
    if (text.empty() || color.a == 0 || !(style.size > 0.0f) || !std::isfinite(style.size)) return 0;
    Fit fit = fitFor(atlas, style.size, style.bold);
    TextMetrics m = measure(atlas, text, fit, style.bold);
    if (style.shrinkToFit) {
        Vec2 room = rect.size();
        // Twice: the first pass can pick a smaller baked size whose rounding differs a little.
        for (int pass = 0; pass < 2; ++pass) {
            float f = 1.0f;
            if (m.size.x > room.x && m.size.x > 0.0f) f = std::min(f, room.x / m.size.x);
            if (m.size.y > room.y && m.size.y > 0.0f) f = std::min(f, room.y / m.size.y);
            // Stops once the text fits, or when the rectangle has no room at all, which leaves the
            // size as it is.
            if (f >= 1.0f || !(f > 0.0f)) break;
            // Works from the current size, so the passes compound: 200 wide in 100 halves it, and
            // a second pass takes a further 1% as margin.
            fit = fitFor(atlas, fit.size * f * (pass == 0 ? 1.0f : 0.99f), style.bold);
            m = measure(atlas, text, fit, style.bold);
        }
    }
    // At the baked size glyphs land on whole pixels and stay crisp.
    bool snap = std::fabs(fit.scale - 1.0f) < 0.01f;
    if (snap) fit.scale = 1.0f;
    float lineHeight = fit.font->lineHeight * fit.scale;
    float top = rect.center().y - m.size.y * 0.5f;
    float baseline = top + fit.font->ascent * fit.scale;
    int quads = 0;
    forEachLine(text, [&](std::string_view line) {
        // Only the copy is rounded, so errors don't build up: from 10 with line height 10.4, lines
        // land on 10, 20 and 31.
        float y = std::round(baseline);
        // Measured afresh because each line aligns by its own width, and snapping may have changed
        // the scale since `m`.
        float width = lineWidth(atlas, fit, style.bold, line);
        float x = rect.min.x;
        if (style.align == TextAlign::Center) x = rect.center().x - width * 0.5f;
        if (style.align == TextAlign::Right) x = rect.max.x - width;
        walkLine<Need::Texels>(atlas, fit, style.bold, line, [&](const Glyph& g, float pen) {
            // Leaves only this callback; the pen still advances past a space.
            if (!g.visible()) return;
            float px = x + pen;
            if (snap) px = std::round(px);
            out.addTexturedRect({px + g.x0 * fit.scale, y + g.y0 * fit.scale},
                                {px + g.x1 * fit.scale, y + g.y1 * fit.scale}, {g.u0, g.v0}, {g.u1, g.v1},
                                color);
            ++quads;
        });
        baseline += lineHeight;
    });
    return quads;
}

} // namespace plat
