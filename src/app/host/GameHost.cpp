/*
 * Wires the host's parts to the world and ticks a showing advertisement.
 */
#include "host/GameHost.h"

#include "scenes/Game.h"

#include <utility>

namespace host {

// The world takes pointers to the log, store and network, so they are declared, and thus built,
// before it.
GameHost::GameHost(HostSetup setup)
    : seed_(setup.seed), audio_(setup.audio), store_(std::move(setup.storeFile), &log_),
      ads_(setup.ads, std::move(setup.houseAds)),
      world_(plat::Services{&store_, audio_, &ads_, &log_}, seed_) {
    game::install(world_);
}

bool GameHost::suspendedByAdvertisement(double dt) {
    if (!ads_.fullScreenShowing()) return false;
    ads_.tickShown(dt);
    return true;
}

} // namespace host
