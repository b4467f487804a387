// Covers LatestWriter and SettingsStore's background writes: the newest values win, a clean exit
// never loses the last save, and a failed write is reported and tried again. Built with the other
// threaded tests so that the thread-sanitizer build runs it.
#include "platform/LatestWriter.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Folder {
    fs::path path;
    Folder() {
        static int n = 0;
        path = fs::temp_directory_path() /
               ("longshot-background-save-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    fs::path file() const { return path / plat::SettingsStore::kFileName; }
};

// A write that holds until let go, to hand more over while one is under way.
TEST(BackgroundSave, WhatIsHandedOverDuringAWriteFoldsIntoOneNextWriteOfTheNewest) {
    std::mutex m;
    std::condition_variable cv;
    bool started = false, release = false;
    std::vector<std::string> written;
    {
        plat::LatestWriter writer([&](const std::string& text, std::string&) {
            std::unique_lock lock(m);
            started = true;
            cv.notify_all();
            cv.wait(lock, [&] { return release; });
            written.push_back(text);
            return true;
        });
        writer.handOver("first");
        {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return started; });
        }
        writer.handOver("second");
        writer.handOver("third");
        const std::uint64_t newest = writer.handOver("fourth");
        {
            std::lock_guard lock(m);
            release = true;
        }
        cv.notify_all();
        writer.wait();
        auto outcome = writer.takeOutcome();
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->number, newest);
        EXPECT_TRUE(outcome->ok);
        EXPECT_FALSE(writer.takeOutcome()); // taken
        writer.handOver("at exit");
    } // gone before writing it: the writer finishes first
    EXPECT_EQ(written, (std::vector<std::string>{"first", "fourth", "at exit"}));
}

TEST(BackgroundSave, TheLastValuesOfABurstAreOnDiskOnceTheStoreCloses) {
    Folder dir;
    {
        plat::SettingsStore store(dir.file());
        store.writeInBackground();
        for (int i = 1; i <= 500; ++i) {
            store.set("Coin", i);
            store.set("Lock", i / 10);
            EXPECT_TRUE(store.flush());
        }
        EXPECT_LE(store.writeCount(), 500u);
    }
    EXPECT_EQ(plat::SettingsStore::readFromDisk(dir.file(), "Coin"), 500);
    EXPECT_EQ(plat::SettingsStore::readFromDisk(dir.file(), "Lock"), 50);

    plat::SettingsStore store(dir.file());
    store.writeInBackground();
    store.set("Coin", 7);
    store.flush();
    EXPECT_TRUE(store.flushNow()); // as the game is put away: on disk before it returns
    EXPECT_EQ(plat::SettingsStore::readFromDisk(dir.file(), "Coin"), 7);
    EXPECT_EQ(store.writeCount(), 1u);
}

TEST(BackgroundSave, AFailedWriteIsReportedAtALaterFlushAndTriedAgain) {
    Folder dir;
    const fs::path blocker = dir.path / "saves";
    std::ofstream(blocker) << "a file where the folder belongs";
    plat::Log log;
    log.setEchoToStderr(false);
    plat::SettingsStore store(blocker / plat::SettingsStore::kFileName, &log);
    store.writeInBackground();
    store.set("Coin", 12);
    EXPECT_TRUE(store.flush()); // handed over: nothing is known yet
    EXPECT_FALSE(store.flushNow());
    EXPECT_FALSE(store.flush()); // still failing: handed over again
    int reported = 0;
    for (const auto& line : log.takeLines())
        reported += line.text.rfind("settings not saved", 0) == 0;
    EXPECT_EQ(reported, 1); // once, however often it is tried

    fs::remove(blocker);
    store.set("Lock", 3);
    store.flush();
    EXPECT_TRUE(store.flushNow());
    EXPECT_EQ(plat::SettingsStore::readFromDisk(blocker / plat::SettingsStore::kFileName, "Coin"), 12);
    EXPECT_EQ(plat::SettingsStore::readFromDisk(blocker / plat::SettingsStore::kFileName, "Lock"), 3);
}

} // namespace
