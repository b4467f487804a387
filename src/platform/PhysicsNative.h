#pragma once

// Box2D under the engine's physics types, for the platform's own sources and for the benchmarks
// that measure a bare Box2D world beside the engine's. Nothing of the game includes it.

#include "platform/Physics.h"

#include <box2d/box2d.h>

namespace plat {

// The engine's opaque names stand for Box2D's objects; only these casts turn one into the other.
inline b2Body* box2d(NativeBody* b) {
    return reinterpret_cast<b2Body*>(b);
}
inline NativeBody* opaque(b2Body* b) {
    return reinterpret_cast<NativeBody*>(b);
}
inline b2Fixture* box2d(NativeFixture* f) {
    return reinterpret_cast<b2Fixture*>(f);
}
inline NativeFixture* opaque(b2Fixture* f) {
    return reinterpret_cast<NativeFixture*>(f);
}

// Made in place: a b2World must never be copied (a copy shares, then frees, its allocators).
struct PhysicsWorld::Native {
    explicit Native(b2Vec2 gravity) : world(gravity) {}
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    b2World world;
};

struct PhysicsAccess {
    static b2World& world(PhysicsWorld& p) { return p.native_->world; }
};

// The Box2D world under the engine's.
inline b2World& nativeWorld(PhysicsWorld& physics) {
    return PhysicsAccess::world(physics);
}

} // namespace plat
