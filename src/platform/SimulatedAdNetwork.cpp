/*
 * Plays the part of an advertisement network in memory: a request becomes a job on one queue, and
 * its handler is called when the job falls due. A worker thread runs the jobs after a real delay,
 * or, in deterministic mode, advanceFrame() runs them on the caller's thread after a number of
 * frames. Queue, banners and the full-screen advertisement on screen live in one core behind one
 * mutex, which is released before a handler is called so that the handler may call back in. A
 * full-screen advertisement is loaded, shown once, aged by tickShown() or userWatchToEnd() and
 * ended by userClose(), while screen() reports what a player would see.
 */
#include "platform/SimulatedAdNetwork.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

// Goes from Loaded to Spent when a showing begins or is made to fail, and to Destroyed from
// either. Nothing leads back, so each loaded advertisement gets at most one showing.
enum class Phase { Loaded, Spent, Destroyed };

// One loaded full-screen advertisement; guarded by the core's mutex.
struct AdRecord {
    std::uint64_t id = 0;
    AdShown kind = AdShown::None;
    HouseAd creative;
    Phase phase = Phase::Loaded;
};

// Only one of the two due fields is used, by mode: dueFrame when deterministic, dueTime otherwise.
struct Job {
    std::uint64_t seq = 0;
    std::uint64_t dueFrame = 0;
    Clock::time_point dueTime;
    std::function<void()> run;
};

// Exists from createBanner() until the banner is destroyed, so an entry that is not loaded yet is
// normal.
struct LiveBanner {
    std::uint64_t id = 0;
    bool loaded = false;
    std::uint64_t loadedOrder = 0; // the most recently loaded one is on screen
    std::string headline;
};

// The handlers are taken over when the showing starts, so closing needs only this and not the
// advertisement object.
struct Showing {
    std::shared_ptr<AdRecord> record;
    double seconds = 0.0;
    std::function<void()> onClosed;
    std::function<void(const Reward&)> onReward;
};

} // namespace

// The network and its worker own the core, while banners and advertisements hold it weakly: once
// it is gone their calls do nothing. Queued jobs hold a plain pointer, because a shared one inside
// the core's own queue would make the core keep itself alive.
class AdNetworkCore : public std::enable_shared_from_this<AdNetworkCore> {
  public:
    explicit AdNetworkCore(AdNetworkSettings s, std::vector<HouseAd> ads)
        : settings(s), houseAds(std::move(ads)) {}

    // Constant after construction, so these two are read without the lock.
    const AdNetworkSettings settings;
    const std::vector<HouseAd> houseAds;

    mutable std::mutex mutex;
    std::condition_variable wake;
    // Set once, under the lock: from then on new jobs are refused and the worker loop ends.
    bool stopped = false;
    std::deque<Job> jobs; // ordered by due time, then scheduling order
    std::uint64_t nextSeq = 0;
    std::uint64_t frame = 0;
    std::uint64_t nextId = 1;
    std::size_t nextHouseAd = 0;
    std::vector<LiveBanner> banners;
    std::uint64_t bannerLoads = 0;
    std::optional<Showing> showing;

