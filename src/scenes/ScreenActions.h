#pragma once

namespace plat {
class World;
}

namespace game {

// The actions a keyboard, a gamepad or a phone's back gesture asks of whatever screen is on top.
// Each presses the same button a finger would, so a screen behaves alike however it is worked;
// each says whether the screen on top had anything to do.

// Back: resumes from the pause popup, leaves an end screen, the shop or the level map for the
// main menu, and pauses play. The main menu itself has nowhere to go back to.
bool goBack(plat::World& world);

// The screen's main button: play on the main menu, the marked level on the level map, resume when
// paused, the next level (or again, after the last) when won, home when lost. Play itself has
// none: its presses aim.
bool pressMainButton(plat::World& world);

// Sound on or off, on any screen, as the main menu's sound button does.
void toggleSound(plat::World& world);

} // namespace game
