// Covers the screens' back and main-button actions (ScreenActions).
#include "GameFixture.h"

#include "platform/Object.h"
#include "scenes/ScreenActions.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

struct Keys : GameWorld {
    Keys() {
        w().loadSceneNow(game::kStartScene);
        frames(181); // the title, then the main menu
    }
    bool shown(const char* name) { return w().find(name) != nullptr; }
    void click(const char* name) {
        w().find(name)->find<Button>()->click();
        frames(1);
    }
    bool back() {
        bool did = game::goBack(w());
        frames(1);
        return did;
    }
    bool main() {
        bool did = game::pressMainButton(w());
        frames(1);
        return did;
    }
    bool playing() { return shown("OnGamePasue") && w().timeScale() == 1.0f; }
};

} // namespace

TEST(ScreenActions, BackAndMainButtonWalkTheMenus) {
    Keys k;
    EXPECT_FALSE(k.back()) << "the main menu has nowhere to go back to";
    EXPECT_TRUE(k.shown("MainPage"));

    k.click("ShopButton");
    EXPECT_FALSE(k.main()) << "the shop has no main button";
    EXPECT_TRUE(k.back());
    EXPECT_TRUE(k.shown("MainPage"));
    EXPECT_FALSE(k.shown("ShopPage"));

    k.click("LevelsButton");
    EXPECT_TRUE(k.back());
    EXPECT_TRUE(k.shown("MainPage"));
    EXPECT_FALSE(k.shown("Map"));

    // The map's main button is the marked level, which a fresh store puts at level 1.
    k.click("LevelsButton");
    EXPECT_TRUE(k.main());
    k.frames(2);
    EXPECT_EQ(k.manage().Level, 1);
    EXPECT_TRUE(k.playing());
}

TEST(ScreenActions, BackPausesAndResumesPlay) {
    Keys k;
    EXPECT_TRUE(k.main()) << "the main menu's main button is play";
    ASSERT_TRUE(k.playing());
    EXPECT_FALSE(k.main()) << "during play a press aims; no button takes it";

    EXPECT_TRUE(k.back());
    EXPECT_EQ(k.w().timeScale(), 0.0f);
    EXPECT_TRUE(k.shown("GamePausePopup"));
    EXPECT_TRUE(k.back()) << "back closes the popup";
    EXPECT_TRUE(k.playing());
    EXPECT_FALSE(k.shown("GamePausePopup"));

    EXPECT_TRUE(k.back());
    EXPECT_TRUE(k.main()) << "the popup's main button resumes";
    EXPECT_TRUE(k.playing());
}

TEST(ScreenActions, EndScreensLeadOnOrHome) {
    struct Case {
        bool won;
        bool viaMain;
        bool intoPlay; // the key leads into the next level rather than to the main menu
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << (c.won ? "won" : "lost") << (c.viaMain ? ", main" : ", back"));
        Keys k;
        ASSERT_TRUE(k.main());
        game::Manage& m = k.manage();
        if (c.won) {
            m.Win = true;
            m.SaveLevel();
        } else {
            m.Losegame();
        }
        const char* screen = c.won ? "WinMenu" : "AgainMenu";
        k.frames(200);
        ASSERT_TRUE(k.shown(screen));
        EXPECT_TRUE(c.viaMain ? k.main() : k.back());
        EXPECT_EQ(k.w().timeScale(), 1.0f) << "an end screen is left, never paused";
        k.frames(2);
        EXPECT_FALSE(k.shown(screen));
        if (c.intoPlay) {
            EXPECT_EQ(k.manage().Level, 2);
            EXPECT_TRUE(k.shown("Map")) << "the preview of the next level";
            EXPECT_FALSE(k.back()) << "the preview takes no keys";
            EXPECT_FALSE(k.main());
        } else {
            EXPECT_TRUE(k.shown("MainPage"));
        }
    }
}

TEST(ScreenActions, SoundTogglesOnEveryScreen) {
    Keys k;
    game::toggleSound(k.w());
    EXPECT_EQ(k.manage().Sound, 1);
    game::toggleSound(k.w());
    EXPECT_EQ(k.manage().Sound, 0);
    ASSERT_TRUE(k.main());
    k.audio.takeEffects();
    game::toggleSound(k.w());
    EXPECT_EQ(k.manage().Sound, 1);
    EXPECT_EQ(k.audio.musicState(), MusicState::Stopped);
    game::toggleSound(k.w());
    EXPECT_EQ(k.manage().Sound, 0);
    EXPECT_EQ(k.audio.musicState(), MusicState::Playing);
}
