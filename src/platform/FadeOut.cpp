#include "platform/FadeOut.h"

#include "platform/Object.h"
#include "platform/Renderers.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

constexpr float kEarly = 0.125f; // seconds

std::size_t shapesIn(const Object& o) {
    std::size_t n = o.find<ShapeRenderer>() ? 1 : 0;
    for (ObjectHandle child : o.children())
        if (const Object* c = child.get()) n += shapesIn(*c);
    return n;
}

} // namespace

void FadeOut::gather(const Object& o) {
    if (const auto* r = o.find<ShapeRenderer>()) faded_.emplace_back(o.handle(), r->tint.a);
    for (ObjectHandle child : o.children())
        if (const Object* c = child.get()) gather(*c);
}

void FadeOut::activeChanged(bool nowActive) {
    if (!nowActive) age_ = withMissedFrames(age_);
}

void FadeOut::advance(float dt) {
    // Room for every shape is taken in the object's first frame, which sets it up on the heap
    // anyway: the fade itself begins in a frame that makes nothing, for a volley's worth at once,
    // and such steady frames must not touch the heap.
    if (!sized_) {
        sized_ = true;
        faded_.reserve(shapesIn(object()));
    }
    age_ = withMissedFrames(age_) + dt;
    const float left = lifetime - age_;
    if (left >= seconds) {
        // Nothing to do until the fade begins: visited again a little before it does, the margin
        // well above what rounding can put between a sum of frames and the game time they take.
        const float wait = left - seconds - (kEarly + 1e-4f * std::abs(lifetime));
        if (wait > 0.0f) restFor(wait);
        return;
    }
    if (!started_) {
        started_ = true;
        gather(object());
    }
    const float share = seconds > 0.0f ? std::clamp(left / seconds, 0.0f, 1.0f) : 0.0f;
    for (const auto& [h, alpha] : faded_)
        if (Object* o = h.get())
            if (auto* r = o->find<ShapeRenderer>()) r->tint.a = alpha * share;
}

} // namespace plat
