// Covers SettingsStore.
#include "platform/SettingsStore.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// alike here. Tests that care about the difference ask fs::exists.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates whatever was there. The stream closes on return, so a store opened on the next line
// sees the whole text.
void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Only the store's file, no temporary one left behind.
std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    // The iteration order is unspecified, so a test that expects more than one name has to sort
    // the result first. Folders are listed as well as files.
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    return names;
}

// While it lives, a write past a few bytes fails as on a full disk, whoever runs the test.
class TinyFileSizeLimit {
  public:
    // The limit applies to the size of each file, not to the space used in total: files of up to
    // `bytes` bytes can still be written in full.
    explicit TinyFileSizeLimit(rlim_t bytes = 8) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Going over the limit raises SIGXFSZ, which kills the process by default. Once it is
        // ignored, the write fails with an error the store can handle. This has to come before the
        // limit is lowered.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = old_;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without privileges.
        tiny.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~TinyFileSizeLimit() {
        // The limit is lifted before the old handler returns, so at no point is the small limit in
        // force while the signal can kill the process.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would put the old limit back when it died, while the original was still meant to hold
    // it down.
    TinyFileSizeLimit(const TinyFileSizeLimit&) = delete;
    TinyFileSizeLimit& operator=(const TinyFileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// Gives each test a fresh folder and its own log. Stores are locals of the test body, so they
// close, and write what is still unsaved, before TearDown deletes the folder and before the log
// they point to goes away.
class SettingsStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
        // mkdtemp fills in the X's inside the buffer itself, so `tmpl` holds the real folder name
        // afterwards. If this fails, gtest skips the test body but still runs TearDown, with `dir`
        // empty.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / plat::SettingsStore::kFileName;
        log.setEchoToStderr(false);
    }
    void TearDown() override {
        std::error_code ec;
        // One test takes away write permission on the folder, and without it the entries inside
        // could not be removed. The error_code overloads keep cleanup from throwing when the
        // folder was never made.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    // Taking the lines empties the log, so each call returns only the errors since the one before.
    // Calling it twice for the same check would find nothing the second time; lines of other
    // levels are dropped on the way.
    std::vector<plat::LogLine> errors() {
        std::vector<plat::LogLine> out;
        for (auto& l : log.takeLines())
            if (l.level == plat::LogLevel::Error) out.push_back(l);
        return out;
    }

    fs::path dir;
    fs::path file;
    plat::Log log;
};

TEST_F(SettingsStoreTest, ValuesSurviveAFlushAndReload) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    {
        plat::SettingsStore store(file, &log);
        // The keys cover upper and lower case, digits, a dot, a hyphen and an underscore; the
        // values include both ends of the 32-bit range, where a parser is most likely to overflow.
        store.set("Coin", 17);
        store.set("Level.best-2_x", -3);
        store.set("low", kMin);
        store.set("high", kMax);
        ASSERT_TRUE(store.flush());
    }
    // The header is 22 characters and a newline, hence 23. It must be the very first thing in the
    // file.
    EXPECT_EQ(readText(file).substr(0, 23), "# longshot settings v2\n");
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"settings.txt"});

    // A second store has nothing in memory from the first, so these values can only have come from
    // the file.
    plat::SettingsStore again(file, &log);
    EXPECT_EQ(again.get("Coin", 0), 17);
    EXPECT_EQ(again.get("Level.best-2_x", 0), -3);
    EXPECT_EQ(again.get("low", 0), kMin);
    EXPECT_EQ(again.get("high", 0), kMax);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SettingsStoreTest, AbsentKeysGiveTheFallbackAndAMissingFileIsNoError) {
    plat::SettingsStore store(dir / "not-yet" / plat::SettingsStore::kFileName, &log);
    EXPECT_FALSE(store.has("Coin"));
    EXPECT_EQ(store.get("Coin", 42), 42);
    store.set("Coin", 1);
    EXPECT_TRUE(store.has("Coin"));
    EXPECT_TRUE(store.flush()); // creates the folder
    // Reads the file itself rather than the store, which would answer from memory even if nothing
    // had been written.
    EXPECT_EQ(plat::SettingsStore::readFromDisk(store.file(), "Coin"), 1);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SettingsStoreTest, KeysThatCouldBreakTheFileAreRefused) {
    plat::SettingsStore store(file, &log);
    // The last key is built with an explicit length of 5 because a plain literal would end at the
    // NUL and become the valid key "nul".
    for (std::string key : std::vector<std::string>{"", "a=b", "two words", "new\nline", "#comment",
                                                    std::string("nul\0x", 5)}) {
        store.set(key, 5);
        EXPECT_FALSE(store.has(key)) << key;
    }
    // One error for each of the six refused keys; a refusal is logged, not thrown.
    EXPECT_EQ(errors().size(), 6u);
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(fs::exists(file)); // nothing valid was set, so nothing to write
}

