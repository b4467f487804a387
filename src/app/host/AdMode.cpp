/*
 * Converts an ad mode to its name, a name back to a mode, and a mode to the fill used by the
 * simulated network.
 */
#include "host/AdMode.h"

namespace host {

const char* adModeName(AdMode mode) {
    switch (mode) {
    case AdMode::Empty:
        return "empty";
    case AdMode::Failing:
        return "failing";
    // Ready leaves the switch for the shared return below, so every path returns a value.
    case AdMode::Ready:
        break;
    }
    return "ready";
}

// The match is exact, including case: "Ready" gives nullopt.
std::optional<AdMode> adModeNamed(std::string_view name) {
    if (name == "ready") return AdMode::Ready;
    if (name == "empty") return AdMode::Empty;
    if (name == "failing") return AdMode::Failing;
    return std::nullopt;
}

plat::AdFill adFill(AdMode mode) {
    switch (mode) {
    case AdMode::Empty:
        return plat::AdFill::Empty;
    case AdMode::Failing:
        return plat::AdFill::Failing;
    case AdMode::Ready:
        break;
    }
    return plat::AdFill::Ready;
}

} // namespace host
