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