    // Caller holds the lock and notifies `wake` after releasing it.
    void scheduleLocked(std::function<void()> run) {
        // Work requested after the stop is dropped together with its handlers, which are not
        // called.
        if (stopped) return;
        Job job;
        job.seq = nextSeq++;
        if (settings.deterministic) {
            // At least one frame ahead, so no answer arrives in the frame it was asked for: at
            // frame 10 a latency of 0 gives frame 11, and a latency of 3 gives frame 13.
            job.dueFrame =
                frame + static_cast<std::uint64_t>(std::max(1, settings.deterministicLatencyFrames));
        } else {
            // NaN, infinite and negative delays count as zero; a value that is not finite could
            // not be converted to clock ticks.
            double latency =
                std::isfinite(settings.latencySeconds) ? std::max(0.0, settings.latencySeconds) : 0.0;
            job.dueTime = Clock::now() +
                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(latency));
        }
        job.run = std::move(run);
        auto byDue = [this](const Job& a, const Job& b) {
            return settings.deterministic ? a.dueFrame < b.dueFrame : a.dueTime < b.dueTime;
        };
        // upper_bound goes past jobs with the same due time, so equals run in the order they were
        // requested: with 5, 7, 7, 9 queued, a new 7 lands just before the 9.
        jobs.insert(std::upper_bound(jobs.begin(), jobs.end(), job, byDue), std::move(job));
    }

    // Takes the lock itself, so a caller already holding it must use scheduleLocked() instead or
    // it would deadlock.
    void schedule(std::function<void()> run) {
        {
            std::lock_guard lock(mutex);
            scheduleLocked(std::move(run));
        }
        wake.notify_one();
    }

    // Caller holds the lock. Banners and full-screen advertisements draw from the same rotation:
    // with two house ads, successive loads get the first, the second, then the first again. An
    // empty list gives a plain placeholder.
    HouseAd nextCreativeLocked() {
        if (houseAds.empty()) return {"Advertisement", ""};
        HouseAd ad = houseAds[nextHouseAd % houseAds.size()];
        nextHouseAd = (nextHouseAd + 1) % houseAds.size();
        return ad;
    }

    // Caller holds the lock, and the pointer is good only while it does: another banner created or
    // removed can move the entries.
    LiveBanner* bannerLocked(std::uint64_t id) {
        auto it =
            std::find_if(banners.begin(), banners.end(), [id](const LiveBanner& b) { return b.id == id; });
        return it == banners.end() ? nullptr : &*it;
    }

    // An unknown id is no error, which lets a banner be destroyed by hand and again by its
    // destructor.
    void removeBanner(std::uint64_t id) {
        std::lock_guard lock(mutex);
        std::erase_if(banners, [id](const LiveBanner& b) { return b.id == id; });
    }

    // With a close delay of 10 seconds and a rewarded duration of 6, a rewarded advertisement can
    // be closed at 6, any other at 10.
    double closeAfter(AdShown kind) const {
        // A rewarded advertisement watched to the end may always be closed.
        return kind == AdShown::Rewarded
                   ? std::min(settings.closeButtonDelaySeconds, settings.rewardedDurationSeconds)
                   : settings.closeButtonDelaySeconds;
    }

    // Holds the lock except while waiting or running a job. Every wake-up goes back to the top and
    // looks at the queue afresh, since the wake may be spurious, a stop, or a new job due before
    // the one waited for.
    void workerLoop() {
        std::unique_lock lock(mutex);
        while (!stopped) {
            if (jobs.empty()) {
                wake.wait(lock);
                continue;
            }
            Clock::time_point due = jobs.front().dueTime; // a copy: the queue changes while we wait
            if (Clock::now() < due) {
                wake.wait_until(lock, due);
                continue;
            }
            {
                Job job = std::move(jobs.front());
                jobs.pop_front();
                // The job takes the mutex itself and its handler may call the network, so running
                // it locked would deadlock.
                lock.unlock();
                job.run();
            } // the job's captures go before relocking: they may hold the last reference to a banner
            lock.lock();
        }
    }
};

namespace {

// Only a handle: the banner's state is in the core under its id, and jobs carry that id rather
// than this object, which may be gone when they run.
class SimBanner final : public BannerView {
  public:
    SimBanner(std::weak_ptr<AdNetworkCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}
    // Takes the core's mutex, so the last reference to a banner must not be dropped while that
    // mutex is held.
    ~SimBanner() override { destroy(); }

    // The handlers are copied here, so they must be set before the call; one set later serves only
    // later loads.
    void load(const AdRequest&) override {
        auto core = core_.lock();
        if (!core) return;
        AdNetworkCore* c = core.get();
        std::uint64_t id = id_;
        if (c->settings.fill == AdFill::Empty) {
            c->schedule([c, id, failed = onLoadFailed] {
                {
                    std::lock_guard lock(c->mutex);
                    // A banner destroyed while its load was pending gets neither handler.
                    if (!c->bannerLocked(id)) return;
                }
                if (failed) failed(AdError{SimulatedAdNetwork::kNoFillMessage});
            });
            return;
        }
        c->schedule([c, id, loaded = onLoaded] {
            {
                std::lock_guard lock(c->mutex);
                LiveBanner* b = c->bannerLocked(id);
                if (!b) return; // destroyed while loading
                b->loaded = true;
                // Reloading brings a banner back on top: A loads as 1, B as 2, and A again as 3
                // hides B.
                b->loadedOrder = ++c->bannerLoads;
                b->headline = c->nextCreativeLocked().headline;
            }
            if (loaded) loaded();
        });
    }

