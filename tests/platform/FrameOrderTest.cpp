// Covers World's frame: the order of behaviour calls, routines, removal, scene loads and templates.
#include "EngineTestSupport.h"

#include "platform/Renderers.h"

#include <gtest/gtest.h>

#include <utility>

using namespace plat;

namespace {

class RoutineUser : public Behaviour {
  public:
    explicit RoutineUser(std::vector<std::string>& out) : out_(out) {}
    void OnFirstFrame() override { StartRoutine(Waits()); }
    Routine Waits() {
        out_.push_back("routine:start");
        co_await Wait{0.5};
        out_.push_back("routine:after-wait");
    }

  private:
    std::vector<std::string>& out_;
};

} // namespace

TEST(FrameOrder, SetUpStepsRoutinesAndRemovalRunInDesignedOrder) {
    std::vector<std::string> log;
    World w;
    Object& a = w.spawn("A");
    a.add<Journal>(log, "A");
    Object& b = w.spawn("B");
    b.add<Journal>(log, "B");
    EXPECT_EQ(log, (std::vector<std::string>{"A:created", "A:enabled", "B:created", "B:enabled"}));
    log.clear();

    w.frame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"A:first", "B:first", "A:frame", "B:frame"}));
    log.clear();

    ObjectHandle ha = a.handle();
    w.remove(ha);
    EXPECT_TRUE(ha.alive()) << "removal waits for the end of the frame";
    w.frame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"A:frame", "B:frame", "A:disabled"}));
    EXPECT_FALSE(ha.alive());
}

TEST(FrameOrder, RoutinesResumeAfterFrameStepsAndStandStillAtTimeScaleZero) {
    std::vector<std::string> log;
    World w;
    Object& o = w.spawn("R");
    o.add<Journal>(log, "R");
    o.add<RoutineUser>(log);
    log.clear();
    w.frame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"R:first", "routine:start", "R:frame"}));
    log.clear();

    w.setTimeScale(0.0f);
    runFrames(w, 600);
    for (const auto& e : log)
        EXPECT_NE(e, "routine:after-wait");
    log.clear();

    w.setTimeScale(1.0f);
    runFrames(w, 29); // 29 + the first frame's 1 = 30 frames = 0.5 s
    EXPECT_EQ(std::count(log.begin(), log.end(), "routine:after-wait"), 0);
    w.frame(kFrame);
    EXPECT_EQ(log.back(), "routine:after-wait") << "resumes after the frame steps of the frame its wait ends";
}

TEST(FrameOrder, RoutinesEndWithTheirOwnerAndTheOwnersSubtreeOnly) {
    std::vector<std::string> log, kept;
    World w;
    Object& o = w.spawn("R");
    o.add<RoutineUser>(log);
    Object& child = w.spawn("C", o.handle());
    child.add<RoutineUser>(log);
    w.spawn("G", child.handle()).add<RoutineUser>(log);
    Object& stays = w.spawn("S");
    stays.add<RoutineUser>(kept);
    w.frame(kFrame);
    EXPECT_EQ(w.routines().running(), 4u);
    w.remove(o.handle());
    w.frame(kFrame);
    EXPECT_EQ(w.routines().running(), 1u);
    // The freed slots are used again: routines of the new objects are not taken for the old ones'.
    w.spawn("N").add<RoutineUser>(kept);
    w.frame(kFrame);
    EXPECT_EQ(w.routines().running(), 2u);
    runFrames(w, 60);
    EXPECT_EQ(std::count(log.begin(), log.end(), "routine:after-wait"), 0);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "routine:after-wait"), 2);
}

namespace {
// Creates and removes objects from inside its frame step.
class Spawner : public Behaviour {
  public:
    explicit Spawner(std::vector<std::string>& out) : out_(out) {}
    void OnFrame() override {
        if (made_) return;
        made_ = true;
        Object& child = world().spawn("Made");
        child.add<Journal>(out_, "Made");
        world().remove(object().handle());
    }

  private:
    std::vector<std::string>& out_;
    bool made_ = false;
};
} // namespace

TEST(FrameOrder, CreatingAndRemovingDuringAFrameStepIsSafe) {
    std::vector<std::string> log;
    World w;
    Object& s = w.spawn("S");
    s.add<Spawner>(log);
    w.frame(kFrame);
    // Made this frame: created at once, but its set-up waits for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"Made:created", "Made:enabled"}));
    EXPECT_EQ(w.find("S"), nullptr);
    log.clear();
    w.frame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"Made:first", "Made:frame"}));
}

TEST(FrameOrder, HiddenObjectsGetNoSetUpUntilShownAndChildrenGoWithTheirParent) {
    std::vector<std::string> log;
    World w;
    Object& parent = w.spawn("P");
    parent.setShown(false);
    Object& child = w.spawn("C", parent.handle());
    child.add<Journal>(log, "C");
    runFrames(w, 3);
    EXPECT_TRUE(log.empty());
    parent.setShown(true);
    EXPECT_EQ(log, (std::vector<std::string>{"C:created", "C:enabled"}));
    w.frame(kFrame);
    EXPECT_EQ(log.back(), "C:frame");

    ObjectHandle hc = child.handle();
    w.remove(parent.handle());
    w.frame(kFrame);
    EXPECT_FALSE(hc.alive());
    EXPECT_EQ(w.objectCount(), 0u);
}

