#pragma once

#include "platform/Input.h"
#include "platform/Math.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace host {

// Turns finger events (the mouse arrives as a finger too) into one pointer sample per frame. Only
// the finger that began a press counts until it lifts; others do nothing. A press and release
// between two frames must still reach the game as a press and then a release, so each change of
// state waits for its own frame: every frame sees at most one edge.
class PointerTracker {
  public:
    // A finger is known by its touch device and its number there; the mouse is a device too.
    struct FingerId {
        std::int64_t device = 0;
        std::int64_t finger = 0;
        bool operator==(const FingerId&) const = default;
    };

    void fingerDown(FingerId finger, plat::Vec2 at);
    void fingerMove(FingerId finger, plat::Vec2 at);
    void fingerUp(FingerId finger, plat::Vec2 at);
    // The window lost the pointer (focus gone, game put away): a held press is let go where it was.
    void cancel();

    // The state for the next frame.
    plat::PointerSample next();

    bool tracking() const { return finger_.has_value(); }

  private:
    void moveTo(plat::Vec2 at);

    std::optional<FingerId> finger_;
    // Front: the state the last frame saw. Later entries wait their turn; each differs from the
    // one before it in `down`, except possibly the last, which only moved.
    std::deque<plat::PointerSample> states_{plat::PointerSample{}};
};

} // namespace host
