/*
 * Readies the shared game state each time the play scene starts and runs the menu that leads into
 * play. The first frame clears the last level's results, hands over this scene's labels and
 * screens, then leaves the menu open or, when a resume was requested, enters play at once or after
 * the map preview. Both ways into play show the items and remove this object. Purchases and the
 * sound switch change the same game state, then redraw their numbers and pictures from it.
 */
#include "Script/Core/StartGame.h"

#include "Script/Core/Manage.h"
#include "Script/Managers/AdController.h"
#include "Script/Managers/AudioManager.h"

#include "platform/Object.h"
#include "platform/Saturate.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// A scene may give shorter lists than the menu expects: a missing entry is skipped.
void setShown(const std::vector<plat::ObjectHandle>& list, std::size_t i, bool shown) {
    if (i >= list.size()) return;
    if (plat::Object* o = list[i].get()) o->setShown(shown);
}

void setShown(plat::ObjectHandle h, bool shown) {
    if (plat::Object* o = h.get()) o->setShown(shown);
}

void setNumber(const plat::Ref<plat::Label>& label, std::int32_t value) {
    if (plat::Label* l = label.get()) l->text = std::to_string(value);
}

void buttonSound() {
    if (AudioManager* audio = AudioManager::live()) audio->PlayButton();
}

// The backdrop of a level's band of ten; none below level 0.
int backdropOf(std::int32_t level) {
    if (level < 0) return -1;
    // Each band includes its upper end: level 10 gives 0, level 11 gives 1, level 30 gives 2, and
    // 31 or more gives 3.
    return level <= 10 ? 0 : level <= 20 ? 1 : level <= 30 ? 2 : 3;
}

} // namespace

void StartGame::OnCreated() {
    Manage = game::Manage::Instance;
}

void StartGame::OnFirstFrame() {
    game::Manage* m = Manage.get();
    if (m) {
        // The backdrop goes by the level as it came in, before the cap below.
        backdrop_ = backdropOf(m->Level);
        if (backdrop_ >= 0) setShown(Background, static_cast<std::size_t>(backdrop_), true);
        if (m->Level >= 40) m->Level = 40;

        // The game state outlives the scene reload, so the last level's outcome and score must be
        // cleared before a new level begins.
        m->Win = false;
        // Labels and screens belong to the scene just loaded, so the game state needs fresh
        // handles at every start.
        m->ShowCoin = Coin;
        m->WinMenu = WinMenu;
        m->AgainMenu = Again;
        m->Enemy = 0;
        m->Shoting = false;
        m->Lose = false;
        m->Score = 0;
        m->ShowLevel = Level;
        m->ShowScore = Score;
        m->ShowScores();
        m->Life = 100.0f;
        m->Shield = Shield;
        m->Three = false;
        m->hit = false;
        m->IntenseShootingPosition = IntenseShootingPosition;
        m->rewardTextAnim = rewardTextAnim;

        ShowScore();
        // Besides choosing the picture, this starts or stops the music, so the sound setting takes
        // effect again at every scene start.
        ShowSoundImage();

        // The win screen sets this for the next level or a replay and clears it for home; when it
        // is false the menu simply stays open.
        if (m->ResumeGame) {
            if (m->SelectLevel) {
                startPlay();
            } else {
                setShown(StartMenu, false);
                setShown(Map, true);
                StartRoutine(ShowMap());
            }
        }
    }
    // Every start of the play scene asks for the banner, whatever it opens.
    if (AdController* ads = AdController::live()) ads->ShowBannerAd();
}

void StartGame::showItems() {
    for (std::size_t i = 0; i < 7; ++i)
        setShown(Items, i, true);
}

void StartGame::startPlay() {
    if (game::Manage* m = Manage.get()) m->ShowScores();
    showItems();
    world().remove(object().handle());
}

plat::Routine StartGame::ShowMap() {
    co_await plat::Wait{3.0};
    // The state is looked up again after the wait rather than kept across it, as it may have
    // changed or gone in the meantime.
    if (game::Manage* m = Manage.get()) m->ShowScores();
    showItems();
    if (Map.alive()) world().remove(Map);
    world().remove(object().handle());
}

