/*
 * Runs the item bar during play: it spends power-ups, times the shield and intense shooting, draws
 * counts and countdown rings, and handles pause and home. An item button first checks that the
 * item may be used, then lowers its count in the shared game state, saves and redraws; OnFrame
 * advances the two timers and ends their effects. The shield's running flag lives here as
 * Defensively, while that of intense shooting lives in the game state as Shoting.
 */
#include "Script/Managers/ButtonController.h"

#include "Script/Core/DragNShoot.h"
#include "Script/Core/Manage.h"
#include "Script/Managers/AdController.h"
#include "Script/Managers/AudioManager.h"

#include "platform/Inspect.h"
#include "platform/Object.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace game {

namespace {

constexpr float kPowerUpSeconds = 10.0f;
constexpr float kFullLife = 100.0f;
constexpr int kRewardCoins = 2;
constexpr plat::Color kOwned{1.0f, 1.0f, 1.0f, 1.0f};
constexpr plat::Color kNoneLeft{1.0f, 1.0f, 1.0f, 100.0f / 255.0f};

void setCount(const plat::Ref<plat::Label>& label, int count) {
    if (plat::Label* l = label.get()) l->text = std::to_string(count);
}

} // namespace

void ButtonController::playButton() const {
    if (AudioManager* audio = AudioManager::live()) audio->PlayButton();
}

void ButtonController::OnCreated() {
    Manage = game::Manage::Instance;
}

void ButtonController::OnFirstFrame() {
    // The control may still be hidden when the bar starts; it is the only one of its name.
    if (plat::Object* control = world().findAny("BowController"))
        if (control->find<DragNShoot>()) Player = control->handle();
    // ShowItems tints these images, so they must be bound before it is called below.
    ShieldImage = Shield.object();
    ThreeArrowImage = ThreeArrow.object();
    IntenseShootingImage = IntenseShooting.object();
    LifeImage = Life.object();
    RewardedAdImage = rewardedAd.object();
    ShowItems();
    showTimeLeft();
}

void ButtonController::showTimeLeft() {
    const game::Manage* m = Manage.get();
    const struct {
        const plat::Ref<plat::Image>& ring;
        bool running;
        float timer;
    } items[] = {{ShieldTimeLeft, Defensively, Timer},
                 {IntenseShootingTimeLeft, m && m->Shoting, IntenseShootingTimer}};
    for (const auto& item : items) {
        plat::Image* ring = item.ring.get();
        if (!ring) continue;
        // Without pictures the ring stays hidden, which also keeps the size minus one below from
        // wrapping round on an empty list.
        const bool shown = item.running && !CountdownSteps.empty();
        ring->object().setShown(shown);
        if (!shown) continue;
        // Rounded up, so the ring is full at the start and empties only as the time runs out.
        const float left = std::clamp(1.0f - item.timer / kPowerUpSeconds, 0.0f, 1.0f);
        const auto last = static_cast<float>(CountdownSteps.size() - 1);
        // The last picture is the full ring and the first the empty one. With 11 pictures, 2.5
        // seconds gone leaves 0.75, which gives 7.5 and so entry 8. The clamp keeps the index in
        // range when a frame overshoots the ten seconds.
        ring->picture = CountdownSteps[static_cast<std::size_t>(std::ceil(left * last))];
    }
}

void ButtonController::ShowItems() {
    game::Manage* m = Manage.get();
    if (!m) return;
    setCount(ShieldText, m->NumberOfShield);
    setCount(ThreeArrowText, m->NumberOfThreeArrows);
    setCount(IntenseShootingText, m->NumberOfShootings);
    setCount(LifeText, m->NumberOfLife);

    // The order here must match DisplayTheNumberOfItems: life, intense shooting, three arrows,
    // shield. Changing one without the other would put badges on the wrong items.
    const struct {
        int count;
        const plat::Ref<plat::Image>& image;
    } items[] = {
        {m->NumberOfLife, LifeImage},
        {m->NumberOfShootings, IntenseShootingImage},
        {m->NumberOfThreeArrows, ThreeArrowImage},
        {m->NumberOfShield, ShieldImage},
    };
    for (std::size_t i = 0; i < std::size(items); ++i) {
        const bool owned = items[i].count > 0;
        if (plat::Image* image = items[i].image.get()) image->color = owned ? kOwned : kNoneLeft;
        if (i < DisplayTheNumberOfItems.size())
            if (plat::Object* badge = DisplayTheNumberOfItems[i].get()) badge->setShown(owned);
    }
}

void ButtonController::OnFrame() {
    game::Manage* m = Manage.get();
    if (!m || m->Lose || m->Win) return; // a finished level freezes both timers
    const float dt = world().time().dt;
    if (Defensively) {
        Timer += dt;
        if (Timer >= kPowerUpSeconds) {
            m->NoDefense();
            Defensively = false;
        }
    }
    if (m->Shoting) {
        IntenseShootingTimer += dt;
        // The timer is left where it ended; IntenseShootingButton sets it to zero before the next
        // run.
        if (IntenseShootingTimer >= kPowerUpSeconds) m->Shoting = false;
    }
    // Drawn after the flags are updated, so the ring of an effect that ended in this frame
    // disappears at once.
    showTimeLeft();
}

