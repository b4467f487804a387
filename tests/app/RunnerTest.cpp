// Covers the headless runner longshot-sim, as a process.
#include "SimProcess.h"

#include <gtest/gtest.h>

// Each call is a run of its own, so equal output means that nothing but the script and the seed
// decides what is printed.
TEST(Runner, TheSameInputsPrintTheSameThing) {
    const char* script = "seconds 3.5\nprint scene\nprint position Crate\nprint frame\nprint time\n";
    SimResult a = runSim(script, "--seed 7");
    SimResult b = runSim(script, "--seed 7");
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    // Keeps the comparison from passing on two equally empty outputs, and shows that 3.5 seconds
    // are enough to get from the start scene into play.
    EXPECT_NE(a.out.find("scene = \"Play\""), std::string::npos) << a.out;
}

TEST(Runner, BadScriptsAndFlagsFailWithStatus2AndRunNothing) {
    struct Case {
        const char* script;
        const char* flags;
        const char* message;
        // Empty for nearly every row, which then need not mention it. One row passes "." to give
        // the runner a folder where it expects a script.
        const char* scriptArgument = "";
    } cases[] = {
        {"print scene\nfrobnicate\n", "", "line 2: unknown command"},
        {"frames x\n", "", "line 1:"},
        {"frames 1\nstore Coin 5\n", "", "line 2: \"store\" must come before the first frame"},
        {"expect scene = \"Play\"\n", "", "line 1:"},
        {"expect scene == Play\n", "", "line 1:"},
        {"print Manage.NoSuchField\n", "", "line 1: unknown field"},
        {"until scene == \"Play\"\n", "", "line 1:"},
        {"expect frame == 1 or frame == 2\n", "", "line 1: \"or\""},
        {"until frame == 1 or within 2\n", "", "line 1:"},
        {"store Coin 99999999999\n", "", "line 1:"},
        {"print scene\n", "--seed", "--seed"},
        {"print scene\n", "--dt 0", "--dt"},
        {"print scene\n", "--ads sometimes", "--ads"},
        {"print scene\n", "--bogus", "unknown flag"},
        // Each of these once ran nothing and passed, ran the wrong number of frames, hung or aborted.
        {"", "", "is a folder", "."},
        {"store bad/key 3\nframes 1\n", "", "line 1: \"bad/key\" is not a key the store takes"},
        {"seconds 1e300\n", "", "line 1: \"seconds 1e300\" is more than 100000000 frames"},
        {"frames 1\nuntil frame > 2 within 1e19\n", "",
         "line 2: \"until frame > 2 within 1e19\" is more than"},
        {"frames 100000001\n", "", "line 1:"},
        {"seconds 2\n", "--dt 1e-9",
         "line 1: \"seconds 2\" is more than 100000000 frames, the most one command runs (at the frame time "
         "of 1e-09 s)"},
        {"print scene\n", "--dt 1e-50", "--dt"},
        {"press 3e38 0\n", "", "line 1: \"press 3e38 0\" is too far outside the world"},
        {"frames 1\nmove 0 -1001\n", "", "line 2:"},
    };
    for (const Case& c : cases) {
        SimResult r = runSim(c.script, c.flags, c.scriptArgument);
        EXPECT_EQ(r.status, 2) << c.script << c.flags;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "nothing runs after a bad line";
    }
}

TEST(Runner, AFailedExpectationNamesLineExpressionExpectedAndActual) {
    SimResult r = runSim("frames 2\n# a comment\nexpect scene == \"Play\"\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 3: expected scene == \"Play\", actual \"Start\""), std::string::npos) << r.err;
}

TEST(Runner, AnUntilWithOrStopsAtTheFirstThatHoldsAndNamesEachWhenNoneDoes) {
    // The frame condition holds first, and the printed 40 shows that the run stopped on that very
    // frame, neither earlier nor at the end of the time allowed.
    SimResult met = runSim("until scene == \"Play\" or frame >= 40 within 10\nprint frame\n");
    ASSERT_EQ(met.status, 0) << met.err;
    EXPECT_EQ(met.out, "frame = 40\n");
    // Neither condition can hold: a frame count is not negative, and nothing here opens the shop.
    // The message must then give each of them with its actual value.
    SimResult missed = runSim("until frame < 0 or scene == \"Shop\" within 0.1\n");
    EXPECT_EQ(missed.status, 1);
    EXPECT_NE(missed.err.find("expected frame < 0, actual"), std::string::npos) << missed.err;
    EXPECT_NE(missed.err.find("expected scene == \"Shop\", actual \"Start\""), std::string::npos)
        << missed.err;
}

// Both prints come before the first frame, so the value must be readable by then. A key that was
// never set prints as none, not as 0.
TEST(Runner, StoreValuesGoToDiskBeforeTheFirstFrame) {
    SimResult r = runSim("store Coin 12\nprint store.Coin\nprint store.Lock\nframes 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "store.Coin = 12\nstore.Lock = none\n");
}

TEST(Runner, ARunWhoseProgressCouldNotBeSavedSaysSoAndEndsWithStatus3) {
    // A plain file where the data folder's parent should be: no save can succeed, even as root.
    const std::filesystem::path blocker =
        std::filesystem::temp_directory_path() / ("longshot-blocker-" + std::to_string(::getpid()));
    std::ofstream(blocker) << "not a folder";
    const std::string flags = "--data-dir " + (blocker / "data").string();
    SimResult failed = runSim("store Coin 5\nframes 1\n", flags);
    EXPECT_EQ(failed.status, 3) << failed.err;
    EXPECT_NE(failed.err.find("progress could not be saved: cannot create folder"), std::string::npos)
        << failed.err;
    // The same unusable folder is no error when the run has no progress to save, so status 3
    // depends on a failed save and not on the folder alone.
    SimResult nothingToSave = runSim("frames 1\n", flags);
    EXPECT_EQ(nothingToSave.status, 0) << nothingToSave.err;
    std::filesystem::remove(blocker);

    // A settings file linked into a folder that does not exist: the folder is not made for it.
    const std::filesystem::path data = blocker.string() + "-data";
    const std::filesystem::path gone = blocker.string() + "-gone";
    std::filesystem::create_directories(data);
    // A link may point to a target that does not exist, so the data folder itself is fine and only
    // writing through the link fails. That is why the message says "cannot write" here and "cannot
    // create folder" above.
    std::filesystem::create_symlink(gone / "settings.txt", data / "settings.txt");
    SimResult linked = runSim("store Coin 15\nframes 1\n", "--data-dir " + data.string());
    EXPECT_EQ(linked.status, 3) << linked.err;
    EXPECT_NE(linked.err.find("progress could not be saved: cannot write"), std::string::npos) << linked.err;
    EXPECT_FALSE(std::filesystem::exists(gone));
    std::filesystem::remove_all(data);
    // Normally there is nothing here to remove, which is not an error. It cleans up if the runner
    // did make the folder and the check above failed.
    std::filesystem::remove_all(gone);
}
