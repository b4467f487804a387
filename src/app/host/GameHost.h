#pragma once

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/SimulatedAdNetwork.h"
#include "platform/World.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace plat {
class AudioOutput;
}

namespace host {

struct HostSetup {
    std::filesystem::path storeFile; // empty: a store that keeps nothing (a replay changes no progress)
    plat::AudioOutput* audio = nullptr;
    plat::AdNetworkSettings ads;
    std::vector<plat::HouseAd> houseAds;
    std::uint64_t seed = 1;
};

// What every front end runs the game on: the log, the settings store, the simulated advertising
// network and the world with the game installed, and the rule that a full-screen advertisement
// suspends the game. A front end adds its main loop, its drawing, its sound output and its input
// (PlayerScreen holds what the window and the page share of those).
class GameHost {
  public:
    explicit GameHost(HostSetup setup);
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    plat::Log& log() { return log_; }
    plat::SettingsStore& store() { return store_; }
    plat::SimulatedAdNetwork& ads() { return ads_; }
    plat::World& world() { return world_; }
    plat::AudioOutput& audio() { return *audio_; }
    std::uint64_t seed() const { return seed_; }

    // A full-screen advertisement suspends the game, as a phone suspends it, until it is closed; its
    // countdown goes on meanwhile. True while one is up: the front end runs no game frame then.
    bool suspendedByAdvertisement(double dt);

  private:
    std::uint64_t seed_;
    plat::AudioOutput* audio_;
    plat::Log log_;
    plat::SettingsStore store_;
    plat::SimulatedAdNetwork ads_;
    plat::World world_;
};

} // namespace host