struct DamageCase {
    // Also becomes the end of the gtest test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    std::string contents;
    std::optional<std::int32_t> coin; // the good line every case carries, unless damaged itself
    // How many lines the store must report as unreadable. It is not compared when `altered` is
    // set, as that has a different message.
    std::size_t skipped;
    bool altered = false; // a checked file that lost whole lines or its header
};

// A file the store wrote, with `from` replaced by `to` once.
std::string written(const plat::SettingsStore::Values& values, const std::string& from = {},
                    const std::string& to = {}) {
    std::string text = plat::SettingsStore::encode(values);
    // If `from` does not occur, find gives npos and replace throws std::out_of_range, so a pattern
    // that no longer matches the format cannot quietly test an undamaged file.
    if (!from.empty()) text.replace(text.find(from), from.size(), to);
    return text;
}

// The file cut just before the first occurrence of `at`.
std::string cutAt(const plat::SettingsStore::Values& values, const std::string& at) {
    std::string text = plat::SettingsStore::encode(values);
    // If `at` does not occur, the whole text comes back uncut, so the marker has to match the
    // encoded format exactly.
    return text.substr(0, text.find(at));
}

class DamagedFileTest : public SettingsStoreTest, public testing::WithParamInterface<DamageCase> {};

// Each case goes through a whole life of a damaged file: load it, check what was kept and
// reported, save something new, check the copy of the old bytes, then load the result again.
TEST_P(DamagedFileTest, GoodLinesLoadAndTheDamagedFileIsKeptBeforeItIsReplaced) {
    const DamageCase& c = GetParam();
    writeText(file, c.contents);
    plat::SettingsStore store(file, &log);
    // Comparing optionals tells a key that was lost from one that loaded with the value 0.
    EXPECT_EQ(store.has("Coin") ? std::optional(store.get("Coin", 0)) : std::nullopt, c.coin);

    auto errs = errors();
    if (c.altered) {
        // Fatal on purpose: the next line indexes the first error.
        ASSERT_EQ(errs.size(), 1u);
        EXPECT_NE(errs[0].text.find("incomplete or altered"), std::string::npos) << errs[0].text;
    } else if (c.skipped == 0) {
        EXPECT_TRUE(errs.empty());
    } else {
        ASSERT_EQ(errs.size(), 1u);
        EXPECT_NE(errs[0].text.find(file.string()), std::string::npos) << errs[0].text;
        // The text stops before any plural ending, so the same search fits both "1 unreadable
        // line" and a larger count.
        EXPECT_NE(errs[0].text.find("skipped " + std::to_string(c.skipped) + " unreadable line"),
                  std::string::npos)
            << errs[0].text;
    }

    // A flush writes only when something changed, so a new value is needed to make the store
    // replace the damaged file.
    store.set("Level", 3);
    ASSERT_TRUE(store.flush());
    if (c.skipped > 0 || c.altered) {
        // The copy must match byte for byte, with the unreadable lines in it, since it is the only
        // place they survive.
        EXPECT_EQ(readText(dir / "settings.txt.damaged"), c.contents);
    }
    plat::SettingsStore reloaded(file, &log);
    EXPECT_EQ(reloaded.get("Level", 0), 3);
    // The first load's errors were already taken, so anything found here would come from reading
    // the new file.
    EXPECT_TRUE(errors().empty()); // what was written reads back clean
}

