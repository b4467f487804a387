#pragma once

#include "desktop/ButtonFocus.h"
#include "host/PointerTracker.h"

#include "platform/Math.h"
#include "scenes/ScreenActions.h"

#include <SDL.h>

#include <vector>

namespace plat {
class World;
}

namespace desktop {

using host::PointerTracker;

// The keyboard and gamepads as the game takes them. Keys and buttons become the screens' actions:
// Esc back, Enter or Space the main button, M sound; on a gamepad B, Start or Back go back, Y
// toggles sound and A presses the main button where a screen has one. The d-pad or the arrow
// keys highlight a button (see ButtonFocus), which A, Enter or Space then tap instead. In play,
// A or the right trigger draws the bow as a finger would: a press on the field, then a pull
// toward where the stick points (the bow turns toward the finger), longer the further the stick
// is pushed.
class Controls {
  public:
    // The pad's finger, apart from every touch device's and the mouse's.
    static constexpr PointerTracker::FingerId kPadFinger{-1000, 0};

    Controls() = default;
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;
    ~Controls();

    // True when the event was a key's or a gamepad's that the game takes, so a person is playing.
    bool handle(const SDL_Event& e, const plat::World& world, PointerTracker& pointer);
    // The actions asked for since the last call, in order.
    std::vector<game::ScreenAction> takeActions();
    // Where the d-pad's highlight is to be drawn, if anywhere.
    std::optional<plat::ScreenRect> highlight(const plat::World& world) const;

    // The longest pull on each axis, in world units, at the stick's edge. The bow is at full strength
    // from a third of it, but its aim keeps following a longer pull, so the reach is long and the
    // stick's response curved: the first half of its travel covers the strengths.
    static constexpr float kLongestPull = 12.0f;
    static constexpr float kDeadZone = 0.2f; // of a stick's travel: worn sticks rest off centre

  private:
    bool button(SDL_GameControllerButton b, bool down, const plat::World& world, PointerTracker& pointer);
    void axis(SDL_GameControllerAxis a, float value, const plat::World& world, PointerTracker& pointer);
    // Taps the highlighted button, or asks for the screen's main button when none is.
    void pressHighlightedOrMain(const plat::World& world, PointerTracker& pointer);
    void startDraw(const plat::World& world, PointerTracker& pointer);
    void endDrawUnlessHeld(PointerTracker& pointer);
    plat::Vec2 pull() const;

    ButtonFocus focus_;
    std::vector<SDL_GameController*> pads_;
    std::vector<game::ScreenAction> actions_;
    plat::Vec2 leftStick_, rightStick_; // -1 to 1, y down
    bool aDraws_ = false;               // A is held and draws
    bool triggerHeld_ = false;
    bool drawing_ = false;
    plat::Vec2 anchor_; // where the pad's press went down, screen pixels
    float pixelsPerUnit_ = 1.0f;
};

} // namespace desktop
