#include "web/WebGame.h"

#include "host/Seed.h"

#include "scenes/Game.h"
#include "scenes/Sounds.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

extern "C" {
// In web_library.js.
void longshot_storage_sync();
int longshot_portrait_hint();
int longshot_canvas_box(double* box);
void longshot_first_frame();
void longshot_failed(const char* why);
}

namespace web {

namespace {

// Advertising callbacks come this many frames after a request (about the desktop's half second);
// the browser has no threads for the network to answer on.
constexpr int kAdLatencyFrames = 30;
constexpr double kMaxPixelRatio = 2.0;
// About 4 ms of a phone's time: the whole atlas in about a second.
constexpr std::size_t kAtlasWorkPerFrame = std::size_t{1} << 16;

plat::AdNetworkSettings adSettings() {
    plat::AdNetworkSettings s;
    s.deterministic = true;
    s.deterministicLatencyFrames = kAdLatencyFrames;
    return s;
}

} // namespace

WebGame::WebGame()
    : host_(host::HostSetup{std::filesystem::path(kDataDir) / plat::SettingsStore::kFileName,
                            &audio_,
                            adSettings(),
                            {},
                            host::seedFromClock()}),
      screen_(host_, plat::GlyphAtlas(kWebFonts, plat::GlyphAtlas::Rasterise::AsDrawn)) {
    // The folder is the page's memory; the copy in the browser's storage is the one that lasts.
    host_.store().writeInPlace();
}

bool WebGame::start(std::string* error) {
    // The canvas takes its size before the context is made on it: made on the page's default 300 by
    // 150 canvas, its drawing buffer would be made again at once at the real size.
    fitCanvas();
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    // The shapes' soft rims are their anti-aliasing, as on the desktop; multisampling on top of them
    // only blurred edges a little more, and would keep the still picture from matching the rest.
    attrs.antialias = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_LOW_POWER;
    // The drawing needs nothing beyond WebGL 2 itself; turning every extension on first costs the
    // start a round trip to the browser's graphics process each.
    attrs.enableExtensionsByDefault = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context <= 0) {
        if (error) *error = "this browser cannot draw with WebGL 2";
        return false;
    }
    emscripten_webgl_make_context_current(context);
    if (!draw_.init(error)) return false;
    // A lost context (the phone's graphics reset, a tab in the background too long) comes back when
    // its loss is answered; everything drawn on it is made again then.
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE,
                                             [](int, const void*, void*) -> EM_BOOL { return EM_TRUE; });
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE,
                                                 [](int, const void*, void* game) -> EM_BOOL {
                                                     static_cast<WebGame*>(game)->contextRestored();
                                                     return EM_TRUE;
                                                 });

    game::deferSounds();
    plat::World& world = host_.world();
    world.reseed(host_.seed());
    world.setScreenSize(drawable());
    if (!world.loadSceneNow(game::kStartScene)) {
        if (error) *error = "the start scene could not be opened";
        return false;
    }
    syncedWrites_ = host_.store().writeCount();
    lastMs_ = emscripten_get_now();
    return true;
}

void WebGame::fitCanvas() {
    // Left, top, width and height in CSS pixels, and the device's pixel ratio; the page answers
    // from what it measured last until something moved the canvas.
    if (!longshot_canvas_box(canvasBox_)) return;
    const double cssWidth = canvasBox_[2], cssHeight = canvasBox_[3];
    // At most two canvas pixels to a CSS pixel: a phone of ratio 3 held at arm's length shows no
    // difference, and each frame fills under half the pixels (the README's figures).
    double ratio = std::min(canvasBox_[4], kMaxPixelRatio);
    if (!(ratio > 0.0)) ratio = 1.0;
    int w = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    int h = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    if (w != width_ || h != height_) {
        emscripten_set_canvas_element_size(kCanvas, w, h);
        width_ = w;
        height_ = h;
    }
    pixelRatio_ = cssWidth > 0.0 ? w / cssWidth : ratio;
    // Inside a phone's safe area the canvas is off the page's corner, where touches are measured.
    canvasLeft_ = canvasBox_[0];
    canvasTop_ = canvasBox_[1];
}

void WebGame::fingerDown(host::PointerTracker::FingerId id, double cssX, double cssY) {
    screen_.fingers().fingerDown(id, {static_cast<float>((cssX - canvasLeft_) * pixelRatio_),
                                      static_cast<float>((cssY - canvasTop_) * pixelRatio_)});
}

void WebGame::fingerMove(host::PointerTracker::FingerId id, double cssX, double cssY) {
    screen_.fingers().fingerMove(id, {static_cast<float>((cssX - canvasLeft_) * pixelRatio_),
                                      static_cast<float>((cssY - canvasTop_) * pixelRatio_)});
}

