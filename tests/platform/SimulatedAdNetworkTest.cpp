// Covers SimulatedAdNetwork.
#include "platform/SimulatedAdNetwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using plat::AdFill;
using plat::AdShown;

// The order matters: HouseAdsTakeTurns expects the headlines to come in this sequence and to wrap
// round to Shield after the fourth.
const std::vector<plat::HouseAd> kShopItems = {
    {"Shield", "Block the next arrow."},
    {"Extra life", "One more chance."},
    {"Intense shooting", "A storm of arrows."},
    {"Three-arrow shot", "Three arrows at once."},
};

// The default of two frames is what the fixture's helpers and most tests pump with frames(2).
// Change one without the other and the callbacks are still pending when the checks run.
plat::AdNetworkSettings deterministic(AdFill fill, int latencyFrames = 2) {
    plat::AdNetworkSettings s;
    s.fill = fill;
    s.deterministic = true;
    s.deterministicLatencyFrames = latencyFrames;
    return s;
}

// Writes down every callback, in the order they came.
struct Events {
    std::vector<std::string> seen;
    void operator()(std::string e) { seen.push_back(std::move(e)); }
};

// A template, so that one helper serves both interstitial and rewarded advertisements. The
// handlers hold a reference to the events, which must therefore still exist when frames deliver a
// callback.
template <class Ad> void listen(Ad& ad, Events& events) {
    ad.onClosed = [&events] { events("closed"); };
    ad.onFailedToShow = [&events](const plat::AdError& e) { events("failed to show: " + e.message); };
}

class DeterministicNetwork : public testing::Test {
  protected:
    // Has to run before anything else in a test, since net is null until then.
    void make(AdFill fill) {
        net = std::make_unique<plat::SimulatedAdNetwork>(deterministic(fill), kShopItems);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            net->advanceFrame();
    }
    // Pumps the two frames of latency itself, so the callback has run before this returns; that is
    // also why it may capture the local by reference. Gives null when the fill is Empty, and
    // leaves "loaded" or "load failed: ..." as an entry in events.
    std::shared_ptr<plat::InterstitialAd> loadInterstitial() {
        std::shared_ptr<plat::InterstitialAd> got;
        net->loadInterstitial(
            "unit", {}, [&](std::shared_ptr<plat::InterstitialAd> ad, std::optional<plat::AdError> e) {
                events(ad ? "loaded" : "load failed: " + e.value_or(plat::AdError{"?"}).message);
                EXPECT_NE(ad == nullptr, e == std::nullopt); // exactly one of the two
                // Moving comes last because the lines above still test the pointer.
                got = std::move(ad);
            });
        frames(2);
        return got;
    }
    // Unlike loadInterstitial this writes nothing to events, so a test can expect an empty list
    // until its own show and close are delivered.
    std::shared_ptr<plat::RewardedAd> loadRewarded() {
        std::shared_ptr<plat::RewardedAd> got;
        net->loadRewarded(
            "unit", {},
            [&](std::shared_ptr<plat::RewardedAd> ad, std::optional<plat::AdError>) { got = std::move(ad); });
        frames(2);
        return got;
    }

    std::unique_ptr<plat::SimulatedAdNetwork> net;
    Events events;
};

// With latency 5, four frames must deliver nothing and the fifth must deliver all three callbacks,
// in the order they were requested and not grouped by kind.
TEST_F(DeterministicNetwork, CallbacksRunOnTheNthFrameAfterSchedulingInOrder) {
    for (int latency : {1, 2, 5}) {
        plat::SimulatedAdNetwork network(deterministic(AdFill::Ready, latency));
        std::vector<std::string> order;
        network.initialise([&] { order.push_back("initialised"); });
        network.loadInterstitial("unit", {}, [&](auto, auto) { order.push_back("interstitial"); });
        network.loadRewarded("unit", {}, [&](auto, auto) { order.push_back("rewarded"); });
        // Runs latency - 1 frames, so for latency 1 the body is skipped and the very first frame
        // has to deliver.
        for (int i = 1; i < latency; ++i) {
            network.advanceFrame();
            EXPECT_TRUE(order.empty()) << "latency " << latency << ", frame " << i;
        }
        network.advanceFrame();
        EXPECT_EQ(order, (std::vector<std::string>{"initialised", "interstitial", "rewarded"})) << latency;
    }
}

