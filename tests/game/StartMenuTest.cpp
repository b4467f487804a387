// Covers StartGame (the start menu and shop), with WinMenu and Again.
#include "GameFixture.h"

#include "Script/Core/Again.h"
#include "Script/Core/StartGame.h"
#include "Script/Core/WinMenu.h"
#include "platform/Object.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace plat;
using game::StartGame;

namespace {

// How much of the menu the scene gives the controller.
struct MenuScene {
    // The defaults make a complete menu; the short-scene test lowers them so that buttons meet
    // lists shorter than the entries they want. sprites may not exceed 2, because build copies
    // that many from a vector of two.
    std::size_t items = 7, pages = 3, backdrops = 4, sprites = 2;
    // When false, build returns early and the label and sound-image handles stay unset.
    bool labels = true;
};

Label& addLabel(World& w, const char* name, ObjectHandle parent = {}) {
    return w.spawn(name, parent).add<Label>();
}

// The real start scene and services, with a small play scene of our own: the controller's object
// carries the start menu (three pages); the map, the in-game items, backdrops, HUD labels and end
// screens sit outside it, as in the game.
struct MenuWorld : GameWorld {
    MenuScene scene;
    // Kept by the fixture so tests can compare by pointer. The position matches Manage::Sound: 0
    // shows SoundOn, 1 shows SoundOff.
    std::vector<PictureRef> sprites{std::make_shared<Picture>(Picture{"SoundOn", {}}),
                                    std::make_shared<Picture>(Picture{"SoundOff", {}})};

    // Static because it supplies an argument to the base constructor, before this class's own
    // members exist. The fixed latency of one frame lets a test count the banner within two frames
    // of a start.
    static AdNetworkSettings quickAds() {
        AdNetworkSettings s;
        s.deterministic = true;
        s.deterministicLatencyFrames = 1;
        return s;
    }

    // Play is registered before the start scene loads, since that scene moves on to Play during
    // the 186 frames. The stored lambda holds this, so the fixture has to stay in place, and a
    // reload of Play runs build anew.
    explicit MenuWorld(MenuScene s = {}) : GameWorld(1, quickAds()), scene(s) {
        w().registerScene("Play", [this](World& into) { build(into); });
        w().loadSceneNow(game::kStartScene);
        frames(186); // the title, then the first play-scene start and its banner
    }

    void build(World& w) {
        Object& hud = w.spawn("HUD");
        addLabel(w, "ScoreText", hud.handle());
        addLabel(w, "LevelText", hud.handle());
        addLabel(w, "CoinText", hud.handle());
        Object& shield = w.spawn("Shield");
        shield.setShown(false);
        w.spawn("IntenseShootingPosition");
        Object& notice = w.spawn("RewardText");
        notice.setShown(false);
        Object& won = w.spawn("WinMenu");
        won.add<game::WinMenu>();
        won.setShown(false);
        Object& lost = w.spawn("AgainMenu");
        lost.add<game::Again>();
        lost.setShown(false);

        Object& root = w.spawn("MainMenu");
        StartGame& menu = root.add<StartGame>();
        Object& start = w.spawn("StartMenu", root.handle());
        const char* pageNames[] = {"MainPage", "ShopPage", "LevelPage"};
        for (std::size_t i = 0; i < scene.pages; ++i) {
            Object& page = w.spawn(pageNames[i], start.handle());
            page.setShown(i == 0);
            menu.Menu.push_back(page.handle());
        }
        Object& map = w.spawn("Map");
        map.setShown(false);
        for (std::size_t i = 0; i < scene.items; ++i) {
            Object& item = w.spawn("Item" + std::to_string(i));
            item.setShown(false);
            menu.Items.push_back(item.handle());
        }
        for (std::size_t i = 0; i < scene.backdrops; ++i) {
            Object& b = w.spawn("Background" + std::to_string(i));
            b.setShown(false);
            menu.Background.push_back(b.handle());
        }
        menu.SoundSprite.assign(sprites.begin(),
                                sprites.begin() + static_cast<std::ptrdiff_t>(scene.sprites));
        menu.WinMenu = won.handle();
        menu.Again = lost.handle();
        menu.IntenseShootingPosition = w.findAny("IntenseShootingPosition")->handle();
        menu.Shield = shield.handle();
        menu.rewardTextAnim = notice.handle();
        menu.StartMenu = start.handle();
        menu.Map = map.handle();
        if (!scene.labels) return;
        menu.Score = hud.findChild("ScoreText")->handle();
        menu.Level = hud.findChild("LevelText")->handle();
        menu.Coin = hud.findChild("CoinText")->handle();
        // Menu[1] is the shop page. A scene with fewer pages hangs the labels on the controller's
        // object instead of reading past the end.
        ObjectHandle shop = menu.Menu.size() > 1 ? menu.Menu[1] : root.handle();
        menu.CoinScore = addLabel(w, "CoinScore", shop).object().handle();
        menu.ThreeShotScore = addLabel(w, "ThreeShotScore", shop).object().handle();
        menu.LifeScore = addLabel(w, "LifeScore", shop).object().handle();
        menu.ShieldScore = addLabel(w, "ShieldScore", shop).object().handle();
        menu.IntenseShootingScore = addLabel(w, "IntenseShootingScore", shop).object().handle();
        Object& sound = w.spawn("SoundImage", menu.Menu.empty() ? root.handle() : menu.Menu[0]);
        sound.add<Image>();
        menu.Sound = sound.handle();
    }

