// Covers Log.
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Checks that a log keeps lines in the order written until takeLines() hands them over and empties
// it, and that each line is echoed to stderr behind its level in brackets unless the echo is off.
// The tests write first and take afterwards, capturing stderr around the writes where the echo
// matters. The last two overfill the log and write to it from several threads at once.
TEST(LogTest, KeepsLinesUntilTakenAndEchoesThemToStderr) {
    plat::Log log;
    testing::internal::CaptureStderr();
    log.info("ready");
    log.error("bad thing");
    log.write(plat::LogLevel::Info, "third");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] ready\n[error] bad thing\n[info] third\n");

    auto lines = log.takeLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, plat::LogLevel::Info);
    EXPECT_EQ(lines[0].text, "ready");
    EXPECT_EQ(lines[1].level, plat::LogLevel::Error);
    EXPECT_EQ(lines[1].text, "bad thing");
    EXPECT_TRUE(log.takeLines().empty());
}

TEST(LogTest, SilencedEchoStillKeepsLines) {
    plat::Log log;
    log.setEchoToStderr(false);
    testing::internal::CaptureStderr();
    log.error("quiet");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(log.takeLines().size(), 1u);
}

TEST(LogTest, LinesUntakenForLongDropTheOldest) {
    plat::Log log;
    log.setEchoToStderr(false);
    // Ten lines too many, numbered from 0, push out 0 to 9, so "10" is the oldest left.
    for (std::size_t i = 0; i < plat::Log::kMaxKeptLines + 10; ++i)
        log.info(std::to_string(i));
    auto lines = log.takeLines();
    ASSERT_EQ(lines.size(), plat::Log::kMaxKeptLines);
    EXPECT_EQ(lines.front().text, "10");
    EXPECT_EQ(lines.back().text, std::to_string(plat::Log::kMaxKeptLines + 9));
}

TEST(LogTest, WritesFromManyThreadsAreAllKeptWhole) {
    plat::Log log;
    log.setEchoToStderr(false);
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&log, t] {
            for (int i = 0; i < kEach; ++i)
                log.info("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    for (auto& th : threads)
        th.join();

    auto lines = log.takeLines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    for (const auto& l : lines) {
        // "thread " is seven characters long, so the thread's digit stands at index 7; one digit
        // is enough while kThreads is at most 10.
        int t = l.text[7] - '0';
        ASSERT_EQ(l.text, "thread " + std::to_string(t) + " line " + std::to_string(next[t]));
        ++next[t];
    }
}

} // namespace