struct FillCase {
    const char* name;
    AdFill fill;
    std::vector<std::string> interstitial; // events of load, show and close
    // None also for the Failing fill, where the advertisement loads but show() puts nothing on the
    // screen.
    AdShown shownAfterShow;
    std::vector<std::string> banner;
    bool bannerShown;
};

class FillTest : public DeterministicNetwork, public testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, LoadShowAndClose) {
    const FillCase& c = GetParam();
    make(c.fill);

    auto ad = loadInterstitial();
    // Null only for the Empty fill, whose single event is the load failure; the comparison after
    // this block still checks it.
    if (ad) {
        listen(*ad, events);
        EXPECT_TRUE(ad->canShow());
        ad->show();
        EXPECT_FALSE(ad->canShow()); // spent either way
        EXPECT_EQ(net->screen().shown, c.shownAfterShow);
        EXPECT_EQ(net->fullScreenShowing(), c.shownAfterShow != AdShown::None);
        // Also called in the Failing case, when nothing is up. It must then do nothing, as that
        // case expects no "closed" event.
        net->userClose();
        EXPECT_EQ(net->screen().shown, AdShown::None);
        // Both the close and the failure to show are delivered with latency, so neither is in the
        // list before these frames.
        frames(2);
    }
    EXPECT_EQ(events.seen, c.interstitial);

    // Kept apart from the fixture's events so that the banner's list can be compared on its own.
    Events bannerEvents;
    auto banner = net->createBanner("unit", plat::BannerSize::Standard, plat::BannerPosition::Bottom);
    banner->onLoaded = [&] { bannerEvents("banner loaded"); };
    banner->onLoadFailed = [&](const plat::AdError& e) { bannerEvents("banner failed: " + e.message); };
    banner->load({});
    EXPECT_FALSE(net->bannerShown()); // not before it has loaded
    frames(2);
    EXPECT_EQ(bannerEvents.seen, c.banner);
    // A Failing fill still shows its banner: that failure strikes when a full-screen advertisement
    // is shown, not when something loads.
    EXPECT_EQ(net->bannerShown(), c.bannerShown);
    EXPECT_EQ(net->screen().bannerVisible, c.bannerShown);
    // Destroying takes effect at once, so no frame is pumped before the checks below.
    banner->destroy();
    EXPECT_FALSE(net->bannerShown());
    EXPECT_EQ(net->liveBannerCount(), 0u);
}

// The closing lambda puts the case name into the test name, as in
// Fills/FillTest.LoadShowAndClose/Ready. Names must be unique and made of letters, digits or
// underscores, or GoogleTest rejects them.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    testing::Values(
        FillCase{
            "Ready", AdFill::Ready, {"loaded", "closed"}, AdShown::Interstitial, {"banner loaded"}, true},
        FillCase{"Empty",
                 AdFill::Empty,
                 {"load failed: No fill"},
                 AdShown::None,
                 {"banner failed: No fill"},
                 false},
        FillCase{"Failing",
                 AdFill::Failing,
                 {"loaded", "failed to show: Internal error: the advertisement could not be shown"},
                 AdShown::None,
                 {"banner loaded"},
                 true}),
    [](const testing::TestParamInfo<FillCase>& p) { return std::string(p.param.name); });

struct RewardCase {
    const char* name;
    double watchSeconds; // ticked in frame-sized steps; negative: the user skips to the end
    std::vector<std::string> events;
};

class RewardTest : public DeterministicNetwork, public testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTest, TheRewardComesOnlyWhenEarnedAndBeforeClosed) {
    const RewardCase& c = GetParam();
    make(AdFill::Ready);
    auto ad = loadRewarded();
    ASSERT_TRUE(ad);
    listen(*ad, events);
    // The cast to int makes the amount print as "10" with no decimals, matching the expected
    // "reward 10 coins".
    ad->show(
        [this](const plat::Reward& r) { events("reward " + std::to_string(int(r.amount)) + " " + r.type); });

