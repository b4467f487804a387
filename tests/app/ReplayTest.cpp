// Covers Replay (recording and replaying a run).
#include "replay/Replay.h"

#include "headless/TempDir.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/SettingsStore.h"
#include "platform/SimulatedAdNetwork.h"
#include "platform/World.h"
#include "scenes/Game.h"

#include "WorldState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The values sit at the edges of their types, and the frames carry none, one and three actions, so
// both the round trip and the writer test meet the hard cases. The five frames differ from one
// another, which lets a lost or swapped frame show up in a comparison.
replay::Replay sampleRun() {
    replay::Replay r;
    // This is 2^64 - 1, the 18446744073709551615 that the round trip looks for in the text. One
    // more, 18446744073709551616, is the seed the damaged files must have rejected.
    r.seed = std::numeric_limits<std::uint64_t>::max();
    r.screenWidth = 1280;
    r.screenHeight = 720;
    r.ads = "failing";
    r.store = {{"Coin", -7}, {"Lock", 12}, {"NumberOfLife", std::numeric_limits<std::int32_t>::max()}};
    // Values with no short decimal form: they must come back bit for bit.
    r.frames = {
        {1.0f / 60.0f, false, 0.1f, 719.99994f, 1280, 720, {}},
        {1.0f / 15.0f, true, 640.5f, 1.0e-7f, 1280, 720, {game::ScreenAction::Back}},
        {0.0f, true, -3.25f, 1.0f / 3.0f, 1280, 720, {}},
        {0.0123456789f, false, 1919.0f, 1079.0f, 1920, 1080, {}}, // a resize in the middle
        {1.0f / 144.0f,
         false,
         2.0f,
         3.0f,
         1920,
         1080,
         {game::ScreenAction::Sound, game::ScreenAction::Main, game::ScreenAction::Back}},
    };
    return r;
}

// Parsing from a string leaves no file name to report, so an error message starts directly with
// its "line N". The table of damaged files relies on that.
bool read(const std::string& text, replay::Replay& out, std::string& error) {
    std::istringstream in(text);
    return replay::readReplay(in, out, &error);
}

TEST(ReplayTest, WrittenRunReadsBackExactly) {
    replay::Replay run = sampleRun();
    std::ostringstream out;
    replay::writeReplay(out, run);
    replay::Replay back;
    std::string error;
    ASSERT_TRUE(read(out.str(), back, error)) << error << "\n" << out.str();
    EXPECT_EQ(back, run) << out.str();
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with these three lines. This pins the header's order and wording, which a round
    // trip alone would not notice changing.
    EXPECT_EQ(out.str().rfind("longshot-replay 1\nseed 18446744073709551615\nscreen 1280 720\n", 0), 0u);
}

// The writer works on a ".part" file beside the target, and only finish() gives the run its real
// name. The test therefore looks at both paths, before finishing and after.
TEST(ReplayTest, WriterPutsTheFileInPlaceOnlyWhenFinishedAndKeepsWholeLinesMeanwhile) {
    sim::TempDir dir;
    std::string error;
    ASSERT_TRUE(dir.create("replay-test", &error)) << error;
    fs::path file = dir.path() / "run.replay";
    fs::path part = dir.path() / "run.replay.part";
    replay::Replay run = sampleRun();

    {
        replay::ReplayWriter writer;
        ASSERT_TRUE(writer.open(file, run, &error)) << error;
        // The frames repeat in a cycle of five, so frame 7 is sample 7 % 5 = 2. The last check
        // uses the same remainder to know what to expect.
        for (int i = 0; i < 100; ++i)
            writer.add(run.frames[static_cast<std::size_t>(i) % run.frames.size()]);
        EXPECT_FALSE(fs::exists(file));
        // What a crash now would leave: a readable run of whole frames.
        replay::Replay partial;
        ASSERT_TRUE(replay::readReplayFile(part, partial, &error)) << error;
        // The writer is still open here, so the count shows how much has reached the disk: some of
        // the 100 frames, but not all. A part file ending in half a line would already have failed
        // to read above.
        EXPECT_GT(partial.frames.size(), 0u);
        EXPECT_LT(partial.frames.size(), 100u);
        EXPECT_EQ(partial.frames[0], run.frames[0]);

        // Adding one more frame after the part file was read shows that the writer carries on from
        // where it was. It is also why the finished file must hold 101 frames and not 100.
        writer.add(run.frames[0]);
        ASSERT_TRUE(writer.finish(&error)) << error;
    }
    EXPECT_FALSE(fs::exists(part));
    replay::Replay back;
    ASSERT_TRUE(replay::readReplayFile(file, back, &error)) << error;
    EXPECT_EQ(back.seed, run.seed);
    EXPECT_EQ(back.store, run.store);
    ASSERT_EQ(back.frames.size(), 101u);
    for (std::size_t i = 0; i < 100; ++i)
        EXPECT_EQ(back.frames[i], run.frames[i % run.frames.size()]) << "frame " << i;
}

