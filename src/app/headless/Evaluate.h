#pragma once

#include "headless/Script.h"

#include "platform/Log.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class World;
class SettingsStore;
class RecordingAudio;
class SimulatedAdNetwork;
} // namespace plat

namespace sim {

// What the runner has gathered since the last print of each.
struct Observations {
    std::vector<std::string> sounds;
    std::vector<plat::LogLine> log;
};

plat::Value evaluate(const Expr& e, plat::World& world, const plat::SettingsStore& store,
                     const plat::RecordingAudio& audio, const plat::SimulatedAdNetwork& ads,
                     const Observations& seen);

// The process's resident memory in KiB, when the system tells it.
std::optional<std::int64_t> residentKiB();

// Equality compares values as they print, so a script can write what it saw printed.
bool holds(const plat::Value& actual, Op op, const plat::Value& expected);

} // namespace sim
