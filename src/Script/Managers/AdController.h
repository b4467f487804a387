#pragma once

#include "platform/AdSdk.h"
#include "platform/Behaviour.h"
#include "platform/Handle.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

// The game's one gateway to the advertising network: initialises it once, keeps an interstitial
// and a rewarded advertisement loaded, shows the banner when asked, and turns an earned reward
// into the class-wide notification OnRewardedAdClosed.
class AdController : public plat::Behaviour {
  public:
    static plat::ObjectHandle Instance;
    static AdController* live();

    using RewardHandler = std::function<void(int)>;
    // Class-wide, so it works before any controller exists. The token unsubscribes.
    static int SubscribeRewardedAdClosed(RewardHandler handler);
    static void UnsubscribeRewardedAdClosed(int token);
    static std::size_t rewardSubscribers() { return handlers().size(); }

    AdController();
    ~AdController() override;

    void OnCreated() override;
    void OnFirstFrame() override;

    void ShowBannerAd();
    void LoadInterstitialAd();
    bool IsInterstitialReady() const;
    void ShowInterstitialAd();
    bool IsRewardedAdReady() const;
    void ShowRewardedAd(int coin);

    // How many times this controller initialised the network (for tests and tools).
    int initialisations() const { return initialisations_; }

  private:
    void LoadBannerAd();
    void LoadRewardedAd();
    void info(const std::string& line);
    void error(const std::string& line);
    // Wraps a network callback so that it runs on the main thread, at the next frame, and only while
    // this controller is alive.
    template <class... Args>
    std::function<void(Args...)> onMain(std::function<void(AdController&, Args...)> f);
    static std::vector<std::pair<int, RewardHandler>>& handlers();
    static void raiseRewardedAdClosed(int coin);

    std::string nativeAdUnitId;
    std::string bannerAdUnitId;
    std::string rewardedAdUnitId;
    std::string interestitialAdUnitId;
    std::shared_ptr<plat::BannerView> bannerView;
    std::shared_ptr<plat::InterstitialAd> interstitialAd;
    std::shared_ptr<plat::RewardedAd> rewardedAd;
    std::shared_ptr<void> nativeOverlayAd;

    struct Relay;
    std::shared_ptr<Relay> relay_;
    bool duplicate_ = false;
    int initialisations_ = 0;
};

} // namespace game