// A second damage must not cost the copy of the first: it may hold what the second lost.
TEST_F(SettingsStoreTest, EachDamagedFileKeepsACopyOfItsOwn) {
    for (const char* damaged : {"Coin=12\nLock=oops\n", "Coin=oops\nLock=7\n"}) {
        // Overwrites the file the previous pass saved, so the second store meets fresh damage
        // while the first copy's name is already taken.
        writeText(file, damaged);
        plat::SettingsStore store(file, &log);
        store.set("Level", 3);
        ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(readText(dir / "settings.txt.damaged"), "Coin=12\nLock=oops\n");
    EXPECT_EQ(readText(dir / "settings.txt.damaged.2"), "Coin=oops\nLock=7\n");
}

// Cases without the v2 header have no checksums and are judged line by line. In GarbageBytes the
// 20 bytes make three lines, of which only "Coin=5" is good, so 2 are skipped. In Overflow,
// 2147483648 and -2147483649 are each one past the 32-bit range. BadNumbers shows that an explicit
// plus sign and a leading space are refused too. In CutAtALineEnd each remaining line is sound, so
// nothing is skipped, yet the loss must still be noticed as an alteration.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFileTest,
    testing::Values(
        DamageCase{"Empty", "", std::nullopt, 0},
        DamageCase{"HeaderOnly", "# longshot settings v1\n", std::nullopt, 0},
        DamageCase{"WindowsLineEnds", "# longshot settings v1\r\nCoin=5\r\n", 5, 0},
        DamageCase{"NoFinalNewline", "Coin=5", 5, 0},
        DamageCase{"GarbageBytes", std::string("\x00\xff\xfe=\x01\nCoin=5\n\x89PNG\x1a\x00\x00", 20), 5, 2},
        DamageCase{"HalfALine", "Coin=5\nLev", 5, 1},
        DamageCase{"BadNumbers", "Coin=5\nA=abc\nB=12x\nC=\nD=1.5\nE=+3\nF= 4\n", 5, 6},
        DamageCase{"Overflow", "Coin=5\nA=2147483648\nB=-2147483649\nC=99999999999999999999\n", 5, 3},
        DamageCase{"BadKeysAndNoEquals", "Coin=5\nno equals here\n=7\nbad key=1\n", 5, 3},
        DamageCase{"DamagedValueForTheKey", "Coin=5x\n", std::nullopt, 1},
        // Files with checksums: a wrong line loses its key, never gives a wrong value.
        DamageCase{"ChecksumFailsOnAChangedDigit", written({{"Coin", 5}}, "Coin=5", "Coin=4"), std::nullopt,
                   1},
        DamageCase{"ChecksumInUpperCase", written({{"Coin", 5}, {"Lock", 2}}, "Lock=2\n#~", "Lock=2\n#~X"), 5,
                   1},
        DamageCase{"CutInsideAValue", written({{"Coin", 5}, {"Lock", 12}}, "Lock=12", "Lock=1"), 5, 1},
        DamageCase{"CutBeforeAChecksum", cutAt({{"Coin", 5}, {"Lock", 12}}, "Lock=12\n#~") + "Lock=12\n", 5,
                   1},
        DamageCase{"CutAtALineEnd", cutAt({{"Coin", 5}, {"Lock", 12}}, "Lock=12"), 5, 0, true},
        DamageCase{"DamagedHeader", written({{"Coin", 5}}, "settings v2", "settings v3"), 5, 0, true}),
    [](const testing::TestParamInfo<DamageCase>& p) { return std::string(p.param.name); });

// Tries each possible cut and each single-bit flip of one encoded file. The rule is that damage
// may lose a key but may not change its value, invent a key or pass unnoticed.
TEST_F(SettingsStoreTest, EveryCutAndEveryFlippedBitLoadsStoredValuesOrDefaultsAndIsNoticed) {
    const plat::SettingsStore::Values saved{{"Coin", 1234},
                                            {"Lock", 17},
                                            {"NumberOfShield", -5},
                                            {"high", std::numeric_limits<std::int32_t>::max()},
                                            {"low", std::numeric_limits<std::int32_t>::min()},
                                            {"x", 0}};
    const std::string text = plat::SettingsStore::encode(saved);
    // The length of the header line, newline included. With a 23-byte header, cuts to 0 through 22
    // bytes need not be noticed, cuts from 23 bytes up to two short of the full size must be, and
    // the cut that drops only the final newline need not be.
    const std::size_t headerLine = text.find('\n') + 1;

    auto check = [&](const std::string& damaged, const std::string& what, bool mustBeNoticed) {
        writeText(file, damaged);
        plat::SettingsStore store(file, &log);
        // The fallback 99 is none of the saved values, so a wrong value cannot pass for a default,
        // nor a default for a stored value.
        for (const auto& [key, value] : saved)
            EXPECT_EQ(store.get(key, 99), store.has(key) ? value : 99) << what << ": " << key;
        // Decoded a second time without the store, because asking the store for known keys would
        // not reveal an extra one.
        plat::SettingsStore::Decoded decoded = plat::SettingsStore::decode(damaged);
        for (const auto& [key, value] : decoded.values)
            EXPECT_TRUE(saved.count(key)) << what << ": a key that was never saved: " << key;
        // When notice is not required, either answer is accepted.
        EXPECT_TRUE(decoded.damaged || !mustBeNoticed) << what;
        // The store must log one error exactly when decoding reports damage. Taking the errors
        // here also clears the log for the next variant.
        EXPECT_EQ(errors().size(), decoded.damaged ? 1u : 0u) << what;
    };
    // Short of the header nothing is lost; short of the last newline only that is.
    for (std::size_t n = 0; n < text.size(); ++n)
        check(text.substr(0, n), "cut to " + std::to_string(n) + " bytes",
              n >= headerLine && n + 1 < text.size());
    // Unlike the cuts, each flip has to be noticed, wherever it lands: in the header, a value, a
    // checksum or a newline.
    for (std::size_t i = 0; i < text.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = text;
            // The XOR is done in int, so the result is cast back to char; doing it again with the
            // same bit would restore the byte.
            flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
            check(flipped, "bit " + std::to_string(bit) + " of byte " + std::to_string(i), true);
        }
}

