/*
 * Checks the replay format from both sides: a written run must read back equal, and damaged text
 * must be refused with the number of the offending line. sampleRun() supplies awkward values for
 * the writing tests, and read() parses text held in memory, so the format cases need no files. The
 * tests that do touch the disk each work in a temporary folder of their own.
 */
#include "replay/Replay.h"

#include "headless/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

replay::Replay sampleRun() {
    replay::Replay r;
    // Needs all 64 bits: a seed that passed through a double or a signed integer on the way would
    // not come back equal.
    r.seed = std::numeric_limits<std::uint64_t>::max();
    r.screenWidth = 1280;
    r.screenHeight = 720;
    r.ads = "failing";
    // A negative value and the largest 32-bit one, so both sign and range are tried.
    r.store = {{"Coin", -7}, {"Lock", 12}, {"NumberOfLife", std::numeric_limits<std::int32_t>::max()}};
    // Values with no short decimal form: they must come back bit for bit.
    r.frames = {
        {1.0f / 60.0f, false, 0.1f, 719.99994f, 1280, 720},
        {1.0f / 15.0f, true, 640.5f, 1.0e-7f, 1280, 720},
        {0.0f, true, -3.25f, 1.0f / 3.0f, 1280, 720},
        {0.0123456789f, false, 1919.0f, 1079.0f, 1920, 1080}, // a resize in the middle
        {1.0f / 144.0f, false, 2.0f, 3.0f, 1920, 1080},
    };
    return r;
}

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
    // rfind() with position 0 matches only at the start. This pins the header's exact text, which
    // a round trip alone would not: writer and reader could change together and still agree.
    EXPECT_EQ(out.str().rfind("longshot-replay 1\nseed 18446744073709551615\nscreen 1280 720\n", 0), 0u);
}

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
        // Cycles through the five sample frames, so frame i of the file must equal sample i % 5.
        for (int i = 0; i < 100; ++i)
            writer.add(run.frames[static_cast<std::size_t>(i) % run.frames.size()]);
        EXPECT_FALSE(fs::exists(file));
        // What a crash now would leave: a readable run of whole frames.
        replay::Replay partial;
        ASSERT_TRUE(replay::readReplayFile(part, partial, &error)) << error;
        EXPECT_GT(partial.frames.size(), 0u);
        // Fewer than 100 shows that some frames are still held back at this point; a writer that
        // flushed after every frame would fail here.
        EXPECT_LT(partial.frames.size(), 100u);
        EXPECT_EQ(partial.frames[0], run.frames[0]);

        // One more frame after the partial read shows that reading the unfinished file does not
        // stop the writer. It brings the total to 101.
        writer.add(run.frames[0]);
        ASSERT_TRUE(writer.finish(&error)) << error;
    }
    // The .part file must be gone once the run stands under its final name.
    EXPECT_FALSE(fs::exists(part));
    replay::Replay back;
    ASSERT_TRUE(replay::readReplayFile(file, back, &error)) << error;
    EXPECT_EQ(back.seed, run.seed);
    EXPECT_EQ(back.store, run.store);
    ASSERT_EQ(back.frames.size(), 101u);
    for (std::size_t i = 0; i < 100; ++i)
        EXPECT_EQ(back.frames[i], run.frames[i % run.frames.size()]) << "frame " << i;
}

TEST(ReplayTest, WriterReportsAFolderItCannotWriteTo) {
    replay::ReplayWriter writer;
    std::string error;
    EXPECT_FALSE(writer.open("/nonexistent-folder/run.replay", sampleRun(), &error));
    // The message has to name the folder, so that whoever reads it can tell which path failed.
    EXPECT_NE(error.find("nonexistent-folder"), std::string::npos) << error;
    EXPECT_FALSE(writer.isOpen());
}

TEST(ReplayTest, DamagedFilesAreRejectedWithTheLine) {
    const std::string head = "longshot-replay 1\nseed 5\nscreen 800 600\n";
    struct Case {
        const char* what;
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
    };
    for (const Case& c : cases) {
        replay::Replay out;
        // A marker unlike any seed in the table, so a reader that filled the output before finding
        // the damage would be caught below.
        out.seed = 99;
        std::string error;
        EXPECT_FALSE(read(c.text, out, error)) << c.what;
        // The message must begin with the line, not merely contain it.
        EXPECT_EQ(error.rfind(c.line, 0), 0u) << c.what << ": " << error;
        EXPECT_EQ(out.seed, 99u) << c.what << ": a rejected file changed the output";
    }
}

TEST(ReplayTest, DamagedFileMessageNamesTheFile) {
    sim::TempDir dir;
    std::string error;
    ASSERT_TRUE(dir.create("replay-test", &error)) << error;
    fs::path file = dir.path() / "broken.replay";
    std::ofstream(file) << "longshot-replay 1\nseed 5\nscreen 800 600\nf 0.01 0 1";
    replay::Replay out;
    EXPECT_FALSE(replay::readReplayFile(file, out, &error));
    EXPECT_NE(error.find("broken.replay"), std::string::npos) << error;
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;

    // A file that cannot be opened has no line to report, but its name must still appear.
    EXPECT_FALSE(replay::readReplayFile(dir.path() / "missing.replay", out, &error));
    EXPECT_NE(error.find("missing.replay"), std::string::npos) << error;
}

} // namespace
