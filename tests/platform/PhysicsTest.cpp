// Covers Physics (Body, the colliders, contacts and triggers, layers) through World.
#include "EngineTestSupport.h"

#include "platform/Physics.h"
#include "platform/PhysicsNative.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

Object& ground(World& w) {
    Object& g = w.spawn("Ground");
    g.setPosition({0, -1, 0});
    g.add<BoxCollider>().size = {20, 1};
    return g;
}

Object& faller(World& w, std::vector<std::string>& log, const char* name, Vec2 at) {
    Object& o = w.spawn(name);
    o.setPosition({at, 0});
    o.add<Body>(BodyType::Dynamic);
    o.add<Journal>(log, name);
    return o;
}

int count(const std::vector<std::string>& log, const std::string& what) {
    return static_cast<int>(std::count(log.begin(), log.end(), what));
}

} // namespace

TEST(Physics, SolidContactReachesBothSidesOncePerColliderPair) {
    std::vector<std::string> log;
    World w;
    Object& g = ground(w);
    g.add<Journal>(log, "Ground");
    Object& pill = faller(w, log, "Pill", {0, 2});
    pill.add<CapsuleCollider>().size = {2.0f,
                                        0.6f}; // lying down: both end circles and the box meet the ground
    runFrames(w, 90);
    EXPECT_EQ(count(log, "Pill:contact:Ground"), 1);
    EXPECT_EQ(count(log, "Ground:contact:Pill"), 1);
    EXPECT_NEAR(pill.position().y, -0.5f + 0.3f, 0.05f)
        << "rests on the ground, and the object follows its body";
}

TEST(Physics, SensorsGiveTriggerEntriesToBothSidesAndNoContact) {
    std::vector<std::string> log;
    World w;
    Object& area = w.spawn("Area");
    auto& sensor = area.add<BoxCollider>();
    sensor.size = {4, 1};
    sensor.sensor = true;
    area.add<Journal>(log, "Area");
    Object& ball = faller(w, log, "Ball", {0, 2});
    ball.add<BoxCollider>().size = {0.2f, 0.2f};
    runFrames(w, 60);
    EXPECT_EQ(count(log, "Area:trigger:Ball"), 1);
    EXPECT_EQ(count(log, "Ball:trigger:Area"), 1);
    EXPECT_EQ(count(log, "Ball:contact:Area"), 0);
    EXPECT_LT(ball.position().y, -1.0f) << "falls through a sensor";
}

TEST(Physics, ADisabledColliderStaysSilentAndLetsThingsThrough) {
    std::vector<std::string> log;
    World w;
    Object& g = ground(w);
    g.find<BoxCollider>()->setEnabled(false);
    Object& box = faller(w, log, "Box", {0, 1});
    box.add<BoxCollider>().size = {0.5f, 0.5f};
    runFrames(w, 60);
    EXPECT_TRUE(log.empty() || count(log, "Box:contact:Ground") == 0);
    EXPECT_LT(box.position().y, -2.0f);
}

TEST(Physics, LayersThatDoNotCollideStaySilent) {
    std::vector<std::string> log;
    World w;
    int arrows = w.physics().layer("Arrows");
    w.physics().setLayersCollide(arrows, arrows, false);
    for (int i = 0; i < 2; ++i) {
        Object& a = faller(w, log, i ? "A1" : "A0", {0, 1.0f + static_cast<float>(i)});
        auto& c = a.add<BoxCollider>();
        c.size = {0.5f, 0.5f};
        c.layer = arrows;
    }
    runFrames(w, 60);
    EXPECT_EQ(count(log, "A0:contact:A1"), 0);
}

TEST(Physics, TimeScaleZeroStandsPhysicsStill) {
    std::vector<std::string> log;
    World w;
    Object& box = faller(w, log, "Box", {0, 5});
    box.add<BoxCollider>();
    w.setTimeScale(0.0f);
    runFrames(w, 30);
    EXPECT_FLOAT_EQ(box.position().y, 5.0f);
    EXPECT_EQ(w.physics().stepsTaken(), 0);
}

TEST(Physics, VelocityImpulseAndTheKinematicSwitch) {
    std::vector<std::string> log;
    World w;
    w.physics().setGravity({0, 0});
    Object& o = faller(w, log, "O", {0, 0});
    o.add<BoxCollider>().size = {1, 1};
    Body& body = *o.find<Body>();
    body.setVelocity({3, 0});
    w.frame(kFrame);
    EXPECT_NEAR(body.velocity().x, 3.0f, 1e-4f);
    float m = body.mass();
    body.addImpulse({0, 2.0f * m});
    EXPECT_NEAR(body.velocity().y, 2.0f, 1e-4f);
    body.setKinematic(true);
    body.setVelocity({0, 0});
    float x = o.position().x;
    runFrames(w, 10);
    EXPECT_NEAR(o.position().x, x, 1e-4f);
}

