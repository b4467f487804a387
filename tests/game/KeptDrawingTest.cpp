// Covers SceneDrawer (platform) over the real game: its kept triangles in play.
#include "GameFixture.h"

#include "platform/DrawList.h"
#include "platform/GlyphAtlas.h"
#include "platform/SceneDraw.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Through the title, the start menu and a level in play, with opponents shooting and the camera
// shaken by hits: every frame a drawer that keeps still triangles draws exactly what a fresh drawer
// draws.
TEST(KeptDrawing, EveryFrameOfPlayMatchesDrawingAfresh) {
    GameWorld g(4);
    g.store->set("Lock", 12);
    g.w().loadSceneNow(game::kStartScene);
    const plat::GlyphAtlas atlas;
    plat::SceneDrawer kept;
    plat::DrawList list, expected;
    const plat::Vec2 screen{1280, 720};
    bool clicked = false;
    int compared = 0, referred = 0;
    for (int frame = 0; frame < 600; ++frame) {
        if (!clicked && frame > 200)
            if (plat::Object* play = g.w().find("PlayButton"); play && play->shown())
                if (auto* b = play->find<plat::Button>()) {
                    b->click();
                    clicked = true;
                }
        g.frames(1);
        // The level goes on however the opponents shoot; now and then a hit shakes the camera.
        g.manage().Life = clicked && frame % 150 == 0 ? 90.0f : 100.0f;
        kept.build(g.w(), screen, atlas, list);
        plat::SceneDrawer fresh;
        fresh.build(g.w(), screen, atlas, expected);
        const plat::DrawList flat = list.flattened(), want = expected.flattened();
        ASSERT_EQ(flat.indices, want.indices) << "frame " << frame;
        ASSERT_EQ(flat.vertices.size(), want.vertices.size()) << "frame " << frame;
        ASSERT_EQ(std::memcmp(flat.vertices.data(), want.vertices.data(),
                              flat.vertices.size() * sizeof(plat::Vertex)),
                  0)
            << "frame " << frame;
        ++compared;
        referred += list.vertices.size() < flat.vertices.size(); // kept triangles handed on, not copied
    }
    EXPECT_TRUE(clicked);
    EXPECT_EQ(compared, 600);
    EXPECT_GT(referred, 500);
}

} // namespace
