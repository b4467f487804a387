#include "scenes/FirstPlayHint.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenShake.h"

#include "scenes/Art.h"
#include "scenes/Layers.h"
#include "scenes/Look.h"
#include "scenes/OpponentArt.h"
#include "scenes/ScreenWiring.h"

#include "Script/Core/Bow.h"
#include "Script/Core/DragNShoot.h"
#include "Script/Core/Line.h"
#include "Script/Core/Manage.h"
#include "Script/Managers/EnemyController.h"

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <cmath>
#include <string>

namespace game {

namespace {

// Where the player's archer stands; the field's ground line is at y = -3.4.
constexpr plat::Vec2 kPlayerFeet{-7.0f, -3.4f};
// The drag, clamped per component: a thumb's length (about 3.5 units) already reaches the far side.
constexpr plat::Vec2 kMinPower{-4.0f, -4.0f};
constexpr plat::Vec2 kMaxPower{4.0f, 4.0f};
constexpr int kPreviewDots = 22;

plat::Object& healthBar(plat::World& w, plat::Object& player) {
    plat::Object& bar = w.spawn("HealthBar", player.handle());
    bar.setLocalPosition({0.0f, 2.05f, 0.0f});
    bar.add<plat::ShapeRenderer>()
        .add(plat::Shape::box({0, 0}, {1.0f, 0.16f}, plat::rgb(0x1b1b1b, 0.8f), 0.05f))
        .sortOrder = 30;
    plat::Object& fill = w.spawn("HealthFill", bar.handle());
    fill.setLocalPosition({-0.46f, 0.0f, 0.0f});
    // Drawn from its left end, so scaling x shortens it toward the left.
    fill.add<plat::ShapeRenderer>()
        .add(plat::Shape::box({0.46f, 0}, {0.92f, 0.1f}, plat::rgb(0x5ad24a), 0.03f))
        .sortOrder = 31;
    bar.setShown(false);
    return bar;
}

plat::Object& threeShotSprite(plat::World& w, plat::Object& player) {
    // A badge over the archer's head while the three-arrow shot is armed: a fan of three arrows on a
    // disc, big enough to read as a sign rather than a stray arrow.
    plat::Object& icon = w.spawn("ThreeShotSprite", player.handle());
    icon.setLocalPosition({0.05f, 2.35f, 0.0f});
    icon.add<plat::ShapeRenderer>()
        .add(plat::Shape::circle({0, 0}, 0.42f, plat::rgb(0xf2c14e)))
        .add(plat::Shape::circle({0, 0}, 0.36f, plat::rgb(0x2b4a6f, 0.92f)))
        .sortOrder = 26;
    for (float angle : {22.0f, 0.0f, -22.0f}) {
        plat::Object& a = w.spawn("Icon", icon.handle());
        a.setLocalPosition({-0.08f, -0.08f, 0.0f});
        a.setLocalRotation(angle + 45.0f);
        a.setLocalScale({0.62f, 0.62f, 1.0f});
        art::dressArrow(a, look::kWood, plat::rgb(0x5aa0e0));
        if (auto* r = a.find<plat::ShapeRenderer>()) r->sortOrder = 27;
    }
    icon.setShown(false);
    return icon;
}

plat::Object& shield(plat::World& w, plat::Object& player) {
    plat::Object& s = w.spawn("Shield", player.handle());
    s.setLocalPosition({0.35f, 0.95f, 0.0f});
    auto& area = s.add<plat::CapsuleCollider>();
    area.size = {2.5f, 2.5f};
    area.sensor = true;
    area.layer = layers::shield(w);
    auto& bubble = s.add<plat::ShapeRenderer>();
    bubble.add(plat::Shape::circle({0, 0}, 1.25f, plat::rgb(0x7fd4ff, 0.22f)))
        .add(plat::Shape::circle({0.25f, 0.35f}, 0.35f, plat::rgb(0xffffff, 0.18f)));
    // A bright rim, so the bubble reads on snow and pale skies as well as on grass.
    constexpr int kRimSegments = 40;
    for (int i = 0; i < kRimSegments; ++i) {
        const float a0 = 2.0f * plat::kPi * static_cast<float>(i) / kRimSegments;
        const float a1 = 2.0f * plat::kPi * static_cast<float>(i + 1) / kRimSegments;
        bubble.add(plat::Shape::capsule(plat::Vec2{std::cos(a0), std::sin(a0)} * 1.23f,
                                        plat::Vec2{std::cos(a1), std::sin(a1)} * 1.23f, 0.035f,
                                        plat::rgb(0x7fe3ff, 0.8f)));
    }
    bubble.sortOrder = 25;
    s.setShown(false);
    return s;
}

// The sixteen places opponents appear, in four groups the level script draws from: the low row
// (1-4), the middle row (5-8), the high row (9-12) and the tower at the right (13-16). Each has a
// column of its own, so no two stands of a wave can hide one another, even while one rises past
// the other; all keep left of the pause button and low enough that a boss and its bar stay on
// screen (the HUD keeps to the top-left corner, over the player's side).
constexpr plat::Vec2 kTargets[16] = {
    {0.0f, -2.4f}, {1.4f, -2.4f}, {2.8f, -2.4f}, {4.2f, -2.4f}, //
    {0.7f, -0.3f}, {2.1f, -0.3f}, {3.5f, -0.3f}, {4.9f, -0.3f}, //
    {0.35f, 1.6f}, {1.75f, 1.6f}, {3.15f, 1.6f}, {4.55f, 1.6f}, //
    {5.6f, -2.4f}, {6.3f, -1.2f}, {5.25f, 0.9f}, {5.95f, 2.4f},
};

plat::Object& levelScript(plat::World& w, plat::ObjectHandle& targets) {
    plat::Object& root = w.spawn("Targets");
    targets = root.handle();
    for (int i = 0; i < 16; ++i) {
        plat::Object& t = w.spawn("Targer-position-" + std::to_string(i + 1), root.handle());
        t.setPosition({kTargets[i], 0.0f});
    }
    plat::Object& o = w.spawn("EnemyController");
    auto& script = o.add<EnemyController>();
    script.Targets.assign(17, plat::ObjectHandle{});
    script.OutPut1.assign(2, plat::ObjectHandle{});
    script.OutPut2.assign(4, plat::ObjectHandle{});
    script.OutPut3.assign(4, plat::ObjectHandle{});
    script.OutPut4.assign(4, plat::ObjectHandle{});
    for (int level = 1; level <= art::kEnemyLevels; ++level)
        script.Enemy.push_back(w.templateNamed("Stand" + std::to_string(level)));
    for (int kind = 1; kind <= art::kBossKinds; ++kind)
        script.Boss.push_back(w.templateNamed("BossStand" + std::to_string(kind)));
    for (int colour = 1; colour <= art::kBalloonColours; ++colour)
        script.Balloons.push_back(w.templateNamed("Balloon" + std::to_string(colour)));
    return o;
}

} // namespace

void buildPlayScene(plat::World& w) {
    plat::Object& cam = w.spawn("Main Camera");
    cam.add<plat::Camera>().background = look::kSky;
    cam.add<ScreenShake>();

    art::buildScenery(w);
    // A fallen body thrown back off the left of the screen would leave the player only a sliver
    // of the death; this wall, felt by falling bodies alone, keeps it in view on a 16:9 screen.
    plat::Object& edge = w.spawn("FieldEdge");
    edge.setPosition({-8.7f, 0.0f, 0.0f});
    auto& wall = edge.add<plat::BoxCollider>();
    wall.size = {0.4f, 20.0f};
    wall.layer = layers::fieldEdge(w);

    plat::Object& player = art::buildArcher(w, kPlayerFeet);
    auto& playerAnim = player.add<plat::Animator>();
    playerAnim.idle = art::archerIdle();
    playerAnim.addState("Player", 1, art::archerDrawing());
    playerAnim.addState("Player", 2, art::archerHitBody());
    playerAnim.addState("Player", 3, art::archerHitLegs());
    playerAnim.addState("Player", 4, art::archerHitHead());

    // The aim turns with every press, shown or not; the bow's art under it shows only while drawing.
    plat::Object& aimPivot = w.spawn("BowAim", player.handle());
    aimPivot.setLocalPosition({0.42f, 1.28f, -0.1f});
    plat::Object& bow = w.spawn("PlayerBow", aimPivot.handle());
    art::dressBow(w, bow);
    auto& bowAnim = bow.add<plat::Animator>();
    bowAnim.addState("Bow", 0, art::bowDrawn());
    bowAnim.addState("Bow", 1, art::bowReleased());
    plat::Object& shotPoint = w.spawn("ShotPoint", aimPivot.handle());
    shotPoint.setLocalPosition({0.05f, 0.0f, 0.0f});
    auto& aim = aimPivot.add<Bow>();
    aim.shotPoint = shotPoint.handle();
    aim.point = w.templateNamed("Dot");
    aim.numberOfPoints = kPreviewDots;
    bow.setShown(false);

    plat::Object& dots = w.spawn("Point-Target");
    dots.setShown(false);

    plat::Object& controller = w.spawn("BowController");
    // The control's height is the player's hit line: head from the neck up, body down to the belt.
    controller.setPosition({kPlayerFeet.x, kPlayerFeet.y + 1.33f, 0.0f});
    controller.setTag("Player");
    auto& area = controller.add<plat::BoxCollider>();
    area.sensor = true;
    area.size = {0.7f, 1.8f};
    area.offset = {0.05f, -0.44f};
    area.layer = layers::player(w);
    auto& line = controller.add<plat::LineRenderer>();
    // A rubber band for the finger: a ring where the drag began, a knob under the finger, a
    // light dashed line between, so it never reads as a second aim beside the dots.
    line.width = 0.04f;
    line.color = plat::rgb(0xffffff, 0.45f);
    line.dash = 0.16f;
    line.startRing = 0.22f;
    line.endDisc = 0.11f;
    line.sortOrder = 19;
    controller.add<Line>();
    auto& drag = controller.add<DragNShoot>();
    drag.Bow = bow.handle();
    drag.ShotPoint = shotPoint.handle();
    drag.DeadPlayer = w.templateNamed("DeadPlayer");
    drag.minPower = kMinPower;
    drag.maxPower = kMaxPower;
    plat::Object& bar = healthBar(w, player);
    drag.barlife = bar.handle();
    drag.Mylife = bar.findChild("HealthFill")->handle();
    drag.ThreeShotSprite = threeShotSprite(w, player).handle();

    plat::Object& guard = shield(w, player);
    addFirstPlayHint(w, player.handle());
    plat::Object& rain = w.spawn("IntenseShootingPosition");
    rain.setPosition({-6.0f, 3.2f, 0.0f});

    PlayObjects play;
    play.player = player.handle();
    play.controller = controller.handle();
    play.levelScript = levelScript(w, play.targets).handle();
    play.intenseShootingPosition = rain.handle();
    play.shield = guard.handle();
    wireScreens(w, buildScreens(w), play);
}

} // namespace game
