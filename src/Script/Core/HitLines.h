#pragma once

#include <optional>

namespace plat {
class Object;
}

namespace game {

// Where a strike on an opponent lands, in heights above its origin: at or above the head line it is
// a head shot; below the low line, where the opponent has one, it hits the legs.
struct HitLines {
    float head = 0.0f;
    std::optional<float> low;
};

// What the opponent's own class says (Enemy, Boss); nullopt for anything else.
std::optional<HitLines> hitLinesOf(const plat::Object& opponent);

} // namespace game