TEST_F(SettingsStoreTest, AnOldFileLoadsWholeAndOldReadersStillReadANewOne) {
    writeText(file, "# longshot settings v1\nCoin=40\nLock=9\n# a note\nNumberOfLife=2\n");
    {
        plat::SettingsStore store(file, &log);
        EXPECT_EQ(store.get("Coin", 0), 40);
        EXPECT_EQ(store.get("Lock", 0), 9);
        EXPECT_EQ(store.get("NumberOfLife", 0), 2);
        EXPECT_TRUE(errors().empty());
        // No flush here: the changed value is written when the store closes at the end of this
        // block, before the file is read below.
        store.set("Coin", 41);
    }
    // Every line an old reader does not skip as a comment is still a plain "key=value".
    plat::SettingsStore::Values plain;
    std::istringstream lines(readText(file));
    for (std::string line; std::getline(lines, line);) {
        // This is all an old reader does to get past the header and the checksum lines, which is
        // why both start with '#'.
        if (line.empty() || line[0] == '#') continue;
        std::size_t eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << line;
        plain[line.substr(0, eq)] = std::stoi(line.substr(eq + 1));
    }
    EXPECT_EQ(plain, (plat::SettingsStore::Values{{"Coin", 41}, {"Lock", 9}, {"NumberOfLife", 2}}));
    // An old format is not damage, so replacing it leaves no copy behind.
    EXPECT_FALSE(fs::exists(dir / "settings.txt.damaged"));
}

TEST_F(SettingsStoreTest, AFolderWhereTheFileBelongsIsMovedAsideNotLost) {
    // Makes a folder under the very name the settings file should have.
    fs::create_directories(file);
    writeText(file / "keep.me", "x");
    plat::SettingsStore store(file, &log);
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_FALSE(plat::SettingsStore::readFromDisk(file, "Coin"));

    store.set("Coin", 9);
    // The save has to clear the name first. The folder is moved whole to the ".damaged" name,
    // which is why the file inside it can still be read below.
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(plat::SettingsStore::readFromDisk(file, "Coin"), 9);
    EXPECT_EQ(readText(dir / "settings.txt.damaged" / "keep.me"), "x");
}

// A front end whose file is copied on (a browser's storage): the progress is not kept until a copy
// is, however well the file itself was written.
TEST_F(SettingsStoreTest, AFailedCopyIsASaveFailureUntilACopySucceedsAndTheStoresOwnIsToldFirst) {
    plat::SettingsStore store(file, &log);
    store.setCopyFailure("storage: full");
    store.set("Coin", 1);
    // flush reports only the store's own write, so it succeeds although the copy has failed;
    // saveFailure is where the two are combined.
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.saveFailure(), "storage: full") << "a good write is no kept copy";
    EXPECT_TRUE(store.saveTriedAgain());

    store.set("Coin", 2);
    {
        TinyFileSizeLimit full;
        EXPECT_FALSE(store.flush());
        // With both failing, the store's own error hides that of the copy.
        EXPECT_NE(store.saveFailure().find("cannot write"), std::string::npos) << store.saveFailure();
    }
    ASSERT_TRUE(store.flush());
    // The store's own error is gone after a good write, and the copy's, which nothing has cleared,
    // shows again.
    EXPECT_EQ(store.saveFailure(), "storage: full");

    // An empty text means the copy succeeded and clears the failure.
    store.setCopyFailure("");
    EXPECT_EQ(store.saveFailure(), "");

    // A storage that was never read in is never written: nothing is tried again.
    store.setCopyFailure("storage: closed", false);
    EXPECT_FALSE(store.saveTriedAgain());
    store.set("Coin", 3);
    {
        TinyFileSizeLimit full;
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(store.saveTriedAgain()) << "the store's own write is tried again";
    }
}

