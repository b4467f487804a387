#pragma once

#include "platform/AdSdk.h"

#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace plat {

enum class AdFill {
    Ready,   // everything loads and shows
    Empty,   // nothing loads: "No fill"
    Failing, // full-screen advertisements load, but showing them fails
};

struct AdNetworkSettings {
    AdFill fill = AdFill::Ready;
    double latencySeconds = 0.5; // threaded mode: delay before each callback
    // Deterministic mode: no thread; callbacks run inside advanceFrame(), the given number of calls
    // (at least 1) after they were scheduled, in scheduling order.
    bool deterministic = false;
    int deterministicLatencyFrames = 2;
    double closeButtonDelaySeconds = 5.0;
    double rewardedDurationSeconds = 15.0;
};

// What an advertisement promotes; the game supplies its own.
struct HouseAd {
    std::string headline;
    std::string body;
};

enum class AdShown { None, Interstitial, Rewarded };

class AdNetworkCore;

// What the front end draws for the advertising network.
struct AdScreenState {
    AdShown shown = AdShown::None;
    std::string headline;
    std::string body;
    double secondsShown = 0.0;
    // Rewarded: time until the reward is earned; interstitial: time until it may be closed.
    double secondsLeft = 0.0;
    bool closeButtonVisible = false;
    bool rewardEarned = false;

    bool bannerVisible = false;
    BannerSize bannerSize = BannerSize::Standard;
    std::string bannerHeadline;
};

// The game's own advertising network: it serves house advertisements for what the game supplies,
// one after another. Callbacks come on its worker thread after the latency, like a real network's,
// or, in deterministic mode, from advanceFrame() on the caller's thread. A full-screen advertisement
// stays up until the user closes it; the front end keeps the game suspended meanwhile.
// Every operation is safe from any thread. Advertisements outliving the network do nothing.
class SimulatedAdNetwork : public AdSdk {
  public:
    // Message of a show in Failing mode.
    static constexpr const char* kShowFailedMessage = "Internal error: the advertisement could not be shown";
    static constexpr const char* kNoFillMessage = "No fill";
    static constexpr double kRewardAmount = 10.0;
    static constexpr const char* kRewardType = "coins";

    explicit SimulatedAdNetwork(AdNetworkSettings settings = {}, std::vector<HouseAd> houseAds = {});
    ~SimulatedAdNetwork() override; // pending callbacks are dropped
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    void initialise(std::function<void()> onComplete) override;
    std::shared_ptr<BannerView> createBanner(std::string unitId, BannerSize size,
                                             BannerPosition position) override;
    void loadInterstitial(std::string unitId, const AdRequest& request, InterstitialLoaded done) override;
    void loadRewarded(std::string unitId, const AdRequest& request, RewardedLoaded done) override;
    void advanceFrame() override;

    // The user's side of a shown advertisement.
    void tickShown(double realSeconds); // counts down; shows the close button, earns the reward
    void userClose();                   // closes: the reward callback if earned, then onClosed
    void userWatchToEnd();              // jumps to the end of the countdown; stays up until closed

    AdScreenState screen() const;
    bool fullScreenShowing() const;
    bool bannerShown() const;
    std::size_t liveBannerCount() const; // created and not destroyed

    const AdNetworkSettings& settings() const { return settings_; }

  private:
    AdNetworkSettings settings_;
    std::shared_ptr<AdNetworkCore> core_;
    std::thread worker_;
};

} // namespace plat
