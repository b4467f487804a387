#pragma once

#include "scenes/Screens.h"

#include "platform/Handle.h"

namespace plat {
class World;
}

namespace game {

// The play scene's own objects that the screens' behaviours are handed.
struct PlayObjects {
    plat::ObjectHandle player, controller, targets, levelScript, intenseShootingPosition, shield;
};

// Puts the menu, map, item bar and end-screen behaviours on the screens and wires their buttons.
void wireScreens(plat::World& w, const Screens& screens, const PlayObjects& play);

} // namespace game
