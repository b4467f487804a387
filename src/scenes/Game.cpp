#include "scenes/Game.h"

#include "scenes/Scenes.h"

#include "platform/World.h"

namespace game {

void install(plat::World& world) {
    registerFields();
    registerTemplates(world);
    world.registerScene(kStartScene, buildStartScene);
    world.registerScene("Play", buildPlayScene);
}

} // namespace game
