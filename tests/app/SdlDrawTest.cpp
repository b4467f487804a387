// Covers SdlDraw: the still prefix's kept picture against drawing every triangle every frame, and
// the triangles it blends itself on a software renderer against SDL's own rasteriser.
#include "GameFixture.h"

#include "platform/DrawList.h"
#include "platform/GlyphAtlas.h"
#include "platform/SceneDraw.h"
#include "sdl/SdlDraw.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// SDL's software renderer on a surface of its own.
struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Canvas(int w, int h, Uint32 format = SDL_PIXELFORMAT_RGBA32) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~Canvas() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    std::vector<std::uint8_t> pixels() const {
        std::vector<std::uint8_t> out;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
            out.insert(out.end(), row, row + surface->w * 4);
        }
        return out;
    }
};

// How two pictures of one width differ, for a failure's message.
std::string difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width) {
    std::size_t count = 0, first = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); i += 4)
        if (std::memcmp(&a[i], &b[i], 4) != 0 && count++ == 0) first = i / 4;
    if (count == 0) return a.size() == b.size() ? "the same" : "sizes differ";
    const auto px = [](const std::vector<std::uint8_t>& p, std::size_t i) {
        return std::to_string(p[i * 4]) + "," + std::to_string(p[i * 4 + 1]) + "," +
               std::to_string(p[i * 4 + 2]) + "," + std::to_string(p[i * 4 + 3]);
    };
    const auto w = static_cast<std::size_t>(width);
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first % w) + ", " +
           std::to_string(first / w) + "): " + px(a, first) + " against " + px(b, first);
}

// A background of every colour and alpha, so that a blend that is wrong anywhere shows.
plat::Rgba8 pattern(int x, int y) {
    return plat::Rgba8{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5),
                       static_cast<std::uint8_t>((x + y) * 3), static_cast<std::uint8_t>(255 - x)};
}

// The list drawn over that background by the game's own blend and by SDL's software renderer.
void drawBothWays(const plat::DrawList& list, const plat::GlyphAtlas& atlas, int w, int h, Uint32 format,
                  std::vector<std::uint8_t>& ownPixels, std::vector<std::uint8_t>& sdlPixels) {
    Canvas own(w, h, format), sdls(w, h, format);
    ASSERT_TRUE(own.renderer && sdls.renderer) << SDL_GetError();
    sdl::SdlDraw ownDraw(own.renderer, own.surface), sdlDraw(sdls.renderer, sdls.surface);
    sdlDraw.blendTrianglesItself(false);
    for (auto* canvas : {&own, &sdls})
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const SDL_Rect px{x, y, 1, 1};
                const plat::Rgba8 p = pattern(x, y);
                SDL_FillRect(canvas->surface, &px, SDL_MapRGBA(canvas->surface->format, p.r, p.g, p.b, p.a));
            }
    std::string why;
    ASSERT_TRUE(ownDraw.draw(list, atlas, &why)) << why;
    ASSERT_TRUE(sdlDraw.draw(list, atlas, &why)) << why;
    SDL_RenderFlush(own.renderer);
    SDL_RenderFlush(sdls.renderer);
    ownPixels = own.pixels();
    sdlPixels = sdls.pixels();
}

// Frames of a level in play, with the opponents drawing and shooting: each is drawn by a back end
// that keeps the still picture and by one that draws everything, and the two must match exactly,
// including the frames where the picture is reused and where it is drawn again.
TEST(SdlDraw, TheKeptStillPictureDrawsExactlyWhatDrawingEverythingDraws) {
    constexpr int kW = 640, kH = 360;
    GameWorld g(6);
    g.store->set("Lock", 20);
    g.enterPlay();
    const plat::GlyphAtlas atlas;
    Canvas kept(kW, kH), every(kW, kH);
    ASSERT_TRUE(kept.renderer && every.renderer) << SDL_GetError();
    sdl::SdlDraw keptDraw(kept.renderer, kept.surface), everyDraw(every.renderer, every.surface);
    everyDraw.keepStillPicture(false);
    plat::SceneDrawer drawer;
    plat::DrawList list;
    std::uint64_t generations = 0, last = 0;
    bool stillSeen = false;
    for (int frame = 0; frame < 240; ++frame) {
        g.frames(1);
        g.manage().Life = 100.0f;
        drawer.build(g.w(), {kW, kH}, atlas, list);
        stillSeen = stillSeen || list.stillIndices > list.indexCount() / 4;
        generations += list.stillGeneration != last;
        last = list.stillGeneration;
        std::string why;
        for (auto* c : {&kept, &every}) {
            SDL_SetRenderDrawColor(c->renderer, 0, 0, 0, 255);
            SDL_RenderClear(c->renderer);
        }
        ASSERT_TRUE(keptDraw.draw(list, atlas, &why)) << why;
        ASSERT_TRUE(everyDraw.draw(list, atlas, &why)) << why;
        SDL_RenderFlush(kept.renderer);
        SDL_RenderFlush(every.renderer);
        if (frame % 10 == 0 || frame > 230) {
            ASSERT_EQ(kept.pixels(), every.pixels()) << "frame " << frame;
        }
    }
    EXPECT_TRUE(stillSeen);
    EXPECT_LT(generations, 60u); // reused, not drawn again every frame
}

