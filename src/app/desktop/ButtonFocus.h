#pragma once

#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Ui.h"

#include <optional>
#include <vector>

namespace plat {
class World;
}

namespace desktop {

// A gamepad's way round a screen's buttons: the d-pad moves a highlight to the nearest button in
// its direction, and the pad then taps the highlighted one as a finger would. Nothing is
// highlighted until the d-pad is first used, and a button that goes away takes the highlight
// with it.
class ButtonFocus {
  public:
    struct Spot {
        plat::ObjectHandle button;
        plat::ScreenRect rect;
    };
    // The buttons a tap could press now: shown, taking presses, and top-most at their centre.
    static std::vector<Spot> pressable(const plat::World& world);

    // Toward `direction` (screen pixels, y down) from the highlighted button; with none, the one
    // nearest the middle of the screen. False when there is nowhere to go.
    bool move(const plat::World& world, plat::Vec2 direction);
    // The highlighted button, while a tap could still press it.
    std::optional<Spot> focused(const plat::World& world) const;
    void clear() { focus_ = {}; }

  private:
    plat::ObjectHandle focus_;
};

} // namespace desktop
