// Covers AdController and SimulatedAdNetwork: rewards delivered the way a real network delivers them: from
// its own threads, late, and sometimes twice. Built on its own so the thread-sanitizer build can run it
// without the rest of the suite.
#include "EngineTestSupport.h"
#include "GameFixture.h"

#include "Script/Core/Manage.h"
#include "Script/Managers/AdController.h"
#include "platform/AdSdk.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "scenes/Game.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A shown rewarded advertisement's callbacks, for another thread to deliver.
struct Shown {
    std::function<void(const plat::Reward&)> onReward;
    std::function<void()> onClosed;
};

// A network that fills every rewarded request at once and hands each show's callbacks to whoever
// takes them; nothing else is filled.
class HandOffNetwork : public plat::AdSdk {
  public:
    void initialise(std::function<void()> onComplete) override {
        if (onComplete) onComplete();
    }
    std::shared_ptr<plat::BannerView> createBanner(std::string, plat::BannerSize,
                                                   plat::BannerPosition) override {
        return std::make_shared<NoBanner>();
    }
    void loadInterstitial(std::string, const plat::AdRequest&, InterstitialLoaded done) override {
        if (done) done(nullptr, plat::AdError{"No fill"});
    }
    void loadRewarded(std::string, const plat::AdRequest&, RewardedLoaded done) override {
        if (done) done(std::make_shared<Ad>(*this), std::nullopt);
    }

    // Waits for a show; false once closed and empty.
    bool take(Shown& out) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !shows_.empty() || closed_; });
        if (shows_.empty()) return false;
        out = std::move(shows_.front());
        shows_.pop_front();
        return true;
    }
    void close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }
    int shows() const { return showCount_; }

  private:
    class NoBanner : public plat::BannerView {
      public:
        void load(const plat::AdRequest&) override {}
        void destroy() override {}
    };
    class Ad : public plat::RewardedAd {
      public:
        explicit Ad(HandOffNetwork& network) : network_(network) {}
        bool canShow() const override { return !shown_; }
        void destroy() override {}
        void show(std::function<void(const plat::Reward&)> onReward) override {
            shown_ = true;
            network_.add(Shown{std::move(onReward), onClosed});
        }

      private:
        HandOffNetwork& network_;
        bool shown_ = false;
    };
    void add(Shown s) {
        ++showCount_;
        {
            std::lock_guard lock(mutex_);
            shows_.push_back(std::move(s));
        }
        ready_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Shown> shows_;
    bool closed_ = false;
    int showCount_ = 0; // main thread only
};

// Threads that deliver every show taken from the network: the reward (twice when `twice` says so),
// then the closing.
class Deliverers {
  public:
    Deliverers(HandOffNetwork& network, int threads, std::function<bool(int)> twice) : network_(network) {
        for (int t = 0; t < threads; ++t)
            threads_.emplace_back([&network, twice, this] {
                Shown s;
                while (network.take(s)) {
                    const int n = taken_++;
                    const plat::Reward reward{10.0, "coins"};
                    s.onReward(reward);
                    if (twice(n)) s.onReward(reward);
                    if (s.onClosed) s.onClosed();
                    ++delivered_; // after its callbacks, so everything they post is queued by then
                }
            });
    }
    // What is still waiting is delivered, then the threads end.
    ~Deliverers() {
        network_.close();
        for (auto& t : threads_)
            t.join();
    }
    int delivered() const { return delivered_; }

  private:
    HandOffNetwork& network_;
    std::vector<std::thread> threads_;
    std::atomic<int> taken_{0}, delivered_{0};
};