// The surface formats a window's or a screenshot's software renderer draws on.
constexpr Uint32 kFormats[] = {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888};

// Hand-made lists on a patterned canvas, each drawn by SDL's rasteriser and by SdlDraw's own
// triangle blending, which must agree on every byte, in every format, drawn straight onto the
// canvas and as the kept still picture.
TEST(SdlDraw, BlendedTrianglesMatchSdlsSoftwareRendererExactly) {
    constexpr int kW = 61, kH = 47;
    const plat::GlyphAtlas atlas;
    const plat::Glyph& glyph = atlas.glyph(atlas.font(false, 24), U'W');
    struct Case {
        const char* name;
        void (*build)(plat::DrawList&, const plat::Glyph&);
    };
    static const auto randomTriangles = [](plat::DrawList& l, int count, float from, float to, bool flat) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> at(from, to);
        std::uniform_int_distribution<int> byte(0, 255);
        for (int i = 0; i < count; ++i) {
            const plat::Rgba8 base{static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
                                   static_cast<std::uint8_t>(byte(rng)),
                                   static_cast<std::uint8_t>(byte(rng))};
            std::uint32_t k[3];
            for (auto& kk : k) {
                plat::Rgba8 c = base;
                if (!flat) {
                    c.a = byte(rng) < 128 ? 0 : c.a; // soft rims: clear on the outside
                    if (i % 3 == 0) c.r = static_cast<std::uint8_t>(byte(rng));
                }
                kk = l.addVertex({at(rng), at(rng)}, c);
            }
            l.addTriangle(k[0], k[1], k[2]);
        }
    };
    const Case cases[] = {
        {"random soft-edged triangles, partly off the canvas",
         [](plat::DrawList& l, const plat::Glyph&) { randomTriangles(l, 300, -15.0f, 75.0f, false); }},
        {"random flat triangles",
         [](plat::DrawList& l, const plat::Glyph&) { randomTriangles(l, 300, -5.0f, 65.0f, true); }},
        {"thin slivers along every direction",
         [](plat::DrawList& l, const plat::Glyph&) {
             for (int i = 0; i < 24; ++i) {
                 const float a = static_cast<float>(i) * 0.2618f;
                 const plat::Vec2 c{30, 23}, d{std::cos(a) * 28, std::sin(a) * 22};
                 const std::uint32_t p = l.addVertex({c.x + d.x, c.y + d.y}, {200, 90, 40, 255});
                 const std::uint32_t q = l.addVertex({c.x - d.x, c.y - d.y}, {200, 90, 40, 255});
                 const std::uint32_t r = l.addVertex({c.x - d.x + 1.5f, c.y - d.y + 0.5f}, {200, 90, 40, 0});
                 l.addTriangle(p, q, r);
             }
         }},
        {"quads: shared edges, upright rectangles filled and copied, flipped glyphs",
         [](plat::DrawList& l, const plat::Glyph& g) {
             l.addRect({2, 3}, {20.4f, 15.6f}, {10, 200, 30, 160});
             l.addRect({10, 10}, {40, 12}, {250, 250, 250, 255});
             l.addTexturedRect({22, 2}, {50, 30}, {g.u0, g.v0}, {g.u1, g.v1}, {255, 220, 0, 180});
             l.addTexturedRect({30, 20}, {58, 44}, {g.u1, g.v1}, {g.u0, g.v0}, {40, 40, 255, 200});
             // A quad that is not upright, and one whose corners differ in colour.
             const std::uint32_t a = l.addVertex({5, 30}, {0, 0, 0, 200}),
                                 b = l.addVertex({25, 28}, {0, 0, 0, 200}),
                                 c = l.addVertex({27, 45}, {0, 0, 0, 200}),
                                 d = l.addVertex({3, 44}, {0, 0, 0, 200});
             l.addQuad(a, b, c, d);
             const std::uint32_t e = l.addVertex({40, 30}, {255, 0, 0, 255}),
                                 f = l.addVertex({60, 30}, {0, 255, 0, 255}),
                                 h = l.addVertex({60, 46}, {0, 0, 255, 0}),
                                 i = l.addVertex({40, 46}, {255, 0, 0, 255});
             l.addQuad(e, f, h, i);
         }},
        {"small triangles on whole pixels, their slanted edges through pixel centres, both windings",
         [](plat::DrawList& l, const plat::Glyph&) {
             // Which of the pixels an edge runs through belong to the triangle is the top-left rule.
             const plat::Rgba8 colors[] = {{200, 90, 40, 255}, {30, 160, 220, 140}};
             float x = 1, y = 1;
             for (int size = 1; size <= 5; ++size)
                 for (int turn = 0; turn < 4; ++turn)
                     for (int kind = 0; kind < 3; ++kind) {
                         const float s = static_cast<float>(size), fx = turn % 2 ? -1.0f : 1.0f,
                                     fy = turn / 2 ? -1.0f : 1.0f;
                         const plat::Vec2 o{x + (fx < 0 ? s : 0), y + (fy < 0 ? s : 0)};
                         plat::Rgba8 rim = colors[kind % 2];
                         if (kind == 2) rim.a = 0; // a soft rim: clear on one corner
                         const std::uint32_t a = l.addVertex(o, colors[kind % 2]),
                                             b = l.addVertex({o.x + fx * s, o.y + fy * s}, colors[kind % 2]),
                                             c = l.addVertex({o.x, o.y + fy * s}, rim);
                         if ((turn + kind) % 2)
                             l.addTriangle(a, b, c);
                         else
                             l.addTriangle(a, c, b);
                         x += s + 1;
                         if (x > 54) x = 1, y += 6;
                     }
         }},
        {"what SDL keeps to itself: textured triangles, corners far away",
         [](plat::DrawList& l, const plat::Glyph& g) {
             const std::uint32_t a = l.addVertex({4, 4}, {g.u0, g.v0}, {255, 255, 255, 255});
             const std::uint32_t b = l.addVertex({40, 8}, {g.u1, g.v0}, {255, 255, 255, 255});
             const std::uint32_t c = l.addVertex({10, 40}, {g.u0, g.v1}, {255, 255, 255, 255});
             l.addTriangle(a, b, c);
             // Corners far off the canvas (a sliver, so SDL's own sums stay in range).
             l.addTriangle({-9000, 30}, {9000, 34}, {0, 37}, {90, 10, 200, 120});
         }},
    };
    for (const Uint32 format : kFormats)
        for (const Case& c : cases)
            for (const bool still : {false, true}) {
                plat::DrawList list;
                list.clear();
                list.setSolidUv(atlas.whiteUv());
                list.screen = {kW, kH};
                // As the kept still picture: drawn onto a picture of its own, over the pattern laid
                // down in pixel-sized rectangles first.
                for (int y = 0; still && y < kH; ++y)
                    for (int x = 0; x < kW; ++x)
                        list.addRect({static_cast<float>(x), static_cast<float>(y)},
                                     {static_cast<float>(x + 1), static_cast<float>(y + 1)}, pattern(x, y));
                c.build(list, glyph);
                if (still) {
                    list.stillIndices = list.indices.size();
                    list.stillVertices = list.vertices.size();
                    list.stillGeneration = 1;
                }
                std::vector<std::uint8_t> ownPixels, sdlPixels;
                ASSERT_NO_FATAL_FAILURE(drawBothWays(list, atlas, kW, kH, format, ownPixels, sdlPixels));
                EXPECT_TRUE(ownPixels == sdlPixels)
                    << c.name << (still ? ", kept still," : "") << " in " << SDL_GetPixelFormatName(format)
                    << ": " << difference(ownPixels, sdlPixels, kW);
            }
}

