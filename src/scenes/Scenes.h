#pragma once

namespace plat {
class World;
}

namespace game {

class AudioManager;

void registerFields();
void registerTemplates(plat::World& world);
// The opponents, their stands, arrows, pickups and effects.
void registerOpponentTemplates(plat::World& world);
void buildStartScene(plat::World& world);
void buildPlayScene(plat::World& world);
// The notice that progress could not be saved; built with the start scene, kept through every load.
void buildSaveNotice(plat::World& world);
// Gives the sound service every clip of the game.
void assignSounds(AudioManager& audio);

} // namespace game
