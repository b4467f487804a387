// Covers EnemyArrow.
#include "GameFixture.h"

#include "Script/Core/EnemyArrow.h"
#include "platform/Animator.h"
#include "platform/Object.h"
#include "platform/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Counts what enters its object's area, the way the player's side of an entry would see it.
struct EntryCounter : Behaviour {
    int entries = 0;
    void OnTriggerEntry(const TriggerEntry&) override { ++entries; }
};

// The start scene's game state and sound service, with enemy arrows built the way a scene builds
// them: a sensor capsule on a dynamic body, a tip marker, an animation, optionally a flame.
struct Range : GameWorld {
    TemplateRef blood, fire, deflected, bouncer, arrow, fireArrow, floating;
    int shieldLayer, deflectedLayer;

    Range() {
        w().loadSceneNow(game::kStartScene);
        frames(1);
        w().routines().endOwnedBy(game::Manage::Instance); // no move on to Play
        // A deflected arrow is born inside the shield; its layer keeps it from being deflected again.
        shieldLayer = w().physics().layer("TestShield");
        deflectedLayer = w().physics().layer("TestDeflected");
        w().physics().setLayersCollide(shieldLayer, deflectedLayer, false);
        blood = w().registerTemplate("TestBlood", [](Object&) {});
        fire = w().registerTemplate("TestFireBurst", [](Object&) {});
        deflected = w().registerTemplate("TestDeflected", [this](Object& o) {
            auto& e = build(o, "Deflected", 1.0f);
            e.SecondaryArrow = true;
            e.RotateSpeed = 360.0f;
            o.find<CapsuleCollider>()->layer = deflectedLayer;
        });
        bouncer = w().registerTemplate("TestBouncer", [this](Object& o) {
            auto& e = build(o, "Deflected", 1.0f);
            e.SecondaryArrow = true;
        });
        arrow = w().registerTemplate("TestEnemyArrow", [this](Object& o) { build(o, "EnemyArrow", 1.0f); });
        floating =
            w().registerTemplate("TestFloatingArrow", [this](Object& o) { build(o, "EnemyArrow", 0.0f); });
        fireArrow = w().registerTemplate("TestFireArrow", [this](Object& o) {
            auto& e = build(o, "EnemyArrow", 0.0f);
            e.Fire = w().spawn("Fire", o.handle()).handle();
            e.FireParticle = fire;
        });
    }

    game::EnemyArrow& build(Object& o, const char* tag, float gravity) {
        o.setTag(tag);
        auto& body = o.add<Body>();
        body.gravityScale = gravity;
        body.bullet = true;
        auto& capsule = o.add<CapsuleCollider>();
        capsule.size = {0.95f, 0.08f};
        capsule.sensor = true;
        capsule.density = 13.4f; // about a unit of mass, as the scene's arrows
        o.add<Animator>();
        Object& tip = w().spawn("BloodPoint", o.handle());
        tip.setLocalPosition({0.45f, 0, 0});
        auto& e = o.add<game::EnemyArrow>();
        e.BloodParticle = blood;
        e.BloodPoint = tip.handle();
        e.SecondaryArrowPrefab = deflected;
        e.RotateSpeed = 90.0f;
        return e;
    }

    // A still area of that name and tag, 1 x 2 units around `at`.
    Object& area(const char* name, const char* tag, Vec2 at, bool sensor = true) {
        Object& o = w().spawn(name);
        o.setTag(tag);
        o.setPosition({at, 0});
        auto& box = o.add<BoxCollider>();
        box.size = {1, 2};
        box.sensor = sensor;
        return o;
    }

    // An arrow launched leftward and level (no gravity) from `from`, at the given force.
    ObjectHandle shoot(TemplateRef t, Vec2 from, Vec2 f = {-5, 0}) {
        manage().EnemyForceX = f.x;
        manage().EnemyForceY = f.y;
        return w().create(t, {from, 2});
    }

    game::EnemyArrow& of(ObjectHandle h) { return *h->find<game::EnemyArrow>(); }
    int count(const char* name) { return w().countNamed(name); }
    bool played(const std::string& clip) {
        sounds();
        return std::find(lastSounds.begin(), lastSounds.end(), clip) != lastSounds.end();
    }
    // Frames until the arrow has stopped or is gone, at most two seconds' worth.
    void flyOut(ObjectHandle h) {
        for (int i = 0; i < 120 && h.alive() && !of(h).stopped(); ++i)
            frames(1);
    }
};

} // namespace