// A flat triangle as big as the screen, sampling the atlas's solid texel: SDL's own arithmetic
// loses that texel to an int overflow and reads outside its texture (the title's backdrop at
// 960x540 crashed), so it must come out in its own colour, for each screen the game runs at, both
// among the frame's own triangles and in the kept still picture (where the field's ground left one
// such triangle unpaired, wider than the screen).
TEST(SdlDraw, ScreenSizedTrianglesAreFilledWithTheirOwnColour) {
    const plat::GlyphAtlas atlas;
    constexpr SDL_Color kColor{34, 49, 63, 255}, kUnder{200, 10, 10, 255};
    const std::pair<int, int> screens[] = {{960, 540}, {1280, 720}, {1920, 1080}, {844, 390}, {2560, 1440}};
    for (const auto& [w, h] : screens)
        for (const bool still : {false, true}) {
            plat::DrawList list;
            list.clear();
            list.setSolidUv(atlas.whiteUv());
            list.screen = {static_cast<float>(w), static_cast<float>(h)};
            const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
            list.addRect({0, 0}, {fw, fh}, {kUnder.r, kUnder.g, kUnder.b, kUnder.a});
            // Two triangles that do not make a rectangle SDL would fill (as the backdrop was laid out).
            list.addTriangle({fw, 0.5f}, {fw, fh}, {0.5f, fh}, {kColor.r, kColor.g, kColor.b, kColor.a});
            list.addTriangle({fw, 0.5f}, {0.5f, fh}, {0.5f, 0.5f}, {kColor.r, kColor.g, kColor.b, kColor.a});
            // And the lower half of a band reaching far past the screen's side, on its own.
            list.addTriangle({fw * 2.75f, fh * 0.9f}, {1.0f, fh * 0.6f}, {1.0f, fh * 0.9f},
                             {kColor.r, kColor.g, kColor.b, kColor.a});
            if (still) {
                list.stillIndices = list.indices.size();
                list.stillVertices = list.vertices.size();
                list.stillGeneration = 1;
            }
            Canvas canvas(w, h);
            ASSERT_TRUE(canvas.renderer) << SDL_GetError();
            SDL_FillRect(canvas.surface, nullptr, SDL_MapRGBA(canvas.surface->format, 0, 0, 0, 255));
            sdl::SdlDraw draw(canvas.renderer, canvas.surface);
            std::string why;
            ASSERT_TRUE(draw.draw(list, atlas, &why)) << why;
            SDL_RenderFlush(canvas.renderer);
            const auto pixels = canvas.pixels();
            std::vector<std::uint8_t> expected(pixels.size());
            for (std::size_t i = 0; i < expected.size(); i += 4) {
                const int x = static_cast<int>(i / 4) % w, y = static_cast<int>(i / 4) / w;
                const SDL_Color c = x >= 1 && y >= 1 ? kColor : kUnder;
                expected[i] = c.r, expected[i + 1] = c.g, expected[i + 2] = c.b, expected[i + 3] = c.a;
            }
            EXPECT_TRUE(pixels == expected) << w << "x" << h << (still ? " in the still picture" : "") << ": "
                                            << difference(pixels, expected, w);
        }
}

