#pragma once

namespace plat {
class World;
}

namespace game {

// The scene the program opens with.
inline constexpr const char* kStartScene = "Start";

// Registers every scene, template and inspectable field of the game with a world.
void install(plat::World& world);

} // namespace game
