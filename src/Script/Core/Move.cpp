/*
 * Runs a stand from its appearance to its removal. It starts at zero scale, a routine sets
 * ChangeScale after half a second, and OnFrame then does the growing, the bobbing and, once Enemy
 * no longer exists, the timed departure.
 */
#include "Script/Core/Move.h"

#include "Script/Core/Manage.h"

#include "platform/Inspect.h"
#include "platform/Object.h"

namespace game {

void Move::OnFirstFrame() {
    object().setLocalScale({0.0f, 0.0f, 0.0f});
    Collider = object().handle();
    StartRoutine(ActiveEnemy());
}

plat::Routine Move::ActiveEnemy() {
    co_await plat::Wait{0.5};
    ChangeScale = true;
    world().create(Particle, object().position());
}

void Move::OnFrame() {
    plat::Object& self = object();
    const float dt = world().time().dt;

    if (ChangeScale) {
        plat::Vec3 s = self.localScale();
        s.x += dt;
        s.y += dt;
        // Growth runs at one unit per second, so it takes about 0.6 s; the last step snaps to the
        // exact size and gives z its depth of 1.
        if (s.x >= 0.6f) {
            s = {0.6f, 0.6f, 1.0f};
            ChangeScale = false;
        }
        self.setLocalScale(s);
    }

    if (Loop) {
        plat::Vec3 p = self.position();
        if (up) {
            p.y += dt;
            if (p.y >= 3.0f) up = false;
        } else {
            p.y -= dt;
            if (p.y <= -3.0f) up = true;
        }
        self.setPosition(p);
    }

    // The removal check keeps the opponent count from dropping twice for one stand.
    if (!Enemy.alive() && !self.removalRequested()) {
        if (plat::BoxCollider* box = Collider.get()) box->setEnabled(false);
        Timer += dt;
        if (Timer >= 3.0f) {
            if (game::Manage* m = game::Manage::live()) m->Enemy -= 1;
            world().create(Particle, self.position());
            world().remove(self.handle());
        }
    }
}

void Move::exposeFields() {
    plat::exposeField("Move", "Loop", &Move::Loop);
    plat::exposeField("Move", "up", &Move::up);
    plat::exposeField("Move", "Timer", &Move::Timer);
    plat::exposeField("Move", "ChangeScale", &Move::ChangeScale);
}

} // namespace game