    // Manage outlives scene reloads, so a reference taken before start stays valid, unlike one to
    // the menu.
    game::Manage& m() { return manage(); }
    // Reloads the play scene with the two flags set, up to and including the controller's start-up.
    void start(bool resume = false, bool select = false) {
        m().ResumeGame = resume;
        m().SelectLevel = select;
        // The flags go in first because the new controller reads them when it starts. The first
        // frame does the reload, the second the start-up, and draining the sounds leaves an empty
        // list for the test's own clicks.
        w().loadScene("Play");
        frames(2);
        sounds();
    }
    Object* named(const char* name) { return w().findAny(name); }
    bool shown(const char* name) {
        // A missing object counts as hidden, so where the difference matters tests also ask named
        // or menuAlive.
        Object* o = named(name);
        return o && o->shownSelf();
    }
    // Looks the controller up on each call, because a reload builds a new one and starting play
    // removes it.
    StartGame& menu() { return *named("MainMenu")->find<StartGame>(); }
    bool menuAlive() { return named("MainMenu") != nullptr; }
    std::string text(const char* name) { return named(name)->find<Label>()->text; }
    int itemsShown() {
        int n = 0;
        // Seven is the largest set a test builds; items a smaller scene lacks add 0.
        for (int i = 0; i < 7; ++i)
            n += shown(("Item" + std::to_string(i)).c_str());
        return n;
    }
    int banners() { return logged("Banner ad loaded."); }
    std::int32_t stored(const char* key) { return w().store().get(key, -1); }
};

} // namespace

TEST(StartMenu, EachStartUpOpensMenuPreviewOrPlayByTheFlagsAndAsksForTheBanner) {
    enum class Opens { Menu, Preview, Play };
    struct Case {
        bool resume, select;
        Opens opens;
    } cases[] = {{false, false, Opens::Menu},
                 {false, true, Opens::Menu},
                 {true, true, Opens::Play},
                 {true, false, Opens::Preview}};
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << "resume " << c.resume << " select " << c.select);
        MenuWorld f;
        f.m().Lock = 30;
        // Differs from Lock, so a start-up that jumped to the unlocked level would show 30 instead
        // of 12.
        f.m().Level = 12;
        // The constructor has already gone through one start-up with its own banner, so the test
        // counts from here.
        const int before = f.banners();
        f.start(c.resume, c.select);
        f.frames(2);
        EXPECT_EQ(f.banners(), before + 1);
        switch (c.opens) {
        case Opens::Menu:
            // Five seconds, well past the 3 s after which the preview turns into play, to show
            // that the menu waits for a button.
            f.frames(300);
            EXPECT_TRUE(f.menuAlive());
            EXPECT_TRUE(f.shown("StartMenu"));
            EXPECT_TRUE(f.shown("MainPage"));
            EXPECT_FALSE(f.shown("Map"));
            EXPECT_EQ(f.itemsShown(), 0);
            break;
        case Opens::Play:
            // Two frames after the start-up play is already running, with no map preview in
            // between.
            EXPECT_EQ(f.itemsShown(), 7);
            EXPECT_FALSE(f.menuAlive());
            EXPECT_FALSE(f.named("StartMenu")) << "the menu goes with its controller";
            break;
        case Opens::Preview:
            EXPECT_FALSE(f.shown("StartMenu"));
            EXPECT_TRUE(f.shown("Map"));
            // The start-up ran in the second frame of start, then came 2 frames and these 177,
            // which makes 179. The next one is the 180th, 3 s at 60 per second.
            f.frames(177); // 179 frames after the start-up
            EXPECT_TRUE(f.shown("Map"));
            EXPECT_EQ(f.itemsShown(), 0);
            f.frames(1); // exactly 3 s
            EXPECT_EQ(f.itemsShown(), 7);
            EXPECT_FALSE(f.named("Map"));
            EXPECT_FALSE(f.menuAlive());
            break;
        }
        EXPECT_EQ(f.m().Level, 12);
        EXPECT_EQ(f.text("LevelText"), "Level : 12");
        // Gives a second banner request time to load and be logged.
        f.frames(2);
        EXPECT_EQ(f.banners(), before + 1) << "one request per start";
    }
}

