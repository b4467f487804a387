#pragma once
// The heaviest moment of the game, built through the real scene: level 40, a wave of four opponents
// on their stands and shooting, intense shooting on, a three-arrow shot just released, and a hundred
// of the player's arrows stuck in the ground. Frames from there on are what the benchmarks time.

#include "Script/Core/Manage.h"
#include "host/HeaviestMoment.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/PhysicsNative.h"
#include "platform/SettingsStore.h"
#include "platform/World.h"
#include "scenes/Game.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace bench {

constexpr float kFrame = host::kMomentFrame;
constexpr int kStuckArrows = host::kMomentStuckArrows;

class HeavyMoment {
  public:
    // The same seed builds the same moment.
    explicit HeavyMoment(std::uint64_t seed)
        : world_(plat::Services{&store_, &audio_, nullptr, &log_}, seed) {
        log_.setEchoToStderr(false);
        world_.setScreenSize({1280, 720});
        game::install(world_);
        if (std::string why = host::buildHeaviestMoment(world_); !why.empty())
            throw std::runtime_error("heavy moment: " + why);
    }

    plat::World& world() { return world_; }
    game::Manage& manage() { return *game::Manage::live(); }
    // One frame of play; the player's health is kept up between frames so that the moment lasts.
    void frame() {
        world_.frame(kFrame);
        keepPlayerAlive();
    }
    void keepPlayerAlive() { host::keepPlayerAlive(); }

    int stuckArrows() { return host::stuckArrows(world_); }
    int bodies() { return world_.physics().bodyCount(); }

  private:
    plat::Log log_;
    plat::RecordingAudio audio_;
    plat::SettingsStore store_{std::filesystem::path{}}; // in memory
    plat::World world_;
};

// A bare Box2D world holding copies of another's bodies and fixtures, as they are now: the same
// shapes, filters, sensors, velocities, sleep states and world settings, with no listener.
class BareWorld {
  public:
    explicit BareWorld(const b2World& source) : world_(source.GetGravity()) {
        world_.SetAllowSleeping(source.GetAllowSleeping());
        world_.SetWarmStarting(source.GetWarmStarting());
        world_.SetContinuousPhysics(source.GetContinuousPhysics());
        world_.SetSubStepping(source.GetSubStepping());
        for (const b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearVelocity = b->GetLinearVelocity();
            def.angularVelocity = b->GetAngularVelocity();
            def.linearDamping = b->GetLinearDamping();
            def.angularDamping = b->GetAngularDamping();
            def.allowSleep = b->IsSleepingAllowed();
            def.awake = b->IsAwake();
            def.fixedRotation = b->IsFixedRotation();
            def.bullet = b->IsBullet();
            def.enabled = b->IsEnabled();
            def.gravityScale = b->GetGravityScale();
            b2Body* copy = world_.CreateBody(&def);
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.restitutionThreshold = f->GetRestitutionThreshold();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                copy->CreateFixture(&fd);
            }
            // Mass as the source has it, whatever the fixtures would give.
            b2MassData mass;
            b->GetMassData(&mass);
            if (def.type == b2_dynamicBody) copy->SetMassData(&mass);
        }
    }
    // One step as the engine takes it.
    void step() { world_.Step(plat::PhysicsWorld::kStep, 8, 3); }
    int bodies() const { return world_.GetBodyCount(); }

  private:
    b2World world_;
};

} // namespace bench
