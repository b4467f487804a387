/*
 * Keeps the game state that other behaviours read and write, and moves its lasting part to and
 * from the settings store. OnCreated settles which copy is the one instance, OnEnabled subscribes
 * that copy to ad rewards, and OnFirstFrame loads the saved counts while a routine waits to open
 * the play scene. During play it makes the player's arrows; at a level's end SaveLevel or Losegame
 * stores progress and starts a delayed menu. Delayed work runs in routines, which look objects up
 * again after each wait.
 */
#include "Script/Core/Manage.h"

#include "Script/Managers/AdController.h"
#include "Script/Managers/AudioManager.h"

#include "Script/Core/SingleInstance.h"
#include "platform/Inspect.h"
#include "platform/Object.h"
#include "platform/Saturate.h"
#include "platform/SettingsStore.h"

#include <algorithm>

namespace game {

namespace {

constexpr std::int32_t kLastLevel = 40;

// A stored value brought into the range the game itself writes, so that a file edited by hand or
// written by something else cannot start a game with negative coins or below the first level. A
// "Lock" past the last level is kept: the level is capped where it is used. An absent key keeps the
// field's starting value, which is scene data.
std::int32_t stored(const plat::SettingsStore& store, const char* key, std::int32_t starting,
                    std::int32_t lowest) {
    // With a lowest value of 0, a stored -5 becomes 0 and a stored 7 stays 7. The floor is not
    // applied to the starting value.
    return store.has(key) ? std::max(store.get(key, starting), lowest) : starting;
}

} // namespace

plat::ObjectHandle Manage::Instance;

Manage* Manage::live() {
    return liveInstance<Manage>(Instance);
}

void Manage::OnCreated() {
    // A copy that loses the claim stays marked, so OnEnabled and OnFirstFrame return early and it
    // neither subscribes nor reads the store.
    if (!claimSingleInstance(Instance, *this)) {
        duplicate_ = true;
        return;
    }
}

void Manage::OnEnabled() {
    // A nonzero subscription id doubles as the "already subscribed" flag, so enabling twice does
    // not credit a reward twice.
    if (duplicate_ || rewardSubscription_) return;
    plat::ObjectHandle self = object().handle();
    // The callback holds a handle instead of this and resolves it when called, so a reward
    // arriving after the object has gone does nothing.
    rewardSubscription_ = AdController::SubscribeRewardedAdClosed([self](int coin) {
        plat::Object* o = self.get();
        if (auto* m = o ? o->find<Manage>() : nullptr) m->OnRewardGranted(coin);
    });
}

void Manage::OnDisabled() {
    if (!rewardSubscription_) return;
    AdController::UnsubscribeRewardedAdClosed(rewardSubscription_);
    // Back to zero, so that the next OnEnabled subscribes again.
    rewardSubscription_ = 0;
}

void Manage::OnFirstFrame() {
    if (duplicate_) return;
    ResumeGame = false;
    StartRoutine(Logo());
    const plat::SettingsStore& store = world().store();
    NumberOfThreeArrows = stored(store, "NumberOfThreeArrows", NumberOfThreeArrows, 0);
    NumberOfShield = stored(store, "NumberOfShield", NumberOfShield, 0);
    NumberOfShootings = stored(store, "NumberOfShootings", NumberOfShootings, 0);
    NumberOfLife = stored(store, "NumberOfLife", NumberOfLife, 0);
    Lock = stored(store, "Lock", Lock, 1);
    Coin = stored(store, "Coin", Coin, 0);
    // Still needed after the floor of 1 above: with no stored key the field keeps its starting
    // value, which can be 0.
    if (Lock == 0) Lock = 1;
    // Play resumes at the highest unlocked level. Winning level 40 stores a Lock of 41, which
    // gives Level 40 here.
    Level = Lock < kLastLevel ? Lock : kLastLevel;
}

void Manage::OnFrame() {
    // The intense-shooting emitter: one arrow every 0.2 s while it lasts; a loss stops it, a win does not.
    if (!Shoting || Lose) return;
    Timer += world().time().dt;
    if (Timer < 0.2f) return;
    if (Arrow.size() > 1) {
        if (plat::Object* at = IntenseShootingPosition.get()) {
            plat::Vec3 p = at->position();
            // Spreads the arrows up to 2 units to either side of the emitter's position.
            float r = world().random().realIn(-2.0f, 2.0f);
            world().create(Arrow[1], {p.x + r, p.y, p.z});
        }
    }
    // Restarts from zero and drops the remainder, so at most one arrow leaves per frame and the
    // gap is 0.2 s rounded up to a whole frame.
    Timer = 0.0f;
}

plat::Routine Manage::Logo() {
    co_await plat::Wait{3.0};
    world().loadScene("Play");
}

plat::Routine Manage::Playnow() {
    co_await plat::Wait{0.55};
    if (AudioManager* audio = AudioManager::live()) audio->PlayHeadShot();
}

void Manage::PlayHeadShot() {
    StartRoutine(Playnow());
}

// Writes the item counts and the purse. Lock is not among them; SaveLevel stores it.
void Manage::SaveScore() {
    plat::SettingsStore& store = world().store();
    store.set("NumberOfThreeArrows", NumberOfThreeArrows);
    store.set("NumberOfShield", NumberOfShield);
    store.set("NumberOfShootings", NumberOfShootings);
    store.set("NumberOfLife", NumberOfLife);
    store.set("Coin", Coin);
}

void Manage::defend() {
    if (plat::Object* s = Shield.get()) s->setShown(true);
}

void Manage::NoDefense() {
    if (plat::Object* s = Shield.get()) s->setShown(false);
}

void Manage::askForInterstitial() {
    if (AdController* ads = AdController::live()) ads->ShowInterstitialAd();
}

void Manage::SaveLevel() {
    // Only a win at the frontier unlocks anything: with Lock at 5, winning level 5 makes it 6,
    // while replaying level 2 leaves it at 5.
    if (Lock <= Level) Lock = Level + 1;
    gameWinCount += 1;
    // Every second win asks for an advertisement. This counter is separate from the one for
    // losses, and neither is written to the store.
    if (gameWinCount >= 2) {
        gameWinCount = 0;
        askForInterstitial();
    }
    world().store().set("Lock", Lock);
    StartRoutine(EndLevel());
}

void Manage::Losegame() {
    // Also silences the arrow emitter, which OnFrame skips while Lose is set.
    Lose = true;
    SaveScore();
    gameOverCount += 1;
    if (gameOverCount >= 2) {
        gameOverCount = 0;
        askForInterstitial();
    }
    StartRoutine(isGameover());
}

void Manage::ShowScores() {
    if (plat::Label* l = ShowScore.get()) l->text = "Score : " + std::to_string(Score);
    if (plat::Label* l = ShowLevel.get()) l->text = "Level : " + std::to_string(Level);
    if (plat::Label* l = ShowCoin.get()) l->text = "Coin Score : " + std::to_string(Coin);
}

plat::Routine Manage::EndLevel() {
    co_await plat::Wait{3.0};
    // Resolved after the wait, so a menu that vanished during the three seconds is simply skipped.
    if (plat::Object* menu = WinMenu.get()) menu->setShown(true);
}

plat::Routine Manage::isGameover() {
    co_await plat::Wait{3.0};
    if (plat::Object* menu = AgainMenu.get()) menu->setShown(true);
}

void Manage::OnRewardGranted(int coin) {
    if (!rewardTextAnim.alive()) return; // unbound: the reward is dropped
    StartRoutine(RewardTextAnim(coin));
}

plat::Routine Manage::RewardTextAnim(int coin) {
    if (plat::Object* notice = rewardTextAnim.get()) notice->setShown(true);
    co_await plat::Wait{1.3};
    // Looked up afresh, because the pointer taken before the wait may no longer be valid 1.3 s
    // later.
    plat::Object* notice = rewardTextAnim.get();
    if (!notice) co_return; // the notice went with its scene: nothing is credited
    Coin = plat::addSaturated(Coin, coin);
    // Stored at once under its own key, without waiting for the next SaveScore.
    world().store().set("Coin", Coin);
    if (plat::Label* l = ShowCoin.get()) l->text = "Coin Score: " + std::to_string(Coin);
    if (AudioManager* audio = AudioManager::live()) audio->PlayCoin();
    notice->setShown(false);
}

void Manage::newArrow() {
    // The shot point goes with the archer: with no one to shoot, a release makes nothing.
    plat::Object* at = shotpoint.get();
    if (!at) return;
    const plat::Vec3 p = at->position();
    // Entry 2 of Arrow serves the three-arrow mode and entry 0 the plain shot; entry 1 belongs to
    // the emitter in OnFrame.
    const std::size_t entry = Three ? 2 : 0;
    if (Arrow.size() > entry) {
        plat::ObjectHandle arrow = world().create(Arrow[entry], p);
        if (plat::Object* a = arrow.get()) a->setEulerAngles({0.0f, 0.0f, AngleZ});
    }
    if (!Three) {
        if (Count > 0) Count = 0;
    } else {
        // Counts shots in three-arrow mode: from 0 it goes 1, 2, 3, and the third switches the
        // mode off. Count then stays at 3 until a plain shot or StartThreeShot clears it.
        Count += 1;
        if (Count >= 3) Three = false;
    }
}

void Manage::StartThreeShot() {
    // Every use gives its three shots, whatever an earlier use or level left in the counter.
    Three = true;
    Count = 0;
}

void Manage::exposeFields() {
    using plat::exposeField;
    // Captures nothing, so it converts to the plain function pointer declared here; it supplies
    // the instance for the fields below.
    Manage* (*live)(plat::World&) = [](plat::World&) { return Manage::live(); };
    exposeField("Manage", "Level", &Manage::Level, live);
    exposeField("Manage", "force", &Manage::force, live);
    exposeField("Manage", "Life", &Manage::Life, live);
    exposeField("Manage", "Drag", &Manage::Drag, live);
    exposeField("Manage", "AngleZ", &Manage::AngleZ, live);
    exposeField("Manage", "EnemyBowAngleZ", &Manage::EnemyBowAngleZ, live);
    exposeField("Manage", "hit", &Manage::hit, live);
    exposeField("Manage", "Enemy", &Manage::Enemy, live);
    exposeField("Manage", "Score", &Manage::Score, live);
    exposeField("Manage", "ResumeGame", &Manage::ResumeGame, live);
    exposeField("Manage", "Lose", &Manage::Lose, live);
    exposeField("Manage", "EnemyForceX", &Manage::EnemyForceX, live);
    exposeField("Manage", "EnemyForceY", &Manage::EnemyForceY, live);
    exposeField("Manage", "Shoting", &Manage::Shoting, live);
    exposeField("Manage", "Three", &Manage::Three, live);
    exposeField("Manage", "Coin", &Manage::Coin, live);
    exposeField("Manage", "NumberOfThreeArrows", &Manage::NumberOfThreeArrows, live);
    exposeField("Manage", "NumberOfShield", &Manage::NumberOfShield, live);
    exposeField("Manage", "NumberOfShootings", &Manage::NumberOfShootings, live);
    exposeField("Manage", "NumberOfLife", &Manage::NumberOfLife, live);
    exposeField("Manage", "Win", &Manage::Win, live);
    exposeField("Manage", "Sound", &Manage::Sound, live);
    exposeField("Manage", "Lock", &Manage::Lock, live);
    exposeField("Manage", "SelectLevel", &Manage::SelectLevel, live);
    plat::FieldTable& t = plat::FieldTable::global();
    // Exposes a handle as the name of the object it points to, or an empty value when the game
    // state or that object is gone. The member pointer is captured by copy, so the inner function
    // does not depend on this call's locals.
    auto handleField = [&](const char* name, plat::ObjectHandle Manage::*m) {
        t.add("Manage", name, [m](plat::World&) -> plat::Value {
            Manage* g = Manage::live();
            if (!g) return {};
            plat::Object* o = (g->*m).get();
            return o ? plat::Value{o->name()} : plat::Value{};
        });
    };
    handleField("Shield", &Manage::Shield);
    handleField("shotpoint", &Manage::shotpoint);
    handleField("Enemyshotpoint", &Manage::Enemyshotpoint);
    handleField("rewardTextAnim", &Manage::rewardTextAnim);
    handleField("AgainMenu", &Manage::AgainMenu);
    handleField("IntenseShootingPosition", &Manage::IntenseShootingPosition);
    handleField("WinMenu", &Manage::WinMenu);
    // Reads private counters through their public getters, since the fields themselves are not
    // exposed here.
    auto counter = [&](const char* name, std::int32_t (Manage::*get)() const) {
        t.add("Manage", name, [get](plat::World&) -> plat::Value {
            Manage* g = Manage::live();
            return g ? plat::Value{static_cast<std::int64_t>((g->*get)())} : plat::Value{};
        });
    };
    counter("Count", &Manage::count);
    counter("gameOverCount", &Manage::gameOverCounter);
    counter("gameWinCount", &Manage::gameWinCounter);
    t.add("Manage", "Timer", [](plat::World&) -> plat::Value {
        Manage* g = Manage::live();
        return g ? plat::Value{static_cast<double>(g->timer())} : plat::Value{};
    });
}

} // namespace game
