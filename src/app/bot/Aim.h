#pragma once

#include "platform/Math.h"
#include "platform/Random.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace bot {

// How a drag becomes a flight, as the player's control and bow take it.
struct LaunchRules {
    plat::Vec2 minPower{-4.0f, -4.0f};
    plat::Vec2 maxPower{4.0f, 4.0f};
    plat::Vec2 gravity{0.0f, -9.81f};
    float step = 1.0f / 60.0f;
    float muzzle = 0.05f;    // the shot point's distance from the bow's pivot
    float tipReach = 0.475f; // from the arrow's origin to its tip
};

// The force the control publishes for a drag (pointer minus press point).
plat::Vec2 dragForce(plat::Vec2 drag, const LaunchRules& rules);
// The bow's facing for a drag, unit length.
plat::Vec2 dragDirection(plat::Vec2 drag);

// An axis-aligned box in world units.
struct Box {
    plat::Vec2 centre;
    plat::Vec2 half;
    bool contains(plat::Vec2 p) const {
        return p.x >= centre.x - half.x && p.x <= centre.x + half.x && p.y >= centre.y - half.y &&
               p.y <= centre.y + half.y;
    }
};

// Something to hit, as it is seen now, with its motion. Vertical motion bounces between yMin and
// yMax (moving stands); the box, zone and blockers all move with it.
struct Target {
    Box body;           // where the arrow's tip touches it
    float zoneLow = 0;  // the arrow's origin must be at or above this height on contact ...
    float zoneHigh = 0; // ... and is best near this one
    plat::Vec2 velocity;
    bool bounces = false;
    float anchorY = 0; // the height that bounces (a stand's), as seen now
    float yMin = -3.0f, yMax = 3.0f;
    std::vector<Box> blockers; // solid parts in front of it that move with it (its stand)
};

// How far the target has moved after `t` seconds, its anchor starting at referenceY.
plat::Vec2 targetOffset(const Target& target, float referenceY, float t);

struct Shot {
    plat::Vec2 drag;
    float flight = 0;   // seconds from release to contact
    float contactY = 0; // the origin's height on contact
    float error = 0;    // distance from the best height; lower is better
};

// The drag range a search may use. Pulls to the left face as the shortest pull right does, so they
// add nothing.
struct DragRange {
    plat::Vec2 min{-4.0f, -7.0f};
    plat::Vec2 max{12.0f, 7.0f};
};

// Searches for a drag whose arrow, launched from a bow pivot at `pivot` after `delay` seconds,
// meets the target's zone. The flight is stepped as the physics steps it. The fine sweep goes
// round the `leads` best of the coarse one.
std::optional<Shot> solve(plat::Vec2 pivot, const Target& target, const LaunchRules& rules, float delay,
                          DragRange range = {}, std::size_t leads = 6);

// A first-time player's hand: the drag it makes when it means `meant`, turned by a normal error of
// kNoviceAngleSigma degrees and stretched by one of kNovicePowerSigma of its length.
inline constexpr float kNoviceAngleSigma = 4.0f;
inline constexpr float kNovicePowerSigma = 0.12f;
plat::Vec2 unsteadyDrag(plat::Vec2 meant, plat::Random& random);
// A normal draw of mean 0, from the given source.
float normalDraw(plat::Random& random, float sigma);

// Follows one drag's flight against the target; the contact when there is one.
std::optional<Shot> fly(plat::Vec2 pivot, plat::Vec2 drag, const Target& target, const LaunchRules& rules,
                        float delay);

} // namespace bot
