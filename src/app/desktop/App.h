#pragma once

#include "desktop/Options.h"

namespace desktop {

// Runs the game in a window until the player closes it. The exit status: 0, 1 when there is no
// display or a recording could not be saved, 2 when a replay file or recording path is unusable.
int run(const Options& options);

} // namespace desktop
