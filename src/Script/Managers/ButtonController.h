#pragma once

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <vector>

namespace game {

class DragNShoot;
class Manage;

// The in-game item bar: spends the items bought in the shop on their power-ups, times the shield and
// intense shooting, and runs the pause popup, the home button and the rewarded-advertisement offer.
class ButtonController : public plat::Behaviour {
  public:
    plat::TemplateRef GreenParticle;
    plat::TemplateRef BlueParticle;

  private:
    plat::Ref<game::Manage> Manage;
    bool Defensively = false;

  public:
    plat::Ref<plat::Button> Shield;
    plat::Ref<plat::Button> ThreeArrow;
    plat::Ref<plat::Button> IntenseShooting;
    plat::Ref<plat::Button> Life;
    plat::Ref<plat::Button> rewardedAd;

  private:
    plat::Ref<DragNShoot> Player;
    plat::Ref<plat::Image> ShieldImage;
    plat::Ref<plat::Image> ThreeArrowImage;
    plat::Ref<plat::Image> IntenseShootingImage;
    plat::Ref<plat::Image> LifeImage;
    plat::Ref<plat::Image> RewardedAdImage;
    float Timer = 0.0f;
    float IntenseShootingTimer = 0.0f;

  public:
    plat::Ref<plat::Label> ShieldText;
    plat::Ref<plat::Label> ThreeArrowText;
    plat::Ref<plat::Label> IntenseShootingText;
    plat::Ref<plat::Label> LifeText;
    // Count badges: 0 life, 1 intense shooting, 2 three-arrow shot, 3 shield.
    std::vector<plat::ObjectHandle> DisplayTheNumberOfItems;
    plat::ObjectHandle gamePausePopup;
    // Optional: a countdown on the button of each timed item (the shield, intense shooting), shown
    // while the item runs and pictured with the share of its time left, so a press while it runs
    // (refused) is never taken for a fresh one. Its pictures: CountdownSteps, from none left (the
    // first) to all (the last).
    plat::Ref<plat::Image> ShieldTimeLeft;
    plat::Ref<plat::Image> IntenseShootingTimeLeft;
    std::vector<plat::PictureRef> CountdownSteps;

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // Redraws the counts, the pictures' opacity and the badges from the game state.
    void ShowItems();

    void ShieldButton();
    void LifeButton();
    void IntenseShootingButton();
    void ThreeShotButton();
    void RewardedAdButton();
    void OnGamePasue();
    void OnGameResume();
    void HomeButton();

    // Read-only views for tools and tests.
    bool defensively() const { return Defensively; }
    float timer() const { return Timer; }
    float intenseShootingTimer() const { return IntenseShootingTimer; }
    plat::ObjectHandle player() const { return Player.object(); }
    static void exposeFields();

  private:
    void playButton() const;
    void showTimeLeft();
};

} // namespace game
