// Covers TextLayout, GlyphAtlas and the UTF-8 reader.
#include "platform/TextLayout.h"
#include "platform/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using plat::DrawList;
using plat::GlyphAtlas;
using plat::ScreenRect;
using plat::TextAlign;
using plat::TextStyle;
using plat::Vec2;

// Baking takes a moment: one atlas for the whole suite, and one made without fonts.
const GlyphAtlas& atlas() {
    // The stream is a static declared before the atlas, so it is destroyed after it and any
    // reference the atlas keeps stays valid. It also keeps baking messages out of the test output.
    static std::ostringstream quiet;
    static const GlyphAtlas a(plat::FontFiles::defaults(), quiet);
    return a;
}

const GlyphAtlas& builtInAtlas() {
    static std::ostringstream messages;
    // Neither path exists, so both faces fall back to the built-in one. The messages go to a
    // stream of their own and are not checked here.
    static const GlyphAtlas a({"no-such-dir/none.ttf", "no-such-dir/none-bold.ttf"}, messages);
    return a;
}

std::u32string decodeAll(std::string_view s) {
    std::u32string out;
    // The loop has no step of its own: decodeUtf8 moves i forward, so it ends only if each call
    // consumes at least one byte. The two checks below hold the decoder to that, and to never
    // stepping past the end, which would otherwise end the loop unnoticed.
    for (std::size_t i = 0; i < s.size();) {
        std::size_t before = i;
        out.push_back(plat::decodeUtf8(s, i));
        EXPECT_GT(i, before);
        EXPECT_LE(i, s.size());
    }
    return out;
}

