// Covers FirstPlayHint: the ghost finger of the first play, and the store key that ends it.
#include "GameFixture.h"

#include "scenes/FirstPlayHint.h"

#include "platform/Object.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

namespace {

bool fingerShown(GameWorld& g) {
    plat::Object* f = g.w().findAny("HintFinger");
    return f && f->shown();
}

// Plays until the first opponent has stood a while, so the finger has begun its drag.
void untilTheFingerDrags(GameWorld& g) {
    for (int i = 0; i < 600 && g.w().countWithTag("Enemy") == 0; ++i)
        g.frames(1);
    g.frames(60);
}

} // namespace

TEST(FirstPlayHint, ShowsUntilTheFirstShotTakesNoPressAndNeverComesBack) {
    GameWorld g;
    g.enterPlay();
    untilTheFingerDrags(g);
    ASSERT_TRUE(fingerShown(g));
    EXPECT_TRUE(g.w().findAny("HintDots")->shown()) << "the flight is shown with the drag";
    // A press where the finger comes down is the player's own: it begins a drag, and the hint
    // steps aside while it lasts.
    const plat::Vec2 press = game::FirstPlayHint::kPress;
    EXPECT_FALSE(g.w().ui().blocksPointer(g.w().worldToScreen(press)));
    g.pointer(true, press);
    g.pointer(true, press + plat::Vec2{2.0f, 1.0f});
    EXPECT_TRUE(g.manage().Drag);
    EXPECT_FALSE(fingerShown(g));
    EXPECT_FALSE(g.store->has(game::FirstPlayHint::kStoreKey));
    g.pointer(false, press + plat::Vec2{2.0f, 1.0f});
    g.frames(2);
    EXPECT_EQ(g.store->get(game::FirstPlayHint::kStoreKey, 0), 1);
    EXPECT_EQ(g.w().findAny("HintFinger"), nullptr);
}

TEST(FirstPlayHint, NotShownOnceAShotWasMadeOrOnAnOlderStoreWithALevelWon) {
    struct Case {
        const char* key;
        std::int32_t value;
    } cases[] = {{game::FirstPlayHint::kStoreKey, 1}, {"Lock", 3}};
    for (const Case& c : cases) {
        GameWorld g;
        g.store->set(c.key, c.value);
        g.enterPlay();
        untilTheFingerDrags(g);
        EXPECT_FALSE(fingerShown(g)) << c.key;
        EXPECT_EQ(g.w().findAny("FirstPlayHint"), nullptr) << c.key;
    }
}
