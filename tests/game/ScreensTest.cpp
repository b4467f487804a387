// Covers Screens (buildScreens): the menus, HUD, end screens and map as built.
#include "scenes/Screens.h"
#include "scenes/Game.h"
#include "scenes/Pictures.h"
#include "scenes/ScreensKit.h"

#include "platform/Camera.h"
#include "platform/GlyphAtlas.h"
#include "platform/Object.h"
#include "platform/Renderers.h"
#include "platform/SimulatedAdNetwork.h"
#include "platform/TextLayout.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using plat::Vec2;

// The screens in a plain world, with a camera as the play scene has.
struct ScreensWorld {
    plat::World w;
    game::Screens s;
    ScreensWorld() {
        w.spawn("Main Camera").add<plat::Camera>();
        s = game::buildScreens(w);
    }
    std::vector<plat::Object*> buttons() {
        std::vector<plat::Object*> out;
        w.forEachObject([&](plat::Object& o) {
            if (o.find<plat::Button>()) out.push_back(&o);
        });
        return out;
    }
};

// Every button the behaviours are wired to, by the name the runner's click uses.
std::vector<std::string> expectedButtonNames() {
    std::vector<std::string> names{
        "PlayButton",
        "ShopButton",
        "LevelsButton",
        "SoundButton",
        "ExitMenu",
        "BuyShield",
        "BuyLife",
        "BuyIntenseShooting",
        "ByThreeShot",
        "LeftButton",
        "RightButton",
        "ExitButton",
        "ShieldButton",
        "LifeButton",
        "IntenseShootingButton",
        "ThreeShotButton",
        "RewardedAdButton",
        "OnGamePasue",
        "OnGameResume",
        "ButtonController.HomeButton",
        "NextLevelButton",
        "WinMenu.HomeButton",
        "WinMenu.AgainButton",
        "Again.AgainButton",
    };
    for (int i = 1; i <= 40; ++i)
        names.push_back("Level-" + std::to_string(i));
    return names;
}

TEST(Screens, EveryButtonIsThereOnceUnderTheNameOfItsOperation) {
    ScreensWorld sw;
    std::multiset<std::string> found;
    for (plat::Object* b : sw.buttons())
        found.insert(b->name());
    const std::vector<std::string> expected = expectedButtonNames();
    for (const std::string& name : expected)
        EXPECT_EQ(found.count(name), 1u) << name;
    EXPECT_EQ(found.size(), expected.size()) << "a button nobody expects";

    // The handles handed out are those buttons.
    const game::Screens& s = sw.s;
    const std::pair<plat::ObjectHandle, const char*> handed[] = {
        {s.playButton, "PlayButton"},
        {s.shopButton, "ShopButton"},
        {s.levelsButton, "LevelsButton"},
        {s.soundButton, "SoundButton"},
        {s.exitMenu, "ExitMenu"},
        {s.buyShield, "BuyShield"},
        {s.buyLife, "BuyLife"},
        {s.buyIntenseShooting, "BuyIntenseShooting"},
        {s.byThreeShot, "ByThreeShot"},
        {s.leftButton, "LeftButton"},
        {s.rightButton, "RightButton"},
        {s.exitButton, "ExitButton"},
        {s.shieldButton, "ShieldButton"},
        {s.lifeButton, "LifeButton"},
        {s.intenseShootingButton, "IntenseShootingButton"},
        {s.threeShotButton, "ThreeShotButton"},
        {s.rewardedAdButton, "RewardedAdButton"},
        {s.pauseButton, "OnGamePasue"},
        {s.resumeButton, "OnGameResume"},
        {s.pauseHomeButton, "ButtonController.HomeButton"},
        {s.nextLevelButton, "NextLevelButton"},
        {s.winHomeButton, "WinMenu.HomeButton"},
        {s.winAgainButton, "WinMenu.AgainButton"},
        {s.againButton, "Again.AgainButton"},
    };
    for (const auto& [h, name] : handed) {
        ASSERT_TRUE(h) << name;
        EXPECT_EQ(h->name(), name);
    }
    for (const game::Screens::Level& l : s.levels) {
        ASSERT_TRUE(l.button && l.lock && l.redArrow) << l.number;
        EXPECT_EQ(l.button->name(), "Level-" + std::to_string(l.number));
        EXPECT_EQ(l.lock->parent(), l.button);
        EXPECT_EQ(l.redArrow->parent(), l.button);
    }
}

