// Covers SoakWatch: the runner's soak watch catches what a scene opening leaves behind.
#include "headless/SoakWatch.h"
#include "headless/Script.h"

#include "platform/World.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

namespace {

struct SoakWatchTest : testing::Test {
    plat::World world;
    std::ostringstream err;

    // Loads the scene before a test makes its watch, and each watch is given the load count so
    // far, so this first load is not among the openings it counts.
    void SetUp() override {
        world.registerScene("Level", [](plat::World& w) {
            for (int i = 0; i < 3; ++i)
                w.spawn("Piece");
        });
        world.loadSceneNow("Level");
    }
    // Reopens the scene the way the game does, at the end of a frame, and lets the watch look.
    void reopen(sim::SoakWatch& watch) {
        world.loadScene("Level");
        // The load asked for above happens within this frame, so the watch has to look after it;
        // looking earlier would show it the old scene.
        world.frame(1.0f / 60.0f);
        watch.afterFrame(world, err);
    }
};

TEST_F(SoakWatchTest, ReopeningsThatLeaveNothingBehindPassAndAreSummedUp) {
    sim::SoakWatch watch(1 << 20, world.sceneLoads());
    for (int i = 0; i < 5; ++i)
        reopen(watch);
    EXPECT_FALSE(watch.failed()) << err.str();
    watch.report(err);
    EXPECT_NE(err.str().find("soak: 5 scene openings"), std::string::npos) << err.str();
}

TEST_F(SoakWatchTest, AnObjectKeptAcrossAnOpeningFailsTheRunOnce) {
    sim::SoakWatch watch(1 << 20, world.sceneLoads());
    reopen(watch);
    // Preserving carries the object across scene loads: the second opening finds the scene's 3
    // pieces plus this one, 4 in all. The third finds 4 again, yet the exact match below allows
    // one line only.
    world.preserve(world.spawn("Forgotten").handle());
    reopen(watch);
    reopen(watch);
    EXPECT_TRUE(watch.failed());
    EXPECT_EQ(err.str(), "soak: opening 2 (Level) has objects 4, its first opening had 3\n");
}

TEST_F(SoakWatchTest, MemoryGrownPastTheAllowanceFailsTheRun) {
    sim::SoakWatch watch(1024, world.sceneLoads());
    // The warm-up openings come first, so the growth is judged against a settled level. The block
    // is 64 MiB and must stay alive through the next reopening to be measured.
    for (int i = 0; i < sim::SoakWatch::kWarmUpOpenings; ++i)
        reopen(watch);
    auto kept = std::make_unique<std::vector<char>>(64u << 20);
    std::memset(kept->data(), 1, kept->size()); // resident, not just reserved
    reopen(watch);
    EXPECT_TRUE(watch.failed());
    EXPECT_NE(err.str().find("KiB resident"), std::string::npos) << err.str();
}

TEST(SoakScript, TheSoakCommandTakesAWholeNumberOfKiB) {
    plat::FieldTable none;
    struct Case {
        const char* line;
        bool ok;
    };
    // One whole number is required and 0 is accepted; a missing, negative, fractional or second
    // number is an error. The last four lines parse against an empty field table, so objects,
    // bodies and memory need no entry there.
    for (const Case& c : {Case{"soak 4096", true}, Case{"soak 0", true}, Case{"soak", false},
                          Case{"soak -1", false}, Case{"soak 1.5", false}, Case{"soak 1 2", false},
                          Case{"print objects", true}, Case{"expect bodies == 0", true},
                          Case{"until memory > 1 within 1", true}, Case{"print memory 2", false}}) {
        std::istringstream in(c.line);
        EXPECT_EQ(!sim::parseScript(in, none).error, c.ok) << c.line;
    }
}

} // namespace