void StartGame::PlayButton() {
    buttonSound();
    if (game::Manage* m = Manage.get()) {
        // Play follows Lock, not the level last played, and stops at 40: a Lock of 41 gives level
        // 40.
        m->Level = std::min(m->Lock, 40);
        // The menu came in with the level last played, maybe a replayed one of another band: the
        // level now played brings its own backdrop.
        const int band = backdropOf(m->Level);
        // If the menu came in on level 8 and Lock is 23, entry 0 is hidden and entry 2 shown;
        // within the same band nothing changes.
        if (band != backdrop_) {
            if (backdrop_ >= 0) setShown(Background, static_cast<std::size_t>(backdrop_), false);
            if (band >= 0) setShown(Background, static_cast<std::size_t>(band), true);
            backdrop_ = band;
        }
    }
    startPlay();
}

void StartGame::ShopButton() {
    buttonSound();
    setShown(Menu, 1, true);
    setShown(Menu, 2, false);
    setShown(Menu, 0, false);
}

void StartGame::LevelsButton() {
    buttonSound();
    // The level map opens on this level's page when it is first shown.
    if (game::Manage* m = Manage.get()) m->Level = std::min(m->Lock, 40);
    setShown(Menu, 2, true);
    setShown(Menu, 1, false);
    setShown(Menu, 0, false);
}

void StartGame::ExitMenu() {
    buttonSound();
    setShown(Menu, 0, true);
    setShown(Menu, 2, false);
    setShown(Menu, 1, false);
}

void StartGame::SoundButton() {
    game::Manage* m = Manage.get();
    if (!m) return;
    // Zero means sound on: 0 becomes 1, and 1 or more goes back to 0.
    if (m->Sound >= 1)
        m->Sound = 0;
    else
        m->Sound += 1;
    ShowSoundImage();
}

void StartGame::ShowSoundImage() {
    game::Manage* m = Manage.get();
    if (!m) return;
    const bool off = m->Sound != 0;
    const std::size_t picture = off ? 1 : 0;
    // With fewer than two pictures the off state has none of its own, and the image keeps what it
    // shows.
    if (plat::Image* image = Sound.get(); image && picture < SoundSprite.size())
        image->picture = SoundSprite[picture];
    AudioManager* audio = AudioManager::live();
    if (!audio) return;
    if (off)
        audio->StopMusic();
    else
        audio->PlayMusic();
}

void StartGame::ShowScore() {
    game::Manage* m = Manage.get();
    if (!m) return;
    setNumber(CoinScore, m->Coin);
    setNumber(ThreeShotScore, m->NumberOfThreeArrows);
    setNumber(LifeScore, m->NumberOfLife);
    setNumber(ShieldScore, m->NumberOfShield);
    setNumber(IntenseShootingScore, m->NumberOfShootings);
}

// The member pointer names the item count to raise, so the four shop buttons share one purchase
// path.
void StartGame::buy(std::int32_t price, std::int32_t game::Manage::*counter) {
    buttonSound();
    game::Manage* m = Manage.get();
    if (!m) return;
    // A purchase adds five items: with 20 coins, a price of 10 and a count of 3, the result is 8
    // items and 10 coins. This test keeps the coins from going below zero.
    if (m->Coin >= price) {
        if (m->Sound == 0)
            if (AudioManager* audio = AudioManager::live()) audio->PlayBuy();
        m->*counter = plat::addSaturated(m->*counter, 5);
        m->Coin -= price;
        ShowScore();
    }
    // Saved also when the coins were short.
    m->SaveScore();
}

void StartGame::BuyShield() {
    buy(10, &game::Manage::NumberOfShield);
}
void StartGame::BuyLife() {
    buy(20, &game::Manage::NumberOfLife);
}
void StartGame::BuyIntenseShooting() {
    buy(20, &game::Manage::NumberOfShootings);
}
void StartGame::ByThreeShot() {
    buy(10, &game::Manage::NumberOfThreeArrows);
}

} // namespace game
