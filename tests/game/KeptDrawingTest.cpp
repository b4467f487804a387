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
    int compared = 0;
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
        ASSERT_EQ(list.indices, expected.indices) << "frame " << frame;
        ASSERT_EQ(list.vertices.size(), expected.vertices.size()) << "frame " << frame;
        ASSERT_EQ(std::memcmp(list.vertices.data(), expected.vertices.data(),
                              list.vertices.size() * sizeof(plat::Vertex)),
                  0)
            << "frame " << frame;
        ++compared;
    }
    EXPECT_TRUE(clicked);
    EXPECT_EQ(compared, 600);
}

} // namespace