struct RewardField : testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<plat::SettingsStore> store;
    plat::Log log;
    plat::RecordingAudio audio;
    HandOffNetwork network;
    std::unique_ptr<plat::World> world;
    int token = 0;
    std::atomic<int> notified{0};
    std::atomic<int> offMainThread{0};

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("longshot-rewards-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = std::make_unique<plat::SettingsStore>(dir / plat::SettingsStore::kFileName);
        log.setEchoToStderr(false);
        world = std::make_unique<plat::World>(plat::Services{store.get(), &audio, &network, &log}, 1);
        world->setScreenSize({1280, 720});
        game::install(*world);
        world->loadSceneNow(game::kStartScene);
        frames(190); // through the title into play
        const auto mainThread = std::this_thread::get_id();
        token = game::AdController::SubscribeRewardedAdClosed([this, mainThread](int) {
            ++notified;
            if (std::this_thread::get_id() != mainThread) ++offMainThread;
        });
        manage().Coin = 100;
    }
    void TearDown() override {
        network.close();
        game::AdController::UnsubscribeRewardedAdClosed(token);
        world.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }

    void frames(int n) { runFrames(*world, n); }
    game::Manage& manage() { return *game::Manage::live(); }
    game::AdController& controller() { return *game::AdController::live(); }
    // Shows rewarded advertisements one after another as fast as each reloads, while the deliverers
    // answer them, until `count` have been shown and answered. The deliverers are threads, which a
    // busy machine can keep waiting far longer than the frames take: the wait has a deadline in
    // real time, and yields to them while a show is theirs.
    void showRewarded(int count, const Deliverers& deliverers) {
        int target = network.shows() + count;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((network.shows() < target || deliverers.delivered() < target) &&
               std::chrono::steady_clock::now() < deadline) {
            if (network.shows() < target && controller().IsRewardedAdReady()) controller().ShowRewardedAd(2);
            frames(1);
            if (deliverers.delivered() < network.shows()) std::this_thread::yield();
        }
        ASSERT_EQ(network.shows(), target);
        frames(2); // what the last deliveries posted
    }
};

TEST_F(RewardField, ManyRewardsFromSeveralThreadsAreEachCreditedOnceOnTheMainThread) {
    constexpr int kShows = 120;
    Deliverers deliverers(network, 4, [](int n) { return n % 3 == 0; }); // every third one comes twice
    showRewarded(kShows, deliverers);
    frames(90); // the last notice's wait
    EXPECT_EQ(notified.load(), kShows);
    EXPECT_EQ(offMainThread.load(), 0);
    EXPECT_EQ(manage().Coin, 100 + 2 * kShows);
    EXPECT_EQ(plat::SettingsStore::readFromDisk(store->file(), "Coin"), 100 + 2 * kShows);
}

TEST_F(RewardField, RewardsDuringAPauseWaitForItAndThoseAfterAReloadAreCreditedOnce) {
    constexpr int kShows = 20;
    Deliverers deliverers(network, 3, [](int n) { return n % 2 == 0; });
    world->setTimeScale(0.0f);
    showRewarded(kShows, deliverers);
    frames(200);
    EXPECT_EQ(notified.load(), kShows);
    EXPECT_EQ(manage().Coin, 100) << "credited while paused";
    world->setTimeScale(1.0f);
    frames(90);
    EXPECT_EQ(manage().Coin, 100 + 2 * kShows);

    world->loadScene("Play");
    frames(5);
    showRewarded(kShows, deliverers);
    frames(90);
    EXPECT_EQ(notified.load(), 2 * kShows);
    EXPECT_EQ(manage().Coin, 100 + 4 * kShows);
    EXPECT_EQ(offMainThread.load(), 0);
}

TEST_F(RewardField, RewardsArrivingAfterTheGameHasClosedDoNothing) {
    std::vector<Shown> late;
    {
        Deliverers none(network, 0, [](int) { return false; });
        for (int i = 0; i < 8; ++i) {
            controller().ShowRewardedAd(2);
            Shown s;
            network.close();
            ASSERT_TRUE(network.take(s));
            late.push_back(s);
            if (s.onClosed) s.onClosed();
            frames(3);
        }
    }
    world.reset();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&late] {
            for (const Shown& s : late) {
                s.onReward(plat::Reward{10.0, "coins"});
                if (s.onClosed) s.onClosed();
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(notified.load(), 0);
}

TEST(SimulatedNetworkRewards, EachRewardWatchedToTheEndIsPaidOnceFromTheNetworksOwnThread) {
    plat::AdNetworkSettings threaded;
    threaded.latencySeconds = 0.0;
    GameWorld f(1, threaded);
    f.w().loadSceneNow(game::kStartScene);
    f.frames(190);
    auto waitFor = [&](auto done) {
        for (int i = 0; i < 4000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            f.frames(1);
        }
        return done();
    };
    game::Manage& m = f.manage();
    m.Coin = 0;
    constexpr int kWatched = 25;
    for (int i = 0; i < kWatched; ++i) {
        ASSERT_TRUE(waitFor([] { return game::AdController::live()->IsRewardedAdReady(); })) << i;
        game::AdController::live()->ShowRewardedAd(2);
        f.ads->userWatchToEnd();
        f.ads->userClose();
        f.ads->userClose(); // a second tap on the way out
    }
    ASSERT_TRUE(waitFor([&] { return m.Coin == 2 * kWatched; })) << m.Coin;
    f.frames(120);
    EXPECT_EQ(m.Coin, 2 * kWatched);
}

} // namespace
