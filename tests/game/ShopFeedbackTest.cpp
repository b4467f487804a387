// Covers ShopFeedback: a refused buy shakes and says so with a sound, a buy that works pops its count.
#include "GameFixture.h"

#include "platform/Object.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(ShopFeedback, ARefusedBuyShakesAndSaysSoAndABuyThatWorksPopsItsCount) {
    struct Case {
        const char* buy;
        const char* badge;
        bool bought;
    } cases[] = {{"BuyLife", "LifeCardBadge", false}, {"BuyShield", "ShieldCardBadge", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buy);
        GameWorld g;
        g.store->set("Coin", 15);
        g.w().loadSceneNow(game::kStartScene);
        g.frames(190);
        g.w().find("ShopButton")->find<plat::Button>()->click();
        g.frames(2);
        plat::Object& button = *g.w().find(c.buy);
        const plat::Vec2 rest = button.find<plat::UiRect>()->offset;
        g.sounds();
        button.find<plat::Button>()->click();
        g.frames(3);
        g.sounds();
        const bool denied = std::count(g.lastSounds.begin(), g.lastSounds.end(), "Denied") == 1;
        EXPECT_EQ(denied, !c.bought);
        EXPECT_EQ(g.w().findAny("NotEnoughCoins")->shown(), !c.bought);
        EXPECT_EQ(button.find<plat::UiRect>()->offset != rest, !c.bought) << "shaking";
        EXPECT_EQ(g.w().findAny(c.badge)->localScale().x > 1.0f, c.bought) << "popping";
        g.frames(120);
        EXPECT_EQ(button.find<plat::UiRect>()->offset, rest);
        EXPECT_EQ(g.w().findAny(c.badge)->localScale().x, 1.0f);
        EXPECT_FALSE(g.w().findAny("NotEnoughCoins")->shown());
    }
}