    void destroy() override {
        if (auto core = core_.lock()) core->removeBanner(id_);
    }

  private:
    std::weak_ptr<AdNetworkCore> core_;
    std::uint64_t id_;
};

// Shared by both kinds of full-screen advertisement.
class FullScreenPart {
  public:
    // The record is shared with the core's showing and with pending jobs, which check its phase
    // even after the advertisement object has gone.
    FullScreenPart(std::weak_ptr<AdNetworkCore> core, std::shared_ptr<AdRecord> record)
        : core_(std::move(core)), record_(std::move(record)) {}

    // Looks at this advertisement's own phase only, so it can be true while another one is on
    // screen; show() then reports a failure.
    bool canShow() const {
        auto core = core_.lock();
        if (!core) return false;
        std::lock_guard lock(core->mutex);
        return record_->phase == Phase::Loaded;
    }

    // A failure is reported through a job, not from inside this call, so the caller's own state is
    // settled before onFailedToShow runs.
    void show(const FullScreenAd& ad, std::function<void(const Reward&)> onReward) {
        auto core = core_.lock();
        if (!core) return;
        AdNetworkCore* c = core.get();
        {
            std::lock_guard lock(c->mutex);
            std::string failure;
            switch (record_->phase) {
            case Phase::Destroyed:
                return;
            case Phase::Spent:
                failure = "The advertisement has already been shown";
                break;
            case Phase::Loaded:
                // The phase stays Loaded here, so the same advertisement can be shown once the
                // other has closed.
                if (c->showing) {
                    failure = "Another advertisement is already showing";
                } else if (c->settings.fill == AdFill::Failing) {
                    // A simulated failure uses the advertisement up: a second show() reports that
                    // it has already been shown.
                    record_->phase = Phase::Spent;
                    failure = SimulatedAdNetwork::kShowFailedMessage;
                } else {
                    record_->phase = Phase::Spent;
                    c->showing = Showing{record_, 0.0, ad.onClosed, std::move(onReward)};
                }
                break;
            }
            if (!failure.empty()) {
                // The lock is already held, hence scheduleLocked(); destroying the advertisement
                // before the job runs silences the report.
                c->scheduleLocked([c, record = record_, failed = ad.onFailedToShow, failure] {
                    {
                        std::lock_guard inner(c->mutex);
                        if (record->phase == Phase::Destroyed) return;
                    }
                    if (failed) failed(AdError{failure});
                });
            }
        }
        c->wake.notify_one();
    }

    // Destroying the advertisement on screen takes it off at once, with neither onClosed nor a
    // reward.
    void destroy() {
        auto core = core_.lock();
        if (!core) return;
        std::optional<Showing> gone; // its handlers are let go of outside the lock
        std::lock_guard lock(core->mutex);
        record_->phase = Phase::Destroyed;
        if (core->showing && core->showing->record == record_) gone.swap(core->showing);
    }

  private:
    std::weak_ptr<AdNetworkCore> core_;
    std::shared_ptr<AdRecord> record_;
};

class SimInterstitial final : public InterstitialAd {
  public:
    explicit SimInterstitial(FullScreenPart part) : part_(std::move(part)) {}
    bool canShow() const override { return part_.canShow(); }
    void show() override { part_.show(*this, nullptr); }
    void destroy() override { part_.destroy(); }

  private:
    FullScreenPart part_;
};

class SimRewarded final : public RewardedAd {
  public:
    explicit SimRewarded(FullScreenPart part) : part_(std::move(part)) {}
    bool canShow() const override { return part_.canShow(); }
    void show(std::function<void(const Reward&)> onReward) override {
        part_.show(*this, std::move(onReward));
    }
    void destroy() override { part_.destroy(); }