TEST(FrameOrder, SceneLoadReplacesTheSceneAtTheEndOfTheFrameKeepingPreservedObjects) {
    std::vector<std::string> log;
    World w;
    int builds = 0;
    w.registerScene("One", [&](World& world) {
        ++builds;
        world.spawn("Scenery").add<Journal>(log, "Scenery");
    });
    ASSERT_TRUE(w.loadSceneNow("One"));
    Object& keeper = w.spawn("Keeper");
    keeper.add<Journal>(log, "Keeper");
    w.preserve(keeper.handle());
    ObjectHandle oldScenery = w.findAny("Scenery")->handle();
    w.frame(kFrame);
    log.clear();

    w.loadScene("One");
    EXPECT_EQ(w.activeScene(), "One");
    w.frame(kFrame);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(oldScenery.alive());
    EXPECT_TRUE(keeper.handle().alive());
    EXPECT_EQ(w.countNamed("Scenery"), 1);
    EXPECT_EQ(w.countNamed("Keeper"), 1);
    // The old scenery ran its frame, then went; the new copy is created at the end of the frame.
    EXPECT_EQ(log, (std::vector<std::string>{"Scenery:frame", "Keeper:frame", "Scenery:disabled",
                                             "Scenery:created", "Scenery:enabled"}));
    EXPECT_FALSE(w.loadSceneNow("Nowhere"));
}

TEST(FrameOrder, TemplatesMakeCopiesAtAPositionWithNoRotation) {
    World w;
    TemplateRef t = w.registerTemplate("Peg", [](Object& root) {
        root.setLocalRotation(45.0f);
        root.setLocalScale({2, 2, 1});
        root.world().spawn("Tip", root.handle()).setLocalPosition({1, 0, 0});
    });
    ObjectHandle h = w.create(t, {3, 4, 0});
    ASSERT_TRUE(h.alive());
    EXPECT_EQ(h->name(), "Peg");
    EXPECT_EQ(h->position(), (Vec3{3, 4, 0}));
    EXPECT_FLOAT_EQ(h->rotation(), 0.0f);
    EXPECT_FLOAT_EQ(h->findChild("Tip")->position().x, 5.0f);
    EXPECT_FALSE(w.create(TemplateRef{}, {0, 0, 0}).alive());
}

namespace {
// Engine animation that notes its turn; the first one also attaches another while it advances.
class NotedAnimation : public Animated {
  public:
    NotedAnimation(std::vector<std::string>& out, std::string name, Object* attachTo = nullptr)
        : out_(out), name_(std::move(name)), attachTo_(attachTo) {}

  protected:
    void advance(float) override {
        out_.push_back(name_);
        if (attachTo_) std::exchange(attachTo_, nullptr)->add<NotedAnimation>(out_, name_ + "+");
    }

  private:
    std::vector<std::string>& out_;
    std::string name_;
    Object* attachTo_;
};
} // namespace

// The frame keeps lists of what has per-frame work; they must visit in the scene's order whatever
// order things were attached, shown or made in, and forget what is removed.
TEST(FrameOrder, FrameStepsAndAnimationKeepTheSceneOrderAsThingsComeAndGo) {
    std::vector<std::string> log;
    World w;
    Object& a = w.spawn("A");
    Object& b = w.spawn("B");
    Object& c = w.spawn("C");
    b.setShown(false);
    c.add<Journal>(log, "C");
    b.add<Journal>(log, "B");
    a.add<Journal>(log, "A");
    a.add<Behaviour>(); // no frame step of its own
    c.add<NotedAnimation>(log, "c");
    a.add<NotedAnimation>(log, "a", &b); // attaches "a+" to B while advancing
    b.add<NotedAnimation>(log, "b");     // hidden: not advanced
    w.frame(kFrame);
    log.clear();

    w.frame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"C:frame", "A:frame", "a", "c"}));
    log.clear();

    b.setShown(true); // B's behaviour takes its place in attachment order, its animation in B's
    w.frame(kFrame);
    w.remove(c.handle());
    log.clear();
    w.frame(kFrame);
    EXPECT_EQ(log,
              (std::vector<std::string>{"C:frame", "B:frame", "A:frame", "a", "b", "a+", "c", "C:disabled"}));
    log.clear();
    w.frame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"B:frame", "A:frame", "a", "b", "a+"}));
}

