#include "scenes/FirstPlayHint.h"

#include "Script/Core/Arrow.h"
#include "Script/Core/DragNShoot.h"
#include "Script/Core/Manage.h"

#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"
#include "platform/SettingsStore.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr int kDots = 14;
constexpr float kDotStep = 0.09f; // seconds of flight between dots

float smooth(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}

} // namespace

void FirstPlayHint::OnFirstFrame() {
    const plat::SettingsStore& store = world().store();
    // A store from before the hint with a level won already knows how to shoot.
    if (store.has(kStoreKey) || store.get("Lock", 1) > 1) world().remove(object().handle());
    hide();
}

void FirstPlayHint::hide() {
    for (plat::ObjectHandle h : {Finger, Dots, Band})
        if (plat::Object* o = h.get()) o->setShown(false);
    clock_ = 0;
}

void FirstPlayHint::OnFrame() {
    if (world().countWithTag("Arrow") > 0) {
        // The first shot: taught for good.
        world().store().set(kStoreKey, 1);
        world().remove(object().handle());
        return;
    }
    const Manage* m = Manage::live();
    const plat::Object* bow = world().find("BowAim");
    plat::Object* foe = nullptr;
    world().forEachObject([&](plat::Object& o) {
        if (!foe && o.tag() == "Enemy" && !o.removalRequested()) foe = &o;
    });
    // Out of the way while the player draws, and until there is someone to aim at.
    if (!m || m->Drag || m->hit || m->Win || m->Lose || !bow || !foe) {
        hide();
        return;
    }
    clock_ = std::fmod(clock_ + world().time().dt, kCycle);
    if (foe->handle() != aimedAt_) {
        aimedAt_ = foe->handle();
        drag_ = dragToward(foe->position().xy() + plat::Vec2{0.0f, 0.9f});
    }
    showAt(clock_, drag_);
}

// A drag of the hint's length whose flight passes nearest the point: the angle a player would find.
plat::Vec2 FirstPlayHint::dragToward(plat::Vec2 target) const {
    plat::Vec2 best{kDragLength, 0.0f};
    float bestMiss = 1e9f;
    for (int degrees = 0; degrees <= 70; ++degrees) {
        const float a = static_cast<float>(degrees) * 3.14159265f / 180.0f;
        const plat::Vec2 d{kDragLength * std::cos(a), kDragLength * std::sin(a)};
        for (float t = 0.05f; t < 3.0f; t += 0.02f) {
            const plat::Vec2 p = flightAt(d, t);
            const float miss = (p - target).length();
            if (miss < bestMiss) {
                bestMiss = miss;
                best = d;
            }
            if (p.y < -3.4f) break;
        }
    }
    return best;
}

// Where an arrow shot with this drag would be after t seconds, as the control and the arrow take
// it; from the shot point where it rests, for the bow has not turned.
plat::Vec2 FirstPlayHint::flightAt(plat::Vec2 d, float t) const {
    const plat::Object* shot = world().find("ShotPoint");
    const plat::Object* control = world().find("BowController");
    const auto* rules = control ? control->find<DragNShoot>() : nullptr;
    if (!shot || !rules) return {};
    const plat::Vec2 pull{std::clamp(-d.x, rules->minPower.x, rules->maxPower.x),
                          std::clamp(-d.y, rules->minPower.y, rules->maxPower.y)};
    const float speed = arrowSpeed({std::abs(pull.x), std::abs(pull.y)});
    const plat::Vec2 facing = plat::Vec2{std::max(d.x, 3.0f), d.y}.normalized();
    return shot->position().xy() + facing * (speed * t) + world().physics().gravity() * (0.5f * t * t);
}

