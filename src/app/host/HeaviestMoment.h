#pragma once
// The heaviest moment of the game, built through the real scene in a world the game is installed
// in: level 40, a wave of four opponents on their stands and shooting, intense shooting on, a
// three-arrow shot just released, and a hundred of the player's arrows stuck in the ground. The
// benchmarks and the page's frame measurement time the frames from there on.

#include <string>

namespace plat {
class World;
}

namespace host {

constexpr float kMomentFrame = 1.0f / 60.0f;
constexpr int kMomentStuckArrows = 100;

// Puts the store's level and items in place, loads the game from its start and plays up to the
// moment, a frame of kMomentFrame at a time. Empty when built, otherwise why it could not be.
std::string buildHeaviestMoment(plat::World& world);

// Keeps the player's health up, so that the moment lasts.
void keepPlayerAlive();

int stuckArrows(plat::World& world);

} // namespace host
