// Covers AdController, with Manage.
#include "GameFixture.h"

#include "Script/Managers/AdController.h"
#include "platform/Object.h"
#include "platform/Ui.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace plat;

namespace {

// Plays the game from its real start scene against a simulated advertising network, then checks
// the log, the coins and the settings file. The settings built here fix the network's latency at
// two frames, so a test can count frames to an exact outcome; the threaded test leaves them out
// and polls instead. A test acts on the manager or the controller, plays the user's part through
// the network object, and runs frames so that the callbacks arrive before it checks.
AdNetworkSettings deterministic(AdFill fill = AdFill::Ready) {
    AdNetworkSettings s;
    s.fill = fill;
    s.deterministic = true;
    s.deterministicLatencyFrames = 2;
    return s;
}

// Through the real start-up into Play, with the network's first loads done.
struct AdField : GameWorld {
    explicit AdField(AdNetworkSettings s = deterministic()) : GameWorld(1, s) {
        w().loadSceneNow(game::kStartScene);
        frames(190);
    }
    game::AdController& controller() { return *game::AdController::live(); }
    // The load is only requested here and the frames let it happen. Tests go on using a manager
    // reference taken before the reload, so they rely on the manager outliving the scene.
    void reload() {
        w().loadScene("Play");
        frames(5);
    }
};

} // namespace

// Wins and losses have to be counted apart: with one shared counter the loss, as the second event,
// would already ask.
TEST(Advertising, EverySecondWinAndEverySecondLossAskForAnInterstitialAcrossReloads) {
    AdField f;
    game::Manage& m = f.manage();
    // win, loss, win, loss: the third and the fourth event ask.
    const char* asked = "Interstitial Ad Shown";
    m.SaveLevel();
    f.reload();
    EXPECT_EQ(f.logged(asked), 0);
    m.Losegame();
    f.reload();
    EXPECT_EQ(f.logged(asked), 0);
    m.SaveLevel();
    EXPECT_EQ(f.logged(asked), 1);
    EXPECT_EQ(f.ads->screen().shown, AdShown::Interstitial);
    f.ads->userClose();
    f.frames(3);
    EXPECT_EQ(f.logged("Interstitial ad closed"), 1);
    // Closing started a load that takes two frames, so a loss in this same frame finds nothing to
    // show. Three frames later the log holds two loads, the start-up one and this one.
    m.Losegame();
    EXPECT_EQ(f.logged("Interstitial ad not ready"), 1) << "the next one is still loading";
    f.frames(3);
    EXPECT_EQ(f.logged("Interstitial ad loaded"), 2);
}

TEST(Advertising, AWinUnlocksTheNextLevelAndShowsTheScreenThreeSecondsLater) {
    struct Case {
        // Winning level 5 with 9 unlocked leaves 9, so a replay never lowers the lock. Winning
        // level 9 gives 10, and winning level 40 stores 41.
        int level, lock, stored;
    } cases[] = {{5, 9, 9}, {9, 9, 10}, {40, 40, 41}};
    for (Case c : cases) {
        AdField f;
        game::Manage& m = f.manage();
        m.Level = c.level;
        m.Lock = c.lock;
        m.SaveLevel();
        f.frames(1);
        EXPECT_EQ(SettingsStore::readFromDisk(f.store->file(), "Lock"), c.stored);
        EXPECT_FALSE(f.w().find("WinMenu"));
        // At 60 frames a second three seconds are 180 frames: 1 + 178 = 179 is still too early,
        // and two more pass the mark.
        f.frames(178);
        EXPECT_FALSE(f.w().find("WinMenu"));
        f.frames(2);
        EXPECT_TRUE(f.w().find("WinMenu"));
    }
}

TEST(Advertising, ALossSavesCoinsAndShowsGameOverLater) {
    AdField f;
    game::Manage& m = f.manage();
    m.Coin = 31;
    m.Score = 500;
    m.Losegame();
    EXPECT_TRUE(m.Lose);
    f.frames(1);
    EXPECT_EQ(SettingsStore::readFromDisk(f.store->file(), "Coin"), 31);
    f.frames(180);
    EXPECT_TRUE(f.w().find("AgainMenu"));
    m.Score = 125;
    m.Level = 7;
    m.Coin = 30;
    // The labels must show the fields as they are now, not the 31 coins and 500 points of the
    // loss.
    m.ShowScores();
    EXPECT_EQ(f.w().findAny("ScoreText")->find<Label>()->text, "Score : 125");
    EXPECT_EQ(f.w().findAny("LevelText")->find<Label>()->text, "Level : 7");
    EXPECT_EQ(f.w().findAny("CoinText")->find<Label>()->text, "Coin Score : 30");
}

