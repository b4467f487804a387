#include "scenes/Scenes.h"

#include "scenes/Layers.h"
#include "scenes/OpponentArt.h"

#include "Script/Core/Balloon.h"
#include "Script/Core/Boss.h"
#include "Script/Core/DestroyThis.h"
#include "Script/Core/Enemy.h"
#include "Script/Core/EnemyArrow.h"
#include "Script/Core/Move.h"

#include "platform/FadeOut.h"
#include "platform/LateReveal.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"
#include "platform/World.h"

#include <string>
#include <utility>

namespace game {

namespace {

// How heavy each kind of opponent arrow is sets how many reach the player: the shooters' force
// bands are fixed and doubled into one push, so a heavier arrow flies slower and more of them fall
// short. Tuned to the novice bot's curve (README, Difficulty). The meadow's plain arrow (about 1.4
// units of mass) still reaches the player from every place, so even a lone archer of the first
// level is a threat from wherever it stands. The forest's, the desert's and the night's archers
// bring fire arrows of their own weight: their waves are bigger and the last two shoot twice as
// often, so their arrows reach from the near places only, and a player who lets the near archers
// be pays for it.
constexpr float kEnemyArrowDensity = 18.5f;
constexpr float kForestFireArrowDensity = 24.0f;
constexpr float kDesertFireArrowDensity = 28.0f;
constexpr float kNightFireArrowDensity = 27.0f;
constexpr float kBossArrowDensity = 18.0f;
// A deflected arrow is given its speed, so its weight only keeps the look it was made with.
constexpr float kDeflectedArrowDensity = 15.4f;
constexpr plat::Vec2 kEnemyArrowSize{0.95f, 0.08f};
constexpr float kEnemyArrowLifetime = 8.0f;
// Launched at (0.5, 2) from the shield's rim, a deflected arrow is out of the bubble within half a
// second and still in the air, well right of it, when it goes 3 s later.
constexpr float kDeflectedGravityScale = 0.12f;

struct BossTuning {
    float drawSeconds, headDamage, bodyDamage;
};
// Each band's boss takes more hits and draws faster.
constexpr BossTuning kBosses[art::kBossKinds] = {
    {1.4f, 34.0f, 12.5f}, {1.2f, 26.0f, 10.0f}, {1.05f, 21.0f, 8.0f}, {0.9f, 17.0f, 6.5f}};

void timed(plat::Object& o, float seconds) {
    o.add<DestroyThis>().Timer = seconds;
}

// Timed removal for what lies about on the field (arrows, bodies): it fades in its last half-second
// rather than vanishing, many of a kind in one frame.
void timedFading(plat::Object& o, float seconds) {
    timed(o, seconds);
    o.add<plat::FadeOut>().lifetime = seconds;
}

void enemyArrowBody(plat::Object& a, const char* tag, float density, bool sensorOnShield = true) {
    a.setTag(tag);
    auto& body = a.add<plat::Body>(plat::BodyType::Dynamic);
    body.bullet = true;
    body.angularDamping = 0.0f;
    auto& capsule = a.add<plat::CapsuleCollider>();
    capsule.size = kEnemyArrowSize;
    capsule.sensor = true;
    capsule.density = density;
    capsule.layer = sensorOnShield ? layers::enemyArrows(a.world()) : layers::deflected(a.world());
    plat::Object& tip = a.world().spawn("BloodPoint", a.handle());
    tip.setLocalPosition({0.45f, 0, 0});
}

EnemyArrow& enemyArrow(plat::Object& a, plat::World& w) {
    auto& arrow = a.add<EnemyArrow>();
    arrow.BloodParticle = w.templateNamed("Blood");
    arrow.BloodPoint = a.findChild("BloodPoint")->handle();
    arrow.SecondaryArrowPrefab = w.templateNamed("DeflectedArrow");
    timedFading(a, kEnemyArrowLifetime);
    // Made with no rotation, it is turned toward the player only by its first frame.
    a.add<plat::LateReveal>();
    return arrow;
}

void opponentBody(plat::Object& o, const art::OpponentParts& parts) {
    o.setTag("Enemy");
    o.add<plat::Body>(plat::BodyType::Kinematic);
    auto& capsule = o.add<plat::CapsuleCollider>();
    capsule.size = {parts.width, parts.top - parts.feet};
    capsule.offset = {0.0f, (parts.top + parts.feet) * 0.5f};
    capsule.layer = layers::opponents(o.world());
}

// A stand that grows in, carries its rider and counts it off once it is gone.
plat::Object& standFor(plat::Object& root, art::StandKind kind) {
    plat::World& w = root.world();
    art::dressStand(w, root, kind);
    root.add<plat::Body>(plat::BodyType::Kinematic);
    auto& deck = root.add<plat::BoxCollider>();
    art::Area area = art::standDeck(kind);
    deck.size = area.size;
    deck.offset = area.centre;
    deck.layer = layers::opponents(w);
    auto& move = root.add<Move>();
    move.Particle = w.templateNamed("StandPuff");
    return root;
}

// The fire arrows of the archers that carry them (levels 2 to 4), each band's of its own weight.
std::string fireArrowTemplate(int level) {
    return level == 4 ? "FireArrow" : "FireArrow" + std::to_string(level);
}

float fireArrowDensity(int level) {
    return level == 2   ? kForestFireArrowDensity
           : level == 3 ? kDesertFireArrowDensity
                        : kNightFireArrowDensity;
}

void enemyStand(plat::Object& root, int level) {
    plat::World& w = root.world();
    standFor(root, level <= 2 ? art::StandKind::Wood : art::StandKind::Stone);
    plat::Object& archer = w.spawn("Enemy", root.handle());
    art::OpponentParts parts = art::dressEnemy(w, archer, level);
    art::seatOnStand(archer, parts.feet);
    opponentBody(archer, parts);
    auto& e = archer.add<Enemy>();
    e.EnemyLevel = level;
    e.Bow = parts.bow;
    e.Shootpoint = parts.shootPoint;
    e.BowRotate = parts.bowPivot;
    e.barlife = parts.healthBar;
    e.Mylife = parts.healthFill;
    e.Fire = parts.fire;
    if (parts.fire.alive()) e.Arrow = w.templateNamed(fireArrowTemplate(level));
    e.DeadEnemy = w.templateNamed("DeadEnemy" + std::to_string(level));
    e.Coin = w.templateNamed("Coin");
    e.HeadShotPrefab = w.templateNamed("HeadShot");
    e.Ground = root.handle();
    e.EnemyForceX = -5.0f;
    e.EnemyForceY = 1.5f;
    root.find<Move>()->Enemy = archer.handle();
}

void bossStand(plat::Object& root, int kind) {
    plat::World& w = root.world();
    standFor(root, art::StandKind::Stone);
    const BossTuning& t = kBosses[kind];
    plat::Object& boss = w.spawn("Boss", root.handle());
    art::OpponentParts parts = art::dressBoss(w, boss, kind, t.drawSeconds);
    art::seatOnStand(boss, parts.feet);
    opponentBody(boss, parts);
    auto& b = boss.add<Boss>();
    b.ShootingTime = t.drawSeconds;
    b.Damage1 = t.headDamage;
    b.Damage2 = t.bodyDamage;
    b.HitPosition = parts.headLine;
    b.Shootpoint = parts.shootPoint;
    b.Arrow = w.templateNamed("BossArrow");
    b.DeadEnemy = w.templateNamed("DeadBoss" + std::to_string(kind + 1));
    b.barlife = parts.healthBar;
    b.Mylife = parts.healthFill;
    b.Coin = w.templateNamed("Coin");
    b.HeadShotPrefab = w.templateNamed("BossHeadShot");
    b.EnemyForceX = -5.5f;
    b.EnemyForceY = 2.0f;
    root.find<Move>()->Enemy = boss.handle();
}

void fallingBody(plat::Object& o, float width, float height) {
    auto& body = o.add<plat::Body>(plat::BodyType::Dynamic);
    body.angularDamping = 0.5f;
    auto& box = o.add<plat::CapsuleCollider>();
    box.size = {width, height};
    box.layer = layers::debris(o.world());
    timedFading(o, 3.0f);
}

void effect(plat::Object& o, void (*dress)(plat::Object&), float seconds) {
    o.add<plat::ParticleBurst>();
    dress(o);
    timed(o, seconds);
}

} // namespace

void registerOpponentTemplates(plat::World& w) {
    // Effects and pickups first: the opponents' templates look them up by name.
    w.registerTemplate("StandPuff", [](plat::Object& o) { effect(o, art::dressStandPuff, 1.0f); });
    w.registerTemplate("FireBurst", [](plat::Object& o) { effect(o, art::dressFireBurst, 1.0f); });
    w.registerTemplate("Coin", [](plat::Object& o) {
        art::dressCoin(o.world(), o);
        auto& body = o.add<plat::Body>(plat::BodyType::Dynamic);
        body.fixedRotation = true;
        auto& box = o.add<plat::BoxCollider>();
        box.size = {2 * art::kCoinRadius, 2 * art::kCoinRadius};
        box.layer = layers::debris(o.world());
        box.restitution = 0.35f;
        timed(o, 1.5f);
    });
    // A boss stands taller, with a taller bar, than any archer.
    for (auto [name, clearance] : {std::pair{"HeadShot", art::kArcherHeadShotClearance},
                                   std::pair{"BossHeadShot", art::kBossHeadShotClearance}})
        // A copy, not the binding itself: clang (the browser build's) will not capture a binding.
        w.registerTemplate(name, [lift = clearance](plat::Object& o) {
            art::dressHeadShotMarker(o.world(), o, lift);
            timed(o, art::kHeadShotMarkerSeconds);
        });
    for (int level = 1; level <= art::kEnemyLevels; ++level)
        w.registerTemplate("DeadEnemy" + std::to_string(level), [level](plat::Object& o) {
            art::dressFallenEnemy(o.world(), o, level);
            fallingBody(o, 0.5f, 1.6f);
        });
    for (int kind = 0; kind < art::kBossKinds; ++kind)
        w.registerTemplate("DeadBoss" + std::to_string(kind + 1), [kind](plat::Object& o) {
            art::dressFallenBoss(o.world(), o, kind);
            fallingBody(o, 0.8f, 2.2f);
        });

    w.registerTemplate("DeflectedArrow", [](plat::Object& a) {
        enemyArrowBody(a, "Deflected", kDeflectedArrowDensity, false);
        art::dressDeflectedArrow(a);
        auto& arrow = a.add<EnemyArrow>();
        arrow.SecondaryArrow = true;
        arrow.RotateSpeed = 720.0f;
        // Turned away, it tumbles up and out of the bubble on light gravity and fades there, where
        // no one can read it as an arrow that got through.
        a.find<plat::Body>()->gravityScale = kDeflectedGravityScale;
        arrow.BloodParticle = a.world().templateNamed("Blood");
        arrow.BloodPoint = a.findChild("BloodPoint")->handle();
        timedFading(a, 3.0f);
    });
    w.registerTemplate("EnemyArrow", [](plat::Object& a) {
        enemyArrowBody(a, "EnemyArrow", kEnemyArrowDensity);
        art::dressEnemyArrow(a);
        enemyArrow(a, a.world());
    });
    // The forest's archers (level 2), the desert's (3) and the night's (4) shoot fire, each with
    // arrows of their own weight.
    for (int level : {2, 3, 4})
        w.registerTemplate(fireArrowTemplate(level), [level](plat::Object& a) {
            enemyArrowBody(a, "EnemyArrow", fireArrowDensity(level));
            plat::ObjectHandle fire = art::dressFireArrow(a.world(), a);
            auto& arrow = enemyArrow(a, a.world());
            arrow.Fire = fire;
            arrow.FireParticle = a.world().templateNamed("FireBurst");
        });
    w.registerTemplate("BossArrow", [](plat::Object& a) {
        enemyArrowBody(a, "BossArrow", kBossArrowDensity);
        art::dressBossArrow(a);
        enemyArrow(a, a.world());
    });

    for (int level = 1; level <= art::kEnemyLevels; ++level)
        w.registerTemplate("Stand" + std::to_string(level),
                           [level](plat::Object& root) { enemyStand(root, level); });
    for (int kind = 0; kind < art::kBossKinds; ++kind)
        w.registerTemplate("BossStand" + std::to_string(kind + 1),
                           [kind](plat::Object& root) { bossStand(root, kind); });

    for (int colour = 0; colour < art::kBalloonColours; ++colour) {
        w.registerTemplate("BalloonPop" + std::to_string(colour + 1), [colour](plat::Object& o) {
            o.add<plat::ParticleBurst>();
            art::dressBalloonPop(o, colour);
            timed(o, 1.0f);
        });
        w.registerTemplate("Balloon" + std::to_string(colour + 1), [colour](plat::Object& b) {
            plat::World& world = b.world();
            art::dressBalloon(world, b, colour);
            b.add<plat::Body>(plat::BodyType::Kinematic);
            auto& area = b.add<plat::CapsuleCollider>();
            area.size = {2 * art::kBalloonRadius, 2.6f * art::kBalloonRadius};
            area.sensor = true;
            area.layer = layers::opponents(world);
            auto& balloon = b.add<Balloon>();
            balloon.Particle = world.templateNamed("BalloonPop" + std::to_string(colour + 1));
            balloon.Coin = world.templateNamed("Coin");
            timed(b, 10.0f);
        });
    }
}

} // namespace game