TEST(Screens, EveryButtonIsBigEnoughForAThumb) {
    ScreensWorld sw;
    for (plat::Object* b : sw.buttons()) {
        Vec2 size = b->find<plat::UiRect>()->size;
        EXPECT_GE(std::min(size.x, size.y), 110.0f) << b->name();
    }
}

TEST(Screens, StartWithTheMenuShownAndEverythingElseWaiting) {
    ScreensWorld sw;
    const game::Screens& s = sw.s;
    for (plat::ObjectHandle h : {s.startMenu, s.mainPage})
        EXPECT_TRUE(h->shown()) << h->name();
    for (plat::ObjectHandle h : {s.shopPage, s.map, s.hud, s.itemBar, s.pauseButton, s.pausePopup,
                                 s.rewardNotice, s.winMenu, s.againMenu, s.finalpost})
        EXPECT_FALSE(h->shownSelf()) << h->name();
    for (plat::ObjectHandle h : s.backdrops)
        EXPECT_FALSE(h->shownSelf()) << h->name();
    for (const game::Screens::Level& l : s.levels) {
        EXPECT_TRUE(l.lock->shownSelf()) << l.number;
        EXPECT_FALSE(l.redArrow->shownSelf()) << l.number;
    }
    // The sound button's face is one of the two it switches between.
    EXPECT_EQ(s.soundImage->picture, s.soundSprites[0]);
    EXPECT_NE(s.soundSprites[0], s.soundSprites[1]);
}

// ---- Layout on every screen shape ------------------------------------------------------------

struct Screen {
    const char* name;
    Vec2 pixels;
};
const Screen kScreens[] = {{"16:9", {1920, 1080}}, {"21:9", {2520, 1080}}, {"4:3", {1440, 1080}}};

void show(std::initializer_list<plat::ObjectHandle> on, std::initializer_list<plat::ObjectHandle> off) {
    for (plat::ObjectHandle h : on)
        h->setShown(true);
    for (plat::ObjectHandle h : off)
        h->setShown(false);
}

// What the map's glide does once it settles: the strip sits on the page's anchor.
void settleOnPage(game::Screens& s, int page) {
    s.moveBackground->find<plat::UiRect>()->offset =
        s.pageTargets[static_cast<std::size_t>(page)]->find<plat::UiRect>()->offset;
}

// A moment of the game: what is shown, and the screens in front whose buttons must take presses.
struct State {
    const char* name;
    std::function<std::vector<plat::ObjectHandle>(game::Screens&)> set;
    int mapPage = -1;
};

std::vector<State> states() {
    using Handles = std::vector<plat::ObjectHandle>;
    std::vector<State> out{
        {"main menu", [](game::Screens& s) { return Handles{s.startMenu}; }},
        {"shop",
         [](game::Screens& s) {
             show({s.shopPage}, {s.mainPage});
             return Handles{s.startMenu};
         }},
        {"play",
         [](game::Screens& s) {
             show({s.hud, s.itemBar, s.pauseButton}, {s.startMenu});
             return Handles{s.itemBar, s.pauseButton};
         }},
        {"reward",
         [](game::Screens& s) {
             show({s.hud, s.itemBar, s.pauseButton, s.rewardNotice}, {s.startMenu});
             return Handles{s.itemBar, s.pauseButton};
         }},
        {"paused",
         [](game::Screens& s) {
             show({s.hud, s.itemBar, s.pauseButton, s.pausePopup}, {s.startMenu});
             return Handles{s.pausePopup};
         }},
        {"level complete",
         [](game::Screens& s) {
             show({s.hud, s.itemBar, s.pauseButton, s.winMenu}, {s.startMenu});
             return Handles{s.winMenu};
         }},
        {"last level complete",
         [](game::Screens& s) {
             show({s.hud, s.itemBar, s.pauseButton, s.winMenu, s.finalpost},
                  {s.startMenu, s.nextLevelButton});
             return Handles{s.winMenu};
         }},
        {"game over",
         [](game::Screens& s) {
             show({s.hud, s.itemBar, s.pauseButton, s.againMenu}, {s.startMenu});
             return Handles{s.againMenu};
         }},
    };
    for (int page = 0; page < 4; ++page) {
        out.push_back({"level page",
                       [page](game::Screens& s) {
                           show({s.map}, {s.mainPage});
                           settleOnPage(s, page);
                           return Handles{s.map};
                       },
                       page});
        out.push_back({"preview",
                       [page](game::Screens& s) {
                           show({s.map}, {s.startMenu, s.leftButton, s.rightButton, s.exitButton});
                           settleOnPage(s, page);
                           s.levels[static_cast<std::size_t>(page * 10 + 4)].redArrow->setShown(true);
                           return Handles{s.map};
                       },
                       page});
    }
    return out;
}

