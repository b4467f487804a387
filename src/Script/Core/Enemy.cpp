/*
 * Drives an enemy archer through rest, draw and release, and lets graded strikes wear its health
 * down to a payout. OnFrame moves Shooting, Once and ShootTimer along, while the routines it
 * starts wake later and test hit again, because a strike can land during their wait.
 * OnContactBegin records a strike, and OnFrame then shows the reaction and cancels the draw. The
 * launch force bands and the throwing of copies are shared with Boss.
 */
#include "Script/Core/Enemy.h"

#include "Script/Core/Manage.h"
#include "Script/Core/Move.h"
#include "Script/Core/OpponentShared.h"

#include "platform/Inspect.h"
#include "platform/Object.h"
#include "platform/Physics.h"

namespace game {

namespace {

void show(plat::ObjectHandle h, bool shown) {
    if (plat::Object* o = h.get()) o->setShown(shown);
}

} // namespace

// Lower angles give more upward force: 350 draws y from 0.5 to 1.5, 310 from 2 to 4. Each band
// leaves out its lower bound, so 320 belongs to the steepest band and 300 to none.
std::optional<plat::Vec2> launchForceFor(float rotate, plat::Random& random) {
    float xLo = -7.0f, xHi = -3.0f, yLo = 0.0f, yHi = 0.0f;
    if (rotate > 340.0f && rotate <= 360.0f) {
        yLo = 0.5f;
        yHi = 1.5f;
    } else if (rotate > 320.0f && rotate <= 340.0f) {
        yLo = 1.5f;
        yHi = 2.5f;
    } else if (rotate > 300.0f && rotate <= 320.0f) {
        xHi = -4.0f;
        yLo = 2.0f;
        yHi = 4.0f;
    } else {
        return std::nullopt;
    }
    const float x = random.realIn(xLo, xHi);
    const float y = random.realIn(yLo, yHi);
    return plat::Vec2{x, y};
}

plat::ObjectHandle throwCopy(plat::World& world, plat::TemplateRef t, plat::Vec3 at, plat::Vec2 velocity) {
    plat::ObjectHandle copy = world.create(t, at);
    if (plat::Object* o = copy.get())
        if (auto* body = o->find<plat::Body>()) body->setVelocity(velocity);
    return copy;
}

void Enemy::OnCreated() {
    Manage = game::Manage::Instance;
}

void Enemy::OnFirstFrame() {
    Anim = object().handle();
    BowAnim = Bow;
    if (!Fire.alive()) {
        // An ordinary archer shoots the shared arrow; a fire archer brings its own.
        if (game::Manage* m = Manage.get()) Arrow = m->EnemyArrow;
    } else {
        showFire(false);
    }
    Life = 100.0f;
    plat::Random& random = world().random();
    // Higher levels shoot more often: level 1 rests 4 to 6 seconds before a draw, while levels 3
    // and 4 rest 2 to 4 and may also have their stand's Move set to loop.
    switch (EnemyLevel) {
    case 3:
    case 4:
        RandomMoveUp = random.intIn(0, 2);
        if (RandomMoveUp == 1)
            if (plat::Object* g = Ground.get())
                if (auto* stand = g->find<Move>()) stand->Loop = true;
        ShootTime = random.realIn(2.0f, 4.0f);
        break;
    case 2:
        ShootTime = random.realIn(3.0f, 5.0f);
        break;
    case 1:
        ShootTime = random.realIn(4.0f, 6.0f);
        break;
    default:
        break; // the template's interval stands
    }
}

void Enemy::OnFrame() {
    game::Manage* m = Manage.get();
    const float dt = world().time().dt;
    if (m && m->Lose) {
        setEnemy(5);
        return;
    }
    if (hit) {
        showFire(false);
        showBow(false);
        setBow(0);
        Shooting = false;
        Once = false;
        // Unlike the boss, an archer that is struck starts its rest over, so with a ShootTime of 4
        // the next draw comes no sooner than about 4.7 seconds after the strike.
        ShootTimer = 0.0f;
        if (hitNumber == 2)
            setEnemy(4);
        else if (hitNumber == 1)
            setEnemy(2);
        else if (hitNumber == 0)
            setEnemy(3);
        HitTimer += dt;
        if (HitTimer >= 0.7f) hit = false;
        return;
    }
    if (Shooting) {
        ShootTimer = 0.0f;
        setEnemy(1);
        showBow(true);
        if (Once) return;
        setBow(0);
        StartRoutine(ShootArrowNow());
        showFire(true);
        // The angle is settled now, so the pivot, Manage and the force drawn at release all agree
        // on it.
        rotate = world().random().realIn(300.0f, 360.0f);
        if (m) m->EnemyBowAngleZ = rotate;
        if (plat::Object* pivot = BowRotate.get()) pivot->setEulerAngles({0.0f, 0.0f, rotate});
        Once = true;
        return;
    }
    Once = false;
    showBow(false);
    setEnemy(0);
    ShootTimer += dt;
    if (ShootTimer >= ShootTime) Shooting = true;
}

plat::Routine Enemy::ShootArrowNow() {
    co_await plat::Wait{0.5};
    // The reaction of 0.7 seconds outlasts this 0.5 second wait, so a strike during the draw is
    // still in force here and newEnemyArrow lets no arrow go.
    if (!hit) {
        if (auto force = launchForceFor(rotate, world().random())) {
            EnemyForceX = force->x;
            EnemyForceY = force->y;
        }
    }
    if (game::Manage* m = Manage.get()) {
        m->EnemyForceX = EnemyForceX;
        m->EnemyForceY = EnemyForceY;
    }
    setBow(1);
    StartRoutine(idelNow());
    newEnemyArrow();
}

plat::Routine Enemy::idelNow() {
    co_await plat::Wait{0.5};
    if (!hit) setEnemy(0);
    showBow(false);
    // Shooting has held OnFrame in the draw branch since the release; clearing it starts a fresh
    // rest.
    Shooting = false;
    ShootTimer = 0.0f;
}

void Enemy::newEnemyArrow() {
    if (hit) return;
    showFire(false);
    looseArrow(world(), Arrow, Shootpoint, rotate);
}

void Enemy::OnContactBegin(const plat::Contact& contact) {
    const std::optional<float> struck = strikeHeight(contact, dead_);
    if (!struck) return;
    HitTimer = 0.0f;
    hit = true;
    const plat::Vec3 self = object().position();
    const float ya = *struck;
    const float ye = self.y;
    const bool known = EnemyLevel >= 1 && EnemyLevel <= kEnemyLevels;
    // An unknown level gets index 0 but never uses it: the strike shows its reaction and takes no
    // health.
    const std::size_t level = known ? static_cast<std::size_t>(EnemyLevel - 1) : 0;
    if (ya >= ye + kHeadLine) {
        markHeadShot(world(), Manage.get(), HeadShotPrefab, self);
        HeadShot = true;
        hitNumber = 2;
        if (known) Life += kHeadDamage[level];
    } else if (ya >= ye + kLowLine) {
        hitNumber = 1;
        if (known) Life += kBodyDamage[level];
    } else {
        hitNumber = 0;
        if (known) Life += kLowDamage[level];
    }
    if (Life <= 0.0f) die();
    ShowBarlife();
}

void Enemy::die() {
    dead_ = true;
    plat::World& w = world();
    const plat::Vec3 at = object().position();
    int coins = 1;
    // HeadShot stays set once earned: at level 3 a head shot leaves 25 health, and a body hit that
    // then takes 40 still pays two coins.
    if (HeadShot) {
        throwCopy(w, Coin, at, {1.0f, 6.0f});
        OutPut = throwCopy(w, Coin, at, {-1.0f, 6.0f});
        coins = 2;
    } else {
        OutPut = throwCopy(w, Coin, at, {0.0f, 6.0f});
    }
    payOut(w, Manage.get(), coins, DeadEnemy, at, 25);
    w.remove(object().handle());
}

void Enemy::ShowBarlife() {
    showHealth(barlife, Mylife, Life);
    StartRoutine(Endshowbarlife());
}

plat::Routine Enemy::Endshowbarlife() {
    co_await plat::Wait{0.75};
    // With strikes at 0 and 0.5 seconds, the first routine wakes at 0.75, finds hit still set and
    // leaves the bar; the second hides it at 1.25.
    if (!hit) hideHealth(barlife);
}

void Enemy::setEnemy(int code) {
    if (plat::Animator* a = Anim.get()) a->setParameter("Enemy", code);
}

void Enemy::setBow(int code) {
    if (plat::Animator* a = BowAnim.get()) a->setParameter("Bow", code);
}

void Enemy::showBow(bool shown) {
    show(Bow, shown);
}

void Enemy::showFire(bool shown) {
    show(Fire, shown);
}

// As a member function this can pass pointers to private fields such as Life and hit.
void Enemy::exposeFields() {
    using plat::exposeField;
    exposeField("Enemy", "EnemyLevel", &Enemy::EnemyLevel);
    exposeField("Enemy", "Life", &Enemy::Life);
    exposeField("Enemy", "hitNumber", &Enemy::hitNumber);
    exposeField("Enemy", "hit", &Enemy::hit);
    exposeField("Enemy", "ShootTime", &Enemy::ShootTime);
    exposeField("Enemy", "ShootTimer", &Enemy::ShootTimer);
    exposeField("Enemy", "Shooting", &Enemy::Shooting);
    exposeField("Enemy", "rotate", &Enemy::rotate);
    exposeField("Enemy", "HeadShot", &Enemy::HeadShot);
    exposeField("Enemy", "RandomMoveUp", &Enemy::RandomMoveUp);
}

} // namespace game