TEST(Physics, AKinematicChildFollowsItsParent) {
    std::vector<std::string> log;
    World w;
    Object& platform = w.spawn("Platform");
    Object& stand = w.spawn("Stand", platform.handle());
    stand.add<Body>(BodyType::Kinematic);
    stand.add<BoxCollider>().size = {2, 0.2f};
    Object& box = faller(w, log, "Box", {5, 1});
    box.add<BoxCollider>().size = {0.4f, 0.4f};
    platform.setPosition({5, 0, 0});
    runFrames(w, 60);
    EXPECT_NEAR(box.position().y, 0.3f, 0.05f) << "lands on the stand where the parent moved it";
    EXPECT_EQ(count(log, "Box:contact:Stand"), 1);
}

namespace {
// Makes and removes bodies from inside a contact callback, which Box2D forbids during a step.
class Shatter : public Behaviour {
  public:
    void OnContactBegin(const Contact&) override {
        if (done_) return;
        done_ = true;
        Object& shard = world().spawn("Shard");
        shard.setPosition(object().position());
        shard.add<Body>(BodyType::Dynamic);
        shard.add<BoxCollider>().size = {0.1f, 0.1f};
        world().remove(object().handle());
    }

  private:
    bool done_ = false;
};
} // namespace

TEST(Physics, CreationAndRemovalInAContactCallbackAreSafe) {
    World w;
    ground(w);
    Object& pot = w.spawn("Pot");
    pot.setPosition({0, 1, 0});
    pot.add<Body>(BodyType::Dynamic);
    pot.add<BoxCollider>().size = {0.5f, 0.5f};
    pot.add<Shatter>();
    runFrames(w, 90);
    EXPECT_EQ(w.countNamed("Pot"), 0);
    EXPECT_EQ(w.countNamed("Shard"), 1);
}

TEST(Physics, BulletsDoNotTunnelThroughThinWalls) {
    std::vector<std::string> log;
    World w;
    w.physics().setGravity({0, 0});
    Object& wall = w.spawn("Wall");
    wall.setPosition({10, 0, 0});
    wall.add<Body>(BodyType::Kinematic);
    wall.add<BoxCollider>().size = {0.05f, 4};
    wall.add<Journal>(log, "Wall");
    Object& arrow = faller(w, log, "Arrow", {0, 0});
    auto& body = *arrow.find<Body>();
    body.bullet = true;
    arrow.add<BoxCollider>().size = {0.6f, 0.05f};
    body.setVelocity({100, 0}); // 1.7 m a step against a 5 cm wall
    runFrames(w, 30);
    EXPECT_EQ(count(log, "Arrow:contact:Wall"), 1);
    EXPECT_LT(arrow.position().x, 10.0f);
}

namespace {
// What an arrow does every frame: turns its object to point where its body flies.
class PointsAlongFlight : public Behaviour {
  public:
    void OnFrame() override {
        const Vec2 v = object().find<Body>()->velocity();
        object().setRotation(std::atan2(v.y, v.x) * kRadToDeg);
    }
};

Object& launched(World& w, bool turnedByTheStep, bool pointedEachFrame) {
    Object& o = w.spawn("Arrow");
    auto& body = o.add<Body>(BodyType::Dynamic);
    body.bullet = true;
    body.angularDamping = 0.0f;
    body.turnsAlongFlight = turnedByTheStep;
    body.setVelocity({9, 7});
    o.add<CapsuleCollider>().size = {0.95f, 0.08f};
    if (pointedEachFrame) o.add<PointsAlongFlight>();
    return o;
}

float headingOf(const Object& o) {
    const Vec2 v = o.find<Body>()->velocity();
    return std::atan2(v.y, v.x) * kRadToDeg;
}
} // namespace

// The step turns such a body, so that the object's own turn moves nothing: the flight is the one the
// object's turn alone gave, every step of it, at one step a frame, several, or none in some frames.
TEST(Physics, ABodyTurnedAlongItsFlightByTheStepFliesAsOneTurnedByItsObject) {
    for (float dt : {1.0f / 60.0f, 1.0f / 20.0f, 1.0f / 100.0f}) {
        SCOPED_TRACE(dt);
        World first, second, third;
        Object& byObject = launched(first, false, true);
        Object& byStep = launched(second, true, true);
        Object& byStepAlone = launched(third, true, false);
        const int frames = static_cast<int>(1.5f / dt); // up and well on its way down
        for (int i = 0; i < frames; ++i) {
            for (World* w : {&first, &second, &third})
                w->frame(dt);
            ASSERT_EQ(byStep.position(), byObject.position()) << "frame " << i;
            ASSERT_EQ(byStep.find<Body>()->velocity(), byObject.find<Body>()->velocity()) << "frame " << i;
            ASSERT_NEAR(byStep.rotation(), headingOf(byStep), 1e-3f) << "frame " << i;
            // Left to the step alone, it faces where it flies once a step is over.
            if (third.physics().stepsTaken() > 0) {
                ASSERT_NEAR(std::remainder(byStepAlone.rotation() - headingOf(byStepAlone), 360.0f), 0.0f,
                            1e-3f)
                    << "frame " << i;
            }
        }
        EXPECT_LT(headingOf(byStep), -30.0f) << "it has turned well down by the end";
    }
}

