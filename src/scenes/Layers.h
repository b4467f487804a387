#pragma once

#include "platform/Physics.h"
#include "platform/World.h"

// The game's collision layers. Player arrows pass through each other and through the player.
namespace game::layers {

inline int playerArrows(plat::World& w) {
    return w.physics().layer("PlayerArrows");
}
inline int player(plat::World& w) {
    return w.physics().layer("Player");
}
inline int shield(plat::World& w) {
    return w.physics().layer("Shield");
}
inline int opponents(plat::World& w) {
    return w.physics().layer("Opponents");
}
inline int enemyArrows(plat::World& w) {
    return w.physics().layer("EnemyArrows");
}
inline int deflected(plat::World& w) {
    return w.physics().layer("Deflected");
}
inline int debris(plat::World& w) {
    return w.physics().layer("Debris");
}
inline int fieldEdge(plat::World& w) {
    return w.physics().layer("FieldEdge");
}

// Player arrows strike opponents, stands, balloons and the ground, not each other nor the player;
// enemy arrows reach the player, the ground and the shield; a deflected arrow passes the shield;
// coins and fallen bodies only land on the ground, and stop at the field's edge, where a player
// can still see them.
inline void define(plat::World& w) {
    plat::PhysicsWorld& p = w.physics();
    const int ground = 0; // the default layer
    const int all[] = {ground,         playerArrows(w), player(w), shield(w),   opponents(w),
                       enemyArrows(w), deflected(w),    debris(w), fieldEdge(w)};
    for (int a : all)
        for (int b : all)
            p.setLayersCollide(a, b, false);
    auto meet = [&](int a, int b) { p.setLayersCollide(a, b, true); };
    meet(playerArrows(w), ground);
    meet(playerArrows(w), opponents(w));
    meet(enemyArrows(w), ground);
    meet(enemyArrows(w), player(w));
    meet(enemyArrows(w), shield(w));
    meet(deflected(w), ground);
    meet(debris(w), ground);
    meet(debris(w), fieldEdge(w));
    meet(ground, ground);
    // Plain layer-0 bodies (the ground and anything not given a layer) meet what the game's own do.
    for (int a : all)
        meet(ground, a);
}

} // namespace game::layers