// A removal of one object and one of scores at once (a fallen archer's parts) leave the same lists:
// what stays keeps its order, and nothing that went is visited, counted or found again.
TEST(FrameOrder, RemovingOneOrScoresAtOnceLeavesTheRestInOrder) {
    for (int parts : {1, 3, 40}) {
        std::vector<std::string> log;
        World w;
        Object& first = w.spawn("Keep");
        first.add<Journal>(log, "K1");
        Object& root = w.spawn("Part");
        for (int i = 1; i < parts; ++i) {
            Object& part = w.spawn("Part", (i % 2 ? root : first).handle());
            if (i % 2 == 0) part.setParent(root.handle()); // made under one, moved under the other
            part.add<Journal>(log, "P");
            part.add<NotedAnimation>(log, "p");
            if (i % 5 == 0) part.setShown(false); // its set-up still to come
        }
        root.add<Journal>(log, "P");
        root.add<NotedAnimation>(log, "p");
        Object& last = w.spawn("Keep");
        last.add<NotedAnimation>(log, "k2");
        last.add<Journal>(log, "K2");
        w.frame(kFrame);
        EXPECT_EQ(w.countNamed("Part"), parts);
        w.remove(root.handle());
        w.frame(kFrame);
        // Made where those were: a list still holding one that went would visit its successor too.
        for (int i = 0; i < parts; ++i)
            w.spawn("New").add<Journal>(log, "N");
        w.frame(kFrame);
        log.clear();
        w.frame(kFrame);
        std::vector<std::string> want{"K1:frame", "K2:frame"};
        want.insert(want.end(), static_cast<std::size_t>(parts), "N:frame");
        want.push_back("k2");
        EXPECT_EQ(log, want) << parts << " parts";
        EXPECT_EQ(w.countNamed("Part"), 0) << parts << " parts";
        EXPECT_EQ(w.findAny("Part"), nullptr) << parts << " parts";
        EXPECT_EQ(w.countNamed("Keep"), 2) << parts << " parts";
    }
}

// A trail that stopped drawing and faded out is left alone by the frame, and picks up again when it
// is told to draw, even while the frame's animation is under way.
TEST(FrameOrder, AFadedTrailRestsUntilItIsToldToDrawAgain) {
    World w;
    Object& o = w.spawn("Arrow");
    auto& trail = o.add<TrailRenderer>();
    trail.lifetime = 0.1f;
    auto move = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            o.setPosition(o.position() + Vec3{0.1f, 0, 0});
            w.frame(kFrame);
        }
    };
    move(3);
    EXPECT_EQ(trail.points().size(), 3u);
    trail.setEmitting(false);
    move(20);
    EXPECT_TRUE(trail.points().empty());
    trail.setEmitting(true);
    move(3);
    EXPECT_EQ(trail.points().size(), 3u);
}

namespace {
// Waits a given time, twice, noting each end.
class Waiter : public Behaviour {
  public:
    Waiter(std::vector<std::string>& out, std::string name, double seconds)
        : out_(out), name_(std::move(name)), seconds_(seconds) {}
    void OnFirstFrame() override { StartRoutine(Waits()); }
    Routine Waits() {
        for (int i = 1; i <= 2; ++i) {
            co_await Wait{seconds_};
            out_.push_back(name_ + std::to_string(i) + "@" + std::to_string(world().time().frame));
        }
    }

  private:
    std::vector<std::string>& out_;
    std::string name_;
    double seconds_;
};
} // namespace

// Frames with nothing due skip the waiting routines; one that starts, or waits again, with a shorter
// wait than all the others must still be resumed on time.
TEST(FrameOrder, AShortWaitBehindLongOnesEndsOnTime) {
    std::vector<std::string> log;
    World w;
    w.spawn("Long").add<Waiter>(log, "long", 1.0);
    runFrames(w, 10);
    w.spawn("Short").add<Waiter>(log, "short", 0.25);
    runFrames(w, 80);
    // Frame 11 sets the short one up: its waits end 15 and 30 frames later; the long one's at 61.
    EXPECT_EQ(log, (std::vector<std::string>{"short1@26", "short2@41", "long1@61"}));
}

// Counts by name are kept as objects come, are renamed and go rather than found by walking the
// scene; at every step they must agree with such a walk.
TEST(FrameOrder, CountsByNameFollowTheScene) {
    World w;
    auto walked = [&](std::string_view name) {
        int n = 0;
        w.forEachObject([&](const Object& o) { n += o.name() == name ? 1 : 0; });
        return n;
    };
    auto agree = [&](const char* step) {
        for (const char* name : {"Marker", "Other"})
            EXPECT_EQ(w.countNamed(name), walked(name)) << name << ", " << step;
    };
    Object& holder = w.spawn("Holder");
    w.spawn("Marker", holder.handle());
    agree("first asked");
    w.spawn("Marker");
    Object& other = w.spawn("Other");
    agree("made");
    other.setName("Marker");
    agree("renamed");
    other.setName("Other");
    other.setName("Other");
    agree("renamed back");
    w.remove(holder.handle());
    agree("removal asked, not yet done");
    w.frame(kFrame);
    agree("removed with its holder");
    EXPECT_EQ(w.countNamed("Marker"), 1);
}
