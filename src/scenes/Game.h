#pragma once

#include "platform/SimulatedAdNetwork.h"

#include <vector>

namespace plat {
class World;
}

namespace game {

// The scene the program opens with.
inline constexpr const char* kStartScene = "Start";

// Registers every scene, template and inspectable field of the game with a world.
void install(plat::World& world);

// The house advertisements the simulated network shows: the game's own shop items.
std::vector<plat::HouseAd> houseAds();

} // namespace game
