// Covers Object's transform, FixedWorldScale, Handle and Random.
#include "EngineTestSupport.h"

#include "platform/FixedWorldScale.h"
#include "platform/Renderers.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(Transform, ReparentingKeepsTheWorldPose) {
    World w;
    Object& parent = w.spawn("Parent");
    parent.setPosition({2, 1, 0});
    parent.setRotation(90.0f);
    parent.setLocalScale({2, 2, 1});
    Object& child = w.spawn("Child");
    child.setPosition({5, 5, 1});
    child.setRotation(30.0f);

    child.setParent(parent.handle());
    EXPECT_NEAR(child.position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(child.position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(child.position().z, 1.0f, 1e-5f);
    EXPECT_NEAR(child.rotation(), 30.0f, 1e-4f);
    EXPECT_NEAR(child.worldScale().x, 1.0f, 1e-5f);

    parent.setPosition({0, 0, 0}); // the child moves with its parent
    EXPECT_NEAR(child.position().x, 5.0f - 2.0f, 1e-4f);

    child.setParent({});
    EXPECT_NEAR(child.position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(child.rotation(), 30.0f, 1e-4f);

    parent.setParent(child.handle());
    child.setParent(parent.handle()); // a cycle is refused
    EXPECT_FALSE(child.parent().alive());
}

TEST(Transform, EulerAnglesAreReportedFrom0To360AndTheXAxisTurns) {
    World w;
    Object& o = w.spawn("O");
    struct Case {
        float set, reported;
    } cases[] = {{0, 0}, {-10, 350}, {370, 10}, {720, 0}, {-450, 270}};
    for (auto c : cases) {
        o.setEulerAngles({0, 0, c.set});
        EXPECT_NEAR(o.eulerAngles().z, c.reported, 1e-3f) << c.set;
    }
    o.setRight({0, -2});
    EXPECT_NEAR(o.eulerAngles().z, 270.0f, 1e-3f);
    EXPECT_NEAR(o.right().y, -1.0f, 1e-5f);
    o.setRight({0, 0}); // no direction: leaves the object as it was
    EXPECT_NEAR(o.eulerAngles().z, 270.0f, 1e-3f);
}

TEST(Handles, ResolveToNothingOnceTheObjectOrItsWorldIsGone) {
    ObjectHandle survivor;
    {
        World w;
        Object& o = w.spawn("O");
        survivor = o.handle();
        w.remove(survivor);
        w.frame(kFrame);
        EXPECT_FALSE(survivor.alive());
        Object& reuse = w.spawn("New"); // takes the freed slot
        EXPECT_FALSE(survivor.alive()) << "a reused slot must not revive an old handle";
        survivor = reuse.handle();
        EXPECT_TRUE(survivor.alive());
    }
    EXPECT_FALSE(survivor.alive());
}

// A component reference keeps what it found while its object lives, and nothing after.
TEST(Handles, AComponentReferenceFindsItsComponentOnceAndLosesItWithItsObject) {
    World w;
    Object& o = w.spawn("O");
    Ref<ShapeRenderer> ref(o.handle());
    EXPECT_EQ(ref.get(), nullptr);
    auto& first = o.add<ShapeRenderer>();
    o.add<ShapeRenderer>();
    EXPECT_EQ(ref.get(), &first) << "found once it is there, and the first of its kind";
    w.remove(o.handle());
    w.frame(kFrame);
    w.spawn("New"); // takes the freed slot
    EXPECT_EQ(ref.get(), nullptr);
}

TEST(Random, IsSeededAndKeepsToItsRanges) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.intIn(0, 5);
        EXPECT_EQ(x, b.intIn(0, 5));
        differs |= x != c.intIn(0, 5);
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 5);
        float r = a.realIn(-2.0f, 2.0f);
        b.realIn(-2.0f, 2.0f);
        c.realIn(-2.0f, 2.0f);
        EXPECT_GE(r, -2.0f);
        EXPECT_LE(r, 2.0f);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.intIn(3, 3), 3);
    EXPECT_EQ(a.intIn(0, 1), 0);
}

// An arrow stuck in a stand that is still growing in: it keeps its own size, and stays at the
// point it struck, which moves outward as the stand grows.
TEST(Transform, AFixedWorldScaleChildKeepsItsSizeWhileItsParentGrows) {
    World w;
    Object& stand = w.spawn("Stand");
    stand.setPosition({4, 0, 0});
    stand.setLocalScale({0.1f, 0.1f, 1});
    Object& arrow = w.spawn("Arrow");
    arrow.add<FixedWorldScale>();
    arrow.setPosition({4.05f, 0.02f, 0});
    arrow.setParent(stand.handle());
    w.frame(1.0f / 60);
    EXPECT_NEAR(arrow.worldScale().x, 1.0f, 1e-5f);

    stand.setLocalScale({0.6f, 0.6f, 1});
    w.frame(1.0f / 60);
    EXPECT_NEAR(arrow.worldScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(arrow.worldScale().y, 1.0f, 1e-5f);
    EXPECT_NEAR(arrow.position().x, 4.3f, 1e-4f) << "the struck point, six times further out";
    EXPECT_NEAR(arrow.position().y, 0.12f, 1e-4f);

    stand.setLocalScale({0, 0.6f, 1}); // a parent with no width hides it rather than dividing by zero
    w.frame(1.0f / 60);
    EXPECT_EQ(arrow.localScale().x, 0.0f);
}

// Which components hear of a move is kept per place among an object's components; one far down
// the list (here behind forty drawings) must hear of it as one near the top does.
TEST(Transform, EveryComponentToldOfMovesHearsOfThemWhereverItStands) {
    World w;
    Object& stand = w.spawn("Stand");
    for (int extra : {0, 40}) {
        Object& arrow = w.spawn("Arrow", stand.handle());
        for (int i = 0; i < extra; ++i)
            arrow.add<ShapeRenderer>();
        arrow.add<FixedWorldScale>();
        arrow.add<ShapeRenderer>();
    }
    w.frame(1.0f / 60);
    stand.setLocalScale({0.5f, 0.5f, 1});
    for (ObjectHandle h : stand.children())
        EXPECT_NEAR(h->worldScale().x, 1.0f, 1e-5f) << h->components().size() << " components";
}
