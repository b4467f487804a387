// Covers where the play scene puts its opponents (scenes/PlayScene.cpp, the sixteen target places)
// against the HUD over the field, on every screen shape from 4:3 to 21:9.
#include "FieldLayout.h"
#include "GameFixture.h"

#include "platform/Camera.h"
#include "platform/Object.h"
#include "platform/Renderers.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace plat;
using layout::Reach;
using layout::Rect;

namespace {

void setRotationOfNamed(Object& o, const char* name, float degrees) {
    if (o.name() == name) o.setEulerAngles({0, 0, degrees});
    for (ObjectHandle c : o.children())
        if (Object* child = c.get()) setRotationOfNamed(*child, name, degrees);
}

// An opponent's stand grown to its full size, its bow swept over every angle it shoots at.
Reach reachOf(World& w, const std::string& templateName) {
    ObjectHandle stand = w.create(w.templateNamed(templateName), {0, 0, 0});
    EXPECT_TRUE(stand.alive()) << templateName;
    runFrames(w, 90); // grown in by 1.1 s
    Reach reach;
    for (float aim : {300.0f, 315.0f, 330.0f, 345.0f, 360.0f}) {
        for (const char* pivot : {"BowRotate", "Aim"})
            setRotationOfNamed(*stand.get(), pivot, aim);
        layout::addShapes(*stand.get(), stand->position().xy(), reach);
    }
    w.remove(stand);
    runFrames(w, 1);
    return reach;
}

std::string describe(Vec2 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

} // namespace

// Whatever the HUD shows during play, on whatever screen, no opponent's figure or health bar can be
// behind it: at any place a stand is put, and anywhere a moving stand goes from there.
TEST(OpponentPlaces, NoOpponentAtAnyPlaceOrHeightMeetsTheHud) {
    GameWorld f;
    f.enterPlay();
    ASSERT_TRUE(f.w().find("ItemBar")) << "play has started";
    std::vector<Vec2> places;
    for (int n = 1; n <= 16; ++n) {
        Object* place = f.w().findAny("Targer-position-" + std::to_string(n));
        ASSERT_NE(place, nullptr) << n;
        places.push_back(place->position().xy());
    }

    // The riders, measured apart from the level in play; every enemy's stand may move (the archer
    // switches it on), a boss's stands still, on places 1 to 12.
    GameWorld measure;
    struct Opponent {
        std::string name;
        Reach reach;
        bool moves;
        int lastPlace;
    };
    std::vector<Opponent> opponents;
    for (int i = 1; i <= 4; ++i) {
        opponents.push_back(
            {"Stand" + std::to_string(i), reachOf(measure.w(), "Stand" + std::to_string(i)), true, 16});
        opponents.push_back({"BossStand" + std::to_string(i),
                             reachOf(measure.w(), "BossStand" + std::to_string(i)), false, 12});
    }
    // A moving stand turns at 3 and -3, after reaching them from wherever it started.
    constexpr float kTurn = 3.0f;

    const Camera& camera = *f.w().mainCamera();
    constexpr int kShapes = 12;
    for (int k = 0; k <= kShapes; ++k) {
        const float aspect = 4.0f / 3.0f + (21.0f / 9.0f - 4.0f / 3.0f) * static_cast<float>(k) / kShapes;
        const Vec2 screen{std::round(1080.0f * aspect), 1080.0f};
        SCOPED_TRACE("screen " + std::to_string(static_cast<int>(screen.x)) + "x1080");
        f.w().setScreenSize(screen);
        const float scale = f.w().ui().scale(screen);
        // What the HUD shows, and the advertisement banner at the bottom centre.
        std::vector<std::pair<std::string, Rect>> hud{
            {"advertisement banner",
             {{screen.x * 0.5f - 160 * scale, screen.y - 50 * scale},
              {screen.x * 0.5f + 160 * scale, screen.y}}}};
        forEachWidget(f.w(), screen, [&](Object& o, const ScreenRect& r) {
            if (layout::draws(o)) hud.push_back({o.name(), {r.min, r.max}});
        });
        ASSERT_GT(hud.size(), 10u);
        for (const Opponent& opponent : opponents)
            for (int n = 1; n <= opponent.lastPlace; ++n) {
                const Vec2 at = places[static_cast<std::size_t>(n - 1)];
                const float low = opponent.moves ? std::min(at.y, -kTurn) : at.y;
                const float high = opponent.moves ? std::max(at.y, kTurn) : at.y;
                // The screen rectangle the figure sweeps between the two heights.
                const Vec2 a = camera.worldToScreen(at + opponent.reach.min + Vec2{0, low - at.y}, screen);
                const Vec2 b = camera.worldToScreen(at + opponent.reach.max + Vec2{0, high - at.y}, screen);
                const Rect swept{{std::min(a.x, b.x), std::min(a.y, b.y)},
                                 {std::max(a.x, b.x), std::max(a.y, b.y)}};
                for (const auto& [name, r] : hud)
                    EXPECT_FALSE(swept.meets(r))
                        << opponent.name << " on place " << n << " " << describe(at) << " meets " << name;
                // Standing at its place, all of it is on screen (a moving stand turns above the top).
                const Vec2 c = camera.worldToScreen(at + opponent.reach.min, screen);
                const Vec2 d = camera.worldToScreen(at + opponent.reach.max, screen);
                EXPECT_TRUE(std::min(c.x, d.x) >= 0 && std::max(c.x, d.x) <= screen.x &&
                            std::min(c.y, d.y) >= 0 && std::max(c.y, d.y) <= screen.y)
                    << opponent.name << " on place " << n << " " << describe(at) << " is partly off screen";
            }
    }
}

// Two stands may share a wave; on one place, or on one column where a moving stand passes the other,
// one would hide the other exactly.
TEST(OpponentPlaces, NoTwoPlacesShareAColumn) {
    GameWorld f;
    f.enterPlay();
    std::vector<Vec2> places;
    for (int n = 1; n <= 16; ++n)
        places.push_back(f.w().findAny("Targer-position-" + std::to_string(n))->position().xy());
    constexpr float kApart = 0.3f; // world units: a third of a figure
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j)
            EXPECT_GE(std::fabs(places[i].x - places[j].x), kApart)
                << "places " << i + 1 << " and " << j + 1 << " at x = " << places[i].x;
}