TEST(StartMenu, StartUpReadiesTheGameStateAndHandsItTheScene) {
    MenuWorld f;
    game::Manage& m = f.m();
    // Leftovers of a finished round. The amounts below differ from one another, so a value written
    // to the wrong label shows: coins 34, arrows 1, life 2, shield 3, shootings 4.
    m.Win = m.Lose = m.hit = m.Three = m.Shoting = true;
    m.Score = 77;
    m.Life = 5.0f;
    m.Enemy = 3;
    m.Level = 7;
    m.Coin = 34;
    m.NumberOfThreeArrows = 1;
    m.NumberOfLife = 2;
    m.NumberOfShield = 3;
    m.NumberOfShootings = 4;
    f.start();
    EXPECT_FALSE(m.Win || m.Lose || m.hit || m.Three || m.Shoting);
    EXPECT_EQ(m.Score, 0);
    EXPECT_EQ(m.Life, 100.0f);
    EXPECT_EQ(m.Enemy, 0);
    // Start-up clears the round but leaves the level, the coins and the bought items alone.
    EXPECT_EQ(m.Level, 7);
    EXPECT_EQ(m.ShowScore.object(), f.named("ScoreText")->handle());
    EXPECT_EQ(m.ShowLevel.object(), f.named("LevelText")->handle());
    EXPECT_EQ(m.ShowCoin.object(), f.named("CoinText")->handle());
    EXPECT_EQ(m.WinMenu, f.named("WinMenu")->handle());
    EXPECT_EQ(m.AgainMenu, f.named("AgainMenu")->handle());
    EXPECT_EQ(m.Shield, f.named("Shield")->handle());
    EXPECT_EQ(m.IntenseShootingPosition, f.named("IntenseShootingPosition")->handle());
    EXPECT_EQ(m.rewardTextAnim, f.named("RewardText")->handle());
    EXPECT_EQ(f.text("ScoreText"), "Score : 0");
    EXPECT_EQ(f.text("LevelText"), "Level : 7");
    EXPECT_EQ(f.text("CoinText"), "Coin Score : 34");
    EXPECT_EQ(f.text("CoinScore"), "34");
    EXPECT_EQ(f.text("ThreeShotScore"), "1");
    EXPECT_EQ(f.text("LifeScore"), "2");
    EXPECT_EQ(f.text("ShieldScore"), "3");
    EXPECT_EQ(f.text("IntenseShootingScore"), "4");
}

