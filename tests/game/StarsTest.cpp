// Covers the stars of a won level (WinStars, MapStars): the rule, the best kept, the map showing it.
#include "GameFixture.h"

#include "scenes/Stars.h"

#include "platform/Object.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

namespace {

// Checks the path of a star rating from the health left at a win, through the highest count kept
// in the store under a key per level, to the pictures on the win screen and the map. A star counts
// as lit when its image is pure white. Stored values are filled in before the scene that reads
// them is loaded.
bool lit(GameWorld& g, const char* name) {
    return g.w().findAny(name)->find<plat::Image>()->color == plat::rgb(0xffffff);
}

} // namespace

TEST(Stars, TheHealthLeftAtTheWinGivesTheStars) {
    // Both limits, 70 and 35, belong to the higher rating, and a win below zero health still earns
    // one star.
    const std::pair<float, int> cases[] = {{100, 3}, {70, 3}, {69.9f, 2}, {35, 2}, {34.9f, 1}, {-20, 1}};
    for (auto [life, stars] : cases)
        EXPECT_EQ(game::starsFor(life), stars) << life;
}

TEST(Stars, AWinLightsItsStarsAndTheStoreKeepsTheBestEver) {
    struct Case {
        std::int32_t stored; // 0: none yet
        float life;
        int shown;
        std::int32_t kept;
    } cases[] = {{0, 50, 2, 2}, {3, 20, 1, 3}, {1, 90, 3, 3}};
    for (const Case& c : cases) {
        GameWorld g;
        if (c.stored) g.store->set("Stars1", c.stored);
        g.enterPlay();
        // Set after play has begun, because the start-up puts Life back to 100.
        g.manage().Life = c.life;
        g.manage().SaveLevel();
        g.frames(200);
        ASSERT_TRUE(g.w().find("NextLevelButton"));
        EXPECT_EQ(lit(g, "WinStarLeft"), c.shown >= 1);
        EXPECT_EQ(lit(g, "WinStarMiddle"), c.shown >= 2);
        EXPECT_EQ(lit(g, "WinStarRight"), c.shown >= 3);
        EXPECT_EQ(g.store->get("Stars1", 0), c.kept) << c.stored << " " << c.life;
    }
}

TEST(Stars, TheMapShowsEachLevelsBestNothingForALevelNotYetStarredAndItsPage) {
    GameWorld g;
    g.store->set("Lock", 4);
    g.store->set("Stars2", 1);
    g.store->set("Stars3", 3);
    g.w().loadSceneNow(game::kStartScene);
    g.frames(190);
    g.w().find("LevelsButton")->find<plat::Button>()->click();
    g.frames(2);
    // No Stars1 was stored, so the row exists but is hidden, even though level 1 is within Lock.
    EXPECT_FALSE(g.w().findAny("Stars-1")->shown());
    EXPECT_TRUE(g.w().findAny("Stars-2")->shown());
    EXPECT_TRUE(lit(g, "Star-2-1"));
    EXPECT_FALSE(lit(g, "Star-2-2"));
    EXPECT_TRUE(lit(g, "Star-3-3"));
    // Where the map is, of four pages.
    auto page = [&] { return g.w().find("PageNumber")->find<plat::Label>()->text; };
    EXPECT_EQ(page(), "1/4");
    g.w().find("RightButton")->find<plat::Button>()->click();
    g.frames(2);
    EXPECT_EQ(page(), "2/4");
}