TEST(EnemyArrow, LaunchesOnceWithTwiceTheStoredForceAndPointsAlongItsFlight) {
    for (int sound : {0, 1}) {
        Range r;
        r.manage().Sound = sound;
        ObjectHandle h = r.shoot(r.arrow, {0, 0}, {-5, 1});
        r.frames(1);
        Body& body = *h->find<Body>();
        EXPECT_EQ(r.of(h).force, (Vec2{-5, 1}));
        // One physics step of gravity came before the launch: the impulse is what remains.
        Vec2 v = body.velocity() - Vec2{0, -9.81f * kFrame};
        EXPECT_NEAR(v.x * body.mass(), -10.0f, 1e-3f);
        EXPECT_NEAR(v.y * body.mass(), 2.0f, 1e-3f);
        EXPECT_EQ(r.played("Arrow_Audio"), sound == 0);

        r.manage().EnemyForceX = -50; // read only at launch
        r.frames(20);
        v = body.velocity();
        EXPECT_NEAR(v.x * body.mass(), -10.0f, 1e-3f);
        EXPECT_NEAR(std::remainder(h->rotation() - std::atan2(v.y, v.x) * 57.29578f, 360.0f), 0.0f, 1e-3f)
            << "points where it flies";
    }
}

TEST(EnemyArrow, StopsOnThePlayerWithBloodOnTheGroundWithoutAndOnlyByThoseMarks) {
    struct Case {
        const char* name;
        const char* tag;
        bool stops;
        int blood;
        const char* clip;
        int pulses; // the phone's vibration, with the sound only
    } cases[] = {
        {"Archer", "Player", true, 1, "Hit_Audio_1", 1},
        {"Ground", "Ground", true, 0, "Rock_Audio", 0},
        {"Ground", "", true, 0, "Rock_Audio", 0}, // the ground goes by its name
        {"Floor", "Ground", false, 0, nullptr, 0},
        {"Player", "", false, 0, nullptr, 0}, // the player goes by its tag
        {"Crate", "Enemy", false, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        for (int sound : {0, 1}) {
            Range r;
            r.manage().Sound = sound;
            r.area(c.name, c.tag, {-4, 0}, std::string(c.tag) == "Player");
            ObjectHandle h = r.shoot(r.floating, {0, 0});
            r.frames(1);
            r.sounds();
            r.flyOut(h);
            SCOPED_TRACE(std::string(c.name) + "/" + c.tag + " sound " + std::to_string(sound));
            ASSERT_TRUE(h.alive());
            EXPECT_EQ(r.of(h).stopped(), c.stops);
            EXPECT_EQ(r.count("TestBlood"), c.blood);
            if (c.clip) {
                EXPECT_EQ(r.played(c.clip), sound == 0);
            }
            EXPECT_EQ(r.audio.pulses(), sound == 0 ? c.pulses : 0);
            if (!c.stops) continue;
            Vec3 at = h->position();
            Vec3 tip = h->findChild("BloodPoint")->position();
            r.frames(1);
            EXPECT_TRUE(h->find<Body>()->kinematic());
            EXPECT_EQ(h->find<Body>()->velocity(), (Vec2{0, 0}));
            EXPECT_FALSE(h->find<CapsuleCollider>()->enabled());
            EXPECT_FALSE(h->find<Animator>()->enabled());
            EXPECT_GT(at.x, -3.6f) << "stopped where it entered";
            if (c.blood) {
                Object* b = r.w().findAny("TestBlood");
                EXPECT_NEAR(b->position().x, tip.x, 0.02f) << "at the tip";
                EXPECT_NEAR(b->position().y, tip.y, 0.02f);
                EXPECT_EQ(b->position().z, 2.0f) << "at the arrow's own depth";
            }
            float angle = h->rotation();
            r.frames(30);
            EXPECT_NEAR(h->position().x, at.x, 1e-5f) << "frozen";
            EXPECT_NEAR(h->rotation() - angle, 90.0f * 30 * kFrame, 1e-2f)
                << "and turning at its RotateSpeed";
        }
    }
}

TEST(EnemyArrow, ThePlayersSideHearsOfTheEntryThatStopsTheArrow) {
    // Both sides of the entry must hear of it: the arrow must not switch its area off before the
    // player's side is told, or the player would never take damage.
    for (float dy : {-0.8f, 0.0f, 0.8f}) {
        Range r;
        auto& counter = r.area("BowController", "Player", {-4, 0}).add<EntryCounter>();
        ObjectHandle h = r.shoot(r.floating, {0, dy});
        r.frames(1);
        r.flyOut(h);
        r.frames(2);
        EXPECT_TRUE(r.of(h).stopped()) << dy;
        EXPECT_EQ(counter.entries, 1) << dy;
    }
}

TEST(EnemyArrow, AtTheShieldADeflectedArrowTakesItsPlaceAndFireBurstsOnce) {
    struct Case {
        bool fire;
        bool startDeflected;
    } cases[] = {{false, false}, {true, false}, {false, true}};
    for (Case c : cases) {
        Range r;
        r.area("Shield", "", {-4, 0}).find<BoxCollider>()->layer = r.shieldLayer;
        ObjectHandle h = c.startDeflected ? r.w().create(r.bouncer, {-1, 0.5f, 2})
                                          : r.shoot(c.fire ? r.fireArrow : r.floating, {0, 0});
        r.frames(1);
        if (c.startDeflected) h->find<Body>()->setVelocity({-6, 0}); // sent back into the shield
        r.sounds();
        Vec3 tip;
        int framesLeft = 120;
        while (h.alive() && framesLeft-- > 0) {
            tip = h->findChild("BloodPoint")->position();
            r.frames(1);
        }
        SCOPED_TRACE(std::to_string(c.fire) + std::to_string(c.startDeflected));
        ASSERT_FALSE(h.alive()) << "the arrow gives way at the shield";
        ASSERT_EQ(r.count("TestDeflected"), 1);
        EXPECT_EQ(r.count("TestFireBurst"), c.fire ? 1 : 0);
        Object* d = r.w().findAny("TestDeflected");
        EXPECT_NEAR(d->position().x, tip.x, 0.2f) << "at the arrow's tip";
        EXPECT_EQ(d->position().z, 2.0f);
        EXPECT_EQ(r.count("TestBlood"), 0);
    }
}

TEST(EnemyArrow, ADeflectedArrowFliesUpAndRightSpinningAndKeepsSpinningOnceLanded) {
    for (int sound : {0, 1}) {
        Range r;
        r.manage().Sound = sound;
        r.area("Ground", "Ground", {0, -3}, false).find<BoxCollider>()->size = {20, 2};
        ObjectHandle h = r.w().create(r.deflected, {0, 0, 2});
        r.frames(1);
        Vec2 v = h->find<Body>()->velocity();
        EXPECT_NEAR(v.x, 0.5f, 1e-4f);
        EXPECT_NEAR(v.y, 2.0f, 1e-4f);
        EXPECT_EQ(r.played("Shield_Audio"), sound == 0);
        EXPECT_FALSE(r.played("Arrow_Audio"));
        float angle = h->rotation();
        r.frames(10);
        EXPECT_NEAR(h->rotation() - angle, 360.0f * 10 * kFrame, 1e-2f) << "spins instead of pointing along";
        r.flyOut(h);
        ASSERT_TRUE(r.of(h).stopped());
        EXPECT_EQ(r.played("Rock_Audio"), sound == 0);
        angle = h->rotation();
        r.frames(10);
        EXPECT_NEAR(h->rotation() - angle, 360.0f * 10 * kFrame, 1e-2f);
    }
}

TEST(EnemyArrow, AFireArrowBurstsOnceWhereItStopsAndAnOrdinaryOneNever) {
    for (bool fire : {true, false}) {
        Range r;
        // Player and ground entered in one and the same step: only one stop counts.
        r.area("Archer", "Player", {-4, 0});
        r.area("Ground", "Ground", {-4, 0}, false);
        ObjectHandle h = r.shoot(fire ? r.fireArrow : r.floating, {0, 0});
        r.frames(1);
        r.flyOut(h);
        r.frames(30);
        EXPECT_TRUE(r.of(h).stopped());
        EXPECT_EQ(r.count("TestFireBurst"), fire ? 1 : 0);
    }
}
