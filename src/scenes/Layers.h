#pragma once

#include "platform/Physics.h"
#include "platform/World.h"

// The game's collision layers. Player arrows pass through each other and through the player.
namespace game::layers {

inline int playerArrows(plat::World& w) { return w.physics().layer("PlayerArrows"); }
inline int player(plat::World& w) { return w.physics().layer("Player"); }

inline void define(plat::World& w) {
    int arrows = playerArrows(w);
    w.physics().setLayersCollide(arrows, arrows, false);
    w.physics().setLayersCollide(arrows, player(w), false);
}

} // namespace game::layers
