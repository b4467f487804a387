// What shows during play: the HUD, the item bar, the pause button and popup, the reward notice.
#include "scenes/Pictures.h"
#include "scenes/ScreensKit.h"

#include "platform/Object.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <string>

namespace game::screens {

using plat::Anchor;
using plat::Vec2;

namespace {

// The bar lies on the ground strip (the bottom 170 or so reference pixels on every screen), left
// of the banner that takes the bottom 50 at the centre.
constexpr Vec2 kSlot{124, 124};
constexpr float kSlotGap = 14, kBarPad = 11;
constexpr Vec2 kBadge{60, 60};

struct Slot {
    const char* button;
    plat::PictureRef (*icon)();
    const char* count; // its count label, none for the advertisement
};

const Slot kSlots[] = {
    {"ShieldButton", pictures::shield, "ShieldText"},
    {"LifeButton", pictures::heart, "LifeText"},
    {"IntenseShootingButton", pictures::arrowRain, "IntenseShootingText"},
    {"ThreeShotButton", pictures::threeArrows, "ThreeArrowText"},
    {"RewardedAdButton", pictures::videoForCoins, nullptr},
};

// The player's health at all times: a heart and a bar beside the level.
void healthMeter(plat::World& w, Screens& s, plat::ObjectHandle plaque) {
    plat::Object& row = widget(w, "HealthMeter", plaque, {Anchor::TopLeft, {322, 12}, {276, 52}, {0, 0}});
    s.healthMeter = row.handle();
    image(w, "HealthMeterIcon", row.handle(), {Anchor::Left, {0, 0}, {44, 44}, {0, 0.5f}}, pictures::heart());
    const Vec2 track{222, 34};
    plat::Object& groove =
        widget(w, "HealthMeterTrack", row.handle(), {Anchor::Left, {54, 0}, track, {0, 0.5f}});
    auto& back = groove.add<plat::Panel>();
    back.color = plat::rgb(0x2a1a0e, 0.85f);
    back.cornerRadius = 10;
    back.outline = ink::kTrim;
    back.outlineWidth = 3;
    const Vec2 inner{track.x - 8, track.y - 8};
    plat::Object& fill =
        widget(w, "HealthMeterFill", groove.handle(), {Anchor::Left, {4, 0}, inner, {0, 0.5f}});
    auto& bar = fill.add<plat::Panel>();
    bar.color = plat::rgb(0x5cc24a);
    bar.cornerRadius = 7;
    s.healthFill = fill.handle();
    s.healthFullWidth = inner.x;
    s.healthValue = label(w, "HealthMeterText", groove.handle(), {Anchor::Center, {0, -1}, {200, 32}}, "100",
                          26, ink::kCream)
                        .handle();
}

void hud(plat::World& w, Screens& s) {
    plat::Object& h = cover(w, "HUD", {}, layer::kPlay);
    s.hud = h.handle();
    // All of it in the top-left corner, over the player's side: opponents stand, and their stands
    // rise, anywhere over the rest of the field (the pause button keeps to the corner beyond them).
    // Short enough for the end screens' ribbons to clear it.
    plat::Object& plaque =
        board(w, "ScorePlaque", h.handle(), {Anchor::TopLeft, {26, 22}, {620, 184}, {0, 0}}, Board::Plaque);
    // The health meter shares the level's row.
    s.levelText = iconRow(w, "LevelText", plaque.handle(), {Anchor::TopLeft, {22, 12}, {292, 52}, {0, 0}},
                          pictures::flag(), 40, ink::kCream)
                      .handle();
    s.scoreText = iconRow(w, "ScoreText", plaque.handle(), {Anchor::TopLeft, {22, 66}, {580, 52}, {0, 0}},
                          pictures::star(), 40, ink::kCream)
                      .handle();
    s.coinText = iconRow(w, "CoinText", plaque.handle(), {Anchor::TopLeft, {22, 120}, {580, 52}, {0, 0}},
                         pictures::coin(), 40, ink::kGold)
                     .handle();
    healthMeter(w, s, plaque.handle());
    h.setShown(false);
}

// Round the button of a timed item while it runs, emptying as its time runs out. A press on it is
// the button's, which refuses it while the item runs.
plat::Ref<plat::Image> countdownRing(plat::World& w, plat::Object& button) {
    plat::Object& ring = image(w, button.name() + "TimeLeft", button.handle(),
                               {Anchor::Center, {0, 0}, kSlot}, pictures::countdownRing().back());
    ring.setShown(false);
    return ring.handle();
}

void itemBar(plat::World& w, Screens& s) {
    const float width = kBarPad * 2 + kSlot.x * 5 + kSlotGap * 4;
    const float height = kSlot.y + kBarPad * 2 + 4;
    plat::Object& bar =
        board(w, "ItemBar", {}, {Anchor::BottomLeft, {20, -2}, {width, height}, {0, 1}}, Board::Plaque);
    bar.find<plat::UiRect>()->sortOrder = layer::kPlay;
    s.itemBar = bar.handle();

    plat::ObjectHandle* buttons[] = {&s.shieldButton, &s.lifeButton, &s.intenseShootingButton,
                                     &s.threeShotButton, &s.rewardedAdButton};
    plat::Ref<plat::Label>* counts[] = {&s.shieldText, &s.lifeText, &s.intenseShootingText,
                                        &s.threeArrowText};
    // Badge order as the item bar keeps them: life, intense shooting, three arrows, shield.
    const std::size_t badgeSlot[] = {3, 0, 1, 2};
    float x = kBarPad;
    for (std::size_t i = 0; i < std::size(kSlots); ++i) {
        const Slot& slot = kSlots[i];
        plat::Object& b = button(w, slot.button, bar.handle(), {Anchor::Left, {x, -2}, kSlot, {0, 0.5f}},
                                 Tone::Wood, slot.icon());
        *buttons[i] = b.handle();
        x += kSlot.x + kSlotGap;
        if (buttons[i] == &s.shieldButton) s.shieldTimeLeft = countdownRing(w, b);
        if (buttons[i] == &s.intenseShootingButton) s.intenseShootingTimeLeft = countdownRing(w, b);
        // Over the corner, covering little of the button's picture, and low enough that it and the
        // bar's low edge leave air under the archer's boots, who stands over the bar on every screen.
        const Place corner{Anchor::TopRight, {4, 15}, kBadge};
        if (!slot.count) {
            plat::Object& offer =
                image(w, "RewardedAdBadge", b.handle(), corner, badgeFace(kBadge, plat::rgb(0xe0a020)));
            label(w, "RewardedAdCaption", offer.handle(), {Anchor::Center, {0, -1}, {56, 44}}, "+2", 28,
                  ink::kCream);
            continue;
        }
        plat::Object& badge =
            image(w, std::string(slot.count) + "Badge", b.handle(), corner, badgeFace(kBadge));
        *counts[i] =
            label(w, slot.count, badge.handle(), {Anchor::Center, {0, -1}, {58, 44}}, "0", 26, ink::kCream)
                .handle();
        s.itemBadges[badgeSlot[i]] = badge.handle();
    }
    bar.setShown(false);
}

void pauseButton(plat::World& w, Screens& s) {
    plat::Object& b = button(w, "OnGamePasue", {}, {Anchor::TopRight, {-26, 22}, {140, 140}, {1, 0}},
                             Tone::Wood, pictures::pause());
    b.find<plat::UiRect>()->sortOrder = layer::kPlay;
    s.pauseButton = b.handle();
    b.setShown(false);
}

void pausePopup(plat::World& w, Screens& s) {
    plat::Object& popup = cover(w, "GamePausePopup", {}, layer::kPause);
    popup.add<plat::Image>().picture = veil(plat::rgb(0x05080c, 0.55f));
    s.pausePopup = popup.handle();
    plat::Object& card =
        board(w, "PauseCard", popup.handle(), {Anchor::Center, {0, 30}, {760, 600}}, Board::Wood);
    ribbon(w, "PauseRibbon", card.handle(), {Anchor::Top, {0, 4}, {640, 140}}, plat::rgb(0x3d7ddb),
           plat::rgb(0x2f63b3), "PauseTitle", "Paused", 76);
    s.resumeButton = button(w, "OnGameResume", card.handle(), {Anchor::Top, {0, 250}, {500, 160}},
                            Tone::Green, pictures::play(), "RESUME", 62)
                         .handle();
    s.pauseHomeButton = button(w, "ButtonController.HomeButton", card.handle(),
                               {Anchor::Top, {0, 436}, {500, 150}}, Tone::Wood, pictures::home(), "HOME", 62)
                            .handle();
    popup.setShown(false);
}

void rewardNotice(plat::World& w, Screens& s) {
    plat::Object& n = board(w, "RewardText", {}, {Anchor::Center, {0, -190}, {640, 150}}, Board::Plaque);
    n.find<plat::UiRect>()->sortOrder = layer::kReward;
    image(w, "RewardIcon", n.handle(), {Anchor::Left, {34, -3}, {104, 104}, {0, 0.5f}}, pictures::coin());
    label(w, "RewardLabel", n.handle(), {Anchor::Left, {156, -3}, {450, 110}, {0, 0.5f}}, "+2 Coins!", 76,
          ink::kGold);
    s.rewardNotice = n.handle();
    n.setShown(false);
}

} // namespace

void buildPlayOverlays(plat::World& w, Screens& s) {
    hud(w, s);
    itemBar(w, s);
    pauseButton(w, s);
    pausePopup(w, s);
    rewardNotice(w, s);
}

} // namespace game::screens
