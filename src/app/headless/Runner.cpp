/*
 * Plays a parsed script against the real game, one fixed time step after another, without a
 * window. Store commands go in first, then the start scene opens, a recording is played if there
 * is one, and the remaining commands run in order until one fails or the frame limit is reached.
 * Commands that pass time go through frame, which handles advertisements, picks the script's or
 * the bot's pointer, advances the world and gathers sounds and log lines. Expectations are
 * evaluated between frames on that gathered state, and the exit code tells how the run ended.
 */
#include "headless/Runner.h"

#include "headless/Evaluate.h"
#include "headless/Screenshot.h"
#include "headless/SoakWatch.h"

#include "bot/Autoplayer.h"
#include "host/GameHost.h"

#include "platform/Audio.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "scenes/Game.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>
#include <ostream>

namespace sim {

namespace {
// Processor time of the calling thread alone, so differences between two readings mean something
// only on the same thread.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
} // namespace

// Members are built in the order they stand here. The references after host point into it, and
// host itself is given the address of audio, so moving any of them ahead of what it depends on
// would use an object not yet built.
struct Runner::Impl {
    RunOptions options;
    std::ostream& out;
    std::ostream& err;
    plat::RecordingAudio audio; // outlives the host, which plays through it
    host::GameHost host;
    plat::Log& log;
    plat::SettingsStore& store;
    plat::SimulatedAdNetwork& ads;
    plat::World& world;
    // The script's own pointer, kept from one command to the next and passed to the bot as well
    // while it plays.
    plat::PointerSample pointer;
    Observations seen;
    std::optional<bot::Autoplayer> autoplayer;
    int adCloseFrames = -1; // the bot's pause before closing a full-screen advertisement
    std::optional<SoakWatch> soak;
    long long framesRun = 0;

    Impl(const RunOptions& o, std::ostream& outStream, std::ostream& errStream)
        : options(o), out(outStream), err(errStream),
          host(host::HostSetup{o.dataDir.empty() ? std::filesystem::path() : o.dataDir / plat::SettingsStore::kFileName,
                               &audio, plat::AdNetworkSettings{host::adFill(o.ads), 0.0, true, 2}, game::houseAds(),
                               o.seed}),
          log(host.log()), store(host.store()), ads(host.ads()), world(host.world()) {
        log.setEchoToStderr(false);
        if (o.backgroundSaves) store.writeInBackground();
        world.setScreenSize({static_cast<float>(o.screenWidth), static_cast<float>(o.screenHeight)});
    }

    bool outOfFrames() const { return options.frameLimit > 0 && framesRun >= options.frameLimit; }
    // Advances the run by one step, or does nothing once the limit is reached. Loops that call it
    // must test outOfFrames themselves to stop early.
    void frame() {
        if (outOfFrames()) return;
        ++framesRun;
        // While an advertisement suspends the game, the step still counts towards the frame limit
        // but the world does not advance and nothing is collected.
        if (host.suspendedByAdvertisement(options.dt)) {
            if (botPlaying()) closeAdLikeAPerson();
            return;
        }
        // The game is running again, so a pause left half counted must not shorten the one for the
        // next advertisement.
        adCloseFrames = -1;
        world.setPointer(botPlaying() ? autoplayer->next(pointer) : pointer);
        if (options.frameTimes)
            timedFrame(*options.frameTimes);
        else
            world.frame(static_cast<float>(options.dt));
        collect();
        if (soak) soak->afterFrame(world, err);
    }
    void timedFrame(FrameTimes& times) {
        // Compared after the frame to tell whether it loaded a scene. Such frames are counted
        // apart, so their cost does not hide the largest ordinary frame.
        const std::uint64_t loads = world.sceneLoads();
        const double cpu0 = threadCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        world.frame(static_cast<float>(options.dt));
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        const double cpuMs = threadCpuMs() - cpu0;
        if (world.sceneLoads() != loads) {
            ++times.sceneLoadFrames;
            times.maxSceneLoadMs = std::max(times.maxSceneLoadMs, ms);
            times.maxSceneLoadCpuMs = std::max(times.maxSceneLoadCpuMs, cpuMs);
        } else {
            ++times.frames;
            times.maxMs = std::max(times.maxMs, ms);
            times.maxCpuMs = std::max(times.maxCpuMs, cpuMs);
            times.framesOver1Ms += ms > 1.0;
        }
    }
    bool botPlaying() const { return autoplayer && autoplayer->active(); }
    // The bot closes an advertisement once it can, after a moment.
    void closeAdLikeAPerson() {
        if (!ads.screen().closeButtonVisible) return;
        // At 60 frames a second 0.8 s is 48, so the advertisement is closed on the 49th call that
        // sees the button. The last decrement leaves -1, ready for a new count.
        if (adCloseFrames < 0) adCloseFrames = static_cast<int>(framesFor(0.8));
        if (adCloseFrames-- == 0) ads.userClose();
    }
    // Moves new sounds and log lines into seen. Expectations call it again before evaluating, to
    // pick up what happened outside a normal frame.
    void collect() {
        for (auto& e : audio.takeEffects())
            seen.sounds.push_back(std::move(e));
        for (auto& l : log.takeLines())
            seen.log.push_back(std::move(l));
    }
    // Rounds to the nearest frame: at 1/60 s, 0.1 s is 6 frames, and anything under half a frame
    // is none.
    long long framesFor(double seconds) const { return std::llround(seconds / options.dt); }

