#pragma once

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Shapes.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

class Manage;

// The play scene's start menu: at every start of the scene it readies the game state for a level,
// hands it the scene's labels and screens, then opens the main menu, the level map preview or play.
// Also runs the shop and the sound button. Removes its own object once play starts.
class StartGame : public plat::Behaviour {
  public:
    plat::ObjectHandle WinMenu;
    plat::Ref<plat::Label> Score;
    plat::Ref<plat::Label> Level;
    plat::Ref<plat::Label> Coin;

  private:
    plat::Ref<game::Manage> Manage;

  public:
    plat::ObjectHandle Again;
    std::vector<plat::ObjectHandle> Items;
    plat::ObjectHandle IntenseShootingPosition;
    plat::ObjectHandle Shield;
    plat::ObjectHandle rewardTextAnim;
    std::vector<plat::ObjectHandle> Menu;
    plat::Ref<plat::Label> CoinScore;
    plat::Ref<plat::Label> ThreeShotScore;
    plat::Ref<plat::Label> LifeScore;
    plat::Ref<plat::Label> ShieldScore;
    plat::Ref<plat::Label> IntenseShootingScore;
    std::vector<plat::PictureRef> SoundSprite;
    plat::Ref<plat::Image> Sound;
    std::vector<plat::ObjectHandle> Background;
    plat::ObjectHandle StartMenu;
    plat::ObjectHandle Map;

    void OnCreated() override;
    void OnFirstFrame() override;

    // Buttons.
    void PlayButton();
    void ShopButton();
    void LevelsButton();
    void ExitMenu();
    void SoundButton();
    void BuyShield();
    void BuyLife();
    void BuyIntenseShooting();
    void ByThreeShot();

    void ShowSoundImage();
    void ShowScore();

  private:
    plat::Routine ShowMap();
    void startPlay();
    void showItems();
    // Shows entry `shown` of the menu pages and hides the other two.
    void showPage(std::size_t shown);
    void buy(std::int32_t price, std::int32_t game::Manage::*counter);

    int backdrop_ = -1; // the entry of Background the start-up showed, -1 for none
};

} // namespace game