void WebGame::fingerUp(host::PointerTracker::FingerId id, double cssX, double cssY) {
    screen_.fingers().fingerUp(id, {static_cast<float>((cssX - canvasLeft_) * pixelRatio_),
                                    static_cast<float>((cssY - canvasTop_) * pixelRatio_)});
}

void WebGame::frame() {
    // The sounds, once the first frame is on the screen (and before any input reaches the game);
    // their time is not the game's.
    if (drawn_ && !soundsMade_) {
        soundsMade_ = true;
        game::makeDeferredSounds();
        // Each effect becomes the page's sound now rather than on its first play, in the middle of a
        // shot.
        for (const plat::ClipRef& clip : game::effectClips(game::gameSounds()))
            audio_.prepare(clip);
        lastMs_ = emscripten_get_now();
    } else if (soundsMade_ && !screen_.atlas().complete()) {
        // The glyphs the first frame had no text for, a band of the atlas a frame after that.
        screen_.atlas().rasteriseMore(kAtlasWorkPerFrame);
    }
    double now = emscripten_get_now();
    double elapsed = (now - lastMs_) / 1000.0;
    lastMs_ = now;

    // A hidden page, or a phone held upright behind the "turn your phone" notice: the game waits.
    if (!screen_.running(hidden_ || longshot_portrait_hint() != 0)) return;

    float dt = screen_.frameTime(elapsed);
    fitCanvas();
    step(dt);
    present();
    costs_.add(emscripten_get_now() - now);
    syncProgress();
}

void WebGame::step(float dt) {
    plat::Vec2 size = drawable();
    std::optional<plat::PointerSample> live = screen_.pointerForFrame(dt, size);
    if (!live) return;
    plat::World& world = host_.world();
    world.setScreenSize(size);
    world.setPointer(*live);
    world.frame(dt);
}

void WebGame::present() {
    plat::Vec2 size = drawable();
    host_.world().setScreenSize(size);
    if (drawn_) {
        draw_.draw(screen_.draw(size), screen_.atlas(), width_, height_);
        return;
    }
    // The first frame draws every triangle itself: the kept picture of the still part is for the
    // frames after it, and making it (a canvas-sized texture and framebuffer, and a wait on the
    // graphics process to hear whether they are complete) would hold up the frame the page waits for.
    draw_.keepStillPicture(false);
    draw_.draw(screen_.draw(size), screen_.atlas(), width_, height_);
    draw_.keepStillPicture(true);
    drawn_ = true;
    longshot_first_frame();
}

void WebGame::contextRestored() {
    std::string why;
    if (!draw_.restore(&why)) longshot_failed(why.c_str());
}

std::string WebGame::compareStillPicture() {
    const plat::DrawList& list = screen_.draw(drawable());
    draw_.draw(list, screen_.atlas(), width_, height_);
    const std::vector<std::uint8_t> kept = draw_.readPixels(width_, height_);
    draw_.keepStillPicture(false);
    draw_.draw(list, screen_.atlas(), width_, height_);
    const std::vector<std::uint8_t> every = draw_.readPixels(width_, height_);
    draw_.keepStillPicture(true);
    std::size_t differ = 0;
    int most = 0;
    for (std::size_t i = 0; i < kept.size(); i += 4) {
        int d = 0;
        for (std::size_t k = 0; k < 4; ++k)
            d = std::max(d, std::abs(int(kept[i + k]) - int(every[i + k])));
        differ += d > 0;
        most = std::max(most, d);
    }
    if (differ == 0) return "same";
    return std::to_string(differ) + " pixels differ, by up to " + std::to_string(most);
}

std::string WebGame::compareAtlas() const {
    const plat::GlyphAtlas& atlas = screen_.atlas();
    const std::vector<std::uint8_t> texture = draw_.readAtlas(atlas.width(), atlas.height());
    std::size_t differ = texture.size() == static_cast<std::size_t>(atlas.width()) * atlas.height() ? 0 : 1;
    for (std::size_t i = 0; differ == 0 && i < texture.size(); ++i)
        differ = texture[i] != atlas.pixels()[i];
    std::string state = atlas.complete() ? ", complete" : ", rasterising";
    if (differ == 0) return "same" + state;
    differ = 0;
    for (std::size_t i = 0; i < texture.size(); ++i)
        differ += texture[i] != atlas.pixels()[i];
    return std::to_string(differ) + " texels differ" + state;
}

// The store writes its file in the page's memory; the browser's storage gets a copy after every
// frame that wrote, so a closed tab loses at most that copy in flight.
void WebGame::syncProgress() {
    std::uint64_t writes = host_.store().writeCount();
    if (writes == syncedWrites_) return;
    syncedWrites_ = writes;
    longshot_storage_sync();
}

} // namespace web
