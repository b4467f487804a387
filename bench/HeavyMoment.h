#pragma once
// The heaviest moment of the game, built through the real scene: level 40, a wave of four opponents
// on their stands and shooting, intense shooting on, a three-arrow shot just released, and a hundred
// of the player's arrows stuck in the ground. Frames from there on are what the benchmarks time.

#include "Script/Core/Arrow.h"
#include "Script/Core/Manage.h"
#include "Script/Managers/EnemyController.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/PhysicsNative.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "scenes/Game.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kStuckArrows = 100;

class HeavyMoment {
  public:
    // The same seed builds the same moment.
    explicit HeavyMoment(std::uint64_t seed)
        : world_(plat::Services{&store_, &audio_, nullptr, &log_}, seed) {
        log_.setEchoToStderr(false);
        store_.set("Lock", 40);
        store_.set("NumberOfShootings", 3);
        store_.set("NumberOfThreeArrows", 3);
        world_.setScreenSize({1280, 720});
        game::install(world_);
        world_.loadSceneNow(game::kStartScene);
        for (int i = 0; i < 600 && !world_.find("PlayButton"); ++i) {
            frames(1); // the title, then the play scene with its start menu
        }
        click("PlayButton");
        frames(1); // the level script places its first wave
        skipToFourOpponentWave();
        // Opponents grow in on their stands and begin to draw after a few seconds; meanwhile a
        // hundred arrows go into the ground in front of the player.
        plat::TemplateRef arrow = world_.templateNamed("Arrow");
        plat::Object* shot = world_.find("Player");
        if (!arrow || !shot) fail("the play scene has no player or no arrow template");
        const plat::Vec3 from = shot->position();
        int made = 0;
        for (int i = 0; i < 270; ++i) {
            if (made < kStuckArrows && i % 2 == 0)
                for (int k = 0; k < 4 && made < kStuckArrows; ++k, ++made) {
                    plat::ObjectHandle a =
                        world_.create(arrow, {from.x + 1.0f + 0.15f * static_cast<float>(made % 40),
                                              from.y + 1.5f, from.z});
                    if (plat::Object* o = a.get()) o->setEulerAngles({0, 0, -75.0f});
                }
            frames(1);
        }
        if (stuckArrows() < kStuckArrows)
            fail("only " + std::to_string(stuckArrows()) + " arrows stuck in the ground");
        click("IntenseShootingButton");
        frames(30); // a few intense arrows in the air
        click("ThreeShotButton");
        shoot({-2, 0}, {1, 2});
        frames(2); // the middle arrow launches and makes its two sides; they launch
        if (manage().Lose || manage().Win) fail("the level ended while the moment was being built");
        if (world_.countWithTag("Enemy") < 4) fail("fewer than four opponents stand");
    }

    plat::World& world() { return world_; }
    game::Manage& manage() { return *game::Manage::live(); }
    // One frame of play; the player's health is kept up between frames so that the moment lasts.
    void frame() {
        world_.frame(kFrame);
        keepPlayerAlive();
    }
    void keepPlayerAlive() { manage().Life = 100.0f; }

    int stuckArrows() {
        int n = 0;
        world_.forEachObject([&](plat::Object& o) {
            if (auto* a = o.find<game::Arrow>(); a && a->stuck()) ++n;
        });
        return n;
    }
    int bodies() { return world_.physics().bodyCount(); }

  private:
    [[noreturn]] static void fail(const std::string& why) {
        throw std::runtime_error("heavy moment: " + why);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void click(const char* name) {
        plat::Object* o = world_.find(name);
        auto* b = o ? o->find<plat::Button>() : nullptr;
        if (!b) fail(std::string("no button ") + name);
        b->click();
    }
    void shoot(plat::Vec2 from, plat::Vec2 to) {
        world_.setPointer({true, world_.worldToScreen(from)});
        frame();
        for (int i = 1; i <= 5; ++i) {
            world_.setPointer(
                {true, world_.worldToScreen(from + (to - from) * (static_cast<float>(i) / 5.0f))});
            frame();
        }
        world_.setPointer({false, world_.worldToScreen(to)});
        frame();
    }
    // Level 40 opens with waves of three; its third wave has four. The first wave's stands go
    // (riders with them) and the script is moved on to that wave.
    void skipToFourOpponentWave() {
        plat::Object* script = world_.findAny("EnemyController");
        auto* ec = script ? script->find<game::EnemyController>() : nullptr;
        if (!ec) fail("no level script");
        for (auto* out : {&ec->OutPut1, &ec->OutPut2, &ec->OutPut3, &ec->OutPut4})
            for (plat::ObjectHandle& h : *out) {
                if (h.alive()) world_.remove(h);
                h = {};
            }
        frames(1);
        ec->Level = 2;
        manage().Enemy = 0;
        frames(1);
        if (manage().Enemy != 4) fail("the third wave has " + std::to_string(manage().Enemy) + " opponents");
    }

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
