#pragma once

#include "platform/DrawList.h"
#include "platform/GlyphAtlas.h"
#include "platform/Math.h"
#include "platform/Ui.h"

#include <cstddef>
#include <string_view>

namespace plat {

// Reads the code point at `i` and moves past it. Malformed or truncated sequences, overlong forms,
// surrogates and values past U+10FFFF give U+FFFD and skip only the bytes that were part of it.
// Call only with i < text.size().
char32_t decodeUtf8(std::string_view text, std::size_t& i);

struct TextStyle {
    float size = 40.0f; // pixels per em
    bool bold = false;
    Color color = rgb(0xffffff);
    TextAlign align = TextAlign::Center;
    // Scales the text down (never up) until it fits the rectangle.
    bool shrinkToFit = false;
};

struct TextMetrics {
    Vec2 size;     // width of the widest line, height of all lines
    int lines = 0; // '\n' starts a new one
};

TextMetrics measureText(const GlyphAtlas& atlas, std::string_view text, float size, bool bold);

// Lays the text out in the rectangle (aligned across, centred down; it may overflow unless it
// shrinks to fit) and adds a quad per visible glyph. Returns how many quads it added.
int drawText(DrawList& out, const GlyphAtlas& atlas, std::string_view text, const ScreenRect& rect,
             const TextStyle& style);

} // namespace plat
