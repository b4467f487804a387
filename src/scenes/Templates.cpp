#include "scenes/Scenes.h"

#include "scenes/Art.h"
#include "scenes/Layers.h"
#include "scenes/Look.h"

#include "Script/Core/Arrow.h"
#include "Script/Core/DestroyThis.h"

#include "platform/FadeOut.h"
#include "platform/FixedWorldScale.h"
#include "platform/LateReveal.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"
#include "platform/World.h"

#include <utility>

namespace game {

namespace {

// Spent arrows go after this long, stuck or not, so they never pile up.
constexpr float kArrowLifetime = 8.0f;
// Degrees a second, counter-clockwise: about a quarter turn in the fallen player's flight.
constexpr float kFallenSpin = 150.0f;

void arrowBody(plat::Object& a, plat::Color fletching, plat::Color trail) {
    a.setTag("Arrow");
    auto& body = a.add<plat::Body>(plat::BodyType::Dynamic);
    body.bullet = true;
    body.angularDamping = 0.0f;
    auto& capsule = a.add<plat::CapsuleCollider>();
    capsule.size = {0.95f, 0.08f};
    capsule.layer = layers::playerArrows(a.world());
    capsule.density = 2.0f;
    auto& t = a.add<plat::TrailRenderer>();
    t.color = trail;
    t.width = 0.05f;
    t.lifetime = 0.22f;
    art::dressArrow(a, look::kWood, fletching);
    plat::Object& tip = a.world().spawn("BloodPoint", a.handle());
    tip.setLocalPosition({0.45f, 0, 0});
    // Spent arrows fade in their last half-second, so a rain of them does not vanish in one frame.
    a.add<DestroyThis>().Timer = kArrowLifetime;
    a.add<plat::FadeOut>().lifetime = kArrowLifetime;
    a.add<plat::FixedWorldScale>();
}

void blood(plat::Object& b) {
    auto& p = b.add<plat::ParticleBurst>();
    p.count = 18;
    p.speedMin = 0.8f;
    p.speedMax = 3.2f;
    p.lifetimeMin = 0.3f;
    p.lifetimeMax = 0.7f;
    p.sizeStart = 0.09f;
    p.sizeEnd = 0.02f;
    p.colorStart = plat::rgb(0xe0202c);
    p.colorEnd = plat::rgb(0xa00f18, 0.0f);
    p.gravity = -9.0f;
    b.add<DestroyThis>().Timer = 1.0f;
}

} // namespace

void registerTemplates(plat::World& w) {
    layers::define(w);
    plat::TemplateRef blood = w.registerTemplate("Blood", &game::blood);
    registerOpponentTemplates(w);
    w.registerTemplate("DeadPlayer", [](plat::Object& o) {
        art::dressFallenArcher(o);
        auto& body = o.add<plat::Body>(plat::BodyType::Dynamic);
        body.angularDamping = 0.5f;
        // Thrown back and up, it turns over backwards and lands on its back, rather than coming
        // down on its feet and leaning on the field's edge as if hanging in the air.
        body.setAngularVelocity(kFallenSpin);
        auto& capsule = o.add<plat::CapsuleCollider>();
        capsule.size = {0.5f, 1.6f};
        capsule.layer = layers::debris(o.world());
    });
    plat::TemplateRef side = w.registerTemplate("SideArrow", [blood](plat::Object& a) {
        arrowBody(a, plat::rgb(0x5aa0e0), plat::rgb(0xcfe4ff, 0.55f));
        auto& t = a.add<ThreeArrow>();
        t.BloodParticle = blood;
        t.BloodPoint = a.findChild("BloodPoint")->handle();
    });
    w.registerTemplate("Arrow", [blood](plat::Object& a) {
        arrowBody(a, plat::rgb(0xe05a4a), plat::rgb(0xffffff, 0.5f));
        auto& arrow = a.add<Arrow>();
        arrow.BloodParticle = blood;
        arrow.BloodPoint = a.findChild("BloodPoint")->handle();
    });
    w.registerTemplate("IntenseArrow", [blood](plat::Object& a) {
        arrowBody(a, plat::rgb(0xf0b030), plat::rgb(0xffe08a, 0.6f));
        auto& arrow = a.add<Arrow>();
        arrow.IntenseShooting = true;
        a.add<plat::LateReveal>(); // its first frame picks its flight, and so its heading
        arrow.BloodParticle = blood;
        arrow.BloodPoint = a.findChild("BloodPoint")->handle();
    });
    w.registerTemplate("ThreeArrows", [blood, side](plat::Object& a) {
        arrowBody(a, plat::rgb(0x5aa0e0), plat::rgb(0xcfe4ff, 0.55f));
        auto& arrow = a.add<Arrow>();
        arrow.ThreeArrows = true;
        arrow.AnotherOne = side;
        arrow.BloodParticle = blood;
        arrow.BloodPoint = a.findChild("BloodPoint")->handle();
    });
    // The item bar's flourishes: green where a life is used, blue where the shield goes up.
    for (auto [name, colour] :
         {std::pair{"GreenSparkle", plat::rgb(0x7dff8a)}, std::pair{"BlueSparkle", plat::rgb(0x7fc8ff)}})
        w.registerTemplate(name, [colour = colour](plat::Object& o) {
            auto& p = o.add<plat::ParticleBurst>();
            p.count = 28;
            p.speedMin = 1.0f;
            p.speedMax = 3.5f;
            p.lifetimeMin = 0.5f;
            p.lifetimeMax = 1.1f;
            p.sizeStart = 0.14f;
            p.sizeEnd = 0.0f;
            p.colorStart = colour;
            p.colorEnd = colour.withAlpha(0.0f);
            p.gravity = 1.5f;
            o.add<DestroyThis>().Timer = 1.2f;
        });
    w.registerTemplate("Dot", [](plat::Object& d) {
        d.add<plat::ShapeRenderer>()
            .add(plat::Shape::circle({0, 0}, 0.075f, plat::rgb(0x000000, 0.18f)))
            .add(plat::Shape::circle({0, 0}, 0.055f, plat::rgb(0xffffff, 0.9f)))
            .sortOrder = 20;
    });
}

} // namespace game
