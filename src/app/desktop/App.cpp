#include "desktop/App.h"

#include "bot/Autoplayer.h"
#include "desktop/Controls.h"
#include "desktop/Icon.h"
#include "desktop/QuietStderr.h"
#include "desktop/SdlMixerAudio.h"
#include "desktop/WindowMemory.h"
#include "host/AdOverlay.h"
#include "host/GameHost.h"
#include "host/PlayerScreen.h"
#include "host/Seed.h"
#include "replay/Replay.h"

#include "platform/Audio.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "scenes/Game.h"
#include "scenes/Sounds.h"
#include "sdl/SdlDraw.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

namespace {

// A replay that falls behind catches up by at most this many recorded frames per shown one.
constexpr int kMaxReplayFramesPerShown = 8;
constexpr int kIconSize = 64;

int cannotOpenWindow(const std::string& why) {
    std::cerr << "longshot: cannot open a window: " << why << '\n';
    return 1;
}

// What the store holds as the run begins, for the recording: the keys named in its file, with the
// values the store made of them.
std::vector<replay::StoreValue> storeContents(const plat::SettingsStore& store) {
    std::vector<replay::StoreValue> out;
    if (store.file().empty()) return out;
    std::ifstream in(store.file(), std::ios::binary);
    std::set<std::string, std::less<>> seen;
    std::string line;
    while (std::getline(in, line)) {
        std::string key = line.substr(0, line.find('='));
        if (!plat::SettingsStore::validKey(key) || !store.has(key) || !seen.insert(key).second) continue;
        out.push_back({key, store.get(key, 0)});
    }
    return out;
}

struct SdlVideo {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~SdlVideo() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

void setIcon(SDL_Window* window, std::vector<std::uint8_t> pixels) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kIconSize, kIconSize, 32,
                                                           kIconSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

class Game {
  public:
    Game(const Options& options, SdlVideo& video, WindowMemory& windowMemory,
         std::unique_ptr<plat::AudioOutput> audio, const replay::Replay* replaying, plat::GlyphAtlas atlas)
        : options_(options), video_(video), windowMemory_(windowMemory), replay_(replaying),
          audio_(std::move(audio)), mixer_(dynamic_cast<SdlMixerAudio*>(audio_.get())),
          host_(host::HostSetup{replaying ? std::filesystem::path{}
                                          : (options.dataDir.empty() ? plat::SettingsStore::defaultDataDir()
                                                                     : options.dataDir) /
                                                plat::SettingsStore::kFileName,
                                audio_.get(),
                                adSettings(options, replaying),
                                {},
                                seedFor(options, replaying)}),
          screen_(host_, std::move(atlas)), world_(host_.world()), store_(host_.store()), ads_(host_.ads()),
          seed_(host_.seed()), draw_(video.renderer) {}

    int run() {
        store_.writeInBackground(); // a frame never waits on the disk; exit and suspend wait for it
        plat::Vec2 drawable = drawableSize();
        if (replay_) {
            replay::begin(world_, store_, *replay_);
        } else {
            world_.reseed(seed_);
            world_.setScreenSize(drawable);
            // Its own chance, apart from the game's.
            if (options_.autoplay)
                autoplayer_.emplace(world_, seed_ ^ 0x9e3779b97f4a7c15ull,
                                    options_.autoplayNovice ? bot::Skill::Novice : bot::Skill::Expert);
        }
        if (!options_.recordFile.empty()) {
            replay::Replay start;
            start.seed = seed_;
            start.screenWidth = static_cast<int>(drawable.x);
            start.screenHeight = static_cast<int>(drawable.y);
            start.ads = adModeName(options_.ads.value_or(AdMode::Ready));
            start.store = storeContents(store_);
            std::string why;
            if (!recorder_.open(options_.recordFile, start, &why)) {
                std::cerr << "longshot: cannot record: " << why << '\n';
                return 2;
            }
        }
        if (!world_.loadSceneNow(game::kStartScene)) {
            std::cerr << "longshot: the start scene could not be opened\n";
            return 1;
        }

        loop();

        if (recorder_.isOpen()) {
            std::string why;
            if (!recorder_.finish(&why)) {
                std::cerr << "longshot: the recording could not be saved: " << why << '\n';
                return 1;
            }
        }
        return 0;
    }

