/*
 * Floats a balloon upward and turns the first arrow that enters it into one coin. Speed is drawn
 * once on the first frame and moves the object until the hit, which counts, saves and shows the
 * coin through Manage before the balloon is removed.
 */
#include "Script/Core/Balloon.h"

#include "Script/Core/Manage.h"
#include "Script/Managers/AudioManager.h"

#include "platform/Inspect.h"
#include "platform/Object.h"
#include "platform/Saturate.h"

namespace game {

void Balloon::OnFirstFrame() {
    Speed = world().random().realIn(1.5f, 2.5f);
}

void Balloon::OnFrame() {
    plat::Object& self = object();
    plat::Vec3 p = self.position();
    p.y += Speed * world().time().dt;
    self.setPosition(p);
}

void Balloon::OnTriggerEntry(const plat::TriggerEntry& entry) {
    const plat::Object* other = entry.other.get();
    // Two arrows in one step (a three-arrow shot) must not pay for the same balloon twice.
    if (!other || other->tag() != "Arrow" || object().removalRequested()) return;
    game::Manage* m = game::Manage::live();
    if (m && m->Sound == 0)
        if (AudioManager* a = AudioManager::live()) a->PlayBalloon();
    const plat::Vec3 self = object().position();
    const plat::Object* target = Target.get();
    // The coin appears at Target's x and y but keeps the balloon's own z; without a live Target it
    // appears where the balloon burst.
    const plat::Vec2 coinAt = target ? target->position().xy() : self.xy();
    world().create(Coin, {coinAt.x, coinAt.y, self.z});
    world().create(Particle, self);
    if (m) {
        m->Coin = plat::addSaturated(m->Coin, 1);
        m->SaveScore();
        m->ShowScores();
    }
    world().remove(object().handle());
}

void Balloon::exposeFields() {
    plat::exposeField("Balloon", "Speed", &Balloon::Speed);
}

} // namespace game