TEST(Advertising, ARewardOfTwoCoinsIsCreditedAfterTheNotice) {
    AdField f;
    game::Manage& m = f.manage();
    m.Coin = 15;
    // The 2 given here is what gets credited, 15 + 2 = 17; the 10 coins in the log are the
    // network's own figure and must not reach the manager.
    f.controller().ShowRewardedAd(2);
    EXPECT_EQ(f.ads->screen().shown, AdShown::Rewarded);
    f.ads->userWatchToEnd();
    f.ads->userClose();
    f.frames(3); // the reward arrives, then the closing
    EXPECT_EQ(f.logged("User earned reward: 10 coins"), 1);
    EXPECT_EQ(f.logged("Rewarded ad closed."), 1);
    EXPECT_TRUE(f.w().find("RewardText"));
    EXPECT_EQ(m.Coin, 15) << "credited only after the notice";
    // Empties the record of sounds, so the check below sees only what played while the notice was
    // up.
    f.sounds();
    f.frames(78);
    EXPECT_EQ(m.Coin, 17);
    EXPECT_EQ(f.w().findAny("CoinText")->find<Label>()->text, "Coin Score: 17");
    EXPECT_EQ(SettingsStore::readFromDisk(f.store->file(), "Coin"), 17);
    EXPECT_FALSE(f.w().find("RewardText"));
    f.sounds();
    EXPECT_EQ(f.lastSounds, std::vector<std::string>{"Coin_Audio"});
    m.SaveScore();
    f.frames(1);
    EXPECT_EQ(SettingsStore::readFromDisk(f.store->file(), "Coin"), 17);
}

TEST(Advertising, RewardsAreDroppedWithoutANoticeAndClosingEarlyPaysNothing) {
    AdField f;
    game::Manage& m = f.manage();
    m.Coin = 15;
    f.controller().ShowRewardedAd(2);
    f.ads->userClose(); // not watched to the end
    // Longer than the notice takes to pay out, so a late credit would show up here.
    f.frames(80);
    EXPECT_EQ(m.Coin, 15);
    EXPECT_EQ(f.logged("Rewarded ad closed."), 1) << "still reloads";
    f.frames(3);
    EXPECT_EQ(f.logged("Rewarded ad loaded."), 2);

    m.rewardTextAnim = {}; // unbound
    // Grants the reward directly, without the network, to test the manager's side alone.
    m.OnRewardGranted(2);
    f.frames(80);
    EXPECT_EQ(m.Coin, 15);

    f.reload(); // bound again; then the notice goes during the wait
    m.OnRewardGranted(2);
    f.frames(10);
    f.w().remove(m.rewardTextAnim);
    f.frames(80);
    EXPECT_EQ(m.Coin, 15);

    f.frames(1);
    f.controller().ShowRewardedAd(2);
    f.frames(1);
    game::AdController::live()->ShowRewardedAd(2); // nothing loaded while one is up
    EXPECT_GE(f.logged("Rewarded ad not ready"), 1);
}

TEST(Advertising, OneControllerOneInitialisationOneBanner) {
    AdField f;
    Object& second = f.w().spawn("AnotherController");
    second.add<game::AdController>();
    // Taken before the frames run, because the duplicate is destroyed in them and the reference to
    // it is then no longer valid.
    ObjectHandle secondHandle = second.handle();
    f.frames(2);
    EXPECT_FALSE(secondHandle.alive());
    for (int i = 0; i < 12; ++i)
        f.reload();
    EXPECT_EQ(f.controller().initialisations(), 1);
    EXPECT_EQ(f.logged("Simulated ad network initialised."), 1);
    EXPECT_EQ(f.ads->liveBannerCount(), 1u);
    EXPECT_TRUE(f.ads->bannerShown());
}

TEST(Advertising, EmptyAndFailingNetworksAreLoggedAndPlayGoesOn) {
    {
        // An empty network fails at loading, so showing finds nothing ready; the failing one below
        // loads and fails only at showing. The messages are compared to the letter, down to the
        // missing space after one colon.
        AdField f(deterministic(AdFill::Empty));
        EXPECT_EQ(f.logged("Interstitial ad failed to load: No fill"), 1);
        EXPECT_EQ(f.logged("Rewarded ad failed to load:No fill"), 1);
        EXPECT_EQ(f.logged("Banner ad failed to load: No fill"), 1);
        f.controller().ShowRewardedAd(2);
        EXPECT_EQ(f.logged("Rewarded ad not ready"), 1);
    }
    {
        AdField f(deterministic(AdFill::Failing));
        f.controller().ShowInterstitialAd();
        f.frames(3);
        EXPECT_EQ(
            f.logged("Interstitial ad failed to show: Internal error: the advertisement could not be shown"),
            1);
    }
}

TEST(Advertising, ARewardFromTheNetworksThreadIsCreditedOnceOnTheMainThread) {
    AdNetworkSettings threaded;
    threaded.latencySeconds = 0.0;
    AdField f(threaded);
    // Sleeps 2 ms and runs one frame per pass, at most 2000 times, so a reward that never comes
    // ends the wait after some four seconds instead of hanging. The frames are needed because
    // results are handed over on the main thread.
    auto waitFor = [&](auto done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            f.frames(1);
        }
        return done();
    };
    ASSERT_TRUE(waitFor([&] { return f.controller().IsRewardedAdReady(); }));
    game::Manage& m = f.manage();
    m.Coin = 15;
    const auto mainThread = std::this_thread::get_id();
    std::thread::id creditedOn;
    int calls = 0;
    int token = game::AdController::SubscribeRewardedAdClosed([&](int) {
        ++calls;
        creditedOn = std::this_thread::get_id();
    });
    f.controller().ShowRewardedAd(2);
    f.ads->userWatchToEnd();
    f.ads->userClose();
    ASSERT_TRUE(waitFor([&] { return m.Coin == 17; }));
    f.frames(120);
    EXPECT_EQ(m.Coin, 17) << "credited once";
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(creditedOn, mainThread);
    // The subscription is static and its callback refers to locals of this test, so it must go
    // before they do.
    game::AdController::UnsubscribeRewardedAdClosed(token);
}