namespace {
b2Body* nativeOf(World& w, const Body& body) {
    for (b2Body* b = nativeWorld(w.physics()).GetBodyList(); b; b = b->GetNext())
        if (b->GetUserData().pointer == reinterpret_cast<std::uintptr_t>(&body)) return b;
    return nullptr;
}

// Moves its object in its frame step, and takes it away in the same frame.
class MovesAndGoes : public Behaviour {
  public:
    void OnFrame() override {
        object().setPosition(object().position() + Vec3{0.5f, 0, 0});
        world().remove(object().handle());
    }
};
} // namespace

// Followers are placed once before each step, where their objects ended; one that goes or stops
// being a follower before its step must not be placed at all.
TEST(Physics, FollowersArePlacedWhereTheirObjectsEndBeforeTheStep) {
    World w;
    w.physics().setGravity({0, 0});
    Object& stand = w.spawn("Stand");
    stand.add<Body>(BodyType::Kinematic);
    stand.add<BoxCollider>();
    Object& rider = w.spawn("Rider", stand.handle());
    rider.add<Body>(BodyType::Kinematic);
    rider.setLocalPosition({0, 1, 0});
    Object& holder = w.spawn("Holder", stand.handle()); // nothing on it is told of moves
    Object& late = w.spawn("Late");                     // joins it after it was made
    late.add<Body>(BodyType::Kinematic);
    late.setPosition({0, -1, 0});
    late.setParent(holder.handle());
    Object& left = w.spawn("Left", stand.handle()); // leaves it, and must not be carried along
    left.add<Body>(BodyType::Kinematic);
    left.setParent({});
    Object& goer = w.spawn("Goer");
    goer.add<Body>(BodyType::Kinematic);
    goer.add<MovesAndGoes>();
    const ObjectHandle goerHandle = goer.handle();
    Object& arrow = w.spawn("Arrow");
    Body& arrowBody = arrow.add<Body>(BodyType::Dynamic);
    arrowBody.turnsAlongFlight = true;
    w.frame(kFrame);

    for (Vec3 at : {Vec3{1, 0, 0}, Vec3{2, 3, 0}, Vec3{-4, 0.5f, 0}})
        stand.setPosition(at);
    stand.setRotation(30.0f);
    // Turned by less than the step's own turn would leave, then made a follower: it must still end
    // exactly where its object points.
    arrow.setRotation(0.002f);
    arrowBody.setKinematic(true);
    w.frame(kFrame);
    w.frame(kFrame);

    EXPECT_EQ(left.position(), (Vec3{0, 0, 0}));
    for (const Object* o : {&stand, &rider, &late, &left, &arrow}) {
        SCOPED_TRACE(o->name());
        const b2Body* b = nativeOf(w, *o->find<Body>());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetPosition().x, o->position().x);
        EXPECT_EQ(b->GetPosition().y, o->position().y);
        EXPECT_EQ(b->GetAngle(), o->rotation() * kDegToRad);
    }
    EXPECT_NEAR(rider.position().x, -4.0f - std::sin(30.0f * kDegToRad), 1e-5f);
    EXPECT_FALSE(goerHandle.alive());
}

// A follower moved a little each frame, as a platform is, is carried by the step: it meets what it
// touches with its speed, ends each step at its object's pose, and stops when its object does.
TEST(Physics, AFollowerMovedALittleAFrameIsCarriedByTheStepAndStopsWithItsObject) {
    std::vector<std::string> log;
    World w;
    Object& lift = w.spawn("Lift");
    lift.add<Body>(BodyType::Kinematic);
    lift.add<BoxCollider>().size = {2, 0.2f};
    Object& box = faller(w, log, "Box", {0, 0.3f});
    box.add<BoxCollider>().size = {0.4f, 0.4f};
    runFrames(w, 60);
    const b2Body* b = nativeOf(w, *lift.find<Body>());
    ASSERT_NE(b, nullptr);
    for (int i = 1; i <= 60; ++i) {
        lift.setPosition({0, 0.02f * static_cast<float>(i), 0});
        w.frame(kFrame);
        ASSERT_NEAR(b->GetPosition().y, lift.position().y, 1e-5f) << "frame " << i;
        ASSERT_NEAR(b->GetLinearVelocity().y, 1.2f, 1e-3f) << "frame " << i;
    }
    EXPECT_NEAR(box.position().y, 1.5f, 0.02f) << "the box rode up on it";
    runFrames(w, 30);
    EXPECT_EQ(b->GetLinearVelocity().y, 0.0f);
    EXPECT_NEAR(b->GetPosition().y, 1.2f, 1e-5f) << "it stays where its object stopped";
    EXPECT_NEAR(box.position().y, 1.5f, 0.02f);
}

