// Covers ShopFeedback: a refused buy shakes and says so with a sound; a buy that works flies coins
// from the balance to the item's count, which pops as they land.
#include "GameFixture.h"

#include "platform/Object.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<plat::Object*> shownCoins(plat::World& w) {
    std::vector<plat::Object*> coins;
    w.forEachObject([&](plat::Object& o) {
        if (o.name() == "FlyingCoin" && o.shown()) coins.push_back(&o);
    });
    return coins;
}

plat::Vec2 centre(plat::World& w, const plat::Object& o) {
    return o.find<plat::UiRect>()->rect(w.screenSize()).center();
}

} // namespace

TEST(ShopFeedback, ARefusedBuyShakesAndSaysSoAndABuyThatWorksFliesCoinsAndPopsItsCount) {
    struct Case {
        const char* buy;
        const char* badge;
        const char* count;
        bool bought;
    } cases[] = {{"BuyLife", "LifeCardBadge", "LifeScore", false},
                 {"BuyShield", "ShieldCardBadge", "ShieldScore", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buy);
        GameWorld g;
        g.store->set("Coin", 15);
        g.w().loadSceneNow(game::kStartScene);
        g.frames(190);
        g.w().find("ShopButton")->find<plat::Button>()->click();
        g.frames(2);
        plat::Object& button = *g.w().find(c.buy);
        plat::Object& badge = *g.w().findAny(c.badge);
        const plat::Vec2 rest = button.find<plat::UiRect>()->offset;
        const plat::Vec2 badgeSize = badge.find<plat::UiRect>()->size;
        const plat::Vec2 purse = centre(g.w(), *g.w().findAny("CoinBalanceIcon"));
        const plat::Vec2 item = centre(g.w(), *g.w().findAny(c.count));
        g.sounds();
        button.find<plat::Button>()->click();
        g.frames(3);
        g.sounds();
        const bool denied = std::count(g.lastSounds.begin(), g.lastSounds.end(), "Denied") == 1;
        EXPECT_EQ(denied, !c.bought);
        EXPECT_EQ(g.w().findAny("NotEnoughCoins")->shown(), !c.bought);
        EXPECT_EQ(button.find<plat::UiRect>()->offset != rest, !c.bought) << "shaking";
        EXPECT_EQ(shownCoins(g.w()).empty(), !c.bought);

        // Each coin in flight is on its way from the balance to the count, and the count pops (drawn
        // larger, its number too) once the first has landed.
        // The count moves a little as its badge grows.
        constexpr float kGive = 30;
        float closest = 1e9f, largest = 0;
        for (int f = 0; f < 60; ++f) {
            for (plat::Object* coin : shownCoins(g.w())) {
                const plat::Vec2 at = centre(g.w(), *coin);
                EXPECT_GE(at.x, std::min(purse.x, item.x) - kGive);
                EXPECT_LE(at.x, std::max(purse.x, item.x) + kGive);
                closest = std::min(closest, (at - item).length());
            }
            largest = std::max(largest, badge.find<plat::UiRect>()->size.x / badgeSize.x);
            g.frames(1);
        }
        if (c.bought) {
            EXPECT_LT(closest, kGive) << "a coin lands on the count";
            EXPECT_GT(largest, 1.2f) << "popping";
        } else {
            EXPECT_EQ(largest, 1.0f);
        }
        g.frames(60);
        EXPECT_EQ(button.find<plat::UiRect>()->offset, rest);
        EXPECT_EQ(badge.find<plat::UiRect>()->size, badgeSize);
        EXPECT_TRUE(shownCoins(g.w()).empty());
        EXPECT_FALSE(g.w().findAny("NotEnoughCoins")->shown());
    }
}

// The coins fly on a layer over the whole start menu: leaving the shop mid-flight must take them
// along, or they stay frozen over the main page (and take the presses on whatever they cover).
TEST(ShopFeedback, LeavingTheShopMidFlightLeavesNothingOfTheAnswerBehind) {
    GameWorld g;
    g.store->set("Coin", 15);
    g.w().loadSceneNow(game::kStartScene);
    g.frames(190);
    g.w().find("ShopButton")->find<plat::Button>()->click();
    g.frames(2);
    plat::Object& badge = *g.w().findAny("ShieldCardBadge");
    const plat::Vec2 badgeSize = badge.find<plat::UiRect>()->size;
    g.w().find("BuyShield")->find<plat::Button>()->click();
    g.frames(30); // the first coin has landed and the count pops; the last is still on its way
    ASSERT_FALSE(shownCoins(g.w()).empty());
    ASSERT_NE(badge.find<plat::UiRect>()->size, badgeSize);
    g.w().find("ExitMenu")->find<plat::Button>()->click();
    g.frames(1);
    EXPECT_TRUE(shownCoins(g.w()).empty());
    EXPECT_EQ(badge.find<plat::UiRect>()->size, badgeSize) << "the shop comes back at rest";
}
