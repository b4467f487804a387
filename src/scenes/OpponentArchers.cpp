// Enemy archers and bosses put together from the figure, with their bows and health bars.
#include "scenes/OpponentArtKit.h"

#include "platform/Object.h"
#include "platform/World.h"

namespace game::art {

using namespace kit;

OpponentParts dressEnemy(World& w, Object& enemy, int level) {
    const FigureLook& l = enemyLook(level);
    dressFigure(w, enemy, l, Pose::Standing);
    OpponentParts p = measure(enemy, l);

    Object& pivot = part(w, "BowRotate", enemy, shoulderOf(l));
    Object& bow = w.spawn("Bow", pivot.handle());
    dressEnemyBow(w, bow, level);
    bow.setShown(false);
    p.bowPivot = pivot.handle();
    p.bow = bow.handle();
    if (Object* fire = bow.findChild("Fire")) p.fire = fire->handle();
    p.shootPoint = part(w, "Shootpoint", bow, {kShotX, 0.0f}).handle();

    addEnemyClips(enemy.add<plat::Animator>());
    HealthBarParts bar = dressHealthBar(w, enemy, {0.0f, p.top + 0.2f}, 1.0f, false);
    p.healthBar = bar.bar;
    p.healthFill = bar.fill;
    return p;
}

OpponentParts dressBoss(World& w, Object& boss, int kind, float drawSeconds) {
    const FigureLook& l = bossLook(kind);
    dressFigure(w, boss, l, Pose::Standing);
    OpponentParts p = measure(boss, l);

    // Raised only while drawing; its pose at the release is its rest pose.
    Object& aim = part(w, "Aim", boss, shoulderOf(l), kBossAimRest);
    aim.setLocalScale({l.scale, l.scale, 1.0f});
    dressRaisedBow(w, aim, l);
    // Beside the bow rather than on it, so an arrow starts in the same place whatever the pose.
    Vec2 shot = shoulderOf(l) + plat::rotated({kShotX * l.scale, 0.0f}, kBossAimRest);
    p.shootPoint = part(w, "Shootpoint", boss, shot).handle();

    auto& a = boss.add<plat::Animator>();
    a.idle = bossIdle();
    a.addState("Enemy", 1, bossDrawing(drawSeconds));
    a.addState("Enemy", 2, bossHit());
    HealthBarParts bar = dressHealthBar(w, boss, {0.0f, p.top + 0.26f}, 1.4f, true);
    p.healthBar = bar.bar;
    p.healthFill = bar.fill;
    return p;
}

void dressEnemyBow(World& w, Object& bow, int level) {
    dressRaisedBow(w, bow, enemyLook(level));
    auto& a = bow.add<plat::Animator>();
    a.addState("Bow", 0, enemyBowDrawn());
    a.addState("Bow", 1, enemyBowReleased());
}

void dressFallenEnemy(World& w, Object& body, int level) {
    dressFigure(w, body, enemyLook(level), Pose::Fallen);
}

void dressFallenBoss(World& w, Object& body, int kind) {
    dressFigure(w, body, bossLook(kind), Pose::Fallen);
}

} // namespace game::art
