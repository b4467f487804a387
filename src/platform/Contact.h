#pragma once

#include "platform/Handle.h"
#include "platform/Math.h"

namespace plat {

// What a behaviour learns when a solid contact begins.
struct Contact {
    ObjectHandle other;    // the object on the other side
    Vec2 point;            // a world point of the contact
    Vec2 normal;           // from this object toward the other
    Vec2 relativeVelocity; // the other's velocity minus this one's, at the moment of impact
};

// What a behaviour learns when something enters a sensor area (its own or the other's).
struct TriggerEntry {
    ObjectHandle other;
};

} // namespace plat
