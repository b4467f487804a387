#pragma once

#include "EngineTestSupport.h"

#include "Script/Core/Manage.h"
#include "Script/Managers/AudioManager.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/SimulatedAdNetwork.h"
#include "platform/Ui.h"
#include "scenes/Game.h"

#include <filesystem>
#include <memory>
#include <optional>

// A world with the game installed and a recording sound output, with a store in a fresh folder.
struct GameWorld {
    std::filesystem::path dir;
    std::unique_ptr<plat::SettingsStore> store;
    plat::Log log;
    plat::RecordingAudio audio;
    std::unique_ptr<plat::World> world;

    std::unique_ptr<plat::SimulatedAdNetwork> ads;

    explicit GameWorld(std::uint64_t seed = 1,
                       std::optional<plat::AdNetworkSettings> adSettings = std::nullopt) {
        if (adSettings) ads = std::make_unique<plat::SimulatedAdNetwork>(*adSettings, game::houseAds());
        static int n = 0;
        dir = std::filesystem::temp_directory_path() /
              ("longshot-fixture-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = std::make_unique<plat::SettingsStore>(dir / plat::SettingsStore::kFileName);
        log.setEchoToStderr(false);
        world = std::make_unique<plat::World>(plat::Services{store.get(), &audio, ads.get(), &log}, seed);
        world->setScreenSize({1280, 720});
        game::install(*world);
    }
    ~GameWorld() {
        world.reset();
        ads.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }
    plat::World& w() { return *world; }
    void frames(int n) { runFrames(*world, n); }
    // Presses, holds or releases the pointer at a world point for one frame.
    void pointer(bool down, plat::Vec2 at) {
        world->setPointer({down, world->worldToScreen(at)});
        world->frame(kFrame);
    }
    game::Manage& manage() { return *game::Manage::live(); }
    // Through the title into Play, and past its start menu with the play button.
    void enterPlay() {
        world->loadSceneNow(game::kStartScene);
        frames(181);
        if (plat::Object* play = world->find("PlayButton"))
            if (auto* b = play->find<plat::Button>()) b->click();
        frames(1);
    }
    // Gathers the effects fired since the last call into lastSounds.
    std::vector<std::string> lastSounds;
    void sounds() { lastSounds = audio.takeEffects(); }
    // How many log lines since the last call say exactly this.
    std::vector<plat::LogLine> lines;
    int logged(const std::string& text) {
        for (auto& l : log.takeLines())
            lines.push_back(std::move(l));
        int n = 0;
        for (const auto& l : lines)
            n += l.text == text;
        return n;
    }
};
