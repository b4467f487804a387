// Covers the engine's own animation: fades and animators.
#include "EngineTestSupport.h"

#include "platform/Animator.h"
#include "platform/FadeOut.h"
#include "platform/Renderers.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace plat;

// A fade is left alone until shortly before it begins. Whatever the frames' lengths, the time
// scale, a spell hidden, or a wait longer than the frame remembers, it must fade on the very frames,
// and by the very amounts, of one that counted every frame.
TEST(Animation, AFadeKeepsTheAgeItWouldHaveCountedFrameByFrame) {
    World w;
    Object& o = w.spawn("Spent");
    auto& shape = o.add<ShapeRenderer>();
    shape.tint.a = 0.8f;
    auto& fade = o.add<FadeOut>();
    fade.lifetime = 22.0f;
    fade.seconds = 0.5f;
    float age = 0.0f; // as counted frame by frame
    for (int i = 0; i < 2000; ++i) {
        if (i == 100) w.setTimeScale(0.0f); // the first wait outlasts the frames remembered
        if (i == 400) w.setTimeScale(1.0f);
        if (i == 1150) w.setTimeScale(0.5f);
        if (i == 1200) w.setTimeScale(1.0f);
        if (i == 1250) o.setShown(false);
        if (i == 1300) o.setShown(true);
        w.frame(i % 7 == 0 ? 1.0f / 30 : 1.0f / 60);
        if (o.shown()) age += w.time().dt;
        const float left = fade.lifetime - age;
        const float want = left >= fade.seconds ? 0.8f : 0.8f * std::clamp(left / fade.seconds, 0.0f, 1.0f);
        ASSERT_EQ(shape.tint.a, want) << "frame " << i << ", age " << age;
    }
    EXPECT_EQ(shape.tint.a, 0.0f) << "the fade ran its course";
}

// Hidden while it waits, and kept hidden for longer than the frame remembers, in frames of another
// length: the frames it was shown in before still count as they were.
TEST(Animation, AFadeHiddenLongerThanTheFramesRememberedKeepsItsAge) {
    World w;
    Object& o = w.spawn("Spent");
    auto& shape = o.add<ShapeRenderer>();
    auto& fade = o.add<FadeOut>();
    fade.lifetime = 4.0f;
    float age = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        if (i == 100) o.setShown(false);
        if (i == 1500) o.setShown(true);
        w.frame(i < 100 ? 1.0f / 60 : 1.0f / 30);
        if (o.shown()) age += w.time().dt;
        const float left = fade.lifetime - age;
        const float want = left >= fade.seconds ? 1.0f : std::clamp(left / fade.seconds, 0.0f, 1.0f);
        ASSERT_EQ(shape.tint.a, want) << "frame " << i << ", age " << age;
    }
    EXPECT_EQ(shape.tint.a, 0.0f);
}

namespace {
// Shows or hides another object in its own advance, on the frames it is given.
class Toggler : public Animated {
  public:
    Toggler(Object& target, std::vector<std::pair<std::uint64_t, bool>> at)
        : target_(target), at_(std::move(at)) {}

  protected:
    void advance(float) override {
        for (auto [frame, shown] : at_)
            if (frame == world().time().frame) target_.setShown(shown);
    }

  private:
    Object& target_;
    std::vector<std::pair<std::uint64_t, bool>> at_;
};
} // namespace

// The same when something advanced in the same frames hides and shows the fading object: before
// the fade in the frame's order, the frame it acts in is not the fade's; after it, it still is.
TEST(Animation, AFadeHiddenByAnotherAnimationCountsTheFramesItWasShownIn) {
    for (bool togglerFirst : {true, false}) {
        World w;
        Object* toggler = togglerFirst ? &w.spawn("Toggler") : nullptr;
        Object& o = w.spawn("Spent");
        if (!toggler) toggler = &w.spawn("Toggler");
        auto& shape = o.add<ShapeRenderer>();
        auto& fade = o.add<FadeOut>();
        fade.lifetime = 3.0f;
        toggler->add<Toggler>(o,
                              std::vector<std::pair<std::uint64_t, bool>>{
                                  {40, false}, {70, true}, {71, false}, {72, true}, {90, false}, {91, true}});
        float age = 0.0f;
        for (int i = 0; i < 240; ++i) {
            const bool shownBefore = o.shown();
            w.frame(i % 5 == 0 ? 1.0f / 40 : 1.0f / 60);
            if (togglerFirst ? o.shown() : shownBefore) age += w.time().dt;
            const float left = fade.lifetime - age;
            const float want = left >= fade.seconds ? 1.0f : std::clamp(left / fade.seconds, 0.0f, 1.0f);
            ASSERT_EQ(shape.tint.a, want)
                << (togglerFirst ? "toggled first" : "toggled after") << ", frame " << i;
        }
        EXPECT_EQ(shape.tint.a, 0.0f);
    }
}

namespace {
ClipPtr still(const char* name, float x) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->loop = false;
    c->tracks = {{"Part", {{0.0f, {x, 0}}}}};
    return c;
}
} // namespace

// The clip follows the parameters as they are set and the states as they are added; setting a
// parameter to the value it has changes nothing, not even the time into the clip.
TEST(Animation, AnAnimatorPlaysTheFirstStateWhoseParameterHolds) {
    World w;
    Object& archer = w.spawn("Archer");
    Object& part = w.spawn("Part", archer.handle());
    auto& a = archer.add<Animator>();
    a.idle = still("Idle", 0.0f);
    a.addState("Mode", 1, still("Drawing", 1.0f));
    auto playing = [&] { return std::string(a.currentClip() ? a.currentClip()->name : "none"); };
    w.frame(kFrame);
    EXPECT_EQ(playing(), "Idle");

    a.setParameter("Mode", 1);
    w.frame(kFrame);
    EXPECT_EQ(playing(), "Drawing");
    EXPECT_EQ(part.localPosition().x, 1.0f);
    w.frame(kFrame);
    a.setParameter("Mode", 1);
    w.frame(kFrame);
    EXPECT_FLOAT_EQ(a.clipTime(), 2 * kFrame) << "the same value again does not restart the clip";

    a.addState("Hit", 2, still("Hit", 2.0f));
    a.setParameter("Hit", 2);
    w.frame(kFrame);
    EXPECT_EQ(playing(), "Drawing") << "an earlier state that holds comes first";
    a.setParameter("Mode", 0);
    w.frame(kFrame);
    EXPECT_EQ(playing(), "Hit");
    a.states.insert(a.states.begin(), {"Mode", 0, still("Cheer", 3.0f)});
    w.frame(kFrame);
    EXPECT_EQ(playing(), "Cheer");
    EXPECT_EQ(part.localPosition().x, 3.0f);
}

// A looping clip starts over exactly as its time passes each whole length, however many lengths
// have passed: a quarter, half and three quarters of the way in, then on the start again.
TEST(Animation, ALoopingClipStartsOverOnEveryWholeLength) {
    World w;
    Object& o = w.spawn("Spinner");
    Object& part = w.spawn("Part", o.handle());
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Loop";
    clip->length = 0.25f;
    clip->tracks = {{"Part", {{0.0f, {0, 0}}, {0.125f, {2, 0}}, {0.25f, {4, 0}}}}};
    o.add<Animator>().idle = clip;
    constexpr float kStep = 0.0625f; // a sixteenth of a second: every sum of them is exact
    w.frame(kStep);                  // the clip starts here, at its time 0
    for (int i = 1; i <= 40000; ++i) {
        w.frame(kStep);
        ASSERT_EQ(part.localPosition().x, static_cast<float>(i % 4)) << "frame " << i;
    }
}
