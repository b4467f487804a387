// Covers the glyph atlas rasterised as text asks for it: laid out whole from the start, finished
// texel for texel as the atlas made at once, and telling back ends which rows changed.
#include "platform/GlyphAtlas.h"
#include "platform/TextLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

namespace {

using plat::GlyphAtlas;

bool sameGlyph(const plat::Glyph& a, const plat::Glyph& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.u0 == b.u0 && a.v0 == b.v0 &&
           a.u1 == b.u1 && a.v1 == b.v1 && a.advance == b.advance;
}

// Both faces, and a bold face that falls back to the regular one (its glyphs are the regular's).
const plat::FontFiles kFaces[] = {
    plat::FontFiles::defaults(),
    {plat::FontFiles::defaults().regular, "no-such-dir/bold.ttf"},
};

TEST(GlyphRasterising, RasterisedAsDrawnTheAtlasEndsAsTheOneMadeAtOnce) {
    for (const plat::FontFiles& files : kFaces) {
        SCOPED_TRACE(files.bold);
        std::ostringstream quiet;
        const GlyphAtlas whole(files, quiet);
        GlyphAtlas later(files, quiet, GlyphAtlas::Rasterise::AsDrawn);
        ASSERT_FALSE(later.complete());
        ASSERT_EQ(later.width(), whole.width());
        ASSERT_EQ(later.height(), whole.height());
        // Laid out whole from the start: every box, place and pair as final.
        for (bool bold : {false, true})
            for (float size : GlyphAtlas::kBakedSizes)
                for (char32_t c : {U' ', U'A', U'g', U'é', U'€', U'★', U'\uFFFD', U'\u4E00'})
                    EXPECT_TRUE(sameGlyph(later.glyphMetrics(later.font(bold, size), c),
                                          whole.glyph(whole.font(bold, size), c)))
                        << int(c) << " at " << size << (bold ? " bold" : "");
        EXPECT_EQ(later.kerning(false, 'A', 'V'), whole.kerning(false, 'A', 'V'));
        EXPECT_EQ(later.kerning(true, 'T', 'o'), whole.kerning(true, 'T', 'o'));

        // Measuring needs no texels; drawing rasterises what it draws.
        const std::uint32_t untouched = later.generation();
        plat::measureText(later, "Measured, not drawn", 40, true);
        EXPECT_EQ(later.generation(), untouched);
        EXPECT_EQ(later.changedSince(untouched).end, 0);
        plat::DrawList list;
        plat::drawText(list, later, "Play \u2605 \u00e9", {{0, 0}, {400, 100}}, {});
        EXPECT_NE(later.generation(), untouched);

        // The rest, a little at a time: each step's changes lie in the rows it reports.
        const auto* pixels = later.pixels();
        const std::size_t width = static_cast<std::size_t>(later.width());
        int steps = 0;
        bool more = true;
        while (more) {
            const std::vector<std::uint8_t> before(pixels,
                                                   pixels + width * static_cast<std::size_t>(later.height()));
            const std::uint32_t seen = later.generation();
            more = later.rasteriseMore(100000);
            ++steps;
            const GlyphAtlas::Rows rows = later.changedSince(seen);
            for (int row = 0; row < later.height(); ++row)
                if (std::memcmp(&before[static_cast<std::size_t>(row) * width],
                                pixels + static_cast<std::size_t>(row) * width, width) != 0) {
                    ASSERT_TRUE(row >= rows.first && row < rows.end)
                        << "row " << row << " changed outside " << rows.first << ".." << rows.end;
                }
            EXPECT_EQ(later.changedSince(later.generation()).end, 0);
        }
        EXPECT_GT(steps, 5);
        EXPECT_TRUE(later.complete());
        EXPECT_EQ(
            std::memcmp(later.pixels(), whole.pixels(), width * static_cast<std::size_t>(whole.height())), 0);
        // A generation this atlas never had (another atlas's) asks for everything.
        const GlyphAtlas::Rows all = later.changedSince(whole.generation());
        EXPECT_EQ(all.first, 0);
        EXPECT_EQ(all.end, later.height());
        // Finished, it rasterises nothing more and changes no more.
        const std::uint32_t finished = later.generation();
        EXPECT_FALSE(later.rasteriseMore(1 << 30));
        later.glyph(later.font(false, 50), U'Q');
        EXPECT_EQ(later.generation(), finished);
    }
}

} // namespace
