/*
 * Shakes the padlock of a tapped locked level by writing a fading sine into its rectangle's offset
 * each frame, starting from the offset that tapped saved in rest_.
 */
#include "scenes/LockWiggle.h"

#include "Script/Core/Manage.h"
#include "Script/Managers/AudioManager.h"

#include "platform/Object.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <cmath>

namespace game {

void LockWiggle::tapped(int level) {
    if (level < 1 || level > static_cast<int>(Locks.size())) return;
    plat::Object* lock = Locks[static_cast<std::size_t>(level - 1)].get();
    if (!lock || !lock->shown()) return; // open: the level starts
    // A wiggle still running is put back first; otherwise rest_ would be read from a shifted
    // padlock, which would then settle in the wrong place.
    if (t_ < kSeconds) OnFrameEnd();
    level_ = level;
    t_ = 0;
    if (auto* r = lock->find<plat::UiRect>()) rest_ = r->offset;
    const Manage* m = Manage::live();
    if (m && m->Sound == 0)
        if (AudioManager* audio = AudioManager::live()) audio->Play(Denied);
}

void LockWiggle::OnFrameEnd() {
    plat::Object* lock = level_ > 0 ? Locks[static_cast<std::size_t>(level_ - 1)].get() : nullptr;
    if (auto* r = lock ? lock->find<plat::UiRect>() : nullptr) r->offset = rest_;
}

void LockWiggle::OnFrame() {
    if (t_ >= kSeconds) return;
    t_ += world().time().dt;
    plat::Object* lock = level_ > 0 ? Locks[static_cast<std::size_t>(level_ - 1)].get() : nullptr;
    auto* r = lock ? lock->find<plat::UiRect>() : nullptr;
    if (!r) return;
    // Reaches exactly 0 on the last frame, so the padlock ends on rest_.
    const float fade = t_ < kSeconds ? 1.0f - t_ / kSeconds : 0.0f;
    r->offset = rest_ + plat::Vec2{10.0f * fade * std::sin(t_ * 55.0f), 0.0f};
}

} // namespace game