    if (c.watchSeconds < 0) {
        net->userWatchToEnd();
    } else {
        // For 15.1 seconds this makes 906 ticks, six more than the 900 that fill 15 seconds, so
        // rounding in the sum of 1/60 steps cannot leave the reward just short. For 6 seconds it
        // makes 360 ticks: past the close button's delay, but far from the reward.
        for (int i = 0; i < int(c.watchSeconds * 60); ++i)
            net->tickShown(1.0 / 60);
    }
    net->userClose();
    EXPECT_TRUE(events.seen.empty()); // delivered later, like every callback
    frames(2);
    EXPECT_EQ(events.seen, c.events);
}

// The first two cases close before the 15 seconds are up and earn nothing, even though in the
// second the close button is already showing. In the last two the reward must come ahead of
// "closed".
INSTANTIATE_TEST_SUITE_P(
    Rewards, RewardTest,
    testing::Values(RewardCase{"ClosedAtOnce", 0, {"closed"}},
                    RewardCase{"ClosedAfterTheCloseButton", 6, {"closed"}},
                    RewardCase{"WatchedForTheFullTime", 15.1, {"reward 10 coins", "closed"}},
                    RewardCase{"SkippedToTheEnd", -1, {"reward 10 coins", "closed"}}),
    [](const testing::TestParamInfo<RewardCase>& p) { return std::string(p.param.name); });

// The numbers pin down the timing: 4 seconds shown and 11 left make 15 for a rewarded
// advertisement, the close button appears at 5, and an interstitial starts with 5 seconds left.
TEST_F(DeterministicNetwork, TheScreenCountsDownAndShowsTheCloseButtonAfterItsDelay) {
    make(AdFill::Ready);
    auto rewarded = loadRewarded();
    // No reward handler is given, yet the reward is earned further down, and the frames pumped by
    // loadInterstitial then deliver it. A null handler has to be tolerated.
    rewarded->show(nullptr);
    net->tickShown(4.0);
    // A copy of the state at this moment; it does not follow later ticks, so it is fetched again
    // after each change that is checked through it.
    auto s = net->screen();
    EXPECT_EQ(s.shown, AdShown::Rewarded);
    EXPECT_DOUBLE_EQ(s.secondsShown, 4.0);
    EXPECT_DOUBLE_EQ(s.secondsLeft, 11.0);
    EXPECT_FALSE(s.closeButtonVisible);
    net->tickShown(1.0);
    EXPECT_TRUE(net->screen().closeButtonVisible);
    EXPECT_FALSE(net->screen().rewardEarned);
    net->userWatchToEnd();
    s = net->screen();
    EXPECT_TRUE(s.rewardEarned);
    EXPECT_DOUBLE_EQ(s.secondsLeft, 0.0);
    EXPECT_EQ(s.shown, AdShown::Rewarded); // stays up until closed
    // Needed before the second half: while this one is up, the interstitial could not be shown.
    net->userClose();

    auto interstitial = loadInterstitial();
    interstitial->show();
    net->tickShown(-3.0); // nonsense time is ignored
    EXPECT_DOUBLE_EQ(net->screen().secondsLeft, 5.0);
    net->userWatchToEnd();
    s = net->screen();
    EXPECT_TRUE(s.closeButtonVisible);
    EXPECT_FALSE(s.rewardEarned);
}

// Five rounds over four items: the last has i = 4, and 4 % 4 = 0 brings back the first item. The
// close left pending by each round is delivered by the frames that the next load pumps.
TEST_F(DeterministicNetwork, HouseAdsTakeTurns) {
    make(AdFill::Ready);
    std::vector<std::string> headlines;
    for (int i = 0; i < 5; ++i) {
        auto ad = loadInterstitial();
        ad->show();
        headlines.push_back(net->screen().headline);
        EXPECT_EQ(net->screen().body, kShopItems[std::size_t(i) % kShopItems.size()].body);
        net->userClose();
    }
    EXPECT_EQ(headlines, (std::vector<std::string>{"Shield", "Extra life", "Intense shooting",
                                                   "Three-arrow shot", "Shield"}));
}