// Frames of play, the still picture kept by both, in the formats of a window and a screenshot; and
// SDL given the list's pieces a call each draws what it draws given the flat list in one.
TEST(SdlDraw, FramesOfPlayBlendTheSameAsSdlsSoftwareRenderer) {
    constexpr int kW = 640, kH = 360;
    for (const Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB888}) {
        GameWorld g(9);
        g.store->set("Lock", 30);
        g.enterPlay();
        const plat::GlyphAtlas atlas;
        Canvas own(kW, kH, format), sdls(kW, kH, format), flat(kW, kH, format);
        ASSERT_TRUE(own.renderer && sdls.renderer && flat.renderer) << SDL_GetError();
        sdl::SdlDraw ownDraw(own.renderer, own.surface), sdlDraw(sdls.renderer, sdls.surface),
            flatDraw(flat.renderer, flat.surface);
        sdlDraw.blendTrianglesItself(false);
        flatDraw.blendTrianglesItself(false);
        plat::SceneDrawer drawer;
        plat::DrawList list;
        std::size_t pieces = 0;
        for (int frame = 0; frame < 150; ++frame) {
            g.frames(1);
            g.manage().Life = 100.0f;
            drawer.build(g.w(), {kW, kH}, atlas, list);
            pieces = std::max(pieces, list.pieceCount());
            std::string why;
            for (auto* c : {&own, &sdls, &flat}) {
                SDL_SetRenderDrawColor(c->renderer, 0, 0, 0, 255);
                SDL_RenderClear(c->renderer);
            }
            ASSERT_TRUE(ownDraw.draw(list, atlas, &why)) << why;
            ASSERT_TRUE(sdlDraw.draw(list, atlas, &why)) << why;
            ASSERT_TRUE(flatDraw.draw(list.flattened(), atlas, &why)) << why;
            SDL_RenderFlush(own.renderer);
            SDL_RenderFlush(sdls.renderer);
            SDL_RenderFlush(flat.renderer);
            if (frame % 10 == 0) {
                const auto ownPixels = own.pixels(), sdlPixels = sdls.pixels(), flatPixels = flat.pixels();
                ASSERT_TRUE(ownPixels == sdlPixels)
                    << "frame " << frame << " in " << SDL_GetPixelFormatName(format) << ": "
                    << difference(ownPixels, sdlPixels, kW);
                ASSERT_TRUE(flatPixels == sdlPixels)
                    << "frame " << frame << " in " << SDL_GetPixelFormatName(format)
                    << ", drawn flat: " << difference(flatPixels, sdlPixels, kW);
            }
        }
        EXPECT_GT(pieces, 10u); // the kept triangles come as pieces of their own
    }
}

