// Covers the HUD around the player's archer (scenes/ScreensPlay.cpp, the item bar under his boots),
// on small screens of every shape from 4:3 to 21:9.
#include "FieldLayout.h"
#include "GameFixture.h"

#include "platform/Camera.h"
#include "platform/Object.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace plat;
using layout::Reach;
using layout::Rect;

// The archer, idling through his first second of play, keeps a few pixels of air between himself
// (his bow, health bar and badge too, but not the shield's bubble or the first play's teaching
// finger, which pass over the HUD by design) and whatever the HUD shows, the item bar's count badges
// included, even on a phone's small screen.
TEST(PlayerPlace, TheArcherKeepsClearOfTheHudOnSmallScreensOfEveryShape) {
    constexpr float kAir = 4.0f;      // screen pixels
    constexpr float kHeight = 375.0f; // a small phone held sideways
    GameWorld f;
    f.enterPlay();
    Object* player = f.w().findAny("Player");
    ASSERT_NE(player, nullptr);
    Reach reach;
    for (int frame = 0; frame < 60; ++frame) {
        f.frames(1);
        for (ObjectHandle c : player->children())
            if (const Object* part = c.get();
                part && part->name() != "Shield" && part->name() != "FirstPlayHint")
                layout::addShapes(*part, {}, reach);
    }

    const Camera& camera = *f.w().mainCamera();
    constexpr int kShapes = 12;
    for (int k = 0; k <= kShapes; ++k) {
        const float aspect = 4.0f / 3.0f + (21.0f / 9.0f - 4.0f / 3.0f) * static_cast<float>(k) / kShapes;
        const Vec2 screen{std::round(kHeight * aspect), kHeight};
        SCOPED_TRACE("screen " + std::to_string(static_cast<int>(screen.x)) + "x375");
        f.w().setScreenSize(screen);
        const Vec2 a = camera.worldToScreen(reach.min, screen), b = camera.worldToScreen(reach.max, screen);
        const Rect archer{{std::min(a.x, b.x) - kAir, std::min(a.y, b.y) - kAir},
                          {std::max(a.x, b.x) + kAir, std::max(a.y, b.y) + kAir}};
        int widgets = 0;
        forEachWidget(f.w(), screen, [&](Object& o, const ScreenRect& r) {
            if (!layout::draws(o)) return;
            ++widgets;
            EXPECT_FALSE(archer.meets({r.min, r.max}))
                << o.name() << " comes within " << kAir << " px of the archer: its top at " << r.min.y
                << ", his lowest point at " << archer.max.y - kAir;
        });
        EXPECT_GT(widgets, 10) << "play is on, with its HUD";
    }
}