TEST_F(DeterministicNetwork, ASpentOrSecondAdCannotBeShown) {
    make(AdFill::Ready);
    auto first = loadInterstitial();
    auto second = loadRewarded();
    Events firstEvents, secondEvents;
    listen(*first, firstEvents);
    listen(*second, secondEvents);

    first->show();
    second->show(nullptr); // one full-screen advertisement at a time
    // Being refused because the screen is taken does not spend the advertisement, unlike a show()
    // that fails under the Failing fill.
    EXPECT_TRUE(second->canShow());
    net->userClose();
    // Called before the close has been delivered, so "closed" is already queued and must arrive
    // ahead of this failure.
    first->show(); // again
    frames(2);
    EXPECT_EQ(firstEvents.seen, (std::vector<std::string>{
                                    "closed", "failed to show: The advertisement has already been shown"}));
    EXPECT_EQ(secondEvents.seen,
              (std::vector<std::string>{"failed to show: Another advertisement is already showing"}));
}

// Covers two pending callbacks: a banner load and an interstitial close, each dropped by
// destroy(). The one event left, "loaded", comes from the helper's own callback.
TEST_F(DeterministicNetwork, DestroyedAdvertisementsCallNothingBack) {
    make(AdFill::Ready);
    auto banner = net->createBanner("unit", plat::BannerSize::Standard, plat::BannerPosition::Bottom);
    banner->onLoaded = [this] { events("banner loaded"); };
    banner->load({});
    banner->destroy();

    auto ad = loadInterstitial();
    listen(*ad, events);
    ad->show();
    net->userClose();
    ad->destroy(); // before the close has been delivered
    frames(2);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"loaded"}));
    EXPECT_FALSE(net->bannerShown());
    EXPECT_FALSE(ad->canShow());
}

TEST_F(DeterministicNetwork, ReplacingTheBannerManyTimesLeavesOne) {
    make(AdFill::Ready);
    std::shared_ptr<plat::BannerView> banner;
    for (int i = 0; i < 50; ++i) {
        if (banner) banner->destroy();
        banner = net->createBanner("unit", plat::BannerSize::Standard, plat::BannerPosition::Bottom);
        banner->load({});
        // One frame is less than the latency of two, so each banner but the last is destroyed with
        // its load still pending. Those stale loads must neither bring a banner back nor add to
        // the count.
        frames(1);
    }
    frames(2);
    EXPECT_EQ(net->liveBannerCount(), 1u);
    EXPECT_TRUE(net->bannerShown());
    // Works only if the network holds no owning pointer to the banner, since this releases the
    // last one the test has.
    banner.reset(); // let go without destroy: gone all the same
    EXPECT_EQ(net->liveBannerCount(), 0u);
    EXPECT_FALSE(net->bannerShown());
}

TEST_F(DeterministicNetwork, ACloseHandlerCanLoadTheNextAdvertisement) {
    make(AdFill::Ready);
    std::shared_ptr<plat::InterstitialAd> held;
    // Refers to itself by reference, so that each loaded advertisement can be given the same
    // function as its close handler. It has to outlive every callback that may still run.
    std::function<void()> load = [&] {
        net->loadInterstitial("unit", {}, [&](std::shared_ptr<plat::InterstitialAd> ad, auto) {
            held = std::move(ad);
            held->onClosed = load; // the next one loads as soon as this one is gone
        });
    };
    net->initialise(load);
    // Two frames for the initialise callback, and two more for the load which that callback
    // requests.
    frames(4);
    ASSERT_TRUE(held && held->canShow());
    // Keeps the closed advertisement alive, so the next one cannot be allocated at the same
    // address and make the pointer comparisons below meaningless.
    auto first = held;
    held->show();
    net->userClose();
    frames(2); // closed: the reload starts
    EXPECT_EQ(held, first);
    frames(2);
    ASSERT_NE(held, first);
    EXPECT_TRUE(held->canShow());
}

// The shared pointers keep both objects alive after the network is destroyed at the end of the
// inner block. From then on canShow() must be false and the other calls must return without
// touching the network.
TEST(SimulatedAdNetwork, AdvertisementsOutlivingTheNetworkDoNothing) {
    std::shared_ptr<plat::InterstitialAd> ad;
    std::shared_ptr<plat::BannerView> banner;
    {
        plat::SimulatedAdNetwork net(deterministic(AdFill::Ready));
        net.loadInterstitial("unit", {},
                             [&](std::shared_ptr<plat::InterstitialAd> a, auto) { ad = std::move(a); });
        net.advanceFrame();
        net.advanceFrame();
        banner = net.createBanner("unit", plat::BannerSize::Standard, plat::BannerPosition::Bottom);
    }
    ASSERT_TRUE(ad);
    EXPECT_FALSE(ad->canShow());
    ad->show();
    ad->destroy();
    banner->load({});
    banner->destroy();
}

