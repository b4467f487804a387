// Covers how the field's leftovers go (scenes/Templates.cpp, scenes/OpponentTemplates.cpp): spent
// arrows and fallen bodies fade before their timed removal, an arrow the shield turns leaves its
// bubble, and the fallen player comes to rest lying on the ground.
#include "GameFixture.h"

#include "Script/Core/DragNShoot.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace plat;

namespace {

// The lowest opacity among the shapes of `o` and its children.
float faintest(const Object& o) {
    float a = 1.0f;
    if (const auto* r = o.find<ShapeRenderer>()) a = r->tint.a;
    for (ObjectHandle c : o.children())
        if (const Object* child = c.get()) a = std::min(a, faintest(*child));
    return a;
}

} // namespace

// Everything of these kinds that lies about goes on a timer; none may blink out whole, so many of
// one volley do not vanish in the same frame.
TEST(SpentLooks, ArrowsAndBodiesFadeInTheirLastHalfSecondBeforeTheyGo) {
    GameWorld f;
    for (const char* name : {"Arrow", "IntenseArrow", "ThreeArrows", "SideArrow", "EnemyArrow", "FireArrow",
                             "BossArrow", "DeflectedArrow", "DeadEnemy1", "DeadBoss1"}) {
        SCOPED_TRACE(name);
        TemplateRef t = f.w().templateNamed(name);
        ASSERT_TRUE(t.valid());
        ObjectHandle thing = f.w().create(t, {0, 20, 0}); // high in the air, where it touches nothing
        if (auto* b = thing->find<Body>()) b->gravityScale = 0.0f;
        float lastSeen = 1.0f, secondsWhole = 0.0f;
        for (int frame = 0; frame < 60 * 10 && thing.alive(); ++frame) {
            lastSeen = faintest(*thing.get());
            if (lastSeen >= 0.999f) secondsWhole = static_cast<float>(frame + 1) / 60.0f;
            f.frames(1);
        }
        ASSERT_FALSE(thing.alive()) << "removed on its timer";
        EXPECT_LT(lastSeen, 0.1f) << "all but gone in its last frame";
        EXPECT_GT(secondsWhole, 1.0f) << "whole until near its end";
    }
}

// From wherever on the rim an arrow meets the shield, what turns away is out of the bubble within
// half a second and stays out until it goes: nothing that reads as an arrow that got through.
TEST(SpentLooks, ADeflectedArrowLeavesTheShieldsBubble) {
    GameWorld f;
    f.enterPlay();
    Object& shield = *f.w().findAny("Shield");
    const Vec2 centre = shield.position().xy();
    const float radius = shield.find<CapsuleCollider>()->size.x * 0.5f;
    for (float degrees : {-60.0f, -30.0f, 0.0f, 30.0f, 60.0f, 90.0f}) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees round the rim");
        const float a = degrees * kPi / 180.0f;
        const Vec2 at = centre + Vec2{std::cos(a), std::sin(a)} * radius;
        ObjectHandle arrow = f.w().create(f.w().templateNamed("DeflectedArrow"), {at, 0.0f});
        for (int frame = 1; arrow.alive(); ++frame) {
            f.frames(1);
            if (frame < 30 || !arrow.alive()) continue;
            EXPECT_GT((arrow->position().xy() - centre).length(), radius) << "frame " << frame;
        }
    }
}

TEST(SpentLooks, TheFallenPlayerComesToRestLyingOnTheGround) {
    GameWorld f;
    f.enterPlay();
    f.manage().Life = 1;
    Object& control = *f.w().find("BowController");
    Object& probe = f.w().spawn("Probe");
    probe.setTag("EnemyArrow");
    probe.setPosition(control.position());
    control.find<game::DragNShoot>()->OnTriggerEntry({probe.handle()});
    f.frames(150); // the game-over screen comes at 180
    Object* body = f.w().findAny("DeadPlayer");
    ASSERT_NE(body, nullptr);
    const float turned = std::fmod(std::fabs(body->rotation()), 180.0f);
    EXPECT_NEAR(turned, 90.0f, 15.0f) << "on its back or front, not leaning";
    EXPECT_NEAR(body->find<Body>()->angularVelocity(), 0.0f, 1.0f) << "at rest";
    EXPECT_LT(body->position().y, -2.9f) << "down on the ground (its line is at -3.4)";
    EXPECT_GT(body->position().x, -8.5f) << "on screen";
}
