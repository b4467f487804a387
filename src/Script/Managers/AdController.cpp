/*
 * Loads and shows banner, interstitial and rewarded advertisements and tells subscribers when a
 * reward is earned. The first copy claims the instance and connects the relay, then initialises
 * the network on its first frame; the answer to that loads the first interstitial and rewarded
 * ads, and closing one requests its successor. Network callbacks go through onMain and the relay,
 * so they reach the controller only from the main queue and only while it exists. When there is no
 * network, the load methods return without doing anything.
 */
#include "Script/Managers/AdController.h"

#include "Script/Managers/AdIdentifiers.h"

#include "Script/Core/SingleInstance.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Object.h"
#include "platform/World.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace game {

plat::ObjectHandle AdController::Instance;

// The network calls back on its own thread. Everything it says is handed to the main thread's
// queue; once the controller is gone the relay drops it.
struct AdController::Relay {
    // Guards queue, which the destructor clears while a network thread may be in the middle of
    // posting.
    std::mutex mutex;
    plat::MainThreadQueue* queue = nullptr;
    // Looked up only inside queued tasks, so the network's thread never resolves it.
    plat::ObjectHandle controller;

    void post(std::function<void()> task) {
        std::lock_guard lock(mutex);
        // The queue is null before OnCreated, in a duplicate and after destruction; a task posted
        // then is dropped.
        if (queue) queue->post(std::move(task));
    }
};

namespace {
// The format drops trailing zeros, so 2.0 reads as 2 and 0.5 stays 0.5. Fifteen digits with sign,
// point and exponent fit the buffer.
std::string formatAmount(double amount) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", amount);
    return buf;
}
} // namespace

AdController* AdController::live() {
    return liveInstance<AdController>(Instance);
}

// The list is built on first use, so a subscriber that registers during static initialisation
// already finds it ready.
std::vector<std::pair<int, AdController::RewardHandler>>& AdController::handlers() {
    static std::vector<std::pair<int, RewardHandler>> list;
    return list;
}

int AdController::SubscribeRewardedAdClosed(RewardHandler handler) {
    static int next = 0;
    // Tokens count up from 1 and are not reused after an unsubscribe, so an old token cannot
    // remove a newer handler.
    handlers().emplace_back(++next, std::move(handler));
    return next;
}

void AdController::UnsubscribeRewardedAdClosed(int token) {
    std::erase_if(handlers(), [token](const auto& h) { return h.first == token; });
}

void AdController::raiseRewardedAdClosed(int coin) {
    // A copy, so a handler may unsubscribe while the notification goes round.
    auto list = handlers();
    // Because the round runs over the copy, a handler removed during it is still called this time,
    // and one added during it waits for the next reward.
    for (auto& [token, handler] : list)
        if (handler) handler(coin);
}

AdController::AdController()
    : nativeAdUnitId(ads::kApplicationId), bannerAdUnitId(ads::kBannerUnitId),
      rewardedAdUnitId(ads::kRewardedUnitId), interestitialAdUnitId(ads::kInterstitialUnitId),
      relay_(std::make_shared<Relay>()) {}

// Callbacks still held by the network share the relay and can outlive this object. Clearing the
// queue under the lock waits for a post in progress and turns later ones into nothing.
AdController::~AdController() {
    std::lock_guard lock(relay_->mutex);
    relay_->queue = nullptr;
}

// The outer lambda runs on the network's thread and only copies the arguments into a task. The
// inner one runs from the queue and looks the controller up afresh, so a controller destroyed
// between the two steps is skipped. The wrapper holds the relay instead of the controller, so a
// stored callback does not keep the controller alive.
template <class... Args>
std::function<void(Args...)> AdController::onMain(std::function<void(AdController&, Args...)> f) {
    std::shared_ptr<Relay> relay = relay_;
    return [relay, f = std::move(f)](Args... args) {
        relay->post([relay, f, args...]() {
            plat::Object* o = relay->controller.get();
            if (auto* c = o ? o->find<AdController>() : nullptr) f(*c, args...);
        });
    };
}

void AdController::info(const std::string& line) {
    world().log().info(line);
}
void AdController::error(const std::string& line) {
    world().log().error(line);
}

void AdController::OnCreated() {
    // A duplicate leaves before its relay is connected, and the flag keeps its OnFirstFrame from
    // initialising the network a second time.
    if (!claimSingleInstance(Instance, *this)) {
        duplicate_ = true;
        return;
    }
    relay_->queue = &world().mainQueue();
    relay_->controller = object().handle();
}

void AdController::OnFirstFrame() {
    if (duplicate_) return;
    plat::AdSdk* sdk = world().ads();
    if (!sdk) {
        error("No advertising network is available; advertisements are off.");
        return;
    }
    ++initialisations_;
    // The first loads wait for this answer, so they are not requested before the network is ready.
    sdk->initialise(onMain<>(std::function<void(AdController&)>([](AdController& c) {
        c.info("Simulated ad network initialised.");
        c.LoadRewardedAd();
        c.LoadInterstitialAd();
    })));
}

void AdController::ShowBannerAd() {
    LoadBannerAd();
}

