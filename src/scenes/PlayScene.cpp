#include "scenes/Scenes.h"

#include "scenes/Art.h"
#include "scenes/Layers.h"
#include "scenes/Look.h"

#include "Script/Core/Bow.h"
#include "Script/Core/DragNShoot.h"
#include "Script/Core/Line.h"
#include "Script/Core/Manage.h"
#include "Script/Managers/AdController.h"

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"
#include "platform/Ui.h"
#include "platform/World.h"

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
    bar.add<plat::ShapeRenderer>().add(plat::Shape::box({0, 0}, {1.0f, 0.16f}, plat::rgb(0x1b1b1b, 0.8f), 0.05f)).sortOrder =
        30;
    plat::Object& fill = w.spawn("HealthFill", bar.handle());
    fill.setLocalPosition({-0.46f, 0.0f, 0.0f});
    // Drawn from its left end, so scaling x shortens it toward the left.
    fill.add<plat::ShapeRenderer>().add(plat::Shape::box({0.46f, 0}, {0.92f, 0.1f}, plat::rgb(0x5ad24a), 0.03f)).sortOrder =
        31;
    bar.setShown(false);
    return bar;
}

plat::Object& threeShotSprite(plat::World& w, plat::Object& player) {
    plat::Object& icon = w.spawn("ThreeShotSprite", player.handle());
    icon.setLocalPosition({0.0f, 2.45f, 0.0f});
    icon.setLocalScale({0.45f, 0.45f, 1.0f});
    for (float angle : {10.0f, 0.0f, -10.0f}) {
        plat::Object& a = w.spawn("Icon", icon.handle());
        a.setLocalRotation(angle + 45.0f);
        art::dressArrow(a, look::kWood, plat::rgb(0x5aa0e0));
    }
    icon.setShown(false);
    return icon;
}

plat::Object& shield(plat::World& w, plat::Object& player) {
    plat::Object& s = w.spawn("Shield", player.handle());
    s.setLocalPosition({0.35f, 0.95f, 0.0f});
    s.add<plat::ShapeRenderer>()
        .add(plat::Shape::circle({0, 0}, 1.25f, plat::rgb(0x7fd4ff, 0.22f)))
        .add(plat::Shape::circle({0.25f, 0.35f}, 0.35f, plat::rgb(0xffffff, 0.18f)))
        .sortOrder = 25;
    s.setShown(false);
    return s;
}

void panel(plat::Object& o, plat::Color color, float corner, plat::Color outline, float outlineWidth) {
    auto& p = o.add<plat::Panel>();
    p.color = color;
    p.cornerRadius = corner;
    p.outline = outline;
    p.outlineWidth = outlineWidth;
}

plat::Object& label(plat::World& w, const char* name, plat::ObjectHandle parent, plat::Vec2 anchor, plat::Vec2 pivot,
                    plat::Vec2 offset, plat::Vec2 size, float fontSize, plat::TextAlign align) {
    plat::Object& o = w.spawn(name, parent);
    auto& r = o.add<plat::UiRect>();
    r.anchor = anchor;
    r.pivot = pivot;
    r.offset = offset;
    r.size = size;
    auto& l = o.add<plat::Label>();
    l.fontSize = fontSize;
    l.align = align;
    return o;
}

// Score, level and coins along the top of the screen.
plat::Object& hud(plat::World& w) {
    plat::Object& bar = w.spawn("HUD");
    auto& r = bar.add<plat::UiRect>();
    r.anchor = plat::Anchor::TopLeft;
    r.pivot = {0, 0};
    r.offset = {30, 24};
    r.size = {560, 170};
    panel(bar, plat::rgb(0x1d2a36, 0.55f), 26.0f, plat::rgb(0xffffff, 0.18f), 2.0f);
    label(w, "ScoreText", bar.handle(), {0, 0}, {0, 0}, {28, 14}, {520, 48}, 40, plat::TextAlign::Left);
    label(w, "LevelText", bar.handle(), {0, 0}, {0, 0}, {28, 62}, {520, 48}, 40, plat::TextAlign::Left);
    plat::Object& coin = label(w, "CoinText", bar.handle(), {0, 0}, {0, 0}, {28, 110}, {520, 48}, 40, plat::TextAlign::Left);
    coin.find<plat::Label>()->color = plat::rgb(0xffd45a);
    return bar;
}