  private:
    static plat::AdNetworkSettings adSettings(const Options& o, const replay::Replay* r) {
        plat::AdNetworkSettings s;
        if (r) {
            // As the headless runner plays it: callbacks two frames after the request, no thread.
            s.fill = host::adFill(host::adModeNamed(r->ads).value_or(host::AdMode::Ready));
            s.latencySeconds = 0.0;
            s.deterministic = true;
            s.deterministicLatencyFrames = 2;
        } else {
            s.fill = host::adFill(o.ads.value_or(host::AdMode::Ready));
        }
        return s;
    }
    static std::uint64_t seedFor(const Options& o, const replay::Replay* r) {
        if (r) return r->seed;
        return o.seed ? *o.seed : host::seedFromClock();
    }

    plat::Vec2 drawableSize() const {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(video_.renderer, &w, &h) != 0 || w <= 0 || h <= 0)
            SDL_GetWindowSize(video_.window, &w, &h);
        return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
    }

    bool suspended() const { return minimized_ || hidden_ || background_; }

    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        case SDL_RENDER_TARGETS_RESET: // the kept still picture's texture lost what it held
            draw_.forgetStillPicture();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            background_ = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                running_ = false;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimized_ = true;
                break;
            case SDL_WINDOWEVENT_HIDDEN:
                hidden_ = true;
                break;
            case SDL_WINDOWEVENT_SHOWN:
                hidden_ = false;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimized_ = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                screen_.fingers().cancel();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MOVED:
                windowMemory_.track(video_.window);
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
            if ((e.key.keysym.sym == SDLK_F11 ||
                 (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) &&
                !e.key.repeat) {
                bool full = SDL_GetWindowFlags(video_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(video_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                if (full) windowMemory_.restore(video_.window);
                break;
            }
            takeControls(e);
            break;
        // The mouse comes in as a finger too; its own events are left alone.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            plat::Vec2 size = drawableSize();
            plat::Vec2 at{e.tfinger.x * size.x, e.tfinger.y * size.y};
            host::PointerTracker::FingerId id{e.tfinger.touchId, e.tfinger.fingerId};
            if (e.type == SDL_FINGERDOWN)
                screen_.fingers().fingerDown(id, at);
            else if (e.type == SDL_FINGERUP)
                screen_.fingers().fingerUp(id, at);
            else
                screen_.fingers().fingerMove(id, at);
            break;
        }
        default:
            takeControls(e);
            break;
        }
    }

    // Keys and gamepads; a person using them ends attract mode, as a touch does.
    void takeControls(const SDL_Event& e) {
        if (controls_.handle(e, world_, screen_.fingers()) && autoplayer_) autoplayer_->setActive(false);
    }

    // Seconds between shown frames below which we wait: stands in for vsync where there is none,
    // and never holds back a display that really paces us.
    double shortestFrame() const {
        SDL_DisplayMode mode;
        int index = SDL_GetWindowDisplayIndex(video_.window);
        int hz = index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0
                     ? mode.refresh_rate
                     : 60;
        return 0.9 / hz;
    }