TEST_F(SettingsStoreTest, AFailedWriteKeepsTheOldFileAndValuesAndRetriesWithOneError) {
    {
        plat::SettingsStore first(file, &log);
        first.set("Coin", 1);
        ASSERT_TRUE(first.flush());
    }
    plat::SettingsStore store(file, &log);
    store.set("Coin", 2);
    {
        // Eight bytes cannot hold even the 23-byte header, so the write is certain to fail part of
        // the way through.
        TinyFileSizeLimit full;
        EXPECT_FALSE(store.flush());
        // The second failure returns false again but adds no line to the log, as the count below
        // shows; repeated tries must not flood it.
        EXPECT_FALSE(store.flush());
        EXPECT_NE(store.saveFailure().find("cannot write"), std::string::npos) << store.saveFailure();
    }
    EXPECT_EQ(errors().size(), 1u);
    // Compared with the full encoding, not just one key, to show that no byte of the old file was
    // touched.
    EXPECT_EQ(readText(file), plat::SettingsStore::encode({{"Coin", 1}}));
    EXPECT_EQ(store.get("Coin", 0), 2);
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"settings.txt"}) << "the failed temporary file goes";

    // Nothing was set since the failure, yet this writes: a failed change stays pending until it
    // is saved.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.saveFailure(), "");
    EXPECT_EQ(plat::SettingsStore::readFromDisk(file, "Coin"), 2);
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"settings.txt"});
}

// On a full disk the copy of a damaged file once left an empty file in a slot, every frame, until
// all nine slots held empty files.
TEST_F(SettingsStoreTest, ADamagedFileThatCannotBeCopiedStaysWithNoEmptyCopyUntilSomethingNewIsSaved) {
    // At 18 bytes this is over the 8-byte limit, so the copy fails and the store must not go on to
    // replace the only original.
    const std::string damaged = "Coin=12\nLock=oops\n";
    writeText(file, damaged);
    plat::SettingsStore store(file, &log);
    {
        TinyFileSizeLimit full;
        // Twelve tries, more than the nine slots, so one leftover per try would have filled them
        // all.
        for (int frame = 0; frame < 12; ++frame) {
            // The values run 0, 1, 2, 0 and so on, so each frame brings a real change and each
            // flush tries again.
            store.set("Level", frame % 3); // a change now and then, as play makes them
            EXPECT_FALSE(store.flush());
        }
    }
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"settings.txt"});
    EXPECT_EQ(readText(file), damaged);
    EXPECT_EQ(errors().size(), 2u) << "the damage, and one failed save";

    // Room again, but nothing new: the copy is not tried at every frame.
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"settings.txt"});
    // A new value is what allows another try at the copy. That differs from a plain failed write,
    // which is tried again without one.
    store.set("Level", 7);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readText(dir / "settings.txt.damaged"), damaged);
    EXPECT_EQ(plat::SettingsStore::readFromDisk(file, "Level"), 7);
    // Coin was readable in the damaged file, so it is carried over into the new one.
    EXPECT_EQ(plat::SettingsStore::readFromDisk(file, "Coin"), 12);
}

// The copy was made, then the new file could not be written: the next tries must not copy again.
TEST_F(SettingsStoreTest, ACopyOfADamagedFileIsMadeOnceHoweverOftenTheSaveFails) {
    writeText(file, "Coin=x\n"); // small enough to copy under the limit
    plat::SettingsStore store(file, &log);
    {
        // Sixteen bytes let the 7-byte damaged file be copied, but not the new file, whose header
        // alone takes 23. The failure therefore falls between the two steps.
        TinyFileSizeLimit full(16);
        for (int frame = 0; frame < 5; ++frame) {
            store.set("Level", frame);
            EXPECT_FALSE(store.flush());
        }
    }
    ASSERT_TRUE(store.flush());
    auto names = filesIn(dir);
    std::sort(names.begin(), names.end());
    // Five failed saves and one good one leave a single copy; a second would show up here as
    // "settings.txt.damaged.2".
    EXPECT_EQ(names, (std::vector<std::string>{"settings.txt", "settings.txt.damaged"}));
    EXPECT_EQ(readText(dir / "settings.txt.damaged"), "Coin=x\n");
}