plat::Object& rewardNotice(plat::World& w) {
    plat::Object& n = w.spawn("RewardText");
    auto& r = n.add<plat::UiRect>();
    r.anchor = plat::Anchor::Center;
    r.offset = {0, -200};
    r.size = {700, 130};
    r.sortOrder = 40;
    panel(n, plat::rgb(0x2a1f08, 0.8f), 40.0f, plat::rgb(0xffd45a), 4.0f);
    plat::Object& t = label(w, "RewardLabel", n.handle(), plat::Anchor::Center, {0.5f, 0.5f}, {}, {680, 110}, 64,
                            plat::TextAlign::Center);
    t.find<plat::Label>()->text = "+2 Coins!";
    t.find<plat::Label>()->color = plat::rgb(0xffd45a);
    t.find<plat::Label>()->bold = true;
    n.setShown(false);
    return n;
}

// A full-screen end-of-level screen, shown later by the game state.
plat::Object& endScreen(plat::World& w, const char* name, const char* title, plat::Color accent) {
    plat::Object& s = w.spawn(name);
    auto& r = s.add<plat::UiRect>();
    r.stretch = true;
    r.sortOrder = 50;
    s.add<plat::Panel>().color = plat::rgb(0x0d141b, 0.72f);
    plat::Object& card = w.spawn("Card", s.handle());
    auto& cr = card.add<plat::UiRect>();
    cr.anchor = plat::Anchor::Center;
    cr.size = {900, 520};
    panel(card, plat::rgb(0x22313f, 0.96f), 40.0f, accent, 5.0f);
    plat::Object& t = label(w, "Title", card.handle(), plat::Anchor::Top, {0.5f, 0}, {0, 40}, {860, 120}, 96,
                            plat::TextAlign::Center);
    t.find<plat::Label>()->text = title;
    t.find<plat::Label>()->color = accent;
    t.find<plat::Label>()->bold = true;
    s.setShown(false);
    return s;
}

} // namespace

void buildPlayScene(plat::World& w) {
    plat::Object& cam = w.spawn("Main Camera");
    cam.add<plat::Camera>().background = look::kSky;

    art::buildScenery(w);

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
    controller.setPosition({kPlayerFeet.x, kPlayerFeet.y + 0.95f, 0.0f});
    auto& area = controller.add<plat::BoxCollider>();
    area.sensor = true;
    area.size = {0.7f, 1.9f};
    area.layer = layers::player(w);
    auto& line = controller.add<plat::LineRenderer>();
    line.width = 0.035f;
    line.color = plat::rgb(0xffffff, 0.55f);
    line.sortOrder = 19;
    controller.add<Line>();
    auto& drag = controller.add<DragNShoot>();
    drag.Bow = bow.handle();
    drag.ShotPoint = shotPoint.handle();
    drag.minPower = kMinPower;
    drag.maxPower = kMaxPower;
    plat::Object& bar = healthBar(w, player);
    drag.barlife = bar.handle();
    drag.Mylife = bar.findChild("HealthFill")->handle();
    drag.ThreeShotSprite = threeShotSprite(w, player).handle();

    plat::Object& guard = shield(w, player);
    plat::Object& rain = w.spawn("IntenseShootingPosition");
    rain.setPosition({-6.0f, 3.2f, 0.0f});

    plat::Object& scores = hud(w);
    plat::Object& notice = rewardNotice(w);
    plat::Object& won = endScreen(w, "WinMenu", "Level Complete", plat::rgb(0xffd45a));
    plat::Object& lost = endScreen(w, "AgainMenu", "Game Over", plat::rgb(0xff7a6a));

    // Until the start menu hands these over at every play-scene start, the scene does it.
    if (Manage* m = Manage::live()) {
        m->ShowScore = scores.findChild("ScoreText")->handle();
        m->ShowLevel = scores.findChild("LevelText")->handle();
        m->ShowCoin = scores.findChild("CoinText")->handle();
        m->WinMenu = won.handle();
        m->AgainMenu = lost.handle();
        m->rewardTextAnim = notice.handle();
        m->Shield = guard.handle();
        m->IntenseShootingPosition = rain.handle();
        m->Life = 100.0f;
        m->Win = false;
        m->Lose = false;
        m->hit = false;
        m->Three = false;
        m->Shoting = false;
        m->Enemy = 0;
        m->Score = 0;
        if (m->Level >= 40) m->Level = 40;
        m->ShowScores();
    }
    if (AdController* ads = AdController::live()) ads->ShowBannerAd();
}

} // namespace game