// Both sides of each band's edge are tried, such as 10 and 11 or 30 and 31. A backdrop of -1
// matches none of the four, so all stay hidden. Level 57 gets backdrop 3 and is itself set back to
// 40.
TEST(StartMenu, TheBackdropFollowsTheLevelBandAndTheLevelIsCappedAt40) {
    struct Case {
        int level, backdrop, after;
    } cases[] = {{-1, -1, -1}, {0, 0, 0},   {10, 0, 10}, {11, 1, 11}, {20, 1, 20}, {21, 2, 21},
                 {30, 2, 30},  {31, 3, 31}, {40, 3, 40}, {41, 3, 40}, {57, 3, 40}};
    MenuWorld f;
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        f.m().Level = c.level;
        f.start();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f.shown(("Background" + std::to_string(i)).c_str()), i == c.backdrop)
                << "backdrop " << i;
        EXPECT_EQ(f.m().Level, c.after);
    }
}

TEST(StartMenu, ThePlayButtonStartsTheHighestUnlockedLevelButNeverAbove40) {
    struct Case {
        int lock, level;
    } cases[] = {{1, 1}, {7, 7}, {40, 40}, {41, 40}, {52, 40}};
    MenuWorld f;
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << "lock " << c.lock);
        f.m().Lock = c.lock;
        // No case expects 3, so the button must have set the level from Lock: 7 gives 7, 52 gives
        // 40.
        f.m().Level = 3;
        f.start();
        f.menu().PlayButton();
        f.sounds();
        EXPECT_EQ(f.lastSounds, std::vector<std::string>{"Button_Audio"});
        EXPECT_EQ(f.m().Level, c.level);
        EXPECT_EQ(f.text("LevelText"), "Level : " + std::to_string(c.level));
        EXPECT_EQ(f.itemsShown(), 7);
        // The button marks the controller for removal, which takes effect at the end of a frame.
        f.frames(1);
        EXPECT_FALSE(f.menuAlive());
    }
}

TEST(StartMenu, MenuButtonsSwitchPagesAndTheLevelPageOpensOnTheUnlockedLevel) {
    MenuWorld f;
    // Above the cap, so the level page has to set 40 and not 44.
    f.m().Lock = 44;
    f.m().Level = 5;
    f.start();
    using Op = void (StartGame::*)();
    struct Step {
        Op op;
        bool main, shop, levels;
    } steps[] = {{&StartGame::ShopButton, false, true, false},
                 {&StartGame::ExitMenu, true, false, false},
                 {&StartGame::LevelsButton, false, false, true},
                 {&StartGame::ShopButton, false, true, false},
                 {&StartGame::ExitMenu, true, false, false}};
    // The steps run on from one another, so the shop is entered both from the main page and
    // straight from the level page.
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        if (i == 2) {
            EXPECT_EQ(f.m().Level, 5) << "only the level page sets it";
        }
        (f.menu().*steps[i].op)();
        f.sounds();
        EXPECT_EQ(f.lastSounds, std::vector<std::string>{"Button_Audio"});
        EXPECT_EQ(f.shown("MainPage"), steps[i].main);
        EXPECT_EQ(f.shown("ShopPage"), steps[i].shop);
        EXPECT_EQ(f.shown("LevelPage"), steps[i].levels);
    }
    EXPECT_EQ(f.m().Level, 40);
    f.frames(10);
    EXPECT_TRUE(f.menuAlive()) << "pages never start play";
}

