// Covers SdlDraw: the still prefix's kept picture against drawing every triangle every frame.
#include "GameFixture.h"

#include "platform/DrawList.h"
#include "platform/GlyphAtlas.h"
#include "platform/SceneDraw.h"
#include "sdl/SdlDraw.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// SDL's software renderer on a surface of its own.
struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Canvas(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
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
    sdl::SdlDraw keptDraw(kept.renderer), everyDraw(every.renderer);
    everyDraw.keepStillPicture(false);
    plat::SceneDrawer drawer;
    plat::DrawList list;
    std::uint64_t generations = 0, last = 0;
    bool stillSeen = false;
    for (int frame = 0; frame < 240; ++frame) {
        g.frames(1);
        g.manage().Life = 100.0f;
        drawer.build(g.w(), {kW, kH}, atlas, list);
        stillSeen = stillSeen || list.stillIndices > list.indices.size() / 4;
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

} // namespace
