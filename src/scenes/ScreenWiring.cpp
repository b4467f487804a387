#include "scenes/ScreenWiring.h"

#include "scenes/EndSting.h"
#include "scenes/HealthMeter.h"
#include "scenes/LockWiggle.h"
#include "scenes/Pictures.h"
#include "scenes/ScreensKit.h"
#include "scenes/ShopFeedback.h"
#include "scenes/Sounds.h"
#include "scenes/Stars.h"

#include "Script/Core/Again.h"
#include "Script/Core/LevelButton.h"
#include "Script/Core/Map.h"
#include "Script/Core/StartGame.h"
#include "Script/Core/WinMenu.h"
#include "Script/Managers/ButtonController.h"

#include "platform/Object.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace game {

namespace {

// Wires a button of the screens to an operation of a behaviour, through handles so a handler never
// outlives what it calls.
template <class B> void wire(plat::ObjectHandle button, plat::ObjectHandle owner, void (B::*operation)()) {
    plat::Object* o = button.get();
    auto* b = o ? o->find<plat::Button>() : nullptr;
    if (!b) return;
    b->addHandler([owner, operation] {
        plat::Object* target = owner.get();
        if (B* behaviour = target ? target->find<B>() : nullptr) (behaviour->*operation)();
    });
}

} // namespace

