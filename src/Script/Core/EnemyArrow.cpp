/*
 * Carries one enemy arrow from launch to its end. The first frame sets the body moving, later
 * frames turn the arrow, and a trigger entry ends the flight: stop() freezes it on the player or
 * the ground, while the shield replaces it with a new object made from SecondaryArrowPrefab.
 * hasHit ties these together: once stop() sets it, further contacts are ignored and OnFrame no
 * longer follows the velocity.
 */
#include "Script/Core/EnemyArrow.h"

#include "Script/Core/Manage.h"
#include "Script/Managers/AudioManager.h"

#include "platform/Inspect.h"
#include "platform/Object.h"

#include <cmath>

namespace game {

namespace {

// The sound service, when sound is on.
AudioManager* sounds() {
    // Sound is on at 0. With no game state the result is null, so callers test it before playing.
    game::Manage* m = game::Manage::live();
    return m && m->Sound == 0 ? AudioManager::live() : nullptr;
}

} // namespace

plat::Body* EnemyArrow::body() const {
    // An entry can come before the first frame took the body.
    if (plat::Body* b = rb.get()) return b;
    return object().find<plat::Body>();
}

plat::Vec3 EnemyArrow::effectPoint() const {
    const plat::Vec3 self = object().position();
    const plat::Object* at = BloodPoint.get();
    // x and y come from BloodPoint while that object exists, otherwise from the arrow; z is the
    // arrow's own in both cases, which keeps effects at its depth.
    const plat::Vec2 p = at ? at->position().xy() : self.xy();
    return {p.x, p.y, self.z};
}

void EnemyArrow::OnFirstFrame() {
    rb = object().handle();
    if (object().find<plat::Animator>()) Anim = object().handle();
    plat::Body* b = body();
    if (SecondaryArrow) {
        if (AudioManager* a = sounds()) a->PlayShield();
        // A deflected arrow leaves with this fixed velocity and returns before the shooter's force
        // is read.
        if (b) b->setVelocity({0.5f, 2.0f});
        return;
    }
    if (AudioManager* a = sounds()) a->PlayArrow();
    if (game::Manage* m = game::Manage::live()) force = {m->EnemyForceX, m->EnemyForceY};
    if (b) b->addImpulse(force * 2.0f);
}

void EnemyArrow::OnFrame() {
    plat::Object& self = object();
    if (hasHit || SecondaryArrow) {
        self.setRotation(self.rotation() + RotateSpeed * world().time().dt);
        return;
    }
    if (plat::Body* b = body()) {
        b->turnsAlongFlight = true; // the step turns the body so too
        const plat::Vec2 v = b->velocity();
        // atan2 gives radians and the factor turns them into degrees: a velocity of (1, 1) gives
        // 45, (0, -1) gives -90.
        self.setRotation(std::atan2(v.y, v.x) * 57.29578f);
    }
}

void EnemyArrow::OnTriggerEntry(const plat::TriggerEntry& entry) {
    const plat::Object* other = entry.other.get();
    // A stopped arrow makes no more contacts; one on its way out at the shield neither.
    if (!other || hasHit || object().removalRequested()) return;
    if (other->tag() == "Player") {
        if (AudioManager* a = sounds()) a->PlayPlayerHit();
        stop();
        world().create(BloodParticle, effectPoint());
    }
    if (other->name() == "Ground") {
        if (AudioManager* a = sounds()) a->PlayRock();
        stop();
    }
    if (other->name() == "Shield") {
        const plat::Vec3 at = effectPoint();
        world().create(SecondaryArrowPrefab, at);
        if (Fire.alive()) world().create(FireParticle, at);
        // Gone at the end of the frame; until then it must not reach the player behind the shield.
        if (auto* capsule = object().find<plat::CapsuleCollider>()) capsule->setEnabled(false);
        world().remove(object().handle());
    }
}

void EnemyArrow::stop() {
    plat::Animator* a = Anim.get();
    if (!a) a = object().find<plat::Animator>();
    if (a) a->setEnabled(false);
    // Must come before hasHit is set below: the flag limits the fire burst to the first stop.
    if (Fire.alive() && !hasHit) world().create(FireParticle, effectPoint());
    if (auto* capsule = object().find<plat::CapsuleCollider>()) capsule->setEnabled(false);
    hasHit = true;
    if (plat::Body* b = body()) {
        // Undoes what OnFrame switched on in flight; with hasHit set, OnFrame does not reach that
        // line again.
        b->turnsAlongFlight = false;
        b->setVelocity({0.0f, 0.0f});
        b->setKinematic(true);
    }
}

void EnemyArrow::exposeFields() {
    plat::exposeField("EnemyArrow", "hasHit", &EnemyArrow::hasHit);
    plat::exposeField("EnemyArrow", "force", &EnemyArrow::force);
    plat::exposeField("EnemyArrow", "SecondaryArrow", &EnemyArrow::SecondaryArrow);
    plat::exposeField("EnemyArrow", "RotateSpeed", &EnemyArrow::RotateSpeed);
}

} // namespace game