// Awkward triangles in their thousands, each drawn by SDL's rasteriser and by SdlDraw's own
// blending on a patterned canvas: large ones whose rows are cut in fixed point (on a canvas as tall
// as that is trusted for, with edges as steep as it is trusted for), ones far off the canvas or
// crossing it from far away, slivers, flat ones, and ones sampling a texel that is not white.
TEST(SdlDraw, AwkwardTrianglesMatchSdlsSoftwareRendererExactly) {
    const plat::GlyphAtlas atlas;
    const plat::Glyph& glyph = atlas.glyph(atlas.font(false, 24), U'W');
    struct Case {
        const char* name;
        int w, h;
        // One triangle's corners and colours from the random numbers.
        void (*corners)(std::mt19937&, int w, int h, plat::Vec2 at[3]);
    };
    static const auto within = [](std::mt19937& rng, float from, float to) {
        return std::floor(std::uniform_real_distribution<float>(from, to)(rng));
    };
    // SDL keeps a corner's texel times the triangle's area in an int: every triangle here stays
    // small enough for that with any texel of the atlas, so SDL's own picture is the right one.
    const Case cases[] = {
        {"large triangles, partly off the canvas", 257, 193,
         [](std::mt19937& rng, int w, int h, plat::Vec2 at[3]) {
             const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
             for (int i = 0; i < 3; ++i)
                 at[i] = {within(rng, -0.5f * fw, 1.5f * fw), within(rng, -0.5f * fh, 1.5f * fh)};
         }},
        {"corners thousands of pixels away, the triangle across the canvas or beside it", 129, 97,
         [](std::mt19937& rng, int w, int h, plat::Vec2 at[3]) {
             at[0] = {within(rng, -40000, 40000), within(rng, -40000, 40000)};
             at[1] = {within(rng, static_cast<float>(-w), static_cast<float>(2 * w)),
                      within(rng, static_cast<float>(-h), static_cast<float>(2 * h))};
             at[2] = {at[1].x + within(rng, -2, 3), at[1].y + within(rng, -2, 3)};
         }},
        {"slivers and flat triangles", 129, 97,
         [](std::mt19937& rng, int w, int h, plat::Vec2 at[3]) {
             at[0] = {within(rng, -20, static_cast<float>(w + 20)),
                      within(rng, -20, static_cast<float>(h + 20))};
             at[1] = {within(rng, -200, static_cast<float>(w + 200)),
                      within(rng, -200, static_cast<float>(h + 200))};
             const float t = within(rng, 0, 9) / 8.0f; // on the line through the others, or off it by one
             at[2] = {std::floor(at[0].x + (at[1].x - at[0].x) * t) + within(rng, -1, 2),
                      std::floor(at[0].y + (at[1].y - at[0].y) * t) + within(rng, -1, 2)};
         }},
        {"steep edges down a tall canvas", 23, 4095,
         [](std::mt19937& rng, int w, int, plat::Vec2 at[3]) {
             const auto fw = static_cast<float>(w);
             at[0] = {within(rng, -10, fw + 10), within(rng, -27000, 0)};
             at[1] = {within(rng, -10, fw + 10), within(rng, 4095, 5000)};
             const float t = within(rng, 0, 1000) / 1000.0f;
             at[2] = {std::floor(at[0].x + (at[1].x - at[0].x) * t) + within(rng, -6, 7),
                      std::floor(at[0].y + (at[1].y - at[0].y) * t)};
         }},
    };
    // A texel inside the glyph, partly clear, that all three corners sample.
    const plat::Vec2 texel{glyph.u0 + (glyph.u1 - glyph.u0) * 0.5f, glyph.v0 + (glyph.v1 - glyph.v0) * 0.4f};
    for (const Case& c : cases) {
        std::mt19937 rng(11);
        std::uniform_int_distribution<int> byte(0, 255);
        plat::DrawList list;
        list.clear();
        list.setSolidUv(atlas.whiteUv());
        list.screen = {static_cast<float>(c.w), static_cast<float>(c.h)};
        for (int i = 0; i < 1500; ++i) {
            plat::Vec2 at[3];
            c.corners(rng, c.w, c.h, at);
            const int kind = i % 4; // one colour, soft rim, corners of many colours, the glyph's texel
            plat::Rgba8 base{static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
                             static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng) | 16)};
            std::uint32_t k[3];
            for (int j = 0; j < 3; ++j) {
                plat::Rgba8 col = base;
                if (kind == 1 && j == 2) col.a = 0;
                if (kind == 2)
                    col.g = static_cast<std::uint8_t>(byte(rng)),
                    col.a = static_cast<std::uint8_t>(byte(rng));
                k[j] = kind == 3 ? list.addVertex(at[j], texel, col) : list.addVertex(at[j], col);
            }
            list.addTriangle(k[0], k[1], k[2]);
        }
        std::vector<std::uint8_t> ownPixels, sdlPixels;
        ASSERT_NO_FATAL_FAILURE(
            drawBothWays(list, atlas, c.w, c.h, SDL_PIXELFORMAT_RGBA32, ownPixels, sdlPixels));
        EXPECT_TRUE(ownPixels == sdlPixels) << c.name << ": " << difference(ownPixels, sdlPixels, c.w);
    }
}

} // namespace