// Opening must fail at once, name the folder in its message and leave the writer closed, so that a
// caller does not go on adding frames to nothing.
TEST(ReplayTest, WriterReportsAFolderItCannotWriteTo) {
    replay::ReplayWriter writer;
    std::string error;
    EXPECT_FALSE(writer.open("/nonexistent-folder/run.replay", sampleRun(), &error));
    EXPECT_NE(error.find("nonexistent-folder"), std::string::npos) << error;
    EXPECT_FALSE(writer.isOpen());
}

TEST(ReplayTest, DamagedFilesAreRejectedWithTheLine) {
    const std::string head = "longshot-replay 1\nseed 5\nscreen 800 600\n";
    struct Case {
        const char* what;
        // Owns its text, because the rows built with head + "..." are temporaries that a plain
        // pointer would outlive.
        std::string text;
        const char* line; // the message names this line
    };
    const Case cases[] = {
        {"empty file", "", "line 1"},
        {"another format", "hello 1\nseed 5\n", "line 1"},
        {"newer version", "longshot-replay 2\nseed 5\nscreen 8 6\n", "line 1"},
        {"no seed", "longshot-replay 1\nscreen 800 600\n", "line 2"},
        {"no screen", "longshot-replay 1\nseed 5\n", "line 2"},
        {"frame before the header ends", "longshot-replay 1\nseed 5\nf 0.01 0 1 1\nscreen 8 6\n", "line 3"},
        {"negative seed", "longshot-replay 1\nseed -5\nscreen 800 600\n", "line 2"},
        {"seed too big", "longshot-replay 1\nseed 18446744073709551616\nscreen 800 600\n", "line 2"},
        {"zero screen", "longshot-replay 1\nseed 5\nscreen 0 600\n", "line 3"},
        {"bad dt", head + "f abc 0 1 1\n", "line 4"},
        {"negative dt", head + "f -0.01 0 1 1\n", "line 4"},
        {"not a number dt", head + "f nan 0 1 1\n", "line 4"},
        {"dt with junk", head + "f 0.01s 0 1 1\n", "line 4"},
        {"down not 0 or 1", head + "f 0.01 2 1 1\n", "line 4"},
        {"infinite x", head + "f 0.01 1 inf 1\n", "line 4"},
        {"missing y", head + "f 0.01 1 5\n", "line 4"},
        {"extra field", head + "f 0.01 1 5 6 7\n", "line 4"},
        {"cut-off last line", head + "f 0.01 0 1 1\nf 0.01 1 5 6", "line 5"},
        {"header line among frames", head + "f 0.01 0 1 1\nseed 6\n", "line 5"},
        {"unknown line", head + "x 1 2\n", "line 4"},
        {"empty line", head + "\nf 0.01 0 1 1\n", "line 4"},
        {"bad store key", head + "store Co=in 5\n", "line 4"},
        {"store value too big", head + "store Coin 2147483648\n", "line 4"},
        {"bad ads mode", head + "ads sometimes\n", "line 4"},
        {"unknown key", head + "k jump\nf 0.01 0 1 1\n", "line 4"},
        {"key with no name", head + "k\nf 0.01 0 1 1\n", "line 4"},
        {"key before the header ends", "longshot-replay 1\nseed 5\nk back\nscreen 8 6\n", "line 3"},
        {"keys after the last frame", head + "f 0.01 0 1 1\nk main\nk back\n", "line 5"},
    };
    for (const Case& c : cases) {
        replay::Replay out;
        // A marker value that no case contains, so a reader that fills the output before it has
        // accepted the whole text is caught.
        out.seed = 99;
        std::string error;
        EXPECT_FALSE(read(c.text, out, error)) << c.what;
        EXPECT_EQ(error.rfind(c.line, 0), 0u) << c.what << ": " << error;
        EXPECT_EQ(out.seed, 99u) << c.what << ": a rejected file changed the output";
    }
}

TEST(ReplayTest, DamagedFileMessageNamesTheFile) {
    sim::TempDir dir;
    std::string error;
    ASSERT_TRUE(dir.create("replay-test", &error)) << error;
    fs::path file = dir.path() / "broken.replay";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read. Its fourth line lacks both the y value and the newline.
    std::ofstream(file) << "longshot-replay 1\nseed 5\nscreen 800 600\nf 0.01 0 1";
    replay::Replay out;
    EXPECT_FALSE(replay::readReplayFile(file, out, &error));
    EXPECT_NE(error.find("broken.replay"), std::string::npos) << error;
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;

    EXPECT_FALSE(replay::readReplayFile(dir.path() / "missing.replay", out, &error));
    EXPECT_NE(error.find("missing.replay"), std::string::npos) << error;
}

