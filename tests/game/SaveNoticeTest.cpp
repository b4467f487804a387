// Covers the notice that progress could not be saved.
#include "GameFixture.h"

#include "platform/Object.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

TEST(SaveNotice, AFailedSaveIsToldOnceOverEveryScreenWithItsReasonForAFewSeconds) {
    GameWorld g;
    ASSERT_TRUE(g.w().loadSceneNow(game::kStartScene));
    g.frames(1);
    plat::Object* notice = g.w().findAny("SaveNotice");
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->shown());

    // A folder where the store's temporary file goes: every write fails, even for the superuser.
    std::filesystem::create_directories(g.store->file().string() + "." + std::to_string(::getpid()) + ".tmp");
    g.manage().Coin = 5;
    g.manage().SaveScore();
    g.frames(2);
    ASSERT_TRUE(notice->shown());
    EXPECT_EQ(g.w().findAny("SaveNoticeText")->find<plat::Label>()->text,
              "Progress could not be saved:\nFile exists\nThe game will keep trying.");

    g.frames(200); // into the play scene: the notice stays over it
    EXPECT_EQ(g.w().activeScene(), "Play");
    EXPECT_TRUE(notice->shown());
    g.frames(170); // six seconds in all
    EXPECT_FALSE(notice->shown());

    g.manage().Coin = 6; // a later failure is not told again
    g.manage().SaveScore();
    g.frames(5);
    EXPECT_FALSE(notice->shown());
}

TEST(SaveNotice, AStorageThatIsNeverWrittenSaysNothingIsKept) {
    GameWorld g;
    g.store->setCopyFailure("the browser's storage (NotSupportedError): The browser's storage is closed.",
                            false);
    ASSERT_TRUE(g.w().loadSceneNow(game::kStartScene));
    g.frames(2);
    ASSERT_TRUE(g.w().findAny("SaveNotice")->shown());
    EXPECT_EQ(
        g.w().findAny("SaveNoticeText")->find<plat::Label>()->text,
        "Progress could not be saved:\nThe browser's storage is closed.\nPlay on, but nothing is kept.");
}

TEST(SaveNotice, LiesClearOfEveryTitleAndButtonAndTheHudOnWideAndPhoneScreens) {
    GameWorld g;
    ASSERT_TRUE(g.w().loadSceneNow(game::kStartScene));
    g.frames(200);
    ASSERT_EQ(g.w().activeScene(), "Play");
    const plat::UiRect* notice = g.w().findAny("SaveNotice")->find<plat::UiRect>();
    // The widgets that stand nearest a corner card: titles, the HUD, and the buttons of every screen.
    const char* others[] = {
        "ScorePlaque",        "OnGamePasue",         "ItemBar",          "ShopRibbon",
        "SubtitleRibbon",     "PlayButton",          "ShopButton",       "LevelsButton",
        "ExitMenu",           "LevelRibbon-1",       "LeftButton",       "RightButton",
        "PauseRibbon",        "WinRibbon",           "AgainRibbon",      "NextLevelButton",
        "WinMenu.HomeButton", "WinMenu.AgainButton", "Again.AgainButton"};
    for (plat::Vec2 screen : {plat::Vec2{1280, 720}, plat::Vec2{844, 390}, plat::Vec2{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        const plat::ScreenRect n = notice->rect(screen);
        EXPECT_TRUE(n.min.x >= 0 && n.min.y >= 0 && n.max.x <= screen.x && n.max.y <= screen.y);
        for (const char* name : others) {
            const plat::Object* o = g.w().findAny(name);
            ASSERT_TRUE(o) << name;
            const plat::ScreenRect r = o->find<plat::UiRect>()->rect(screen);
            const bool apart =
                r.max.x <= n.min.x || n.max.x <= r.min.x || r.max.y <= n.min.y || n.max.y <= r.min.y;
            EXPECT_TRUE(apart) << name << " at (" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", "
                               << r.max.y << ")";
        }
    }
}
