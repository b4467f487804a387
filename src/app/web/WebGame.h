#pragma once

#include "host/GameHost.h"
#include "host/PlayerScreen.h"
#include "host/PointerTracker.h"
#include "web/FrameCosts.h"
#include "web/GlDraw.h"
#include "web/WebAudio.h"

#include <cstdint>
#include <string>
#include <utility>

namespace web {

// Where the progress lives in the page's file system: a folder kept on the browser's storage.
inline constexpr const char* kDataDir = "/longshot";
// The page's fonts, inside the bundle: DejaVu Sans cut down to the atlas's characters.
inline const plat::FontFiles kWebFonts{"/fonts/LongshotSans.ttf", "/fonts/LongshotSans-Bold.ttf"};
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

    // Input arrives in CSS pixels from the page's corner; the game works in canvas pixels.
    void fingerDown(host::PointerTracker::FingerId id, double cssX, double cssY);
    void fingerMove(host::PointerTracker::FingerId id, double cssX, double cssY);
    void fingerUp(host::PointerTracker::FingerId id, double cssX, double cssY);
    void loseFocus() { screen_.fingers().cancel(); }
    void setHidden(bool hidden) { hidden_ = hidden; }
    // How the last copy of the store's folder to the browser's storage went (empty: it succeeded).
    void storageCopied(std::string why, bool triedAgain) {
        host_.store().setCopyFailure(std::move(why), triedAgain);
    }

    // What a test or a curious player can ask of the running game (see Probe.cpp).
    plat::World& world() { return host_.world(); }
    const plat::SettingsStore& store() { return host_.store(); }
    double pixelRatio() const { return pixelRatio_; }
    double canvasLeft() const { return canvasLeft_; }
    double canvasTop() const { return canvasTop_; }
    FrameCosts& frameCosts() { return costs_; }
    // The next frame's time runs from nowMs, not from the last frame (after work done between frames).
    void restartClock(double nowMs) { lastMs_ = nowMs; }
    // The frame drawn again with the still picture kept and with every triangle drawn, compared
    // pixel for pixel: "same", or how many pixels differ and by how much at most.
    std::string compareStillPicture();
    bool keptStillPicture() const { return draw_.keptStillLastFrame(); }
    // The glyph texture as the drawing has it against the atlas: "same" or how many texels differ,
    // then ", rasterising" while glyphs are still to come or ", complete".
    std::string compareAtlas() const;

  private:
    void fitCanvas();
    void step(float dt);
    void present();
    void syncProgress();
    void contextRestored();
    plat::Vec2 drawable() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

    WebAudio audio_; // outlives the host, which plays through it
    host::GameHost host_;
    host::PlayerScreen screen_;
    GlDraw draw_;
    FrameCosts costs_;

    int width_ = 1, height_ = 1;                           // the canvas's pixels
    double pixelRatio_ = 1.0;                              // canvas pixels per CSS pixel
    double canvasLeft_ = 0.0, canvasTop_ = 0.0;            // the canvas's corner on the page, CSS pixels
    double canvasBox_[5] = {-1.0, -1.0, -1.0, -1.0, -1.0}; // as the page last measured it
    double lastMs_ = 0.0;
    bool hidden_ = false;
    bool drawn_ = false;
    bool soundsMade_ = false;
    std::uint64_t syncedWrites_ = 0;
};

} // namespace web