// A frame is cleared first only where its list leaves part of the target uncovered: a list with
// no still part, or one laid out for a smaller screen than the target (a window being resized).
TEST(SdlDraw, AFrameIsClearedFirstOnlyWhereItsListLeavesAnEdgeUncovered) {
    struct Case {
        const char* what;
        std::size_t stillIndices;
        plat::Vec2 screen;
        bool cleared;
    };
    const Case cases[] = {
        {"a still part, laid out for the target", 6, {64, 48}, false},
        {"a still part, laid out for a larger screen", 6, {80, 60}, false},
        {"a still part, laid out for a narrower screen", 6, {40, 48}, true},
        {"a still part, laid out for a lower screen", 6, {64, 30}, true},
        {"no still part", 0, {64, 48}, true},
    };
    for (const Case& c : cases) {
        Canvas canvas(64, 48);
        ASSERT_TRUE(canvas.renderer) << SDL_GetError();
        SDL_FillRect(canvas.surface, nullptr, SDL_MapRGBA(canvas.surface->format, 200, 100, 50, 255));
        plat::DrawList list;
        list.stillIndices = c.stillIndices;
        list.screen = c.screen;
        sdl::SdlDraw::clearBehind(canvas.renderer, list);
        SDL_RenderFlush(canvas.renderer);
        const std::vector<std::uint8_t> px = canvas.pixels();
        const std::size_t corner = (47 * 64 + 63) * 4; // the far corner, uncovered by any smaller list
        EXPECT_EQ(px[corner] == 0 && px[corner + 1] == 0 && px[corner + 2] == 0, c.cleared) << c.what;
    }
}