// Waits for a count of events from another thread, with a deadline far beyond any sane latency.
class Waiter {
  public:
    // Runs on whichever thread delivers the callback and records that thread's id. Notifying after
    // the lock is released spares the woken thread from blocking on the mutex straight away.
    void note(std::string what) {
        {
            std::lock_guard lock(mutex_);
            seen_.push_back(std::move(what));
            threads_.push_back(std::this_thread::get_id());
        }
        changed_.notify_all();
    }
    // True once at least count events have been noted, false if ten seconds pass first. As the
    // predicate looks at the list itself, events noted before the call count too, and spurious
    // wake-ups do no harm.
    bool waitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return seen_.size() >= count; });
    }
    // Returns a copy made under the lock, so the caller can compare it while the other thread goes
    // on writing.
    std::vector<std::string> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::vector<std::thread::id> threads() {
        std::lock_guard lock(mutex_);
        return threads_;
    }

  private:
    // Guards both vectors, which grow together: entry i of threads_ is the thread that noted entry
    // i of seen_.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> seen_;
    std::vector<std::thread::id> threads_;
};

TEST(SimulatedAdNetworkThreaded, CallbacksArriveOnTheNetworksOwnThread) {
    plat::AdNetworkSettings settings;
    settings.latencySeconds = 0.01;
    Waiter waiter; // outlives the network, whose thread writes to it
    std::shared_ptr<plat::RewardedAd> rewarded;
    // Guards rewarded, which the network's thread writes and the test's thread reads. Both are
    // declared before the network, and so are destroyed after it.
    std::mutex adMutex;
    plat::SimulatedAdNetwork net(settings, kShopItems);

    net.initialise([&] {
        waiter.note("initialised");
        // Calling back into the network from its own callback must not lock up.
        net.loadRewarded("unit", {}, [&](std::shared_ptr<plat::RewardedAd> ad, std::optional<plat::AdError>) {
            // Set before the advertisement is handed to the test's thread, so the handler is in
            // place by the time show() can be called.
            ad->onClosed = [&] { waiter.note("closed"); };
            {
                std::lock_guard lock(adMutex);
                rewarded = std::move(ad);
            }
            // Noted only after the pointer is stored: once waitFor(2) succeeds, the test can count
            // on rewarded being set.
            waiter.note("loaded");
        });
    });
    ASSERT_TRUE(waiter.waitFor(2));
    {
        std::lock_guard lock(adMutex);
        ASSERT_TRUE(rewarded && rewarded->canShow());
        rewarded->show([&](const plat::Reward& r) { waiter.note("reward " + r.type); });
    }
    EXPECT_TRUE(net.fullScreenShowing());
    net.userWatchToEnd();
    net.userClose();
    // The two events so far plus the reward and the close make four.
    ASSERT_TRUE(waiter.waitFor(4));

    EXPECT_EQ(waiter.seen(), (std::vector<std::string>{"initialised", "loaded", "reward coins", "closed"}));
    for (std::thread::id id : waiter.threads())
        EXPECT_NE(id, std::this_thread::get_id());
}

TEST(SimulatedAdNetworkThreaded, ShutsDownPromptlyDroppingPendingCallbacks) {
    // Atomic because a callback, if one did run, would run on the network's thread; declared
    // outside the block so that it outlives the network.
    std::atomic<int> delivered{0};
    auto started = std::chrono::steady_clock::now();
    {
        plat::AdNetworkSettings settings;
        // Ten minutes, so all eleven callbacks are still pending when the block ends. The
        // destructor must cut the wait short to meet the limit of 60 seconds.
        settings.latencySeconds = 600;
        plat::SimulatedAdNetwork net(settings);
        for (int i = 0; i < 10; ++i)
            net.loadInterstitial("unit", {}, [&](auto, auto) { ++delivered; });
        net.initialise([&] { ++delivered; });
    }
    EXPECT_EQ(delivered.load(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
}

} // namespace