// Example for BuyShield at price 10: with 9 coins both the coins and the 7 shields stay, with 10
// the coins drop to 0 and the shields rise to 12. All five values are written to the store in both
// cases.
TEST(StartMenu, TheShopSellsFiveAtItsPriceAndSavesAlsoWhenCoinsAreShort) {
    using Op = void (StartGame::*)();
    struct Item {
        Op op;
        int price;
        // A pointer to member lets one loop check whichever counter the item raises.
        std::int32_t game::Manage::*counter;
        const char* key;
        const char* label;
    } items[] = {
        {&StartGame::BuyShield, 10, &game::Manage::NumberOfShield, "NumberOfShield", "ShieldScore"},
        {&StartGame::ByThreeShot, 10, &game::Manage::NumberOfThreeArrows, "NumberOfThreeArrows",
         "ThreeShotScore"},
        {&StartGame::BuyLife, 20, &game::Manage::NumberOfLife, "NumberOfLife", "LifeScore"},
        {&StartGame::BuyIntenseShooting, 20, &game::Manage::NumberOfShootings, "NumberOfShootings",
         "IntenseShootingScore"},
    };
    MenuWorld f;
    for (const Item& it : items) {
        for (int short_ : {1, 0}) {
            for (int sound : {0, 1}) {
                SCOPED_TRACE(testing::Message() << it.key << " short " << short_ << " sound " << sound);
                game::Manage& m = f.m();
                // Goes into the in-game label at start-up. It differs from the coins before and
                // after a purchase, so a label refreshed too early would show.
                m.Coin = 12;
                m.NumberOfThreeArrows = m.NumberOfShield = m.NumberOfShootings = m.NumberOfLife = 1;
                m.Sound = sound;
                f.start();
                // Unsaved changes: the purchase saves them whether or not it succeeds.
                const int coins = it.price - short_;
                m.Coin = coins;
                m.NumberOfThreeArrows = 6;
                m.NumberOfShield = 7;
                m.NumberOfShootings = 8;
                m.NumberOfLife = 9;
                const std::int32_t had = m.*it.counter;
                (f.menu().*it.op)();
                f.sounds();
                if (short_) {
                    EXPECT_EQ(m.Coin, coins);
                    EXPECT_EQ(m.*it.counter, had);
                    EXPECT_EQ(f.lastSounds, std::vector<std::string>{"Button_Audio"});
                } else {
                    EXPECT_EQ(m.Coin, 0);
                    EXPECT_EQ(m.*it.counter, had + 5);
                    EXPECT_EQ(f.text("CoinScore"), "0");
                    EXPECT_EQ(f.text(it.label), std::to_string(had + 5));
                    // The button sound is expected with Sound at 1 too; that setting silences the
                    // purchase sound alone.
                    std::vector<std::string> expected{"Button_Audio"};
                    if (sound == 0) expected.push_back("Buy_Audio");
                    EXPECT_EQ(f.lastSounds, expected);
                }
                EXPECT_EQ(f.stored("Coin"), m.Coin);
                EXPECT_EQ(f.stored("NumberOfThreeArrows"), m.NumberOfThreeArrows);
                EXPECT_EQ(f.stored("NumberOfShield"), m.NumberOfShield);
                EXPECT_EQ(f.stored("NumberOfShootings"), m.NumberOfShootings);
                EXPECT_EQ(f.stored("NumberOfLife"), m.NumberOfLife);
                EXPECT_EQ(f.text("CoinText"), "Coin Score : 12")
                    << "the in-game label waits for the next update";
            }
        }
    }
}

TEST(StartMenu, APurchaseStopsAnItemCountAtTheLargestCount) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    MenuWorld f;
    game::Manage& m = f.m();
    f.start();
    m.Coin = 10;
    // Five more would pass the largest 32-bit value by three, which is undefined for signed
    // integers, so the count has to stop at the maximum. The full price of 10 is still taken.
    m.NumberOfShield = kMax - 2;
    f.menu().BuyShield();
    EXPECT_EQ(m.NumberOfShield, kMax);
    EXPECT_EQ(m.Coin, 0);
    EXPECT_EQ(f.stored("NumberOfShield"), kMax);
}

TEST(StartMenu, TheSoundButtonTogglesThePictureAndTheMusic) {
    MenuWorld f;
    // Looks the image up again each time, since start replaces the scene's objects.
    auto picture = [&] { return f.named("SoundImage")->find<Image>()->picture; };
    f.start();
    EXPECT_EQ(picture(), f.sprites[0]);
    EXPECT_EQ(f.audio.musicState(), MusicState::Playing);
    // Counts from here so that turning the sound on again must start the music once, not zero or
    // several times.
    const int starts = f.audio.musicStarts();

    f.menu().SoundButton();
    EXPECT_EQ(f.m().Sound, 1);
    EXPECT_EQ(picture(), f.sprites[1]);
    EXPECT_EQ(f.audio.musicState(), MusicState::Stopped);

    f.menu().SoundButton();
    EXPECT_EQ(f.m().Sound, 0);
    EXPECT_EQ(picture(), f.sprites[0]);
    EXPECT_EQ(f.audio.musicState(), MusicState::Playing);
    EXPECT_EQ(f.audio.musicStarts(), starts + 1);
    f.sounds();
    EXPECT_TRUE(f.lastSounds.empty()) << "the sound button makes no button sound";

    // Sound off carries over to the next start, which keeps the music off.
    f.menu().SoundButton();
    f.start();
    EXPECT_EQ(picture(), f.sprites[1]);
    EXPECT_EQ(f.audio.musicState(), MusicState::Stopped);
}

