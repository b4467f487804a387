#pragma once

#include "scenes/ScreensKit.h"

#include "platform/Behaviour.h"

namespace game {

// Draws ahead, a piece a frame while the title shows (from its second frame on), the art that the
// play scene's first build would otherwise draw all in its one frame.
class ArtAhead : public plat::Behaviour {
  public:
    void OnFrame() override;

  private:
    int next_ = 0;
    bool waited_ = false;
    bool done_ = false;
    screens::Rehearsal rehearsal_;
};

} // namespace game
