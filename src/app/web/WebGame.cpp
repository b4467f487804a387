#include "web/WebGame.h"

#include "platform/Time.h"
#include "platform/Ui.h"
#include "scenes/Game.h"
#include "scenes/Pictures.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

extern "C" {
// In web_library.js.
void longshot_storage_sync();
int longshot_portrait_hint();
void longshot_first_frame();
}

namespace web {

namespace {

// The first frame after the game comes back: a frame's worth, not the whole time away.
constexpr float kResumeDt = 1.0f / 60.0f;
// Advertising callbacks come this many frames after a request (about the desktop's half second);
// the browser has no threads for the network to answer on.
constexpr int kAdLatencyFrames = 30;

std::uint64_t seedFromClock() {
    std::random_device device;
    std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return seed ^ static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

plat::AdNetworkSettings adSettings() {
    plat::AdNetworkSettings s;
    s.deterministic = true;
    s.deterministicLatencyFrames = kAdLatencyFrames;
    return s;
}

} // namespace

WebGame::WebGame()
    : store_(std::filesystem::path(kDataDir) / plat::SettingsStore::kFileName, &log_), ads_(adSettings()),
      seed_(seedFromClock()), world_(plat::Services{&store_, &audio_, &ads_, &log_}, seed_) {}

bool WebGame::start(std::string* error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_TRUE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_LOW_POWER;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context <= 0) {
        if (error) *error = "this browser cannot draw with WebGL 2";
        return false;
    }
    emscripten_webgl_make_context_current(context);
    if (!draw_.init(error)) return false;

    fitCanvas();
    game::install(world_);
    overlay_.setBannerIcons(game::pictures::shopItemIcon);
    world_.reseed(seed_);
    world_.setScreenSize(drawable());
    if (!world_.loadSceneNow(game::kStartScene)) {
        if (error) *error = "the start scene could not be opened";
        return false;
    }
    syncedWrites_ = store_.writeCount();
    lastMs_ = emscripten_get_now();
    return true;
}

void WebGame::fitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    double ratio = emscripten_get_device_pixel_ratio();
    if (!(ratio > 0.0)) ratio = 1.0;
    int w = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    int h = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    if (w != width_ || h != height_) {
        emscripten_set_canvas_element_size(kCanvas, w, h);
        width_ = w;
        height_ = h;
    }
    pixelRatio_ = cssWidth > 0.0 ? w / cssWidth : ratio;
}

void WebGame::fingerDown(desktop::PointerTracker::FingerId id, double cssX, double cssY) {
    pointer_.fingerDown(id, {static_cast<float>(cssX * pixelRatio_), static_cast<float>(cssY * pixelRatio_)});
}

void WebGame::fingerMove(desktop::PointerTracker::FingerId id, double cssX, double cssY) {
    pointer_.fingerMove(id, {static_cast<float>(cssX * pixelRatio_), static_cast<float>(cssY * pixelRatio_)});
}

void WebGame::fingerUp(desktop::PointerTracker::FingerId id, double cssX, double cssY) {
    pointer_.fingerUp(id, {static_cast<float>(cssX * pixelRatio_), static_cast<float>(cssY * pixelRatio_)});
}

void WebGame::frame() {
    double now = emscripten_get_now();
    double elapsed = (now - lastMs_) / 1000.0;
    lastMs_ = now;

    // A hidden page, or a phone held upright behind the "turn your phone" notice: the game waits.
    bool suspended = hidden_ || longshot_portrait_hint() != 0;
    if (suspended != wasSuspended_) {
        wasSuspended_ = suspended;
        audio_.suspend(suspended);
        if (suspended)
            pointer_.cancel();
        else
            resumed_ = true;
    }
    if (suspended) return;

    float dt = resumed_ ? kResumeDt
                        : static_cast<float>(std::clamp(elapsed, 0.0, double{plat::FrameTime::kMaxRealDt}));
    resumed_ = false;
    fitCanvas();
    step(dt);
    present();
    syncProgress();
}

void WebGame::step(float dt) {
    plat::Vec2 size = drawable();
    plat::PointerSample live = pointer_.next();
    plat::AdScreenState ad = ads_.screen();
    float uiScale = world_.ui().scale(size);
    if (ad.shown != plat::AdShown::None) {
        // The game waits while a full-screen advertisement is up; the player's finger is the ad's.
        ads_.tickShown(dt);
        if (overlay_.takePointer(ad, size, uiScale, live)) ads_.userClose();
        return;
    }
    overlay_.takePointer(ad, size, uiScale, live);
    world_.setScreenSize(size);
    world_.setPointer(live);
    world_.frame(dt);
}

void WebGame::present() {
    plat::Vec2 size = drawable();
    world_.setScreenSize(size);
    drawer_.build(world_, size, atlas_, list_);
    overlay_.draw(ads_.screen(), size, world_.ui().scale(size), atlas_, list_);
    draw_.draw(list_, atlas_, width_, height_);
    if (!drawn_) {
        drawn_ = true;
        longshot_first_frame();
    }
}

// The store writes its file in the page's memory; the browser's storage gets a copy after every
// frame that wrote, so a closed tab loses at most that copy in flight.
void WebGame::syncProgress() {
    std::uint64_t writes = store_.writeCount();
    if (writes == syncedWrites_) return;
    syncedWrites_ = writes;
    longshot_storage_sync();
}

} // namespace web