// The real game, set up the way a front end does, with no window and no sound.
struct GameRun {
    // The order of these members matters: the store takes the log's address and the world takes
    // the addresses of all four services. Members are destroyed in reverse order, so the world
    // goes first, while its services still exist.
    plat::Log log;
    plat::SettingsStore store{std::filesystem::path{}, &log};
    plat::RecordingAudio audio;
    plat::SimulatedAdNetwork ads{plat::AdNetworkSettings{plat::AdFill::Ready, 0.0, true, 2}};
    plat::World world;

    explicit GameRun(std::uint64_t seed) : world(plat::Services{&store, &audio, &ads, &log}, seed) {
        log.setEchoToStderr(false);
        game::install(world);
    }
    // The live run and the replayed one both step through replay::play, so a difference between
    // them cannot come from two ways of feeding input.
    void frame(const replay::Frame& f) { replay::play(world, f); }
    std::string state() { return worldState(world); }
};

// A scripted run is played live and recorded, passed through the text format, then played in a
// fresh world. The text of worldState must be equal at the end of both.
TEST(ReplayTest, PlayingTheRecordingAgainEndsInTheSameState) {
    const std::uint64_t seed = 20240611;
    replay::Replay recording;
    recording.seed = seed;
    recording.screenWidth = 1280;
    recording.screenHeight = 720;
    recording.store = {{"Coin", 40}, {"Lock", 5}};

    // As the desktop plays: uneven frame times, the main button's key into play, a drag across the
    // field, a resize along the way, and the back key to pause at the end.
    // One game at a time: its single services are class-wide.
    std::string liveState;
    std::int32_t liveCoins = 0;
    {
        GameRun live(seed);
        // Seed, screen size and stored values are all in place before the scene loads, just as
        // replay::begin runs before the load in the second run. Anything the scene reads while
        // loading would otherwise differ.
        live.world.reseed(seed);
        live.world.setScreenSize({1280, 720});
        for (const replay::StoreValue& v : recording.store)
            live.store.set(v.key, v.value);
        ASSERT_TRUE(live.world.loadSceneNow(game::kStartScene));
        // The fixed seed gives the same uneven frame times each time the test runs.
        std::mt19937 chance(3);
        std::uniform_real_distribution<float> frameTime(1.0f / 144.0f, 1.0f / 20.0f);
        double t = 0;
        while (t < 9.0) {
            replay::Frame f;
            f.dt = frameTime(chance);
            // Holds for the single frame that crosses 3.5 s: with t = 3.48 and dt = 0.03 it is
            // true, and on the next frame t is already 3.51. A frame lasts at most 0.05 s, so this
            // and the back key never share one.
            if (t < 3.5 && t + f.dt >= 3.5) f.actions = {game::ScreenAction::Main};
            if (t < 8.8 && t + f.dt >= 8.8) f.actions = {game::ScreenAction::Back};
            t += f.dt;
            bool wide = t > 7.0;
            f.screenWidth = wide ? 1920 : 1280;
            f.screenHeight = wide ? 1080 : 720;
            f.down = (t > 5.0 && t < 6.0) || (t > 8.0 && t < 8.3);
            // Seconds since the drag began: at t = 5.5 the pointer is at (225, 445). The line
            // continues outside the drag, so the second press, after the resize, starts near
            // (-150, 670), left of the screen.
            float drag = static_cast<float>(t - 5.0);
            f.x = 300.0f - 150.0f * drag;
            f.y = 400.0f + 90.0f * drag;
            live.frame(f);
            recording.frames.push_back(f);
        }
        EXPECT_EQ(live.world.activeScene(), "Play");
        ASSERT_EQ(live.world.timeScale(), 0.0f) << "the back key paused play";
        // State and coins are copied out because the live game is destroyed at the end of this
        // block, before the second one is built.
        liveState = live.state();
        liveCoins = live.store.get("Coin", 0);
    }

    // Going through the text means that a float losing even its last bit could make the second run
    // drift from the first.
    std::stringstream file;
    replay::writeReplay(file, recording);
    replay::Replay back;
    std::string error;
    ASSERT_TRUE(replay::readReplay(file, back, &error)) << error;

    GameRun again(1); // the seed comes from the recording
    replay::begin(again.world, again.store, back);
    ASSERT_TRUE(again.world.loadSceneNow(game::kStartScene));
    for (const replay::Frame& f : back.frames)
        again.frame(f);

    // The header says 1280 by 720, so this size can come only from the recorded frames.
    EXPECT_EQ(again.world.screenSize(), (plat::Vec2{1920, 1080}));
    EXPECT_EQ(again.store.get("Coin", 0), liveCoins);
    EXPECT_EQ(again.world.timeScale(), 0.0f);
    EXPECT_EQ(again.state(), liveState);
}

} // namespace
