// Covers The desktop program's Options.
#include "desktop/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Action = desktop::ParsedCommandLine::Action;

// Takes the arguments by value so that a test can write them as a braced list. The list holds
// options only, with no program name in front: an empty one is a plain start.
desktop::ParsedCommandLine parse(std::vector<std::string_view> args) {
    return desktop::parseCommandLine(args);
}

TEST(DesktopOptionsTest, GoodCommandLines) {
    auto none = parse({});
    ASSERT_EQ(none.action, Action::Run);
    EXPECT_FALSE(none.options.seed);
    EXPECT_FALSE(none.options.windowWidth);
    EXPECT_FALSE(none.options.mute);
    // An empty path means the option was not given, and the bad command lines below include
    // `--data-dir=` with nothing after it.
    EXPECT_TRUE(none.options.dataDir.empty());

    // Each value here is an argument of its own. The seed is 2^64 - 1, the largest that 64 bits
    // hold.
    auto all = parse({"--data-dir", "saves", "--seed", "18446744073709551615", "--mute", "--window",
                      "800x600", "--fullscreen", "--record", "run.replay", "--ads", "failing"});
    ASSERT_EQ(all.action, Action::Run) << all.error;
    EXPECT_EQ(all.options.dataDir, "saves");
    EXPECT_EQ(all.options.seed, 18446744073709551615u);
    EXPECT_TRUE(all.options.mute);
    EXPECT_EQ(all.options.windowWidth, 800);
    EXPECT_EQ(all.options.windowHeight, 600);
    EXPECT_TRUE(all.options.fullscreen);
    EXPECT_EQ(all.options.recordFile, "run.replay");
    EXPECT_EQ(all.options.ads, desktop::AdMode::Failing);

    // The same options with the value joined on by `=`. A capital X also parts width from height,
    // and a value may start with a dash here, since the `=` leaves no doubt that it belongs to
    // `--record`.
    auto equals = parse({"--seed=0", "--window=1920X1080", "--record=-odd name.replay"});
    ASSERT_EQ(equals.action, Action::Run) << equals.error;
    EXPECT_EQ(equals.options.seed, 0u);
    EXPECT_EQ(equals.options.windowWidth, 1920);
    EXPECT_EQ(equals.options.windowHeight, 1080);
    EXPECT_EQ(equals.options.recordFile, "-odd name.replay");

    for (auto args : {std::vector<std::string_view>{"--autoplay", "novice", "--mute"},
                      std::vector<std::string_view>{"--autoplay=novice"}}) {
        auto novice = parse(args);
        ASSERT_EQ(novice.action, Action::Run) << novice.error;
        EXPECT_TRUE(novice.options.autoplay && novice.options.autoplayNovice);
    }
    // The level after `--autoplay` may be left out: `--mute` is then read as the next option, not
    // as a level, and the expert plays.
    auto expert = parse({"--autoplay", "--mute"});
    EXPECT_TRUE(expert.options.autoplay && !expert.options.autoplayNovice && expert.options.mute);

    // Help is answered even though an unknown option follows it.
    EXPECT_EQ(parse({"--mute", "--help", "--bogus"}).action, Action::Help);
    EXPECT_EQ(parse({"-h"}).action, Action::Help);
    EXPECT_EQ(parse({"--version"}).action, Action::Version);
}

TEST(DesktopOptionsTest, BadCommandLinesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string_view> args;
        // Text the error must contain: the option at fault or the value that was refused.
        const char* mentions;
    };
    // Among the values, 18446744073709551616 is one past the largest seed, and `0x720` is a width
    // of zero, not a hexadecimal number. The last four rows pair `--replay` with options it can't
    // be combined with; the error must name the other option.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-x"}, "-x"},
        {{"stray"}, "stray"},
        {{"--seed"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "12abc"}, "12abc"},
        {{"--seed", "18446744073709551616"}, "18446744073709551616"},
        {{"--window", "1280"}, "1280"},
        {{"--window", "1280x"}, "1280x"},
        {{"--window", "0x720"}, "0x720"},
        {{"--window", "1280x720x2"}, "1280x720x2"},
        {{"--window", "99999x720"}, "99999x720"},
        {{"--ads", "sometimes"}, "--ads"},
        {{"--ads"}, "--ads"},
        {{"--data-dir"}, "--data-dir"},
        {{"--data-dir="}, "--data-dir"},
        {{"--record", "--mute"}, "--record"}, // a forgotten value, not a file named --mute
        {{"--replay", ""}, "--replay"},
        {{"--mute=yes"}, "--mute"},
        {{"--autoplay=expertly"}, "--autoplay"},
        {{"--autoplay", "expertly"}, "expertly"},
        {{"--replay", "a.replay", "--record", "b.replay"}, "--record"},
        {{"--replay", "a.replay", "--seed", "3"}, "--seed"},
        {{"--replay", "a.replay", "--ads", "empty"}, "--ads"},
        {{"--replay", "a.replay", "--data-dir", "saves"}, "--data-dir"},
    };
    for (const Case& c : cases) {
        auto r = parse(c.args);
        std::string line;
        // Joins the arguments so that a failure shows which row it came from.
        for (auto a : c.args)
            line.append(a).append(" ");
        // Expectations, not assertions, so one failing row doesn't hide those after it.
        EXPECT_EQ(r.action, Action::Error) << line;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << line << "-> " << r.error;
    }
}

} // namespace
