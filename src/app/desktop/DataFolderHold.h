#pragma once

#include "desktop/Options.h"
#include "platform/DataFolderLock.h"

namespace desktop {

// The status of a copy of the game that found its data folder held by another.
inline constexpr int kExitFolderInUse = 4;

// Takes the data folder of these options for this run (a replay keeps its store in memory and
// takes none). False when another running copy holds it: the player has been told, in a box on
// the screen when there is one and on standard error, and the game must exit touching nothing.
bool holdDataFolder(const Options& options, plat::DataFolderLock& lock);

} // namespace desktop
