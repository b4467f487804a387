// Covers the block pool objects, components and routine frames come from.
#include "platform/BlockPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

using namespace plat;

#if defined(__SANITIZE_ADDRESS__)
#define POOL_OFF_IN_THIS_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_OFF_IN_THIS_BUILD 1
#endif
#endif

// A block given back is the next one taken for any size of its class, never for a size that needs
// more room; blocks live side by side without overlapping, whatever their sizes.
TEST(BlockPool, ABlockGivenBackServesOnlySizesThatFitIt) {
#if defined(POOL_OFF_IN_THIS_BUILD)
    GTEST_SKIP() << "every block comes from the heap under the address sanitizer";
#else
    struct Case {
        std::size_t given, fits, tooBig;
    };
    for (const Case c : {Case{1, 64, 65}, Case{64, 1, 65}, Case{65, 128, 129}, Case{4000, 4032, 4033}}) {
        void* a = takeBlock(c.given);
        giveBackBlock(a, c.given);
        void* same = takeBlock(c.fits);
        EXPECT_EQ(same, a) << c.given << " then " << c.fits;
        giveBackBlock(same, c.fits);
        void* other = takeBlock(c.tooBig);
        EXPECT_NE(other, a) << c.given << " then " << c.tooBig;
        giveBackBlock(other, c.tooBig);
        EXPECT_EQ(takeBlock(c.given), a) << "still on its list";
        giveBackBlock(a, c.given);
    }
#endif
}

// The scene's parts come in bursts: blocks they gave back are not taken for routine frames, whose
// starts in quiet frames would otherwise go to the heap for the ones the parts took.
TEST(BlockPool, RoutineFramesAndTheScenesPartsKeepListsApart) {
#if defined(POOL_OFF_IN_THIS_BUILD)
    GTEST_SKIP() << "every block comes from the heap under the address sanitizer";
#else
    void* part = takeBlock(200);
    void* frame = takeBlock(200, Blocks::RoutineFrames);
    giveBackBlock(part, 200);
    giveBackBlock(frame, 200, Blocks::RoutineFrames);
    void* again = takeBlock(200, Blocks::RoutineFrames);
    void* next = takeBlock(200, Blocks::RoutineFrames);
    EXPECT_EQ(again, frame);
    EXPECT_NE(next, part) << "from the heap, not the parts' list";
    EXPECT_EQ(takeBlock(200), part);
    giveBackBlock(part, 200);
    giveBackBlock(again, 200, Blocks::RoutineFrames);
    giveBackBlock(next, 200, Blocks::RoutineFrames);
#endif
}

TEST(BlockPool, BlocksOfEverySizeHoldTheirBytesApart) {
    std::vector<std::pair<unsigned char*, std::size_t>> taken;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t size : {1u, 8u, 63u, 64u, 65u, 200u, 4095u, 4096u, 4097u, 20000u}) {
            auto* p = static_cast<unsigned char*>(takeBlock(size));
            std::memset(p, static_cast<int>(taken.size() & 0xff), size);
            taken.emplace_back(p, size);
        }
        for (std::size_t i = 0; i < taken.size(); ++i)
            for (std::size_t b = 0; b < taken[i].second; ++b)
                ASSERT_EQ(taken[i].first[b], static_cast<unsigned char>(i & 0xff)) << "block " << i;
        // Half go back, to be taken again in the next round.
        for (std::size_t i = taken.size() / 2; i < taken.size(); ++i)
            giveBackBlock(taken[i].first, taken[i].second);
        taken.resize(taken.size() / 2);
    }
    for (auto [p, size] : taken)
        giveBackBlock(p, size);
}