void wireScreens(plat::World& w, const Screens& s, const PlayObjects& play) {
    // The start menu: its controller's object carries the menu, so starting play takes both away.
    plat::Object& menuRoot = w.spawn("MainMenu");
    if (plat::Object* menu = s.startMenu.get()) menu->setParent(menuRoot.handle());
    auto& start = menuRoot.add<StartGame>();
    start.WinMenu = s.winMenu;
    start.Score = s.scoreText;
    start.Level = s.levelText;
    start.Coin = s.coinText;
    start.Again = s.againMenu;
    start.Items = {play.player,   play.controller, s.hud,           s.itemBar,
                   s.pauseButton, play.targets,    play.levelScript};
    for (plat::ObjectHandle item : start.Items)
        if (plat::Object* o = item.get()) o->setShown(false);
    start.IntenseShootingPosition = play.intenseShootingPosition;
    start.Shield = play.shield;
    start.rewardTextAnim = s.rewardNotice;
    start.Menu = {s.mainPage, s.shopPage, s.levelPage};
    start.CoinScore = s.coinScore;
    start.ThreeShotScore = s.threeShotScore;
    start.LifeScore = s.lifeScore;
    start.ShieldScore = s.shieldScore;
    start.IntenseShootingScore = s.intenseShootingScore;
    start.SoundSprite = {s.soundSprites[0], s.soundSprites[1]};
    start.Sound = s.soundImage;
    start.Background.assign(s.backdrops.begin(), s.backdrops.end());
    start.StartMenu = s.startMenu;
    start.Map = s.map;
    const plat::ObjectHandle m = menuRoot.handle();
    wire(s.playButton, m, &StartGame::PlayButton);
    wire(s.shopButton, m, &StartGame::ShopButton);
    wire(s.levelsButton, m, &StartGame::LevelsButton);
    wire(s.soundButton, m, &StartGame::SoundButton);
    wire(s.exitMenu, m, &StartGame::ExitMenu);
    wire(s.buyShield, m, &StartGame::BuyShield);
    wire(s.buyLife, m, &StartGame::BuyLife);
    wire(s.buyIntenseShooting, m, &StartGame::BuyIntenseShooting);
    wire(s.byThreeShot, m, &StartGame::ByThreeShot);
    // After the shop's own handlers, so the answer sees what they did.
    if (plat::Object* shop = s.shopPage.get()) {
        auto& answer = shop->add<ShopFeedback>();
        answer.Denied = gameSounds().Denied;
        const std::array<std::pair<plat::ObjectHandle, plat::Ref<plat::Label>>, 4> items{
            {{s.buyShield, s.shieldScore},
             {s.buyLife, s.lifeScore},
             {s.buyIntenseShooting, s.intenseShootingScore},
             {s.byThreeShot, s.threeShotScore}}};
        plat::Object& notice =
            screens::label(w, "NotEnoughCoins", s.shopPage, {plat::Anchor::Top, {0, 200}, {700, 64}},
                           "Not enough coins", 48, plat::rgb(0xffd9d0));
        notice.setShown(false);
        answer.Notice = notice.handle();
        answer.Purse = s.coinIcon;
        // The purse is on the start menu, above the shop page, so the coins fly on a layer of their
        // own over both.
        plat::Object& flight = screens::cover(w, "CoinFlight", s.startMenu, 10);
        for (std::size_t k = 0; k < answer.Coins.size(); ++k) {
            plat::Object& coin =
                screens::image(w, "FlyingCoin", flight.handle(),
                               {plat::Anchor::TopLeft, {}, ShopFeedback::kCoinSize}, pictures::coin());
            coin.setShown(false);
            answer.Coins[k] = coin.handle();
        }
        const plat::ObjectHandle owner = s.shopPage;
        for (std::size_t i = 0; i < items.size(); ++i) {
            plat::Label* count = items[i].second.get();
            answer.Items[i] = {items[i].first, count ? count->object().parent() : plat::ObjectHandle{},
                               items[i].second};
            if (plat::Object* b = items[i].first.get())
                if (auto* button = b->find<plat::Button>())
                    button->addHandler([owner, i] {
                        plat::Object* o = owner.get();
                        if (auto* f = o ? o->find<ShopFeedback>() : nullptr) f->answered(static_cast<int>(i));
                    });
        }
    }

    // The level map and its forty buttons.
    if (plat::Object* mapObject = s.map.get()) {
        auto& map = mapObject->add<Map>();
        map.Target.assign(s.pageTargets.begin(), s.pageTargets.end());
        map.MoveBackground = s.moveBackground;
        map.Right = s.rightButton;
        map.Left = s.leftButton;
        map.Exit = s.exitButton;
        map.Menu = {s.mainPage, s.levelPage};
        wire(s.rightButton, s.map, &Map::RightButton);
        wire(s.leftButton, s.map, &Map::LeftButton);
        wire(s.exitButton, s.map, &Map::ExitButton);
    }
    if (plat::Object* mapObject = s.map.get()) {
        auto& wiggle = mapObject->add<LockWiggle>();
        wiggle.Denied = gameSounds().Denied;
        for (std::size_t i = 0; i < s.levels.size(); ++i)
            wiggle.Locks[i] = s.levels[i].lock;
        auto& stars = mapObject->add<MapStars>();
        stars.PageNumber = s.pageNumber;
        for (std::size_t i = 0; i < s.levels.size(); ++i)
            stars.Rows[i] = s.levels[i].stars;
    }
    for (const Screens::Level& level : s.levels) {
        plat::Object* button = level.button.get();
        if (!button) continue;
        auto& lb = button->add<LevelButton>();
        lb.ButtonNumber = level.number;
        lb.Lock = level.lock;
        lb.RedArrow = level.redArrow;
        wire(level.button, level.button, &LevelButton::SelectLevel);
        // The padlock covers the button, so it takes the tap itself.
        if (plat::Object* lock = level.lock.get())
            lock->add<plat::Button>().addHandler([map = s.map, number = level.number] {
                plat::Object* o = map.get();
                if (auto* wiggle = o ? o->find<LockWiggle>() : nullptr) wiggle->tapped(number);
            });
    }

    // The item bar, with pause.
    if (plat::Object* bar = s.itemBar.get()) {
        auto& items = bar->add<ButtonController>();
        items.GreenParticle = w.templateNamed("GreenSparkle");
        items.BlueParticle = w.templateNamed("BlueSparkle");
        items.Shield = s.shieldButton;
        items.ThreeArrow = s.threeShotButton;
        items.IntenseShooting = s.intenseShootingButton;
        items.Life = s.lifeButton;
        items.rewardedAd = s.rewardedAdButton;
        items.ShieldText = s.shieldText;
        items.ThreeArrowText = s.threeArrowText;
        items.IntenseShootingText = s.intenseShootingText;
        items.LifeText = s.lifeText;
        items.DisplayTheNumberOfItems.assign(s.itemBadges.begin(), s.itemBadges.end());
        items.gamePausePopup = s.pausePopup;
        items.ShieldTimeLeft = s.shieldTimeLeft;
        items.IntenseShootingTimeLeft = s.intenseShootingTimeLeft;
        items.CountdownSteps = pictures::countdownRing();
        const plat::ObjectHandle b = s.itemBar;
        wire(s.shieldButton, b, &ButtonController::ShieldButton);
        wire(s.lifeButton, b, &ButtonController::LifeButton);
        wire(s.intenseShootingButton, b, &ButtonController::IntenseShootingButton);
        wire(s.threeShotButton, b, &ButtonController::ThreeShotButton);
        wire(s.rewardedAdButton, b, &ButtonController::RewardedAdButton);
        wire(s.pauseButton, b, &ButtonController::OnGamePasue);
        wire(s.resumeButton, b, &ButtonController::OnGameResume);
        wire(s.pauseHomeButton, b, &ButtonController::HomeButton);
    }
    // The paused game under the popup must not see its presses.
    if (plat::Object* popup = s.pausePopup.get())
        if (auto* r = popup->find<plat::UiRect>()) r->catchesPointer = true;

    if (plat::Object* meter = s.healthMeter.get()) {
        auto& health = meter->add<HealthMeter>();
        health.Fill = s.healthFill;
        health.FullWidth = s.healthFullWidth;
        health.Value = s.healthValue;
    }

    // The end screens.
    if (plat::Object* won = s.winMenu.get()) {
        won->add<EndSting>().Clip = gameSounds().WinSting;
        won->add<WinStars>().Stars = s.winStars;
        auto& menu = won->add<WinMenu>();
        menu.Score = s.winScore;
        menu.Level = s.winLevel;
        menu.Coin = s.winCoin;
        menu.NextLevel = s.nextLevelButton;
        menu.Finalpost = s.finalpost;
        wire(s.nextLevelButton, s.winMenu, &WinMenu::NextLevelButton);
        wire(s.winHomeButton, s.winMenu, &WinMenu::HomeButton);
        wire(s.winAgainButton, s.winMenu, &WinMenu::AgainButton);
        if (auto* r = won->find<plat::UiRect>()) r->catchesPointer = true;
    }
    if (plat::Object* lost = s.againMenu.get()) {
        auto& again = lost->add<Again>();
        again.Score = s.againScore;
        again.Level = s.againLevel;
        again.Coin = s.againCoin;
        lost->add<EndSting>().Clip = gameSounds().LoseSting;
        auto& reason = lost->add<LossReason>();
        reason.Meter = s.healthMeter;
        reason.Text = s.againReason;
        wire(s.againButton, s.againMenu, &Again::AgainButton);
        if (auto* r = lost->find<plat::UiRect>()) r->catchesPointer = true;
    }
}

} // namespace game
