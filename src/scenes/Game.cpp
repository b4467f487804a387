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

std::vector<plat::HouseAd> houseAds() {
    return {
        {"Shield", "Stop every arrow for ten seconds. 5 shields for 10 coins in the shop."},
        {"Extra Life", "Back to full health in the thick of it. 5 lives for 20 coins."},
        {"Intense Shooting", "A rain of arrows for ten seconds. 5 charges for 20 coins."},
        {"Three-Arrow Shot", "Three arrows with every pull of the string. 5 for 10 coins."},
    };
}

} // namespace game