TEST_F(SettingsStoreTest, AFileOverTheSizeLimitIsMovedAsideUnreadAndDefaultsAreUsed) {
    std::string huge = "Coin=5\n";
    // One byte over the limit, padded with '#' so that the rest is a single comment line. Only the
    // size is wrong, and still the good "Coin=5" must not be loaded.
    huge.resize(plat::SettingsStore::kMostFileBytes + 1, '#');
    writeText(file, huge);
    plat::SettingsStore store(file, &log);
    EXPECT_FALSE(store.has("Coin"));
    auto errs = errors();
    ASSERT_EQ(errs.size(), 1u);
    EXPECT_NE(errs[0].text.find("larger than 1 MiB"), std::string::npos) << errs[0].text;
    EXPECT_FALSE(plat::SettingsStore::readFromDisk(file, "Coin"));

    store.set("Level", 2);
    ASSERT_TRUE(store.flush());
    // The same size as the original shows that it was put aside whole, not cut down to the limit.
    EXPECT_EQ(fs::file_size(dir / "settings.txt.damaged"), huge.size());
    EXPECT_LT(fs::file_size(file), 100u);
    EXPECT_EQ(plat::SettingsStore::readFromDisk(file, "Level"), 2);
}

// Keys of another version are kept, but never so many that the file outgrows the limit (and would
// then be thrown out whole at the next start); the keys this run uses come first, and the file as
// it was is kept aside with all of them.
TEST_F(SettingsStoreTest, KeysOfOtherVersionsAreKeptWithinTheSizeLimitAndTheKeysInUseFirst) {
    // The lines add up to 888,898 bytes, which is under 1 MiB. Saving adds a checksum line of at
    // least 3 bytes for each of some 100,000 keys, which takes the total past 1,048,576, so some
    // keys must be left out.
    std::string many;
    for (int i = 0; i < 100000; ++i)
        many += "a" + std::to_string(i) + "=1\n";
    many += "Coin=40\n";
    ASSERT_LT(many.size(), plat::SettingsStore::kMostFileBytes);
    writeText(file, many);
    {
        plat::SettingsStore store(file, &log);
        EXPECT_EQ(store.get("Coin", 0), 40);
        // Reading a key counts as using it. This read is what gives "a99999" its place ahead of
        // the other old keys when the file is saved.
        EXPECT_EQ(store.get("a99999", 0), 1);
        EXPECT_TRUE(errors().empty());
        store.set("Level", 3);
        ASSERT_TRUE(store.flush());
        // The second save has to leave keys out again, but must neither log that again nor make
        // another copy.
        store.set("Level", 4);
        ASSERT_TRUE(store.flush());
        auto errs = errors();
        ASSERT_EQ(errs.size(), 1u);
        EXPECT_NE(errs[0].text.find("keys left out"), std::string::npos) << errs[0].text;
    }
    EXPECT_LE(fs::file_size(file), plat::SettingsStore::kMostFileBytes);
    EXPECT_EQ(readText(dir / "settings.txt.damaged"), many);
    EXPECT_FALSE(fs::exists(dir / "settings.txt.damaged.2"));
    plat::SettingsStore again(file, &log);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(again.get("Coin", 0), 40);
    EXPECT_EQ(again.get("Level", 0), 4);
    EXPECT_EQ(again.get("a99999", 0), 1);
    EXPECT_EQ(again.get("a0", 0), 1) << "other keys fill what room is left";
}