    // Returns false in every case, so that execute can report and fail in one expression.
    bool fail(const Command& c, const plat::Value& actual) {
        err << "line " << c.line << ": expected " << c.expr.source << ' ' << opName(c.op) << ' '
            << c.expectedSource << ", actual " << plat::formatValue(actual) << '\n';
        return false;
    }

    // Runs one command; false when an expectation failed.
    bool execute(const Command& c) {
        switch (c.kind) {
        case Command::Kind::Store:
            return true; // applied before the first frame
        case Command::Kind::Frames:
            for (long long i = 0; i < c.integer && !outOfFrames(); ++i)
                frame();
            return true;
        case Command::Kind::Seconds:
            for (long long i = 0, n = framesFor(c.number); i < n && !outOfFrames(); ++i)
                frame();
            return true;
        case Command::Kind::Press:
        case Command::Kind::Move:
            // A move leaves the button as it was: after a press it drags, after a release it
            // hovers.
            pointer.down = c.kind == Command::Kind::Press || pointer.down;
            // Scripts give world coordinates, converted with the view as it is now. The stored
            // screen point does not follow if the view moves later.
            pointer.screen = world.worldToScreen({static_cast<float>(c.x), static_cast<float>(c.y)});
            frame();
            return true;
        case Command::Kind::Release:
            pointer.down = false;
            frame();
            return true;
        case Command::Kind::Click: {
            plat::Object* o = world.find(c.text);
            auto* rect = o ? o->find<plat::UiRect>() : nullptr;
            if (!rect) {
                err << "line " << c.line << ": no shown button named \"" << c.text << "\"\n";
                return false;
            }
            plat::Vec2 at = rect->rect(world.screenSize()).center();
            // Down for one frame and up for the next at the same point, so a click costs two
            // frames. The pointer then stays there, released.
            pointer = {true, at};
            frame();
            pointer = {false, at};
            frame();
            return true;
        }
        case Command::Kind::TimeScale:
            world.setTimeScale(static_cast<float>(c.number));
            return true;
        case Command::Kind::Print: {
            collect();
            plat::Value v = evaluate(c.expr, world, store, audio, ads, seen);
            out << c.expr.source << " = " << plat::formatValue(v) << '\n';
            // Printing starts a new collection for sounds and log. An expect leaves them in place,
            // so several can test the same sounds.
            if (c.expr.kind == Expr::Kind::Sounds) seen.sounds.clear();
            if (c.expr.kind == Expr::Kind::Log) seen.log.clear();
            return true;
        }
        case Command::Kind::Expect: {
            collect();
            plat::Value v = evaluate(c.expr, world, store, audio, ads, seen);
            return holds(v, c.op, c.expected) || fail(c, v);
        }
        case Command::Kind::Until: {
            // The conditions are tested before the first frame and after each one: "within 0"
            // tests once and runs no frame, and a limit of 3 tests four times over three frames.
            long long limit = framesFor(c.number);
            for (long long i = 0;; ++i) {
                collect();
                plat::Value v = evaluate(c.expr, world, store, audio, ads, seen);
                if (holds(v, c.op, c.expected)) return true;
                for (const Condition& k : c.orElse)
                    if (holds(evaluate(k.expr, world, store, audio, ads, seen), k.op, k.expected))
                        return true;
                if (i >= limit) {
                    // On a timeout the alternatives are reported first, each with its present
                    // value, then the main condition through fail.
                    for (const Condition& k : c.orElse)
                        err << "line " << c.line << ": expected " << k.expr.source << ' ' << opName(k.op)
                            << ' ' << k.expectedSource << ", actual "
                            << plat::formatValue(evaluate(k.expr, world, store, audio, ads, seen)) << '\n';
                    return fail(c, v);
                }
                if (outOfFrames()) return true; // the run ends here
                frame();
            }
        }
        case Command::Kind::Autoplay:
            if (c.integer == 0) {
                if (autoplayer) autoplayer->setActive(false);
                // The script's pointer goes on, up, from where the bot left it. A bot that held the
                // pointer lets go for a frame first, or the script's next press would arrive as a
                // drag of the bot's and never begin a click.
                pointer = {false, world.pointer().screen};
                if (world.pointer().held) frame();
            } else if (const bot::Skill skill = c.integer == 2 ? bot::Skill::Novice : bot::Skill::Expert;
                       !autoplayer || autoplayer->skill() != skill) {
                // Its own chance, apart from the game's.
                autoplayer.emplace(world, options.seed ^ 0x9e3779b97f4a7c15ull, skill);
            } else {
                // The same skill asked for again wakes the bot already there, so it goes on from
                // its own state instead of being seeded anew.
                autoplayer->setActive(true);
            }
            return true;
        case Command::Kind::Soak:
            // A second soak command replaces the first watch and counts from the scene loads so
            // far.
            soak.emplace(c.integer, world.sceneLoads());
            return true;
        case Command::Kind::AdClose:
            ads.userClose();
            return true;
        case Command::Kind::AdFinish:
            ads.userWatchToEnd();
            return true;
        case Command::Kind::Screenshot: {
            if (!options.writeFiles) return true;
            // Zero for a side means the script gave no size, so the run's own screen size is used.
            int w = c.width ? c.width : options.screenWidth;
            int h = c.height ? c.height : options.screenHeight;
            std::string error;
            const plat::AdScreenState ad = ads.screen();
            if (!writeScreenshot(world, c.text, w, h, &error, &ad)) {
                err << "line " << c.line << ": " << error << '\n';
                return false;
            }
            return true;
        }
        }
        return true;
    }
};

Runner::Runner(const RunOptions& options, std::ostream& out, std::ostream& err)
    : impl_(std::make_unique<Impl>(options, out, err)) {}

// Defined here because destroying impl_ needs the complete Impl, which the header only declares.
Runner::~Runner() = default;

plat::World& Runner::world() {
    return impl_->world;
}

void Runner::step() {
    impl_->frame();
}

// Store commands are gathered from the whole script before anything opens, so that the start scene
// already finds their values.
int Runner::run(const std::vector<Command>& commands) {
    Impl& s = *impl_;
    for (const Command& c : commands)
        if (c.kind == Command::Kind::Store) s.store.set(c.text, static_cast<std::int32_t>(c.integer));
    if (s.options.replay) replay::begin(s.world, s.store, *s.options.replay);
    s.store.flush();
    if (!s.world.loadSceneNow(game::kStartScene)) {
        s.err << "the start scene could not be opened\n";
        return 1;
    }
    if (s.options.replay) {
        // Recorded frames do not pass through frame, so they count neither towards the frame limit
        // nor in the frame times, and the soak watch does not see them.
        for (const replay::Frame& f : s.options.replay->frames) {
            replay::play(s.world, f);
            s.collect();
        }
        // The script's pointer starts where the recording left it.
        if (!s.options.replay->frames.empty()) {
            const replay::Frame& last = s.options.replay->frames.back();
            s.pointer = {last.down, {last.x, last.y}};
        }
    }
    for (const Command& c : commands) {
        // Reaching the limit skips the rest of the script, expectations included, and still goes
        // on to the final save.
        if (s.outOfFrames()) break;
        if (!s.execute(c)) return 1;
        if (s.soak && s.soak->failed()) return 1;
    }
    if (s.soak) s.soak->report(s.err);
    // A run whose progress could not be saved has not done what it was asked to.
    if (!s.store.flushNow()) {
        s.err << "progress could not be saved: " << s.store.saveFailure() << '\n';
        return kExitNotSaved;
    }
    return kExitPassed;
}

} // namespace sim