TEST(StartMenu, AShortSceneStartsWhatItHas) {
    // One page means no shop or level page, two backdrops mean none for level 35, and without
    // sprites or labels there is no picture or text to update.
    MenuWorld f({.items = 3, .pages = 1, .backdrops = 2, .sprites = 0, .labels = false});
    game::Manage& m = f.m();
    m.Level = 35; // no backdrop 3 in this scene
    // Pays for exactly one shield purchase, which still adds 5 and needs no label.
    m.Coin = 10;
    f.start();
    StartGame& menu = f.menu();
    menu.ShopButton();
    menu.LevelsButton();
    menu.ExitMenu();
    menu.SoundButton();
    menu.BuyShield();
    EXPECT_EQ(m.NumberOfShield, 5);
    // After two buttons for pages that do not exist, ExitMenu must leave the main page up.
    EXPECT_TRUE(f.shown("MainPage"));
    menu.PlayButton();
    EXPECT_EQ(f.itemsShown(), 3);
    f.frames(1);
    EXPECT_FALSE(f.menuAlive());
}

TEST(StartMenu, WithoutAGameStateTheMenuDoesNothing) {
    // A plain World is used without the fixture, so the controller finds no Manage to work with.
    World bare;
    Object& o = bare.spawn("MainMenu");
    StartGame& menu = o.add<StartGame>();
    Object& item = bare.spawn("Item0");
    item.setShown(false);
    menu.Items = {item.handle()};
    // Taken now because PlayButton removes the object, after which the reference o may no longer
    // be used.
    const ObjectHandle controller = o.handle();
    runFrames(bare, 2);
    menu.SoundButton();
    menu.BuyLife();
    menu.ShopButton();
    menu.PlayButton(); // play still starts with what there is
    runFrames(bare, 1);
    EXPECT_TRUE(item.shownSelf());
    EXPECT_FALSE(controller.alive());
}

TEST(StartMenu, EndScreenButtonsLeadToTheMenuOrThePreviewOfTheRightLevel) {
    enum class Button { Next, Replay, Home, GameOver };
    struct Case {
        Button button;
        bool preview;
        int level;
    } cases[] = {{Button::Next, true, 10},
                 {Button::Replay, true, 9},
                 {Button::Home, false, 9},
                 {Button::GameOver, false, 9}};
    for (Case c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        MenuWorld f;
        game::Manage& m = f.m();
        // PlayButton therefore starts level 9; Next must lead to 10 and the other buttons stay at
        // 9.
        m.Lock = 9;
        f.start();
        f.menu().PlayButton();
        f.frames(1);
        const bool lost = c.button == Button::GameOver;
        if (lost) {
            m.Losegame();
        } else {
            m.SaveLevel();
            m.Win = true;
        }
        f.frames(181); // the screen shows 3 s later, and sets up on its next frame
        Object* screen = f.w().find(lost ? "AgainMenu" : "WinMenu");
        ASSERT_TRUE(screen);
        if (lost)
            screen->find<game::Again>()->AgainButton();
        else if (c.button == Button::Next)
            screen->find<game::WinMenu>()->NextLevelButton();
        else if (c.button == Button::Replay)
            screen->find<game::WinMenu>()->AgainButton();
        else
            screen->find<game::WinMenu>()->HomeButton();
        f.frames(2); // the reload, then the new start-up
        EXPECT_EQ(f.m().Level, c.level);
        EXPECT_FALSE(m.Win || m.Lose);
        EXPECT_EQ(f.shown("Map"), c.preview);
        EXPECT_EQ(f.shown("StartMenu"), !c.preview);
        // Counted from the new start-up this is the 3 s of the preview, so it has turned into
        // play, while the menu from Home or GameOver is still waiting.
        f.frames(180);
        EXPECT_EQ(f.itemsShown(), c.preview ? 7 : 0);
        EXPECT_EQ(f.menuAlive(), !c.preview);
    }
}