  private:
    FullScreenPart part_;
};

// The fill is examined when the job runs, so an empty answer takes as long as a good one.
// AdFill::Failing still loads here and fails only at show().
template <class Concrete, class Interface>
void loadFullScreen(AdNetworkCore* c, AdShown kind,
                    std::function<void(std::shared_ptr<Interface>, std::optional<AdError>)> done) {
    c->schedule([c, kind, done = std::move(done)] {
        if (c->settings.fill == AdFill::Empty) {
            if (done) done(nullptr, AdError{SimulatedAdNetwork::kNoFillMessage});
            return;
        }
        auto record = std::make_shared<AdRecord>();
        record->kind = kind;
        {
            std::lock_guard lock(c->mutex);
            record->id = c->nextId++;
            record->creative = c->nextCreativeLocked();
        }
        // weak_from_this() needs the core to be owned by a shared pointer, as the network's
        // constructor arranges. The advertisement is built and handed over with the lock released.
        auto ad = std::make_shared<Concrete>(FullScreenPart(c->weak_from_this(), std::move(record)));
        if (done) done(std::move(ad), std::nullopt);
    });
}

} // namespace

SimulatedAdNetwork::SimulatedAdNetwork(AdNetworkSettings settings, std::vector<HouseAd> houseAds)
    : settings_(settings), core_(std::make_shared<AdNetworkCore>(settings, std::move(houseAds))) {
    // The thread's own reference keeps the core alive until the loop returns, even when the
    // destructor has to detach the thread.
    if (!settings_.deterministic) worker_ = std::thread([core = core_] { core->workerLoop(); });
}

// Jobs that have not started are dropped without calling their handlers. One already running on
// the worker is waited for, unless it is the one destroying the network.
SimulatedAdNetwork::~SimulatedAdNetwork() {
    std::deque<Job> dropped; // their captures go outside the lock
    std::optional<Showing> shown;
    {
        std::lock_guard lock(core_->mutex);
        core_->stopped = true;
        dropped.swap(core_->jobs);
        shown.swap(core_->showing);
    }
    // Comes after the flag is set under the lock, so a worker about to wait either sees the flag
    // or gets this wake-up.
    core_->wake.notify_all();
    if (worker_.joinable()) {
        // Destroyed from one of our own callbacks: the worker ends by itself once that returns.
        if (worker_.get_id() == std::this_thread::get_id())
            worker_.detach();
        else
            worker_.join();
    }
}

void SimulatedAdNetwork::initialise(std::function<void()> onComplete) {
    core_->schedule([done = std::move(onComplete)] {
        if (done) done();
    });
}

// The banner counts as live at once but is not visible until a load succeeds. Unit, size and
// position have no effect on the simulation.
std::shared_ptr<BannerView> SimulatedAdNetwork::createBanner(std::string, BannerSize, BannerPosition) {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(core_->mutex);
        id = core_->nextId++;
        core_->banners.push_back(LiveBanner{id, false, 0, {}});
    }
    return std::make_shared<SimBanner>(core_, id);
}

void SimulatedAdNetwork::loadInterstitial(std::string, const AdRequest&, InterstitialLoaded done) {
    loadFullScreen<SimInterstitial, InterstitialAd>(core_.get(), AdShown::Interstitial, std::move(done));
}

void SimulatedAdNetwork::loadRewarded(std::string, const AdRequest&, RewardedLoaded done) {
    loadFullScreen<SimRewarded, RewardedAd>(core_.get(), AdShown::Rewarded, std::move(done));
}

// Due jobs are moved out first and run unlocked, in due order. The queue is sorted, so the search
// stops at the first job of a later frame; anything a handler requests waits for a later call.
void SimulatedAdNetwork::advanceFrame() {
    if (!settings_.deterministic) return;
    std::vector<Job> due;
    {
        std::lock_guard lock(core_->mutex);
        ++core_->frame;
        while (!core_->jobs.empty() && core_->jobs.front().dueFrame <= core_->frame) {
            due.push_back(std::move(core_->jobs.front()));
            core_->jobs.pop_front();
        }
    }
    for (Job& job : due)
        job.run();
}