TEST_F(SettingsStoreTest, ALinkedFileIsSavedThroughToItsTargetAndTheLinkStays) {
    fs::create_directories(dir / "elsewhere");
    const fs::path target = dir / "elsewhere" / "real.txt";
    writeText(target, "Coin=5\n");
    // A relative target is resolved from the folder of the link, not from the working directory.
    fs::create_symlink(fs::path("elsewhere") / "real.txt", file);
    {
        plat::SettingsStore store(file, &log);
        EXPECT_EQ(store.get("Coin", 0), 5);
        store.set("Coin", 6);
        ASSERT_TRUE(store.flush());
    }
    // symlink_status looks at the link itself; fs::status would follow it and report a regular
    // file even when the link is intact.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_EQ(plat::SettingsStore::readFromDisk(target, "Coin"), 6);
    // The target's folder must not keep a temporary file either.
    EXPECT_EQ(filesIn(dir / "elsewhere"), std::vector<std::string>{"real.txt"});

    // A damaged target keeps its copy beside it.
    writeText(target, "Coin=7\nLock=oops\n");
    {
        plat::SettingsStore store(file, &log);
        store.set("Level", 1);
        ASSERT_TRUE(store.flush());
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    // The copy goes beside the real file, not beside the link.
    EXPECT_EQ(readText(dir / "elsewhere" / "real.txt.damaged"), "Coin=7\nLock=oops\n");
    EXPECT_EQ(plat::SettingsStore::readFromDisk(file, "Coin"), 7);
    EXPECT_EQ(plat::SettingsStore::readFromDisk(file, "Level"), 1);
}

TEST_F(SettingsStoreTest, ALinkIntoAMissingFolderIsAFailedSaveAndNoFolderIsMade) {
    // The link's own folder is made (the store's); the folders its target names never are.
    const fs::path data = dir / "data";
    fs::create_directories(data);
    const fs::path gone = dir / "gone";
    // The first target is absolute with two folders missing; the second is relative and leads from
    // the data folder to the same missing `gone`.
    for (const fs::path& target : {gone / "deeper" / "real.txt", fs::path("..") / "gone" / "real.txt"}) {
        SCOPED_TRACE(target.string());
        // Removes the link of the previous pass, not what it points to. On the first pass there is
        // nothing to remove, which is not an error.
        fs::remove(data / plat::SettingsStore::kFileName);
        fs::create_symlink(target, data / plat::SettingsStore::kFileName);
        plat::SettingsStore store(data / plat::SettingsStore::kFileName, &log);
        store.set("Coin", 15);
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.flush()) << "tried again, still refused";
        EXPECT_FALSE(fs::exists(gone));
        EXPECT_NE(store.saveFailure().find("missing folder"), std::string::npos) << store.saveFailure();
        // The store closes after this check with its change still unsaved. That must not log
        // another error, or the next pass would count two.
        EXPECT_EQ(errors().size(), 1u);
        EXPECT_EQ(store.get("Coin", 0), 15);
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(data / plat::SettingsStore::kFileName)));
    }
}

TEST_F(SettingsStoreTest, AnUncreatableFolderFailsWithoutThrowing) {
    // A regular file stands where a folder is needed, so creating the folder fails for any user,
    // the superuser included.
    writeText(dir / "plain-file", "");
    plat::SettingsStore store(dir / "plain-file" / plat::SettingsStore::kFileName, &log);
    store.set("Coin", 4);
    EXPECT_FALSE(store.flush());
    auto errs = errors();
    ASSERT_EQ(errs.size(), 1u);
    EXPECT_NE(errs[0].text.find("plain-file"), std::string::npos) << errs[0].text;
    EXPECT_EQ(store.get("Coin", 0), 4);
}

TEST_F(SettingsStoreTest, AReadOnlyFolderFailsAndLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    plat::SettingsStore store(file, &log);
    store.set("Coin", 1);
    ASSERT_TRUE(store.flush());
    // The folder can still be listed and entered, so the old file stays readable, but no new entry
    // can be made in it. TearDown gives the permission back.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    store.set("Coin", 2);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(plat::SettingsStore::readFromDisk(file, "Coin"), 1);
    EXPECT_EQ(errors().size(), 1u);
}

