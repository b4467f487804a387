/*
 * Turns one parsed script expression into a value and compares such values for the runner's print,
 * expect and until commands. evaluate looks at the world, the saved store, the audio recorder, the
 * advertising network and the sounds and log lines gathered so far, and answers with an empty
 * value where there is nothing to read. holds then takes that value with an operator and the
 * expected one. Nothing here clears the gathered observations, so the caller decides when they
 * start afresh.
 */
#include "headless/Evaluate.h"

#include "platform/Audio.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/SettingsStore.h"
#include "platform/SimulatedAdNetwork.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <box2d/box2d.h>
#include <cmath>
#include <fstream>
#include <unistd.h>

namespace sim {

namespace {

// Gives integers and doubles one common type for the ordering and near tests. Text, positions and
// the empty value give nothing, which makes those tests false.
std::optional<double> number(const plat::Value& v) {
    if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&v)) return *d;
    return std::nullopt;
}

// A full-screen advertisement is named ahead of a banner, so "banner" means that one is shown with
// nothing full-screen over it.
std::string adShown(const plat::SimulatedAdNetwork& ads) {
    switch (ads.screen().shown) {
    case plat::AdShown::Interstitial:
        return "interstitial";
    case plat::AdShown::Rewarded:
        return "rewarded";
    case plat::AdShown::None:
        break;
    }
    return ads.bannerShown() ? "banner" : "none";
}

std::string joined(const std::vector<std::string>& parts, const char* sep) {
    std::string s;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) s += sep;
        s += parts[i];
    }
    return s;
}

} // namespace

std::optional<std::int64_t> residentKiB() {
    // statm's second field is the resident set, in pages.
    std::ifstream statm("/proc/self/statm");
    // Both fields are read because the second can be reached only past the first.
    long long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return std::nullopt;
    long page = ::sysconf(_SC_PAGESIZE);
    if (page <= 0) return std::nullopt;
    // The page size is brought to KiB before multiplying: with pages of 4096 bytes, 2500 resident
    // pages give 2500 * 4 = 10000.
    return static_cast<std::int64_t>(resident * (page / 1024));
}

plat::Value evaluate(const Expr& e, plat::World& world, const plat::SettingsStore& store,
                     const plat::RecordingAudio& audio, const plat::SimulatedAdNetwork& ads,
                     const Observations& seen) {
    using K = Expr::Kind;
    switch (e.kind) {
    case K::Scene:
        return world.activeScene();
    case K::Store: {
        store.waitForWrites(); // what the frames so far saved, written in the background or not
        // The value comes from the file and not from the store in memory, so a script sees what
        // was really saved. A key that cannot be read gives the empty value.
        auto v = plat::SettingsStore::readFromDisk(store.file(), e.arg);
        return v ? plat::Value{static_cast<std::int64_t>(*v)} : plat::Value{};
    }
    case K::Exists:
        return world.findAny(e.arg) != nullptr;
    case K::Shown:
        // The runner's click looks names up with this same call, unlike exists, text and position,
        // which use findAny.
        return world.find(e.arg) != nullptr;
    case K::Text: {
        plat::Object* o = world.findAny(e.arg);
        // The label may sit below the named object, so a script can name a button and get its
        // caption.
        auto* label = o ? o->findInTree<plat::Label>() : nullptr;
        return label ? plat::Value{label->text} : plat::Value{};
    }
    case K::Position: {
        plat::Object* o = world.findAny(e.arg);
        return o ? plat::Value{o->position().xy()} : plat::Value{};
    }
    case K::CountTag:
        return static_cast<std::int64_t>(world.countWithTag(e.arg));
    case K::CountName:
        return static_cast<std::int64_t>(world.countNamed(e.arg));
    case K::TimeScale:
        return static_cast<double>(world.timeScale());
    case K::Frame:
        return static_cast<std::int64_t>(world.time().frame);
    case K::Time:
        return world.time().gameTime;
    case K::Objects:
        return static_cast<std::int64_t>(world.objectCount());
    case K::Bodies:
        return static_cast<std::int64_t>(world.physics().bodyCount());
    case K::Memory: {
        auto kib = residentKiB();
        return kib ? plat::Value{*kib} : plat::Value{};
    }
    case K::Sounds:
        return joined(seen.sounds, ",");
    case K::Music: {
        switch (audio.musicState()) {
        case plat::MusicState::Playing:
            return "playing " + audio.musicClip();
        case plat::MusicState::Paused:
            return "paused " + audio.musicClip();
        case plat::MusicState::Stopped:
            break;
        }
        return std::string("stopped");
    }
    case K::Log: {
        std::vector<std::string> lines;
        for (const auto& l : seen.log)
            lines.push_back((l.level == plat::LogLevel::Error ? "[error] " : "[info] ") + l.text);
        return joined(lines, " | ");
    }
    case K::Ad:
        return adShown(ads);
    case K::Field: {
        // The parser has normally bound a getter already. An expression without one is looked up
        // by its two names in the global table.
        if (e.read) return e.read(world);
        auto v = plat::FieldTable::global().read(world, e.arg, e.field);
        return v ? *v : plat::Value{};
    }
    }
    return {};
}

bool holds(const plat::Value& actual, Op op, const plat::Value& expected) {
    switch (op) {
    case Op::Eq:
        return plat::formatValue(actual) == plat::formatValue(expected);
    case Op::Ne:
        return plat::formatValue(actual) != plat::formatValue(expected);
    case Op::Has: {
        auto* a = std::get_if<std::string>(&actual);
        auto* b = std::get_if<std::string>(&expected);
        // Both sides must be text; a number on either side makes the test false.
        return a && b && a->find(*b) != std::string::npos;
    }
    case Op::Near: {
        auto* va = std::get_if<plat::Vec2>(&actual);
        auto* vb = std::get_if<plat::Vec2>(&expected);
        // Positions are compared axis by axis and not by distance, each within 0.0001.
        if (va && vb) return std::abs(va->x - vb->x) <= 1e-4f && std::abs(va->y - vb->y) <= 1e-4f;
        auto a = number(actual), b = number(expected);
        return a && b && std::abs(*a - *b) <= 1e-4;
    }
    case Op::Lt:
    case Op::Le:
    case Op::Gt:
    case Op::Ge: {
        auto a = number(actual), b = number(expected);
        // A missing or non-numeric value fails all four orderings, so a test such as "< 3" cannot
        // pass because the object is gone.
        if (!a || !b) return false;
        if (op == Op::Lt) return *a < *b;
        if (op == Op::Le) return *a <= *b;
        if (op == Op::Gt) return *a > *b;
        return *a >= *b;
    }
    }
    return false;
}

} // namespace sim
