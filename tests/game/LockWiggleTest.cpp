// Covers LockWiggle: a tap on a locked level wiggles its padlock and sounds a low no.
#include "GameFixture.h"

#include "platform/Object.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <algorithm>

// The padlock is tapped through the real menu, not a scene built for the test. Comparing the final
// offset exactly means the wiggle must put the padlock back to its starting place, not just near
// it.
TEST(LockWiggle, ATapOnALockedLevelWigglesItsPadlockAndSettlesBack) {
    GameWorld g;
    g.w().loadSceneNow(game::kStartScene);
    g.frames(190);
    g.w().find("LevelsButton")->find<plat::Button>()->click();
    g.frames(2);
    plat::Object& lock = *g.w().find("Lock-5");
    const plat::Vec2 rest = lock.find<plat::UiRect>()->offset;
    // Drops the sounds of the way here, so the count below covers the tap alone.
    g.sounds();
    lock.find<plat::Button>()->click();
    g.frames(3);
    g.sounds();
    EXPECT_EQ(std::count(g.lastSounds.begin(), g.lastSounds.end(), "Denied"), 1);
    EXPECT_NE(lock.find<plat::UiRect>()->offset, rest);
    EXPECT_EQ(g.w().activeScene(), "Play") << "nothing starts";
    g.frames(40);
    EXPECT_EQ(lock.find<plat::UiRect>()->offset, rest);
}