bool inside(const plat::ScreenRect& r, Vec2 screen) {
    constexpr float kSlack = 0.5f;
    return r.min.x >= -kSlack && r.min.y >= -kSlack && r.max.x <= screen.x + kSlack &&
           r.max.y <= screen.y + kSlack;
}

bool overlaps(const plat::ScreenRect& a, const plat::ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool under(const plat::Object& o, plat::ObjectHandle ancestor) {
    for (plat::ObjectHandle p = o.handle(); p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

// Pages wider than the screen carry the map; only the settled page's contents must fit.
bool offPage(const plat::Object& o, const game::Screens& s, int page) {
    if (page < 0 || !under(o, s.moveBackground)) return false;
    if (o.handle() == s.moveBackground || o.parent() == s.moveBackground) return true;
    plat::Object* settled = s.moveBackground->children()[static_cast<std::size_t>(page)].get();
    return !under(o, settled->handle());
}

TEST(Screens, EveryScreenFitsAndEveryButtonTakesItsOwnPressesBadgesAndAll) {
    for (const Screen& screen : kScreens) {
        for (const State& state : states()) {
            SCOPED_TRACE(std::string(screen.name) + ", " + state.name + " " + std::to_string(state.mapPage));
            ScreensWorld sw;
            sw.w.setScreenSize(screen.pixels);
            const std::vector<plat::ObjectHandle> front = state.set(sw.s);
            const float scale = sw.w.ui().scale(screen.pixels);
            // The banner: 320 x 50 reference pixels at the bottom centre.
            const plat::ScreenRect banner{
                {screen.pixels.x * 0.5f - 160 * scale, screen.pixels.y - 50 * scale},
                {screen.pixels.x * 0.5f + 160 * scale, screen.pixels.y}};
            std::vector<plat::Object*> shownButtons;
            plat::forEachWidget(sw.w, screen.pixels, [&](plat::Object& o, const plat::ScreenRect& r) {
                if (offPage(o, sw.s, state.mapPage)) return;
                EXPECT_TRUE(inside(r, screen.pixels)) << o.name() << " runs off the screen";
                if (under(o, sw.s.itemBar)) {
                    EXPECT_FALSE(overlaps(r, banner)) << o.name() << " is under the banner";
                }
                bool inFront = std::any_of(front.begin(), front.end(),
                                           [&](plat::ObjectHandle f) { return under(o, f); });
                if (inFront && o.find<plat::Button>()) shownButtons.push_back(&o);
            });
            EXPECT_FALSE(shownButtons.empty());
            for (std::size_t i = 0; i < shownButtons.size(); ++i)
                for (std::size_t j = i + 1; j < shownButtons.size(); ++j)
                    EXPECT_FALSE(overlaps(shownButtons[i]->find<plat::UiRect>()->rect(screen.pixels),
                                          shownButtons[j]->find<plat::UiRect>()->rect(screen.pixels)))
                        << shownButtons[i]->name() << " overlaps " << shownButtons[j]->name();
            // Its middle and near its corners, where a count badge may sit over it.
            for (plat::Object* b : shownButtons) {
                const plat::ScreenRect r = b->find<plat::UiRect>()->rect(screen.pixels);
                const plat::Vec2 in = r.size() * 0.15f;
                for (plat::Vec2 at :
                     {r.center(), r.min + in, r.max - in, plat::Vec2{r.min.x + in.x, r.max.y - in.y},
                      plat::Vec2{r.max.x - in.x, r.min.y + in.y}}) {
                    plat::ObjectHandle top = sw.w.ui().hit(at);
                    EXPECT_TRUE(top == b->handle())
                        << b->name() << " is covered by " << (top ? top->name() : std::string("nothing"))
                        << " at " << at.x << ", " << at.y;
                }
            }
        }
    }
}

// The end-of-level cards, ribbons included, come up over the HUD: they must leave its score plaque,
// level banner and pause button readable, and stay above the advertisement banner.
TEST(Screens, EndScreensKeepClearOfTheHudAndTheBanner) {
    for (const Screen& screen : kScreens) {
        for (bool win : {true, false}) {
            SCOPED_TRACE(std::string(screen.name) + (win ? ", level complete" : ", game over"));
            ScreensWorld sw;
            sw.w.setScreenSize(screen.pixels);
            const plat::ObjectHandle popup = win ? sw.s.winMenu : sw.s.againMenu;
            show({sw.s.hud, sw.s.itemBar, sw.s.pauseButton, popup}, {sw.s.startMenu});
            const float scale = sw.w.ui().scale(screen.pixels);
            std::map<std::string, plat::ScreenRect> keepClear{
                {"advertisement banner",
                 {{screen.pixels.x * 0.5f - 160 * scale, screen.pixels.y - 50 * scale},
                  {screen.pixels.x * 0.5f + 160 * scale, screen.pixels.y}}}};
            std::vector<std::pair<std::string, plat::ScreenRect>> card;
            plat::forEachWidget(sw.w, screen.pixels, [&](plat::Object& o, const plat::ScreenRect& r) {
                if (o.name() == "ScorePlaque" || o.name() == "OnGamePasue")
                    keepClear[o.name()] = r;
                else if (o.handle() != popup && under(o, popup))
                    card.emplace_back(o.name(), r);
            });
            ASSERT_EQ(keepClear.size(), 3u);
            ASSERT_FALSE(card.empty());
            for (const auto& [name, r] : card)
                for (const auto& [hud, h] : keepClear)
                    EXPECT_FALSE(overlaps(r, h)) << name << " covers the " << hud;
        }
    }
}

// ---- Text ------------------------------------------------------------------------------------

const plat::GlyphAtlas& atlas() {
    static const plat::GlyphAtlas a;
    return a;
}

TEST(Screens, LabelsHoldTheLongestTextTheyAreGiven) {
    ScreensWorld sw;
    const Vec2 screen{1920, 1080};
    sw.w.setScreenSize(screen);
    // What the behaviours write, at its longest: counters of three digits, balances of five.
    const std::map<std::string, std::string> longest{
        {"CoinScore", "99999"},
        {"ShieldScore", "999"},
        {"LifeScore", "999"},
        {"IntenseShootingScore", "999"},
        {"ThreeShotScore", "999"},
        {"ScoreText", "Score : 99999"},
        {"LevelText", "Level : 40"},
        {"CoinText", "Coin Score : 99999"},
        {"ShieldText", "999"},
        {"LifeText", "999"},
        {"IntenseShootingText", "999"},
        {"ThreeArrowText", "999"},
        {"WinScoreText", "Score : 99999"},
        {"WinLevelText", "Level 40 Complete"},
        {"WinCoinText", "Coin : 99999"},
        {"AgainScoreText", "Score : 99999"},
        {"AgainLevelText", "Level : 40"},
        {"AgainCoinText", "Coin : 99999"},
    };
    std::set<std::string> seen;
    sw.w.forEachObject([&](plat::Object& o) {
        const auto* l = o.find<plat::Label>();
        if (!l) return;
        auto it = longest.find(o.name());
        std::string text = it != longest.end() ? it->second : l->text;
        if (it != longest.end()) seen.insert(o.name());
        if (text.empty()) return;
        plat::TextMetrics m = plat::measureText(atlas(), text, l->fontSize, l->bold);
        Vec2 room = o.find<plat::UiRect>()->rect(screen).size();
        EXPECT_LE(m.size.x, room.x) << o.name() << ": \"" << text << "\"";
        EXPECT_LE(m.size.y, room.y) << o.name() << ": \"" << text << "\"";
    });
    EXPECT_EQ(seen.size(), longest.size()) << "a label the behaviours write is missing";

    // The hand-over labels are the ones named so.
    const game::Screens& s = sw.s;
    const std::pair<plat::Ref<plat::Label>, const char*> handed[] = {
        {s.coinScore, "CoinScore"},
        {s.shieldScore, "ShieldScore"},
        {s.lifeScore, "LifeScore"},
        {s.intenseShootingScore, "IntenseShootingScore"},
        {s.threeShotScore, "ThreeShotScore"},
        {s.scoreText, "ScoreText"},
        {s.levelText, "LevelText"},
        {s.coinText, "CoinText"},
        {s.shieldText, "ShieldText"},
        {s.lifeText, "LifeText"},
        {s.intenseShootingText, "IntenseShootingText"},
        {s.threeArrowText, "ThreeArrowText"},
        {s.winScore, "WinScoreText"},
        {s.winLevel, "WinLevelText"},
        {s.winCoin, "WinCoinText"},
        {s.againScore, "AgainScoreText"},
        {s.againLevel, "AgainLevelText"},
        {s.againCoin, "AgainCoinText"},
    };
    for (const auto& [ref, name] : handed) {
        ASSERT_TRUE(ref) << name;
        EXPECT_EQ(ref.object()->name(), name);
    }
}

// An item is called the same in the shop and in the advertisements that sell it, with the same picture.
TEST(Screens, EachItemGoesByOneNameAndPictureEverywhere) {
    ScreensWorld sw;
    const std::vector<plat::HouseAd> ads = game::houseAds();
    for (const char* card : {"ShieldCard", "LifeCard", "IntenseShootingCard", "ThreeShotCard"}) {
        const std::string base = card;
        const std::string& title = sw.w.findAny(base + "Title")->find<plat::Label>()->text;
        EXPECT_TRUE(
            std::any_of(ads.begin(), ads.end(), [&](const plat::HouseAd& a) { return a.headline == title; }))
            << card << ": \"" << title << "\" is not what the advertisements call it";
        EXPECT_EQ(sw.w.findAny(base + "Icon")->find<plat::Image>()->picture,
                  game::pictures::shopItemIcon(title))
            << card;
    }
    // The game-over screen's one button leads to the main menu, and says so.
    EXPECT_NE(sw.w.findAny("Again.AgainButtonCaption")->find<plat::Label>()->text.find("MENU"),
              std::string::npos);
}

TEST(Screens, ItemBadgesAreInTheOrderTheBarKeepsThem) {
    ScreensWorld sw;
    const game::Screens& s = sw.s;
    // Life, intense shooting, three arrows, shield: each badge sits on its item's button.
    const plat::ObjectHandle owners[] = {s.lifeButton, s.intenseShootingButton, s.threeShotButton,
                                         s.shieldButton};
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(s.itemBadges[i]) << i;
        EXPECT_EQ(s.itemBadges[i]->parent(), owners[i]) << i;
    }
}

// ---- Backdrops -------------------------------------------------------------------------------

TEST(Screens, EachBackdropCoversTheSkyOnEveryScreenShape) {
    ScreensWorld sw;
    const plat::Camera& cam = *sw.w.mainCamera();
    for (plat::ObjectHandle b : sw.s.backdrops) {
        const auto* art = b->find<plat::ShapeRenderer>();
        ASSERT_TRUE(art) << b->name();
        // Over the field's sky (-100) and hills (-90), under its ground (-10).
        EXPECT_GT(art->sortOrder, -90) << b->name();
        EXPECT_LT(art->sortOrder, -10) << b->name();
        // The sky's opaque boxes reach every edge of the view.
        plat::WorldRect cover{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (const plat::Shape& shape : art->shapes) {
            if (shape.kind != plat::Shape::Kind::RoundedBox || shape.color.a < 1.0f) continue;
            Vec2 half = shape.size * 0.5f;
            Vec2 at = b->toWorld(shape.center);
            cover.min = {std::min(cover.min.x, at.x - half.x), std::min(cover.min.y, at.y - half.y)};
            cover.max = {std::max(cover.max.x, at.x + half.x), std::max(cover.max.y, at.y + half.y)};
        }
        for (const Screen& screen : kScreens) {
            plat::WorldRect view = cam.view(screen.pixels);
            EXPECT_LE(cover.min.x, view.min.x) << b->name() << " " << screen.name;
            EXPECT_LE(cover.min.y, view.min.y) << b->name() << " " << screen.name;
            EXPECT_GE(cover.max.x, view.max.x) << b->name() << " " << screen.name;
            EXPECT_GE(cover.max.y, view.max.y) << b->name() << " " << screen.name;
        }
    }
}

// Built as a scene is, a backdrop waits hidden with no shapes; shown, it holds its own band's, once
// however often it is shown again.
TEST(Screens, ABackdropTakesItsBandsShapesWhenFirstShown) {
    plat::World w;
    game::Screens s;
    w.registerScene("screens", [&](plat::World& world) {
        world.spawn("Main Camera").add<plat::Camera>();
        s = game::buildScreens(world);
    });
    ASSERT_TRUE(w.loadSceneNow("screens"));
    for (int band = 3; band >= 0; --band) {
        plat::Object* b = s.backdrops[static_cast<std::size_t>(band)].get();
        ASSERT_TRUE(b) << band;
        const auto* art = b->find<plat::ShapeRenderer>();
        ASSERT_TRUE(art) << band;
        EXPECT_TRUE(art->shapes.empty()) << band;
        b->setShown(true);
        b->setShown(false);
        b->setShown(true);
        EXPECT_EQ(art->shapes, game::screens::backdropShapes(band)) << band;
        EXPECT_FALSE(art->shapes.empty()) << band;
    }
}

} // namespace
