#pragma once

#include "platform/Handle.h"
#include "platform/Shapes.h"

#include <array>

namespace plat {
class Label;
class Image;
class UiRect;
class World;
} // namespace plat

namespace game {

// Every screen of the play scene, as objects and widgets with no behaviours: the start menu with
// its main, shop and level pages, the level map, the in-game HUD, item bar, pause button and
// popup, the reward notice, the two end-of-level screens and the four backdrops. The handles are
// what the behaviours are given; buttons are named for the operation they are meant to run (see
// docs/runner-buttons.md), and their handlers are left for the scene to wire.
struct Screens {
    // ---- Top-level objects ------------------------------------------------------------------
    plat::ObjectHandle startMenu; // shown: the main page over a shaded field
    plat::ObjectHandle mainPage, shopPage;
    // The level page is the map itself: a top-level object, so the map can also show on its own
    // (the preview before a level) while the start menu is hidden. Hidden at first.
    plat::ObjectHandle levelPage, map;
    plat::ObjectHandle hud, itemBar, pauseButton, pausePopup, rewardNotice, winMenu, againMenu;
    // World-space art behind the field, one per band of ten levels: meadow, autumn forest, desert
    // canyon, snowy castle at night. Hidden; each covers the sky and hills of the field.
    std::array<plat::ObjectHandle, 4> backdrops;

    // ---- Main page --------------------------------------------------------------------------
    plat::ObjectHandle playButton, shopButton, levelsButton, soundButton;
    plat::Ref<plat::Image> soundImage;            // the sound button's face
    std::array<plat::PictureRef, 2> soundSprites; // faces for it: 0 sound on, 1 sound off
    plat::Ref<plat::Label> coinScore;             // the coin balance, on the main and shop pages
    plat::ObjectHandle coinIcon;                  // the coin beside it

    // ---- Shop page --------------------------------------------------------------------------
    plat::Ref<plat::Label> shieldScore, lifeScore, intenseShootingScore, threeShotScore;
    plat::ObjectHandle buyShield, buyLife, buyIntenseShooting, byThreeShot;
    plat::ObjectHandle exitMenu; // back to the main page

    // ---- Level map --------------------------------------------------------------------------
    // The strip carrying the four pages, and a hidden anchor per page: page i is centred when the
    // strip's layout offset equals pageTargets[i]'s (page 0 at rest). The anchors' positions
    // hold the same offsets, in reference pixels.
    plat::ObjectHandle moveBackground;
    std::array<plat::ObjectHandle, 4> pageTargets;
    plat::ObjectHandle leftButton, rightButton, exitButton;
    plat::Ref<plat::Label> pageNumber; // "1/4" ...
    struct Level {
        int number = 0;
        plat::ObjectHandle button;               // "Level-<number>"
        plat::ObjectHandle lock;                 // padlock over the button; shown
        plat::ObjectHandle redArrow;             // current-level marker above it; hidden
        std::array<plat::ObjectHandle, 3> stars; // the best won, under it; their row hidden
    };
    std::array<Level, 40> levels;

    // ---- HUD --------------------------------------------------------------------------------
    plat::Ref<plat::Label> scoreText, levelText, coinText;
    // The health meter: its row, the fill (its width the health) and the number on it.
    plat::ObjectHandle healthMeter, healthFill;
    plat::Ref<plat::Label> healthValue;
    float healthFullWidth = 0;

    // ---- Item bar and pause -----------------------------------------------------------------
    plat::ObjectHandle shieldButton, lifeButton, intenseShootingButton, threeShotButton, rewardedAdButton;
    plat::Ref<plat::Label> shieldText, lifeText, intenseShootingText, threeArrowText;
    std::array<plat::ObjectHandle, 4>
        itemBadges; // count badges: 0 life, 1 intense shooting, 2 three arrows, 3 shield
    plat::ObjectHandle resumeButton, pauseHomeButton;
    // Countdown rings over the buttons of the timed items while they run; hidden.
    plat::Ref<plat::Image> shieldTimeLeft, intenseShootingTimeLeft;

    // ---- End of a level ---------------------------------------------------------------------
    plat::Ref<plat::Label> winScore, winLevel, winCoin;
    plat::ObjectHandle nextLevelButton, winHomeButton, winAgainButton;
    std::array<plat::ObjectHandle, 3> winStars; // left, middle, right
    plat::ObjectHandle finalpost; // shown in the next button's place after the last level; hidden
    plat::Ref<plat::Label> againScore, againLevel, againCoin;
    plat::Ref<plat::Label> againReason; // what ended the level
    plat::ObjectHandle againButton;
};

// Spawns every screen into the world: the start menu shown, the rest hidden.
Screens buildScreens(plat::World& w);

} // namespace game
