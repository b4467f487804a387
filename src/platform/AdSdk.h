#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plat {

// The advertising service as the game sees it. Callbacks may arrive on another thread, as they do
// with a real network; whoever needs the main thread hands them over (MainThreadQueue).

struct AdError {
    std::string message;
};

// Targeting stays with the network: every request is the same.
struct AdRequest {};

struct Reward {
    double amount = 0.0;
    std::string type;
};

enum class BannerSize { Standard };
enum class BannerPosition { Bottom };

struct BannerExtent {
    int width = 0; // reference points
    int height = 0;
};

constexpr BannerExtent extentOf(BannerSize size) {
    switch (size) {
    case BannerSize::Standard:
        break;
    }
    return {320, 50};
}

// A banner shows itself once it has loaded and stays until destroyed. Handlers are read when load()
// is called, so set them first.
class BannerView {
  public:
    virtual ~BannerView() = default;

    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onLoadFailed;

    virtual void load(const AdRequest& request) = 0;
    virtual void destroy() = 0;
};

// A loaded full-screen advertisement; it can be shown once. Handlers are read when show() is called.
class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;

    std::function<void()> onClosed; // the user dismissed it
    std::function<void(const AdError&)> onFailedToShow;

    virtual bool canShow() const = 0; // loaded and not yet shown
    virtual void destroy() = 0;
};

class InterstitialAd : public FullScreenAd {
  public:
    virtual void show() = 0;
};

class RewardedAd : public FullScreenAd {
  public:
    // onReward runs only if the user earned the reward, before onClosed.
    virtual void show(std::function<void(const Reward&)> onReward) = 0;
};

class AdSdk {
  public:
    // Exactly one of the advertisement and the error is set.
    using InterstitialLoaded = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
    using RewardedLoaded = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;

    virtual ~AdSdk() = default;

    virtual void initialise(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<BannerView> createBanner(std::string unitId, BannerSize size,
                                                     BannerPosition position) = 0;
    virtual void loadInterstitial(std::string unitId, const AdRequest& request, InterstitialLoaded done) = 0;
    virtual void loadRewarded(std::string unitId, const AdRequest& request, RewardedLoaded done) = 0;

    // Called by the engine once per frame; a network that keeps its own thread ignores it.
    virtual void advanceFrame() {}
};

} // namespace plat
