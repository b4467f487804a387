#include "scenes/ArtAhead.h"

#include "scenes/ScreensKit.h"

namespace game {

void ArtAhead::OnFrame() {
    if (done_) return;
    done_ = !screens::drawAhead(next_++, rehearsal_);
}

} // namespace game
