#pragma once

// The stage the enemy-archer and boss tests build their opponent on: the start scene's game state and
// sound service, kept there, stand-ins for what an opponent creates, the body every opponent is built
// on, and the clock.

#include "GameFixture.h"

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Physics.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

struct OpponentArena : GameWorld {
    plat::TemplateRef coin, fallen, marker;

    OpponentArena() {
        w().loadSceneNow(game::kStartScene);
        frames(1);
        w().routines().endOwnedBy(game::Manage::Instance); // no move on to Play
        auto bodied = [](plat::Object& o) { o.add<plat::Body>(); };
        coin = w().registerTemplate("TestCoin", bodied);
        fallen = w().registerTemplate("TestFallen", bodied);
        marker = w().registerTemplate("TestMarker", [](plat::Object&) {});
    }

    // An opponent's body the way the scene builds one: tagged "Enemy", kinematic, a capsule and an
    // animator. Its parts are spawned after it by the caller.
    plat::Object& opponentBody(const char* name, plat::Vec2 at, plat::Vec2 capsule) {
        plat::Object& self = w().spawn(name);
        self.setTag("Enemy");
        self.setPosition({at, 0});
        self.add<plat::Body>(plat::BodyType::Kinematic);
        self.add<plat::CapsuleCollider>().size = capsule;
        self.add<plat::Animator>();
        return self;
    }
    // The hidden health bar and its fill over `owner`.
    struct Bar {
        plat::ObjectHandle bar, fill;
    };
    Bar healthBar(plat::Object& owner, plat::Vec2 at = {}) {
        plat::Object& bar = w().spawn("barlife", owner.handle());
        if (at.x != 0 || at.y != 0) bar.setLocalPosition({at, 0});
        bar.setShown(false);
        plat::Object& fill = w().spawn("Mylife", bar.handle());
        return {bar.handle(), fill.handle()};
    }
    // What every opponent's behaviour is given alike: its bar, the stand-ins and the fall's push.
    template <class Opponent> void wire(Opponent& o, const Bar& bar) {
        o.DeadEnemy = fallen;
        o.EnemyForceX = -5.0f;
        o.EnemyForceY = 1.0f;
        o.barlife = bar.bar;
        o.Mylife = bar.fill;
        o.Coin = coin;
        o.HeadShotPrefab = marker;
    }

    // A player's arrow meeting `target`'s opponent at a height, `ahead` in front of it, handed over
    // as the physics would.
    void strike(plat::Behaviour& target, float ya, float ahead) {
        plat::Object& arrow = w().spawn("PlayerArrow");
        arrow.setTag("Arrow");
        arrow.setPosition({target.object().position().x - ahead, ya, 0});
        target.OnContactBegin({arrow.handle(), {}, {}, {}});
        w().remove(arrow.handle());
    }

    double now() { return w().time().gameTime; }
    // Frames until the condition holds; false if it does not within the time.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        const double end = now() + seconds;
        while (now() < end) {
            frames(1);
            if (done()) return true;
        }
        return false;
    }
    void runFor(double seconds) {
        const double end = now() + seconds;
        while (now() < end - 1e-6)
            frames(1);
    }
    int count(const char* name) { return w().countNamed(name); }
    std::vector<plat::ObjectHandle> named(const char* name) {
        std::vector<plat::ObjectHandle> out;
        w().forEachObject([&](plat::Object& o) {
            if (o.name() == name) out.push_back(o.handle());
        });
        return out;
    }
    bool played(const char* clip) {
        sounds();
        return std::find(lastSounds.begin(), lastSounds.end(), clip) != lastSounds.end();
    }
};
