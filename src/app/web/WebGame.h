#pragma once

#include "desktop/PointerTracker.h"
#include "sdl/AdOverlay.h"
#include "web/GlDraw.h"
#include "web/WebAudio.h"

#include "platform/DrawList.h"
#include "platform/GlyphAtlas.h"
#include "platform/Log.h"
#include "platform/SceneDraw.h"
#include "platform/SettingsStore.h"
#include "platform/SimulatedAdNetwork.h"
#include "platform/World.h"

#include <cstdint>
#include <string>

namespace web {

// Where the progress lives in the page's file system: a folder kept on the browser's storage.
inline constexpr const char* kDataDir = "/longshot";
// The page's canvas, as html5.h names targets.
inline constexpr const char* kCanvas = "#canvas";

// The game in a browser page: one frame per animation frame of the page, the canvas at the
// device's pixel ratio, one finger (or the mouse) as the pointer, WebAudio for sound, the settings
// store on the browser's storage. Lives for the whole page.
class WebGame {
  public:
    WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // Makes the drawing context, hooks the page's events and opens the start scene. False with the
    // reason when the page cannot show the game.
    bool start(std::string* error);
    // One animation frame of the page.
    void frame();

    // Input arrives in CSS pixels; the game works in canvas pixels.
    void fingerDown(desktop::PointerTracker::FingerId id, double cssX, double cssY);
    void fingerMove(desktop::PointerTracker::FingerId id, double cssX, double cssY);
    void fingerUp(desktop::PointerTracker::FingerId id, double cssX, double cssY);
    void loseFocus() { pointer_.cancel(); }
    void setHidden(bool hidden) { hidden_ = hidden; }

    // What a test or a curious player can ask of the running game (see Probe.cpp).
    plat::World& world() { return world_; }
    const plat::SettingsStore& store() const { return store_; }
    double pixelRatio() const { return pixelRatio_; }

  private:
    void fitCanvas();
    void step(float dt);
    void present();
    void syncProgress();
    plat::Vec2 drawable() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

    plat::Log log_;
    plat::SettingsStore store_;
    WebAudio audio_;
    plat::SimulatedAdNetwork ads_;
    std::uint64_t seed_;
    plat::World world_;

    plat::GlyphAtlas atlas_;
    plat::SceneDrawer drawer_;
    plat::DrawList list_;
    GlDraw draw_;
    frontend::AdOverlay overlay_;
    desktop::PointerTracker pointer_;

    int width_ = 1, height_ = 1; // the canvas's pixels
    double pixelRatio_ = 1.0;    // canvas pixels per CSS pixel
    double lastMs_ = 0.0;
    bool hidden_ = false;
    bool wasSuspended_ = false;
    bool resumed_ = false;
    bool drawn_ = false;
    std::uint64_t syncedWrites_ = 0;
};

} // namespace web