void AdController::LoadBannerAd() {
    plat::AdSdk* sdk = world().ads();
    if (!sdk) return;
    // The start menu asks for a banner at every scene start, so the previous one is destroyed
    // first to keep them from piling up.
    if (bannerView) {
        bannerView->destroy();
        bannerView.reset();
    }
    bannerView = sdk->createBanner(bannerAdUnitId, plat::BannerSize::Standard, plat::BannerPosition::Bottom);
    if (!bannerView) return;
    plat::AdRequest request;
    // Both callbacks are attached before the load begins, so even an immediate answer is heard.
    bannerView->onLoaded =
        onMain<>(std::function<void(AdController&)>([](AdController& c) { c.info("Banner ad loaded."); }));
    bannerView->onLoadFailed = onMain<plat::AdError>(std::function<void(AdController&, plat::AdError)>(
        [](AdController& c, plat::AdError e) { c.info("Banner ad failed to load: " + e.message); }));
    bannerView->load(request);
}

void AdController::LoadInterstitialAd() {
    plat::AdSdk* sdk = world().ads();
    if (!sdk) return;
    if (interstitialAd) {
        interstitialAd->destroy();
        interstitialAd.reset();
    }
    using Ad = std::shared_ptr<plat::InterstitialAd>;
    using Err = std::optional<plat::AdError>;
    sdk->loadInterstitial(
        interestitialAdUnitId, plat::AdRequest{},
        onMain<Ad, Err>(std::function<void(AdController&, Ad, Err)>([](AdController& c, Ad ad, Err err) {
            // A failed load stores nothing and makes no new request by itself.
            if (!ad || err) {
                c.error("Interstitial ad failed to load: " + (err ? err->message : std::string()));
                return;
            }
            c.interstitialAd = ad;
            c.info("Interstitial ad loaded");
            // This runs from the main queue at a later frame, so the reload does not destroy the
            // closed ad from inside that ad's own callback.
            ad->onClosed = c.onMain<>(std::function<void(AdController&)>([](AdController& self) {
                self.info("Interstitial ad closed");
                self.LoadInterstitialAd();
            }));
            ad->onFailedToShow = c.onMain<plat::AdError>(
                std::function<void(AdController&, plat::AdError)>([](AdController& self, plat::AdError e) {
                    self.info("Interstitial ad failed to show: " + e.message);
                }));
        })));
}

bool AdController::IsInterstitialReady() const {
    return interstitialAd && interstitialAd->canShow();
}

void AdController::ShowInterstitialAd() {
    if (IsInterstitialReady()) {
        interstitialAd->show();
        info("Interstitial Ad Shown");
    } else {
        info("Interstitial ad not ready");
    }
}

void AdController::LoadRewardedAd() {
    plat::AdSdk* sdk = world().ads();
    if (!sdk) return;
    if (rewardedAd) {
        rewardedAd->destroy();
        rewardedAd.reset();
    }
    using Ad = std::shared_ptr<plat::RewardedAd>;
    using Err = std::optional<plat::AdError>;
    sdk->loadRewarded(
        rewardedAdUnitId, plat::AdRequest{},
        onMain<Ad, Err>(std::function<void(AdController&, Ad, Err)>([](AdController& c, Ad ad, Err err) {
            if (!ad || err) {
                c.error("Rewarded ad failed to load:" + (err ? err->message : std::string()));
                return;
            }
            c.rewardedAd = ad;
            c.info("Rewarded ad loaded.");
            ad->onClosed = c.onMain<>(std::function<void(AdController&)>([](AdController& self) {
                self.error("Rewarded ad closed.");
                self.LoadRewardedAd();
            }));
            ad->onFailedToShow = c.onMain<plat::AdError>(
                std::function<void(AdController&, plat::AdError)>([](AdController& self, plat::AdError e) {
                    self.error("Rewarded ad failed to show:" + e.message);
                }));
        })));
}

bool AdController::IsRewardedAdReady() const {
    return rewardedAd && rewardedAd->canShow();
}

void AdController::ShowRewardedAd(int coin) {
    if (!IsRewardedAdReady()) {
        info("Rewarded ad not ready");
        return;
    }
    // Subscribers receive the coin value given by the caller; the network's own amount is only
    // logged. ShowRewardedAd(2) with a reported amount of 10 therefore announces 2.
    auto earned = onMain<plat::Reward>(
        std::function<void(AdController&, plat::Reward)>([coin](AdController& c, plat::Reward reward) {
            c.info("User earned reward: " + formatAmount(reward.amount) + " " + reward.type);
            if (!handlers().empty()) raiseRewardedAdClosed(coin);
        }));
    // A network may report one show's reward more than once (a retry, a second thread of its own);
    // the show pays once.
    auto paid = std::make_shared<std::atomic<bool>>(false);
    rewardedAd->show([paid, earned](const plat::Reward& reward) {
        // The exchange returns the earlier value, so just one caller sees false even when two
        // threads report together. The flag is made anew for each show, so the next show can pay
        // again.
        if (!paid->exchange(true)) earned(reward);
    });
}

} // namespace game
