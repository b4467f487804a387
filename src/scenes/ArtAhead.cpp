#include "scenes/ArtAhead.h"

#include "scenes/ScreensKit.h"

namespace game {

void ArtAhead::OnFrame() {
    // Not in the title's first frame, which the player (and a phone's page) is waiting to see.
    if (!waited_) {
        waited_ = true;
        return;
    }
    if (done_) return;
    done_ = !screens::drawAhead(next_++, rehearsal_);
}

} // namespace game