struct Box {
    // The limits start inside out, so the first vertex sets all four. With no vertices the box
    // stays that way, its minimum above its maximum.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

Box bounds(const DrawList& list, std::size_t fromVertex = 0) {
    Box b;
    for (std::size_t i = fromVertex; i < list.vertices.size(); ++i) {
        const plat::Vertex& v = list.vertices[i];
        b.minX = std::min(b.minX, v.x);
        b.maxX = std::max(b.maxX, v.x);
        b.minY = std::min(b.minY, v.y);
        b.maxY = std::max(b.maxY, v.y);
    }
    return b;
}

TEST(Utf8, DecodesValidAndReplacesMalformedSequences) {
    constexpr char32_t R = 0xFFFD;
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // One replacement stands for each cut-off but so far valid prefix, or for each byte that can't
    // belong to a sequence. E2 82 before 'b' is a good start of three bytes, so it gives one R and
    // 'b' survives. In E0 80 AF the 80 may not follow E0, so all three bytes are replaced singly.
    // Literals are split before "b" because \x80b would read as one longer hex escape, and the nul
    // case passes its length because a plain C string would stop at the nul.
    const Case cases[] = {
        {"ascii", "Ab1", U"Ab1"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAF", {0xE9, 0x20AC, 0x1F3AF}},
        {"stray continuation",
         "a\x80"
         "b",
         {'a', R, 'b'}},
        {"truncated at the end", "a\xE2\x82", {'a', R}},
        {"truncated before ascii",
         "\xE2\x82"
         "b",
         {R, 'b'}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"never-valid bytes", "\xFE\xFF\xF8", {R, R, R}},
        {"highest code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"nul inside", std::string("a\0b", 3), {'a', 0, 'b'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeAll(c.bytes), c.expected);
    }
}

TEST(Utf8, StopsAtTheEndOfTheView) {
    // The view ends mid-character; the bytes after it must not complete the sequence.
    const std::string euro = "\xE2\x82\xAC";
    // The view holds E2 82 while AC still lies next in memory. A decoder that read on would return
    // the euro sign instead of one replacement.
    EXPECT_EQ(decodeAll(std::string_view(euro).substr(0, 2)), std::u32string(1, 0xFFFD));
}

TEST(GlyphAtlas, BakesOneTextureWithASolidBlock) {
    const GlyphAtlas& a = atlas();
    ASSERT_GT(a.width(), 0);
    ASSERT_GT(a.height(), 0);
    EXPECT_FALSE(a.builtIn(false));
    EXPECT_FALSE(a.builtIn(true));
    Vec2 uv = a.whiteUv();
    // whiteUv is a fraction of the texture, so multiplying by its size and dropping the fraction
    // gives the texel that holds the point.
    int x = static_cast<int>(uv.x * static_cast<float>(a.width()));
    int y = static_cast<int>(uv.y * static_cast<float>(a.height()));
    // The sampled texel and its neighbours are solid, so filtering never blends in glyph edges.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            EXPECT_EQ(a.pixels()[(y + dy) * a.width() + x + dx], 255);
    for (char32_t c : {U'A', U'é', U'×', U'…', U'•', U'→', U'★'})
        EXPECT_TRUE(a.hasGlyph(false, c)) << int(c);
    EXPECT_NE(a.generation(), builtInAtlas().generation());
    // Kerning pulls 'A' and 'V' together.
    EXPECT_LT(a.kerning(false, 'A', 'V'), 0.0f);
    EXPECT_EQ(a.kerning(false, 0x20AC, 'V'), 0.0f);
}

TEST(GlyphAtlas, PicksTheNearestLargerBakedSize) {
    const GlyphAtlas& a = atlas();
    // A baked size is used as it is, while 17 goes up to 24 so that glyphs are scaled down rather
    // than up. Requests beyond either end take the first or last baked size.
    EXPECT_EQ(a.font(false, 16).pixelSize, 16);
    EXPECT_EQ(a.font(false, 17).pixelSize, 24);
    EXPECT_EQ(a.font(false, 1).pixelSize, GlyphAtlas::kBakedSizes.front());
    EXPECT_EQ(a.font(true, 5000).pixelSize, GlyphAtlas::kBakedSizes.back());
}

TEST(GlyphAtlas, MissingFontFallsBackToTheBuiltInFaceAndSaysSo) {
    std::ostringstream messages;
    GlyphAtlas a({"no-such-dir/regular.ttf", "no-such-dir/bold.ttf"}, messages);
    EXPECT_TRUE(a.builtIn(false));
    EXPECT_TRUE(a.builtIn(true));
    // The whole text is compared, so order matters as well as wording: regular is reported first,
    // then bold, one line each.
    EXPECT_EQ(messages.str(), "longshot: cannot read font no-such-dir/regular.ttf: No such file or "
                              "directory; using the built-in face\n"
                              "longshot: cannot read font no-such-dir/bold.ttf: No such file or directory; "
                              "using the built-in face\n");
    DrawList list;
    // The result counts glyphs drawn, not characters: the space in "Hi 1" advances the pen but
    // adds no quad.
    EXPECT_EQ(plat::drawText(list, a, "Hi 1", {{0, 0}, {200, 50}}, {}), 3);
    // Beyond ASCII the built-in face draws its replacement rather than nothing.
    EXPECT_EQ(plat::drawText(list, a, "é", {{0, 0}, {200, 50}}, {}), 1);
}

TEST(GlyphAtlas, FileThatIsNotAFontFallsBackToo) {
    std::ostringstream messages;
    std::string notFont = __FILE__; // a file that is surely there and surely no font
    GlyphAtlas a({plat::FontFiles::defaults().regular, notFont}, messages);
    EXPECT_FALSE(a.builtIn(false));
    EXPECT_FALSE(a.builtIn(true)); // bold borrows the regular face
    // Only part of the message is matched, because the path in __FILE__ depends on where the tests
    // are built.
    EXPECT_NE(messages.str().find("not a TrueType font; using the regular face"), std::string::npos)
        << messages.str();
}

TEST(TextLayout, MeasuresLinesAndWidths) {
    const GlyphAtlas& a = atlas();
    auto one = plat::measureText(a, "Hello", 40, false);
    auto two = plat::measureText(a, "Hello\nHello world", 40, false);
    auto bigger = plat::measureText(a, "Hello", 80, false);
    EXPECT_EQ(one.lines, 1);
    EXPECT_EQ(two.lines, 2);
    EXPECT_GT(one.size.x, 40);
    EXPECT_GT(two.size.x, one.size.x);
    EXPECT_GT(two.size.y, one.size.y * 1.8f);
    EXPECT_NEAR(bigger.size.x, one.size.x * 2, one.size.x * 0.05);
    // Empty text has no lines at all, rather than one empty line.
    EXPECT_EQ(plat::measureText(a, "", 40, false).lines, 0);
    // Measuring must apply kerning too, so the pair comes out narrower than its letters measured
    // apart.
    EXPECT_EQ(plat::measureText(a, "AV", 40, false).size.x <
                  plat::measureText(a, "A", 40, false).size.x + plat::measureText(a, "V", 40, false).size.x,
              true);
}

TEST(TextLayout, AlignsAcrossAndCentresDown) {
    const GlyphAtlas& a = atlas();
    const ScreenRect rect{{100, 100}, {500, 200}};
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        DrawList list;
        TextStyle style;
        style.size = 34;
        style.align = align;
        ASSERT_EQ(plat::drawText(list, a, "Mm", rect, style), 2);
        Box b = bounds(list);
        // Despite its name this is the error in pixels: how far the drawn box lies from the left
        // edge at 100, the right edge at 500 or the middle at 300. The tolerance leaves room for
        // the blank space at the sides of glyphs.
        float expected = align == TextAlign::Left    ? b.minX - 100
                         : align == TextAlign::Right ? b.maxX - 500
                                                     : (b.minX + b.maxX) / 2 - 300;
        EXPECT_NEAR(expected, 0, 5);
        EXPECT_NEAR((b.minY + b.maxY) / 2, 150, 6);
    }
}

TEST(TextLayout, GlyphsAtABakedSizeSitOnWholePixels) {
    DrawList list;
    TextStyle style;
    // 24 is a baked size, so a texel can map to exactly one pixel. The rectangle's corners are
    // fractional on purpose: without rounding in the layout the glyphs would land between pixels
    // and blur.
    style.size = 24;
    plat::drawText(list, atlas(), "Score 120", {{0.3f, 0.6f}, {301.7f, 50.2f}}, style);
    ASSERT_FALSE(list.vertices.empty());
    for (const plat::Vertex& v : list.vertices) {
        EXPECT_EQ(v.x, std::round(v.x));
        EXPECT_EQ(v.y, std::round(v.y));
    }
}

TEST(TextLayout, ShrinksToFitOnlyWhenAsked) {
    const GlyphAtlas& a = atlas();
    const ScreenRect narrow{{0, 0}, {100, 60}};
    TextStyle style;
    style.size = 48;
    style.align = TextAlign::Left;
    DrawList overflow;
    plat::drawText(overflow, a, "A rather long line", narrow, style);
    // Shows that the text is far wider than its 100 pixel box, so the fit below can't pass without
    // shrinking.
    EXPECT_GT(bounds(overflow).maxX, 150);
    style.shrinkToFit = true;
    DrawList fitted;
    plat::drawText(fitted, a, "A rather long line", narrow, style);
    Box b = bounds(fitted);
    EXPECT_GE(b.minX, -1);
    EXPECT_LE(b.maxX, 101);
    EXPECT_GT(b.maxX, 80); // shrunk no more than needed
}

TEST(TextLayout, EmitsTexturedQuadsAndSkipsWhatShowsNothing) {
    const GlyphAtlas& a = atlas();
    DrawList list;
    list.setSolidUv(a.whiteUv());
    const ScreenRect rect{{0, 0}, {400, 100}};
    // Of the seven characters only a, b and c draw; the space, tab, carriage return and newline
    // add nothing. Three quads of four vertices make the 12 below.
    EXPECT_EQ(plat::drawText(list, a, "a b\tc\r\n", rect, {}), 3);
    EXPECT_EQ(list.vertices.size(), 12u);
    // A glyph corner at the solid texel would mean the quad was drawn as a plain fill instead of
    // from its glyph.
    for (const plat::Vertex& v : list.vertices)
        EXPECT_FALSE(v.u == a.whiteUv().x && v.v == a.whiteUv().y);
    list.clear();
    TextStyle clear;
    clear.color = plat::rgb(0xffffff, 0.0f);
    EXPECT_EQ(plat::drawText(list, a, "invisible", rect, clear), 0);
    TextStyle zero;
    zero.size = 0;
    EXPECT_EQ(plat::drawText(list, a, "tiny", rect, zero), 0);
    EXPECT_EQ(plat::drawText(list, a, "", rect, {}), 0);
    // A returned zero alone would not show that the skipped texts left the list untouched.
    EXPECT_TRUE(list.empty());
    // Malformed bytes and characters the atlas lacks draw as a replacement mark.
    EXPECT_EQ(plat::drawText(list, a, "\xFF\xE2\x82", rect, {}), 2);
    // These four bytes are one valid character, U+1F3AF, so they give one mark, not four. Above,
    // FF gives one and the cut-off E2 82 another.
    EXPECT_EQ(plat::drawText(list, a, "\xF0\x9F\x8E\xAF", rect, {}), 1);
}

} // namespace
