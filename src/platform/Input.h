#pragma once

#include "platform/Math.h"

namespace plat {

// The primary pointer (first finger, or the left mouse button) as the frame sees it.
// Screen space is the front end's drawable in pixels, origin top left, y down.
struct PointerState {
    bool pressed = false;  // went down this frame
    bool held = false;     // down during this frame
    bool released = false; // went up this frame
    Vec2 screen;
};

// What a front end reports for one frame: where the pointer is and whether it is down.
struct PointerSample {
    bool down = false;
    Vec2 screen;
};

} // namespace plat
