#include "platform/FadeOut.h"

#include "platform/Object.h"
#include "platform/Renderers.h"

#include <algorithm>

namespace plat {

void FadeOut::gather(const Object& o) {
    if (const auto* r = o.find<ShapeRenderer>()) faded_.emplace_back(o.handle(), r->tint.a);
    for (ObjectHandle child : o.children())
        if (const Object* c = child.get()) gather(*c);
}

void FadeOut::advance(float dt) {
    age_ += dt;
    const float left = lifetime - age_;
    if (left >= seconds) return;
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
