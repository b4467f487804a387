#pragma once

#include "platform/SimulatedAdNetwork.h"

#include <optional>
#include <string_view>

namespace host {

// How the simulated advertising network behaves, as the command lines and recordings name it.
enum class AdMode { Ready, Empty, Failing };

const char* adModeName(AdMode mode);
// nullopt for a name that is none of "ready", "empty" and "failing".
std::optional<AdMode> adModeNamed(std::string_view name);
plat::AdFill adFill(AdMode mode);

} // namespace host
