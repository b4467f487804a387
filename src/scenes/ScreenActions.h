#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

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

// Whether the screen on top has a main button to press now.
bool hasMainButton(const plat::World& world);
// Whether play itself is on top, so that a press on the field draws the bow.
bool playOnTop(const plat::World& world);

// Sound on or off, on any screen, as the main menu's sound button does.
void toggleSound(plat::World& world);

// The three as one value, for front ends and recordings to pass along; perform says whether the
// screen had anything to do.
enum class ScreenAction : std::uint8_t { Back, Main, Sound };
bool perform(plat::World& world, ScreenAction action);
const char* screenActionName(ScreenAction action);
std::optional<ScreenAction> screenActionNamed(std::string_view name);

} // namespace game
