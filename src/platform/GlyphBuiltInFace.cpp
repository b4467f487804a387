// The face the atlas falls back to when no font file can be read.
#include "platform/GlyphBake.h"

#include <stb_easy_font.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat::glyphs {

// Turns one character of the built-in font into a coverage bitmap. The font's quads are scaled to
// pixels and shifted so the baseline is y = 0, their joint bounds rounded outwards give the box,
// and each quad then adds its overlap with every texel it touches. Nothing outside the arguments
// is used, so planFaces can call it before any layout exists and let w and h size the rectangle to
// pack.
Bitmap rasteriseEasyGlyph(char ch, float pixelSize, bool bold) {
    Bitmap bm;
    char text[2] = {ch, 0};
    float unit = pixelSize / kEasyUnitsPerEm;
    // Bold adds half a unit here and to each quad below, so the pen moves on by as much as the
    // strokes thicken: at 19 pixels a unit is 2, the extra 1 pixel.
    bm.advance = static_cast<float>(stb_easy_font_width(text)) * unit + (bold ? 0.5f * unit : 0.0f);
    char vertices[16 * 1024];
    int quads = stb_easy_font_print(0, 0, text, nullptr, vertices, sizeof vertices);
    // A space has no quads: it leaves with its advance set and an empty box.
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
            // A vertex is 16 bytes, position first; only x and y are wanted.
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
            // Overlap of the box with this row: from 1.25 to 2.5 it gives 0.75 in row 1 and 0.5 in
            // row 2.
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

} // namespace plat::glyphs
