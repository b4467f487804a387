/*
 * Runs a rest, draw and release cycle for the boss and takes strikes in between. OnFrame picks one
 * state per frame in the order lost, hit, shooting, resting, and routines finish what takes time:
 * ShootArrowNow looses the arrow and idelNow ends the draw. The flags hit, Shooting and Once are
 * shared by both sides, so a change to one must be checked against the routines that wake later.
 */
#include "Script/Core/Boss.h"

#include "Script/Core/Enemy.h"
#include "Script/Core/Manage.h"
#include "Script/Core/OpponentShared.h"

#include "platform/Inspect.h"
#include "platform/Object.h"

namespace game {

void Boss::OnCreated() {
    Manage = game::Manage::Instance;
}

void Boss::OnFirstFrame() {
    Anim = object().handle();
    Life = 100.0f;
    ShootTime = world().random().realIn(2.75f, 3.5f);
}

void Boss::OnFrame() {
    game::Manage* m = Manage.get();
    const float dt = world().time().dt;
    if (m && m->Lose) {
        setEnemy(0);
        return;
    }
    if (hit) {
        // The rest timer is left alone: after the reaction the boss picks up where it was.
        Shooting = false;
        Once = false;
        setEnemy(2);
        HitTimer += dt;
        if (HitTimer >= 0.7f) hit = false;
        return;
    }
    if (Shooting) {
        ShootTimer = 0.0f;
        setEnemy(1);
        // Once lets a draw start a single release routine, although this branch runs on each frame
        // while Shooting stays set.
        if (Once) return;
        StartRoutine(ShootArrowNow());
        rotate = world().random().realIn(300.0f, 360.0f);
        if (m) m->EnemyBowAngleZ = rotate;
        Once = true;
        return;
    }
    Once = false;
    setEnemy(0);
    ShootTimer += dt;
    if (ShootTimer >= ShootTime) Shooting = true;
}

plat::Routine Boss::ShootArrowNow() {
    co_await plat::Wait{ShootingTime};
    // The clear also matters to newEnemyArrow, which would return without an arrow while hit is
    // set.
    if (hit) hit = false; // the release ends any hit reaction
    // An angle outside the bands, such as exactly 300, leaves the force of the previous shot in
    // place.
    if (auto force = launchForceFor(rotate, world().random())) {
        EnemyForceX = force->x;
        EnemyForceY = force->y;
    }
    if (game::Manage* m = Manage.get()) {
        m->EnemyForceX = EnemyForceX;
        m->EnemyForceY = EnemyForceY;
    }
    StartRoutine(idelNow());
    newEnemyArrow();
}

plat::Routine Boss::idelNow() {
    co_await plat::Wait{0.5};
    if (!hit) setEnemy(0);
    Shooting = false;
    ShootTimer = 0.0f;
}

void Boss::newEnemyArrow() {
    if (hit) return;
    looseArrow(world(), Arrow, Shootpoint, rotate);
}

void Boss::OnContactBegin(const plat::Contact& contact) {
    const std::optional<float> struck = strikeHeight(contact, dead_);
    if (!struck) return;
    HitTimer = 0.0f;
    hit = true;
    const plat::Vec3 self = object().position();
    // Damage1 and Damage2 are subtracted, so they must be positive to cost health, unlike the
    // negative tables that Enemy adds.
    if (*struck >= self.y + HitPosition) {
        markHeadShot(world(), Manage.get(), HeadShotPrefab, self);
        Life -= Damage1;
    } else {
        Life -= Damage2;
    }
    if (Life <= 0.0f) die();
    ShowBarlife();
}

void Boss::die() {
    dead_ = true;
    plat::World& w = world();
    const plat::Vec3 at = object().position();
    OutPut = throwCopy(w, Coin, at, {0.0f, 6.0f});
    payOut(w, Manage.get(), 1, DeadEnemy, at, 100);
    w.remove(object().handle());
}

void Boss::ShowBarlife() {
    showHealth(barlife, Mylife, Life);
    StartRoutine(Endshowbarlife());
}

// Each strike starts its own wait, so a routine that wakes during a newer hit leaves the bar for
// the later routine to hide.
plat::Routine Boss::Endshowbarlife() {
    co_await plat::Wait{0.75};
    if (!hit) hideHealth(barlife);
}

void Boss::setEnemy(int code) {
    if (plat::Animator* a = Anim.get()) a->setParameter("Enemy", code);
}

void Boss::exposeFields() {
    using plat::exposeField;
    exposeField("Boss", "Life", &Boss::Life);
    exposeField("Boss", "hit", &Boss::hit);
    exposeField("Boss", "ShootTime", &Boss::ShootTime);
    exposeField("Boss", "ShootTimer", &Boss::ShootTimer);
    exposeField("Boss", "ShootingTime", &Boss::ShootingTime);
    exposeField("Boss", "Shooting", &Boss::Shooting);
    exposeField("Boss", "rotate", &Boss::rotate);
    exposeField("Boss", "Damage1", &Boss::Damage1);
    exposeField("Boss", "Damage2", &Boss::Damage2);
    exposeField("Boss", "HitPosition", &Boss::HitPosition);
}

} // namespace game
