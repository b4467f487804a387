// Covers MainThreadQueue.
#include "platform/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Checks that tasks posted from any thread run on the thread that calls drain(), in posting order,
// and that drain() returns how many it ran. Each test posts lambdas that append to a vector,
// drains, and compares the vector with the order expected. A drain takes only what was queued when
// it began, and a throwing task ends it early.
TEST(MainThreadQueueTest, TasksFromManyThreadsRunOnceOnTheDrainingThreadInPostingOrder) {
    plat::MainThreadQueue queue;
    constexpr int kThreads = 4, kEach = 2000;
    struct Ran {
        int producer;
        int seq;
        std::thread::id on;
    };
    std::vector<Ran> ran; // touched only by the tasks, so only by this thread

    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kThreads; ++p)
        producers.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i)
                queue.post([&ran, p, i] { ran.push_back({p, i, std::this_thread::get_id()}); });
            ++finished;
        });
    std::size_t counted = 0;
    while (finished.load() < kThreads)
        counted += queue.drain(); // drain while they post
    for (auto& t : producers)
        t.join();
    // A producer raises finished only after its last post, so by now everything is queued; this
    // drain runs what arrived after the loop's last one.
    counted += queue.drain();

    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kEach));
    EXPECT_EQ(counted, ran.size());
    std::vector<int> next(kThreads, 0);
    for (const Ran& r : ran) {
        EXPECT_EQ(r.on, std::this_thread::get_id());
        // Order is fixed only within one producer; tasks of different producers may interleave
        // freely.
        ASSERT_EQ(r.seq, next[r.producer]) << "producer " << r.producer;
        ++next[r.producer];
    }
}

TEST(MainThreadQueueTest, TasksPostedWhileDrainingWaitForTheNextDrain) {
    plat::MainThreadQueue queue;
    std::vector<int> order;
    queue.post([&] {
        order.push_back(1);
        queue.post([&] { order.push_back(3); });
        EXPECT_EQ(queue.drain(), 0u); // a nested drain runs nothing
    });
    queue.post([&] { order.push_back(2); });

    EXPECT_EQ(queue.drain(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.drain(), 0u);
}

TEST(MainThreadQueueTest, AThrowingTaskLeavesTheRestQueuedInOrder) {
    plat::MainThreadQueue queue;
    std::vector<int> order;
    queue.post([&] { order.push_back(1); });
    queue.post([] { throw std::runtime_error("boom"); });
    queue.post([&] { order.push_back(2); });
    queue.post([&] { order.push_back(3); });

    // The throwing task is used up by this drain, so the next one runs three: 2, 3 and the newly
    // posted 4.
    EXPECT_THROW(queue.drain(), std::runtime_error);
    queue.post([&] { order.push_back(4); });
    EXPECT_EQ(queue.drain(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

} // namespace
