/*
 * Flies the player's arrows and makes them stick. An Arrow sets its speed on its first frame, from
 * random draws or from the drag force held by Manage, and may then create two ThreeArrow side
 * arrows that take over that speed. While flying, both kinds turn along their velocity each frame.
 * The first contact attaches the arrow to what it hit, stops its body and sets hasHit, which makes
 * later contacts do nothing.
 */
#include "Script/Core/Arrow.h"

#include "Script/Core/Manage.h"
#include "Script/Managers/AudioManager.h"

#include "platform/Object.h"
#include "platform/Renderers.h"

#include <cmath>

namespace game {

namespace {

// A Sound of 0 means on; without a live Manage the answer is off.
bool soundOn() {
    game::Manage* m = game::Manage::live();
    return m && m->Sound == 0;
}

AudioManager* audio() {
    return AudioManager::live();
}

// Both kinds of arrow stick the same way; what they play differs.
void stick(plat::Behaviour& arrow, plat::Body* body, const plat::Contact& contact) {
    plat::Object& self = arrow.object();
    self.setParent(contact.other);
    if (auto* trail = self.find<plat::TrailRenderer>()) trail->setEmitting(false);
    if (body) {
        body->turnsAlongFlight = false;
        body->setVelocity({0.0f, 0.0f});
        body->setAngularVelocity(0.0f);
        body->setKinematic(true);
    }
    if (auto* capsule = self.find<plat::CapsuleCollider>()) capsule->setEnabled(false);
}

void bleed(plat::World& world, plat::TemplateRef blood, plat::ObjectHandle bloodPoint,
           const plat::Object& arrow) {
    // If the blood point is gone, the arrow's own place serves; the depth is the arrow's either
    // way.
    plat::Object* at = bloodPoint.get();
    plat::Vec2 p = at ? at->position().xy() : arrow.position().xy();
    world.create(blood, {p.x, p.y, arrow.position().z});
}

void turnAlongFlight(plat::Object& o, plat::Body* body) {
    if (!body) return;
    // The physics step turns the body the same way, so that turning the object moves nothing more.
    body->turnsAlongFlight = true;
    plat::Vec2 v = body->velocity();
    // The factor turns radians into degrees: a velocity of (3, 3) gives 45.
    o.setRotation(std::atan2(v.y, v.x) * 57.29578f);
}

} // namespace

// Works on the mean of the two parts, with a jump at each bound: (0.5, 0.5) gives 4.5, (2, 2)
// gives 10 and (6, 6) gives 16. A mean of exactly 3 still gets 11.
float arrowSpeed(plat::Vec2 f) {
    float m = (f.x + f.y) * 0.5f;
    if (m < 1.0f) return m + 4.0f;
    if (m <= 3.0f) return m + 8.0f;
    return m + 10.0f;
}

void Arrow::OnCreated() {
    Manage = game::Manage::Instance;
}

void Arrow::OnFirstFrame() {
    rb = object().handle();
    game::Manage* m = Manage.get();
    float speed = 0.0f;
    if (IntenseShooting) {
        if (soundOn() && audio()) audio()->PlayArrow();
        // Two separate statements keep the order of the draws fixed for a given seed; the speed is
        // their sum, from 2 to 24, whatever the drag was.
        float a = world().random().realIn(1.0f, 12.0f);
        float b = world().random().realIn(1.0f, 12.0f);
        force = {a, b};
        speed = a + b;
    } else {
        if (soundOn() && audio()) audio()->PlayArrow();
        // With no Manage the force is zero, and arrowSpeed still gives 4.
        force = m ? m->force : plat::Vec2{};
        speed = arrowSpeed(force);
        if (ThreeArrows) {
            const float angle = m ? m->AngleZ : 0.0f;
            plat::Vec3 at = object().position();
            for (std::size_t i = 0; i < Output.size(); ++i) {
                Output[i] = world().create(AnotherOne, at);
                plat::Object* side = Output[i].get();
                if (!side) continue;
                // A shot at 30 degrees sends its side arrows at 40 and 20.
                side->setEulerAngles({0.0f, 0.0f, angle + (i == 0 ? 10.0f : -10.0f)});
                if (auto* t = side->find<ThreeArrow>()) {
                    // Must be set before the side arrow's first frame, which launches it with this
                    // value.
                    t->Force = speed;
                    if (i == 0) t->Up = true;
                }
            }
        }
    }
    if (plat::Body* body = rb.get()) body->setVelocity(object().right() * speed);
}

void Arrow::OnFrame() {
    if (!hasHit) turnAlongFlight(object(), rb.get());
}

void Arrow::OnContactBegin(const plat::Contact& contact) {
    if (hasHit) return;
    plat::Object* other = contact.other.get();
    stick(*this, rb.get(), contact);
    hasHit = true;
    StopFrameSteps(); // it turned along its flight; stuck, it has nothing more to do a frame
    // What was hit may already be gone; the arrow is stuck by then, and only sound and blood are
    // left out.
    if (!other) return;
    if (other->tag() == "Enemy") {
        if (soundOn() && audio()) audio()->PlayHit1();
        bleed(world(), BloodParticle, BloodPoint, object());
    }
    if (other->tag() == "Ground" && soundOn() && audio()) audio()->PlayRock();
}

void ThreeArrow::OnFirstFrame() {
    rb = object().handle();
    if (audio()) audio()->PlayArrow();
    // The direction comes from the rotation the middle arrow gave it.
    if (plat::Body* body = rb.get()) body->setVelocity(object().right() * Force);
}

void ThreeArrow::OnFrame() {
    if (!hasHit) turnAlongFlight(object(), rb.get());
}

void ThreeArrow::OnContactBegin(const plat::Contact& contact) {
    if (hasHit) return;
    plat::Object* other = contact.other.get();
    stick(*this, rb.get(), contact);
    hasHit = true;
    StopFrameSteps();
    if (!other) return;
    if (other->tag() == "Enemy") {
        if (audio()) audio()->PlayRandomHit();
        bleed(world(), BloodParticle, BloodPoint, object());
    }
    if (other->tag() == "Ground" && audio()) audio()->PlayRock();
}

} // namespace game
