// Covers where the play scene puts its opponents (scenes/PlayScene.cpp, the sixteen target places)
// against the HUD over the field, on every screen shape from 4:3 to 21:9.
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

namespace {

// How far an opponent's drawing reaches from its stand's position, in world units.
struct Reach {
    Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    void add(Vec2 p, float r = 0.0f) {
        min = {std::min(min.x, p.x - r), std::min(min.y, p.y - r)};
        max = {std::max(max.x, p.x + r), std::max(max.y, p.y + r)};
    }
    void add(const Reach& o) {
        add(o.min);
        add(o.max);
    }
};

// Every shape under `o`, hidden ones too: the health bar and the raised bow come and go.
void addShapes(const Object& o, Vec2 origin, Reach& reach) {
    if (const auto* r = o.find<ShapeRenderer>()) {
        const float k = std::fabs(o.worldScale().x);
        for (const Shape& sh : r->shapes)
            switch (sh.kind) {
            case Shape::Kind::Polygon:
                for (Vec2 p : sh.points)
                    reach.add(o.toWorld(p) - origin);
                break;
            case Shape::Kind::Circle:
                reach.add(o.toWorld(sh.center) - origin, sh.radius * k);
                break;
            case Shape::Kind::Capsule:
                reach.add(o.toWorld(sh.a) - origin, sh.radius * k);
                reach.add(o.toWorld(sh.b) - origin, sh.radius * k);
                break;
            case Shape::Kind::RoundedBox:
                for (Vec2 c : {Vec2{-0.5f, -0.5f}, Vec2{0.5f, -0.5f}, Vec2{0.5f, 0.5f}, Vec2{-0.5f, 0.5f}})
                    reach.add(o.toWorld(sh.center + Vec2{c.x * sh.size.x, c.y * sh.size.y}) - origin);
                break;
            }
    }
    for (ObjectHandle c : o.children())
        if (const Object* child = c.get()) addShapes(*child, origin, reach);
}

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
        addShapes(*stand.get(), stand->position().xy(), reach);
    }
    w.remove(stand);
    runFrames(w, 1);
    return reach;
}

struct Rect {
    Vec2 min, max;
    bool meets(const Rect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// Widgets that show something: a picture, a panel or words.
bool draws(const Object& o) {
    if (const auto* i = o.find<Image>(); i && i->enabled() && (i->picture || i->color.a > 0)) return true;
    if (const auto* p = o.find<Panel>(); p && p->enabled()) return true;
    if (const auto* l = o.find<Label>(); l && l->enabled() && !l->text.empty()) return true;
    return false;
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
            if (draws(o)) hud.push_back({o.name(), {r.min, r.max}});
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