    void loop() {
        const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        while (running_) {
            Uint64 frameStart = SDL_GetPerformanceCounter();
            SDL_Event e;
            while (SDL_PollEvent(&e))
                handle(e);
            if (!running_) break;
            if (!screen_.running(suspended())) {
                if (SDL_WaitEventTimeout(&e, 250)) handle(e);
                continue;
            }

            Uint64 now = SDL_GetPerformanceCounter();
            double elapsed = static_cast<double>(now - last) / ticks;
            last = now;
            float dt = screen_.frameTime(elapsed);

            step(dt);
            present();
            if (mixer_) mixer_->startWaitingMusic();

            double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / ticks;
            double wait = shortestFrame() - spent;
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }

    void step(float dt) {
        plat::Vec2 drawable = drawableSize();
        std::vector<game::ScreenAction> actions = controls_.takeActions();
        std::optional<plat::PointerSample> forGame = screen_.pointerForFrame(
            dt, drawable, [&](const plat::AdScreenState& ad, float uiScale, plat::PointerSample live) {
                // Back closes the advertisement once it may be closed.
                if (ad.closeButtonVisible &&
                    std::find(actions.begin(), actions.end(), game::ScreenAction::Back) != actions.end())
                    ads_.userClose();
                return autoplaying() ? botOnAd(ad, drawable, uiScale, live) : live;
            });
        if (!forGame) return;
        plat::PointerSample live = *forGame;
        adFrames_ = 0;
        if (replay_) {
            stepReplay(dt);
            return;
        }
        if (autoplaying()) live = autoplayer_->next(live);
        replay::Frame f{dt,
                        live.down,
                        live.screen.x,
                        live.screen.y,
                        static_cast<int>(drawable.x),
                        static_cast<int>(drawable.y),
                        std::move(actions)};
        replay::play(world_, f);
        recorder_.add(f);
    }

    bool autoplaying() const { return autoplayer_ && autoplayer_->active(); }

    // In attract mode the bot closes an advertisement as a person would: a moment after its close
    // button shows, a tap on it. A real touch ends attract mode here too.
    plat::PointerSample botOnAd(const plat::AdScreenState& ad, plat::Vec2 drawable, float uiScale,
                                plat::PointerSample live) {
        if (live.down) {
            autoplayer_->setActive(false);
            return live;
        }
        if (!ad.closeButtonVisible) {
            adFrames_ = 0;
            return {false, live.screen};
        }
        const plat::Vec2 at = host::AdOverlay::closeButton(drawable, uiScale).center();
        ++adFrames_;
        return {adFrames_ >= 48 && adFrames_ < 51, at};
    }

    // Plays the recorded frames that fit in the time shown, so the run goes at its recorded pace.
    void stepReplay(float dt) {
        const std::vector<replay::Frame>& frames = replay_->frames;
        replayBudget_ = std::min(replayBudget_ + dt, 0.25f);
        for (int ran = 0; ran < kMaxReplayFramesPerShown && next_ < frames.size(); ++ran) {
            const replay::Frame& f = frames[next_];
            if (f.dt > replayBudget_) break;
            replayBudget_ -= f.dt;
            ++next_;
            replay::play(world_, f);
            if (ads_.fullScreenShowing()) break;
        }
        if (next_ >= frames.size() && !replayEnded_) {
            replayEnded_ = true;
            std::cerr << "longshot: the replay has ended (" << frames.size()
                      << " frames); close the window to quit\n";
        }
    }

    // The gamepad's highlight: a gold frame round the button, a few pixels out.
    void drawHighlight(const plat::ScreenRect& r) {
        SDL_SetRenderDrawColor(video_.renderer, 0xff, 0xd4, 0x5a, 255);
        for (int i = 4; i < 9; ++i) {
            const SDL_Rect frame{static_cast<int>(r.min.x) - i, static_cast<int>(r.min.y) - i,
                                 static_cast<int>(r.size().x) + 2 * i, static_cast<int>(r.size().y) + 2 * i};
            SDL_RenderDrawRect(video_.renderer, &frame);
        }
    }

    void present() {
        plat::Vec2 drawable = drawableSize();
        if (!replay_) world_.setScreenSize(drawable);
        const plat::DrawList& list = screen_.draw(drawable);

        sdl::SdlDraw::clearBehind(video_.renderer, list);
        // The first frame draws every triangle itself: the still picture (a window-sized texture
        // drawn into, then copied) waits for the second, rather than hold up the first.
        if (!presented_) draw_.keepStillPicture(false);
        std::string why;
        if (!draw_.draw(list, screen_.atlas(), &why) && !drawFailureReported_) {
            drawFailureReported_ = true;
            std::cerr << "longshot: " << why << '\n';
        }
        if (!presented_) draw_.keepStillPicture(true);
        presented_ = true;
        if (!replay_)
            if (std::optional<plat::ScreenRect> r = controls_.highlight(world_)) drawHighlight(*r);
        SDL_RenderPresent(video_.renderer);
    }

    const Options& options_;
    SdlVideo& video_;
    WindowMemory& windowMemory_;
    const replay::Replay* replay_;

    std::unique_ptr<plat::AudioOutput> audio_; // outlives the host, which plays through it
    SdlMixerAudio* mixer_;                     // audio_, when it is the sound device's
    host::GameHost host_;
    host::PlayerScreen screen_;
    plat::World& world_;
    plat::SettingsStore& store_;
    plat::SimulatedAdNetwork& ads_;
    std::uint64_t seed_;
    sdl::SdlDraw draw_;
    Controls controls_;
    replay::ReplayWriter recorder_;
    std::optional<bot::Autoplayer> autoplayer_;
    int adFrames_ = 0; // frames the advertisement's close button has shown, for the bot

    bool running_ = true;
    bool minimized_ = false;
    bool hidden_ = false;
    bool background_ = false;
    bool drawFailureReported_ = false;
    bool presented_ = false;
    std::size_t next_ = 0;
    float replayBudget_ = 0.0f;
    bool replayEnded_ = false;
};

} // namespace

int run(const Options& options) {
    replay::Replay recorded;
    if (!options.replayFile.empty()) {
        std::string why;
        if (!replay::readReplayFile(options.replayFile, recorded, &why)) {
            std::cerr << "longshot: cannot replay: " << why << '\n';
            return 2;
        }
    }
    const replay::Replay* replaying = options.replayFile.empty() ? nullptr : &recorded;
    // The sounds, the glyph atlas and the window's icon take as long to make as the window takes to
    // open: all at once.
    game::beginSoundSynthesis();
    std::future<plat::GlyphAtlas> atlas = std::async(std::launch::async, [] { return plat::GlyphAtlas(); });
    std::future<std::vector<std::uint8_t>> icon = std::async(std::launch::async, drawIcon, kIconSize);

    // One way in for fingers and the mouse: the mouse arrives as a finger, fingers not as a mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

    SdlVideo video;
    {
        QuietStderr quiet;
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return cannotOpenWindow(SDL_GetError());
        // Gamepads are welcome, never needed.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // With no display SDL settles for a window nobody can see; only take that when asked for.
    std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
        return cannotOpenWindow("no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY reaches one)");

    // The window opens as it was left, where the command line or a recording says nothing else; a
    // recording's run leaves the memory alone.
    const std::filesystem::path dataDir =
        replaying ? std::filesystem::path{}
                  : (options.dataDir.empty() ? plat::SettingsStore::defaultDataDir() : options.dataDir);
    WindowMemory memory(dataDir, nullptr);
    WindowMemory::Place place = memory.remembered(kDefaultWindowWidth, kDefaultWindowHeight);
    int width = options.windowWidth.value_or(replaying ? recorded.screenWidth : place.width);
    int height = options.windowHeight.value_or(replaying ? recorded.screenHeight : place.height);
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const int x = place.position ? place.position->x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = place.position ? place.position->y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    video.window = SDL_CreateWindow("Longshot", x, y, width, height, flags);
    if (!video.window) return cannotOpenWindow(SDL_GetError());
    // Full screen after the window exists, so that leaving it comes back to the window's own size.
    if (options.fullscreen || (place.fullscreen && !options.windowWidth && !replaying))
        SDL_SetWindowFullscreen(video.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    setIcon(video.window, icon.get());

    video.renderer =
        SDL_CreateRenderer(video.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!video.renderer) video.renderer = SDL_CreateRenderer(video.window, -1, SDL_RENDERER_SOFTWARE);
    if (!video.renderer) return cannotOpenWindow(SDL_GetError());

    // Sound opens only once there is a window: without a display nothing is said about the sound.
    std::unique_ptr<plat::AudioOutput> audio = openAudio(options.mute);
    if (auto* mixer = dynamic_cast<SdlMixerAudio*>(audio.get()))
        mixer->convertAhead(game::gameSounds().Background_Music);
    auto game = std::make_unique<Game>(options, video, memory, std::move(audio), replaying, atlas.get());
    const int status = game->run();
    memory.save(video.window);
    return status;
}

} // namespace desktop
