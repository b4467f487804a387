#include "scenes/ScreenShake.h"

#include "Script/Core/Manage.h"

#include "platform/Camera.h"
#include "platform/Object.h"
#include "platform/World.h"

#include <cmath>

namespace game {

plat::Vec2 ScreenShake::offsetAt(float t, float amplitude, float seconds) {
    if (t < 0 || t >= seconds || seconds <= 0) return {};
    const float fade = 1.0f - t / seconds;
    // A direction that spins and wobbles, so it shakes rather than swings; fading as it goes.
    const float turn = t * 71.0f + 2.0f * std::sin(t * 53.0f);
    return plat::Vec2{std::sin(turn), std::cos(turn)} * (amplitude * fade * fade);
}

int ScreenShake::headShots() {
    // Each head shot leaves its marker for a moment, an archer's or a boss's. With no object made
    // or removed since the last count, the scene holds the same objects and the count stands.
    const plat::World& w = world();
    if (w.objectsMade() != countedMade_ || w.objectCount() != countedObjects_) {
        counted_ = w.countNamed("HeadShot") + w.countNamed("BossHeadShot");
        countedMade_ = w.objectsMade();
        countedObjects_ = w.objectCount();
    }
    return counted_;
}

void ScreenShake::OnFirstFrame() {
    const Manage* m = Manage::live();
    life_ = m ? m->Life : 100.0f;
    markers_ = headShots();
}

void ScreenShake::start(float amplitude, float seconds, float after) {
    // A bigger shake is never cut short by a smaller one.
    if (t_ < seconds_ && amplitude < amplitude_) return;
    t_ = -after;
    amplitude_ = amplitude;
    seconds_ = seconds;
}

void ScreenShake::OnFrame() {
    const Manage* m = Manage::live();
    if (m) {
        if (m->Life < life_) start(kHitAmplitude, kHitSeconds);
        life_ = m->Life;
    }
    const int markers = headShots();
    if (markers > markers_ && !(m && m->Drag)) {
        world().holdPicture(kHeadShotHoldSeconds);
        start(kHeadShotAmplitude, kHeadShotSeconds, kHeadShotHoldSeconds);
    }
    markers_ = markers;
    // At rest it is left alone, so a still picture can stay as it was drawn.
    if (t_ >= seconds_) return;
    t_ += world().time().dt;
    // A jolt rather than a move: the drawer moves the world's picture instead of drawing it afresh.
    if (auto* cam = object().find<plat::Camera>()) cam->jolt = offsetAt(t_, amplitude_, seconds_);
}

} // namespace game