namespace {
// A lift moved a little in the last frame, so that the step carried it there by velocity.
Object& carriedLift(World& w) {
    w.physics().setGravity({0, 0});
    Object& lift = w.spawn("Lift");
    lift.add<Body>(BodyType::Kinematic);
    lift.add<BoxCollider>().size = {2, 0.2f};
    runFrames(w, 2);
    lift.setPosition({0, 0.1f, 0});
    w.frame(kFrame);
    return lift;
}
} // namespace

// The speed a step carries a follower with is the step's, not the body's own: a follower hidden or
// switched off before the next step, and brought back, must stand where its object stands, and
// report no speed.
TEST(Physics, ACarriedFollowerTakenOutAndBroughtBackStandsWithItsObject) {
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "switched off");
        World w;
        Object& lift = carriedLift(w);
        Body& body = *lift.find<Body>();
        ASSERT_GT(nativeOf(w, body)->GetLinearVelocity().y, 0.0f) << "carried by the step";
        if (hide)
            lift.setShown(false);
        else
            body.setEnabled(false);
        w.frame(kFrame);
        if (hide)
            lift.setShown(true);
        else
            body.setEnabled(true);
        runFrames(w, 30);
        EXPECT_EQ(body.velocity().y, 0.0f);
        const b2Body* b = nativeOf(w, body);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetPosition().y, lift.position().y);
    }
}

// A follower the last step carried, made dynamic and given a speed (in either order), flies with
// that speed: the step's stop must not take it away.
TEST(Physics, ACarriedFollowerMadeDynamicKeepsTheSpeedItIsGiven) {
    for (bool speedFirst : {false, true}) {
        SCOPED_TRACE(speedFirst ? "speed, then dynamic" : "dynamic, then speed");
        World w;
        Object& lift = carriedLift(w);
        Body& body = *lift.find<Body>();
        ASSERT_GT(nativeOf(w, body)->GetLinearVelocity().y, 0.0f) << "carried by the step";
        if (speedFirst) body.setVelocity({2, 0});
        body.setKinematic(false);
        if (!speedFirst) body.setVelocity({2, 0});
        w.frame(kFrame);
        EXPECT_NEAR(body.velocity().x, 2.0f, 1e-4f);
        EXPECT_NEAR(body.velocity().y, 0.0f, 1e-4f);
        EXPECT_EQ(body.angularVelocity(), 0.0f);
    }
}

// The frame moves the objects of dynamic bodies only, and only those gain their settings; which
// bodies those are follows switches of type, bodies switched off and on, and bodies removed.
TEST(Physics, WhatTheStepMovesFollowsEachBodysType) {
    std::vector<std::string> log;
    World w;
    Object& a = faller(w, log, "A", {0, 10});
    Object& b = w.spawn("B");
    b.setPosition({3, 10, 0});
    Body& bb = b.add<Body>(BodyType::Kinematic);
    Object& c = faller(w, log, "C", {6, 10});
    Object& d = faller(w, log, "D", {9, 10});
    for (Object* o : {&a, &b, &c, &d})
        o->add<BoxCollider>();
    runFrames(w, 10);
    auto fell = [](const Object& o) { return o.position().y < 9.9f; };
    EXPECT_TRUE(fell(a));
    EXPECT_FALSE(fell(b));

    a.find<Body>()->setKinematic(true);
    bb.setKinematic(false);
    bb.gravityScale = 0.0f;
    c.find<Body>()->setEnabled(false);
    w.remove(d.handle());
    const float aAt = a.position().y, cAt = c.position().y;
    runFrames(w, 10);
    EXPECT_EQ(a.position().y, aAt) << "made kinematic";
    EXPECT_FALSE(fell(b)) << "made dynamic with no gravity";
    EXPECT_EQ(c.position().y, cAt) << "switched off";

    bb.gravityScale = 1.0f;
    c.find<Body>()->setEnabled(true);
    runFrames(w, 10);
    EXPECT_TRUE(fell(b)) << "its new setting reached Box2D";
    EXPECT_LT(c.position().y, cAt) << "switched on again";
}