void ButtonController::ShieldButton() {
    game::Manage* m = Manage.get();
    // Every refusal comes before anything is spent, so pressing during a running shield or after
    // the level has ended costs no item.
    if (Defensively || !m || m->NumberOfShield < 1 || m->Lose || m->Win) return;
    DragNShoot* player = Player.get();
    if (!player) return;
    Timer = 0.0f;
    const plat::Vec3 at = player->object().position();
    // The effect appears at the player's x and y but at the depth of this bar's own object.
    world().create(BlueParticle, {at.x, at.y, object().position().z});
    m->defend();
    m->NumberOfShield -= 1;
    if (m->Sound == 0)
        if (AudioManager* audio = AudioManager::live()) audio->PlayShield2();
    if (m->NumberOfShield <= 0) m->NumberOfShield = 0;
    m->SaveScore(); // stored at once: a game quit before the next save must not get the item back
    ShowItems();
    Defensively = true;
    showTimeLeft();
}

void ButtonController::LifeButton() {
    playButton();
    game::Manage* m = Manage.get();
    DragNShoot* player = Player.get();
    // Full life also refuses the press, so an item is not used up for no gain.
    if (!m || m->NumberOfLife < 1 || !player || m->Life >= kFullLife || m->Lose || m->Win) return;
    const plat::Vec3 at = player->object().position();
    world().create(GreenParticle, {at.x, at.y, object().position().z});
    m->Life = kFullLife;
    m->NumberOfLife -= 1;
    if (m->Sound == 0)
        if (AudioManager* audio = AudioManager::live()) audio->PlayLife();
    if (m->NumberOfLife <= 0) m->NumberOfLife = 0;
    m->SaveScore();
    // Called once Life has its new value, so that the player's bar is refreshed from the refilled
    // amount.
    player->ShowBarlife();
    ShowItems();
}

void ButtonController::IntenseShootingButton() {
    playButton();
    game::Manage* m = Manage.get();
    if (!m || m->Shoting || m->NumberOfShootings < 1 || m->Lose || m->Win) return;
    IntenseShootingTimer = 0.0f;
    m->NumberOfShootings -= 1;
    if (m->NumberOfShootings < 0) m->NumberOfShootings = 0;
    m->SaveScore();
    ShowItems();
    // Raised before showTimeLeft, which reads it to decide whether the ring is visible; with the
    // timer at zero the full ring shows immediately.
    m->Shoting = true;
    showTimeLeft();
}

void ButtonController::ThreeShotButton() {
    playButton();
    game::Manage* m = Manage.get();
    // While Three is set a further press is refused, so a second item is not spent on an effect
    // already active.
    if (!m || m->Three || m->NumberOfThreeArrows < 1 || m->Lose || m->Win) return;
    m->NumberOfThreeArrows -= 1;
    m->SaveScore();
    m->StartThreeShot();
    ShowItems();
}

void ButtonController::RewardedAdButton() {
    playButton();
    // No coins are added here: they are announced through AdController's notification once the
    // reward is earned, and an ad that is not ready leads only to a log line.
    if (AdController* ads = AdController::live()) ads->ShowRewardedAd(kRewardCoins);
}

void ButtonController::OnGamePasue() {
    world().setTimeScale(0.0f);
    playButton();
    if (plat::Object* popup = gamePausePopup.get()) popup->setShown(true);
}

void ButtonController::OnGameResume() {
    world().setTimeScale(1.0f);
    playButton();
    if (plat::Object* popup = gamePausePopup.get()) popup->setShown(false);
}

void ButtonController::HomeButton() {
    // Time is released before the check for a finished level below, so leaving early cannot keep
    // the game frozen.
    world().setTimeScale(1.0f);
    playButton();
    // Pressed over a finished level it reloads nothing, so the popup must not stay over the end
    // screen, whose buttons it would keep from the player.
    if (plat::Object* popup = gamePausePopup.get()) popup->setShown(false);
    game::Manage* m = Manage.get();
    if (!m || m->Win || m->Lose) return;
    // With this false, the start menu stays open after the reload instead of going straight into
    // play.
    m->ResumeGame = false;
    world().loadScene(world().activeScene());
}

void ButtonController::exposeFields() {
    plat::FieldTable& t = plat::FieldTable::global();
    auto view = [&](const char* name, auto get) {
        // The getter is captured by value because the table keeps it after this function returns.
        // The bar is looked up at each read, so the entry keeps working across scene reloads and
        // yields an empty value when no bar exists.
        t.add("ButtonController", name, [get](plat::World& w) -> plat::Value {
            ButtonController* b = plat::firstLive<ButtonController>(w);
            return b ? plat::toValue(get(*b)) : plat::Value{};
        });
    };
    view("Defensively", [](const ButtonController& b) { return b.Defensively; });
    view("Timer", [](const ButtonController& b) { return b.Timer; });
    view("IntenseShootingTimer", [](const ButtonController& b) { return b.IntenseShootingTimer; });
}

} // namespace game
