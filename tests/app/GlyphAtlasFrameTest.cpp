// Covers text drawn from a glyph atlas that rasterises its glyphs as they are drawn (the browser's
// start): every frame shows exactly what the finished atlas shows, from the very first one.
#include "GameFixture.h"

#include "platform/DrawList.h"
#include "platform/GlyphAtlas.h"
#include "platform/SceneDraw.h"
#include "platform/Ui.h"
#include "sdl/SdlDraw.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kW = 1280, kH = 720;

// SDL's software renderer on a surface of its own.
struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    sdl::SdlDraw draw{renderer};
    ~Canvas() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    std::vector<std::uint8_t> frame(const plat::DrawList& list, const plat::GlyphAtlas& atlas) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        std::string why;
        EXPECT_TRUE(draw.draw(list, atlas, &why)) << why;
        SDL_RenderFlush(renderer);
        const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
        return {bytes, bytes + static_cast<std::size_t>(surface->pitch) * kH};
    }
};

void click(GameWorld& g, const char* button) {
    plat::Object* o = g.w().find(button);
    ASSERT_NE(o, nullptr) << button;
    o->find<plat::Button>()->click();
    g.frames(2);
}

// The title's first frame, the menu and the shop, each drawn from one atlas still
// rasterising (a little more between screens, as the page does a frame) and from a finished one.
TEST(GlyphAtlasFrames, TextDrawnBeforeTheAtlasIsFinishedIsTheFinishedAtlasText) {
    const plat::GlyphAtlas whole;
    plat::GlyphAtlas later(plat::FontFiles::defaults(), plat::GlyphAtlas::Rasterise::AsDrawn);
    GameWorld g;
    g.w().setScreenSize({kW, kH});
    ASSERT_TRUE(g.w().loadSceneNow(game::kStartScene));
    g.frames(1);
    Canvas early, finished;
    ASSERT_TRUE(early.renderer && finished.renderer) << SDL_GetError();
    plat::SceneDrawer drawer;
    plat::DrawList list;
    auto compare = [&](const char* screen) {
        drawer.build(g.w(), {kW, kH}, later, list);
        const std::vector<std::uint8_t> drawnEarly = early.frame(list, later);
        EXPECT_FALSE(later.complete()) << screen << ": the atlas was finished before it was drawn";
        drawer.build(g.w(), {kW, kH}, whole, list);
        EXPECT_TRUE(drawnEarly == finished.frame(list, whole)) << screen;
    };
    compare("the title");
    later.rasteriseMore(50000);
    g.frames(200);
    compare("the menu");
    click(g, "ShopButton");
    compare("the shop");
}

} // namespace
