// Covers FlagReader, readSeed and readAdMode: the command-line reading the desktop program and the
// runner share.
#include "host/Flags.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Each argument as the reader hands it over: "flag" or "flag=value" or "flag!" for a missing value,
// for a line of `--v`-like flags that take a value, `--o` whose value may be left out, and plain
// arguments.
std::vector<std::string> walk(std::vector<std::string_view> args) {
    host::FlagReader flags(args);
    std::vector<std::string> out;
    while (flags.next()) {
        std::string seen(flags.flag());
        if (seen == "--o") {
            std::optional<std::string_view> v = flags.optionalValue("word");
            seen += v ? "=" + std::string(*v) : "";
        } else if (seen.starts_with("--v")) {
            std::optional<std::string_view> v = flags.value();
            seen += v ? "=" + std::string(*v) : "!";
        } else if (flags.hasInlineValue()) {
            seen += " (inline)";
        }
        out.push_back(seen);
    }
    return out;
}

} // namespace

TEST(Flags, ValuesComeAfterAnEqualsSignOrAsTheNextArgumentButNeverFromAFlag) {
    struct Case {
        std::vector<std::string_view> args;
        std::vector<std::string> seen;
    } cases[] = {
        {{"--v", "3", "script"}, {"--v=3", "script"}},
        {{"--v=3", "script"}, {"--v=3", "script"}},
        {{"--v=-3"}, {"--v=-3"}},        // written out, a value may start with '-'
        {{"--v", "-3"}, {"--v!", "-3"}}, // a forgotten value, then a flag of its own
        {{"--v", "--mute"}, {"--v!", "--mute"}},
        {{"--v", "-"}, {"--v!", "-"}}, // "-" is standard input, never a value
        {{"--v="}, {"--v!"}},          // an empty value is a missing one
        {{"--v", ""}, {"--v!", ""}},
        {{"--v"}, {"--v!"}},
        {{"--mute=yes"}, {"--mute (inline)"}}, // told apart so the flag can refuse it
        {{"-h=x", "a=b"}, {"-h=x", "a=b"}},    // only "--" flags split at '='
    };
    for (const Case& c : cases) {
        std::string line;
        for (std::string_view a : c.args)
            line += std::string(a) + ' ';
        EXPECT_EQ(walk(c.args), c.seen) << line;
    }
}

TEST(Flags, SeedsAndAdModesReadOrSayWhatIsWrong) {
    struct Case {
        std::optional<std::string_view> value;
        std::optional<std::uint64_t> seed; // nullopt: refused
        const char* error;
    } seeds[] = {
        {"0", 0, ""},
        {"18446744073709551615", 18446744073709551615ull, ""},
        {"18446744073709551616", std::nullopt,
         "--seed needs a whole number from 0 to 18446744073709551615, not \"18446744073709551616\""},
        {"7x", std::nullopt, "--seed needs a whole number from 0 to 18446744073709551615, not \"7x\""},
        {" 7", std::nullopt, "--seed needs a whole number from 0 to 18446744073709551615, not \" 7\""},
        {std::nullopt, std::nullopt, "--seed needs a number"},
    };
    for (const Case& c : seeds) {
        std::uint64_t seed = 99;
        std::optional<std::string> wrong = host::readSeed(c.value, seed);
        EXPECT_EQ(wrong.has_value(), !c.seed) << c.error;
        EXPECT_EQ(seed, c.seed.value_or(99)) << "a refused seed leaves the old one";
        if (wrong) {
            EXPECT_EQ(*wrong, c.error);
        }
    }

    for (host::AdMode mode : {host::AdMode::Ready, host::AdMode::Empty, host::AdMode::Failing}) {
        host::AdMode read = mode == host::AdMode::Ready ? host::AdMode::Failing : host::AdMode::Ready;
        EXPECT_FALSE(host::readAdMode(host::adModeName(mode), read));
        EXPECT_EQ(read, mode) << "a mode reads back from its name";
    }
    for (std::optional<std::string_view> bad :
         {std::optional<std::string_view>{"Ready"}, {"sometimes"}, {}}) {
        host::AdMode read = host::AdMode::Empty;
        EXPECT_EQ(host::readAdMode(bad, read), "--ads must be ready, empty or failing");
        EXPECT_EQ(read, host::AdMode::Empty);
    }
}