void SimulatedAdNetwork::tickShown(double realSeconds) {
    // Written as a negated comparison so that NaN is turned away too; a single infinite step would
    // leave the time shown infinite.
    if (!(realSeconds > 0.0) || !std::isfinite(realSeconds)) return;
    std::lock_guard lock(core_->mutex);
    if (core_->showing) core_->showing->seconds += realSeconds;
}

void SimulatedAdNetwork::userWatchToEnd() {
    std::lock_guard lock(core_->mutex);
    if (!core_->showing) return;
    Showing& s = *core_->showing;
    double end = s.record->kind == AdShown::Rewarded ? settings_.rewardedDurationSeconds
                                                     : settings_.closeButtonDelaySeconds;
    // Only moves time forward: with an end of 30, 12 seconds becomes 30 while 40 stays 40. The
    // advertisement remains on screen until it is closed.
    s.seconds = std::max(s.seconds, end);
}

// An early close of a rewarded advertisement still leads to onClosed, just without the reward.
void SimulatedAdNetwork::userClose() {
    {
        std::lock_guard lock(core_->mutex);
        if (!core_->showing) return;
        Showing s = std::move(*core_->showing);
        // The screen is free from here on, so another advertisement can be shown before the
        // onClosed job has run.
        core_->showing.reset();
        bool earned = s.record->kind == AdShown::Rewarded && s.seconds >= settings_.rewardedDurationSeconds;
        AdNetworkCore* c = core_.get();
        c->scheduleLocked(
            [c, record = s.record, earned, closed = std::move(s.onClosed), reward = std::move(s.onReward)] {
                {
                    std::lock_guard inner(c->mutex);
                    if (record->phase == Phase::Destroyed) return;
                }
                // The reward comes before the close, so a close handler can already count on it.
                if (earned && reward) reward(Reward{kRewardAmount, kRewardType});
                if (closed) closed();
            });
    }
    core_->wake.notify_one();
}

// Returns a copy taken under one lock, so its fields agree with each other.
AdScreenState SimulatedAdNetwork::screen() const {
    AdScreenState state;
    std::lock_guard lock(core_->mutex);
    if (const auto& s = core_->showing) {
        AdShown kind = s->record->kind;
        state.shown = kind;
        state.headline = s->record->creative.headline;
        state.body = s->record->creative.body;
        state.secondsShown = s->seconds;
        double end =
            kind == AdShown::Rewarded ? settings_.rewardedDurationSeconds : settings_.closeButtonDelaySeconds;
        // For a rewarded duration of 30 and a close delay of 5, at 12 seconds 18 are left, nothing
        // is earned yet, and the close button is already visible.
        state.secondsLeft = std::max(0.0, end - s->seconds);
        state.rewardEarned = kind == AdShown::Rewarded && s->seconds >= settings_.rewardedDurationSeconds;
        state.closeButtonVisible = s->seconds >= core_->closeAfter(kind);
    }
    // One banner at most is visible, the latest loaded; destroying it uncovers the one loaded
    // before it.
    const LiveBanner* top = nullptr;
    for (const LiveBanner& b : core_->banners)
        if (b.loaded && (!top || b.loadedOrder > top->loadedOrder)) top = &b;
    if (top) {
        state.bannerVisible = true;
        state.bannerHeadline = top->headline;
    }
    return state;
}

bool SimulatedAdNetwork::fullScreenShowing() const {
    std::lock_guard lock(core_->mutex);
    return core_->showing.has_value();
}

bool SimulatedAdNetwork::bannerShown() const {
    std::lock_guard lock(core_->mutex);
    return std::any_of(core_->banners.begin(), core_->banners.end(),
                       [](const LiveBanner& b) { return b.loaded; });
}

// Includes banners still loading or never loaded, so it can be above zero while bannerShown() is
// false.
std::size_t SimulatedAdNetwork::liveBannerCount() const {
    std::lock_guard lock(core_->mutex);
    return core_->banners.size();
}

} // namespace plat