void FirstPlayHint::showAt(float t, plat::Vec2 drag) {
    plat::Object* finger = Finger.get();
    plat::Object* dots = Dots.get();
    if (!finger || !dots) return;
    // 0-0.4 s it comes down, 0.4-1.6 it drags, 1.6-2.3 it holds, 2.3-2.6 it lifts, then rests.
    const float drawn = smooth((t - 0.4f) / 1.2f);
    const bool down = t >= 0.3f && t < 2.3f;
    const float lift = t < 0.4f ? 1.0f - t / 0.4f : t < 2.3f ? 0.0f : std::min(1.0f, (t - 2.3f) / 0.3f);
    const plat::Vec2 at = kPress + drag * drawn;
    finger->setShown(t < 2.6f);
    finger->setPosition({at.x + 0.12f * lift, at.y - 0.25f * lift, 0.0f});
    const float pressed = down ? 0.9f : 1.0f;
    finger->setLocalScale({pressed, pressed, 1.0f});
    if (auto* r = finger->find<plat::ShapeRenderer>()) r->tint = plat::rgb(0xffffff, 0.9f - 0.5f * lift);
    if (plat::Object* band = Band.get()) {
        band->setShown(down && drawn > 0.0f);
        if (auto* rubber = band->find<plat::LineRenderer>()) {
            rubber->setPointCount(2);
            rubber->setPoint(0, kPress);
            rubber->setPoint(1, at);
        }
    }
    if (!down || drawn <= 0.05f) {
        dots->setShown(false);
        return;
    }
    const plat::Vec2 d = drag * drawn;
    int i = 0;
    for (plat::ObjectHandle h : dots->children()) {
        const plat::Vec2 p = flightAt(d, kDotStep * static_cast<float>(++i));
        if (plat::Object* one = h.get()) one->setPosition({p.x, p.y, 0.0f});
    }
    dots->setShown(true);
}

void addFirstPlayHint(plat::World& w, plat::ObjectHandle player) {
    plat::Object& root = w.spawn("FirstPlayHint", player);
    plat::Object& finger = w.spawn("HintFinger", root.handle());
    // A pointing hand seen from the side: the fingertip on the point, the fist below and right.
    const plat::Color skin = plat::rgb(0xfbe3cf), edge = plat::rgb(0x5a3a28, 0.85f);
    finger.add<plat::ShapeRenderer>()
        .add(plat::Shape::circle({0.06f, -0.08f}, 0.42f, plat::rgb(0xffffff, 0.0f)))
        .add(plat::Shape::capsule({0.0f, 0.0f}, {0.3f, -0.6f}, 0.15f, edge))
        .add(plat::Shape::circle({0.52f, -0.9f}, 0.36f, edge))
        .add(plat::Shape::capsule({0.2f, -0.78f}, {0.08f, -0.5f}, 0.12f, edge))
        .add(plat::Shape::capsule({0.0f, 0.0f}, {0.3f, -0.6f}, 0.115f, skin))
        .add(plat::Shape::circle({0.52f, -0.9f}, 0.325f, skin))
        .add(plat::Shape::capsule({0.2f, -0.78f}, {0.08f, -0.5f}, 0.085f, skin))
        .add(plat::Shape::circle({0.02f, -0.02f}, 0.06f, plat::rgb(0xffffff, 0.7f)))
        .sortOrder = 60;
    // The same rubber band the real drag draws, from where the finger came down to where it is.
    plat::Object& band = w.spawn("HintBand", root.handle());
    auto& rubber = band.add<plat::LineRenderer>();
    rubber.width = 0.04f;
    rubber.color = plat::rgb(0xffffff, 0.6f);
    rubber.dash = 0.16f;
    rubber.startRing = 0.22f;
    rubber.endDisc = 0.0f;
    rubber.sortOrder = 59;
    // The preview's own dots, so the ghost's flight looks like the player's will.
    plat::Object& dots = w.spawn("HintDots", root.handle());
    const plat::TemplateRef dot = w.templateNamed("Dot");
    for (int i = 0; i < kDots; ++i)
        w.create(dot, {}, dots.handle());
    auto& hint = root.add<FirstPlayHint>();
    hint.Finger = finger.handle();
    hint.Dots = dots.handle();
    hint.Band = band.handle();
}

} // namespace game