// A folder in memory with its durable copy elsewhere (a browser's): the file is rewritten where it
// is, and still made, written through its link, failed and tried again as any save is.
TEST_F(SettingsStoreTest, WritingInPlaceKeepsTheFileAndItsLinkAndTriesAFailedWriteAgain) {
    const fs::path target = dir / "elsewhere" / "real.txt";
    const fs::path link = dir / "data" / plat::SettingsStore::kFileName;
    fs::create_directories(target.parent_path());
    writeText(target, plat::SettingsStore::encode({{"Coin", 5}}));
    {
        plat::SettingsStore store(dir / "new" / plat::SettingsStore::kFileName, &log);
        // Called before the first flush, so that save already uses this mode.
        store.writeInPlace();
        store.set("Coin", 1);
        ASSERT_TRUE(store.flush()) << store.saveFailure();
        EXPECT_EQ(filesIn(dir / "new"), std::vector<std::string>{"settings.txt"}) << "its folder is made";
    }
    fs::create_directories(link.parent_path());
    fs::create_symlink(fs::path("..") / "elsewhere" / "real.txt", link);
    plat::SettingsStore store(link, &log);
    store.writeInPlace();
    EXPECT_EQ(store.get("Coin", 0), 5);
    struct stat before {};
    // The inode number is noted before the save. Renaming a temporary file over the target would
    // give it another one, while rewriting the file keeps it.
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    store.set("Coin", 6);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(readText(target), plat::SettingsStore::encode({{"Coin", 6}}));
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "rewritten, not replaced";
    EXPECT_EQ(filesIn(target.parent_path()), std::vector<std::string>{"real.txt"});

    store.set("Coin", 700000);
    {
        TinyFileSizeLimit full;
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.flush());
        EXPECT_NE(store.saveFailure().find("cannot write"), std::string::npos) << store.saveFailure();
    }
    EXPECT_EQ(errors().size(), 1u);
    // Rewriting in place leaves no untouched old file to fall back on, so the value in memory is
    // what the next try depends on.
    EXPECT_EQ(store.get("Coin", 0), 700000);
    // Taken after both failures, so the check below shows that one good write adds exactly one to
    // the count. The name hides the helper function `written` in this scope.
    const std::uint64_t written = store.writeCount();
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.writeCount(), written + 1) << "a copy is owed only for the write that went well";
    EXPECT_EQ(store.saveFailure(), "");
    EXPECT_EQ(plat::SettingsStore::readFromDisk(link, "Coin"), 700000);
}

TEST_F(SettingsStoreTest, ChangesReachTheDiskOnlyWhenFlushedAndOnlyOnce) {
    plat::SettingsStore store(file, &log);
    for (std::int32_t i = 0; i < 1000; ++i)
        store.set("Score", i);
    // A thousand changes and still nothing on disk: set alone does not write.
    EXPECT_FALSE(plat::SettingsStore::readFromDisk(file, "Score"));
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(plat::SettingsStore::readFromDisk(file, "Score"), 999);

    // Nothing new: no write, so a file removed behind the store's back stays removed.
    fs::remove(file);
    // Setting the value a key already has is not a change, so the flush below succeeds without
    // writing, and the missing file proves it.
    store.set("Score", 999);
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(fs::exists(file));

    store.set("Score", 1000);
    EXPECT_FALSE(plat::SettingsStore::readFromDisk(file, "Score"));
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(plat::SettingsStore::readFromDisk(file, "Score"), 1000);
}

TEST_F(SettingsStoreTest, ChangesLeftUnflushedAreWrittenWhenTheStoreCloses) {
    {
        plat::SettingsStore store(file, &log);
        store.set("Coin", 8);
    }
    // The store is gone by now, so its destructor must have done the save.
    EXPECT_EQ(plat::SettingsStore::readFromDisk(file, "Coin"), 8);
}

TEST_F(SettingsStoreTest, AnEmptyPathKeepsValuesInMemoryOnly) {
    plat::SettingsStore store({}, &log);
    store.set("Coin", 3);
    // With no file to write, flush counts as a success and not as an error, so callers need no
    // special case.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.get("Coin", 0), 3);
    EXPECT_FALSE(plat::SettingsStore::readFromDisk({}, "Coin"));
    EXPECT_TRUE(errors().empty());
}

// Puts an environment variable back on leaving the scope, so that later tests in the same process
// see what was there before.
class EnvironmentGuard {
  public:
    explicit EnvironmentGuard(const char* name) : name_(name) {
        // The value is copied because the pointer from getenv may no longer be valid after a later
        // setenv. An unset variable leaves `old_` empty, which is different from one set to an
        // empty string.
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvironmentGuard() {
        // A variable that was not set before is removed again, not set to an empty text.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals used below
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsStoreDataDir, UsesAnAbsoluteXdgDataHomeElseHome) {
    // Both guards must exist before the first setenv, or they would save the test's own values as
    // the old ones.
    EnvironmentGuard xdg("XDG_DATA_HOME"), home("HOME");
    ::setenv("HOME", "/home/player", 1);

    ::setenv("XDG_DATA_HOME", "/data/here", 1);
    EXPECT_EQ(plat::SettingsStore::defaultDataDir(), fs::path("/data/here/longshot"));
    ::setenv("XDG_DATA_HOME", "relative/data", 1); // not absolute: ignored
    EXPECT_EQ(plat::SettingsStore::defaultDataDir(), fs::path("/home/player/.local/share/longshot"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(plat::SettingsStore::defaultDataDir(), fs::path("/home/player/.local/share/longshot"));
}

} // namespace
