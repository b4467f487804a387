#include "platform/LateReveal.h"

#include "platform/Object.h"
#include "platform/Renderers.h"

namespace plat {

void LateReveal::advance(float /*dt*/) {
    if (revealed_) return;
    revealed_ = ++advances_ > frames;
    showParts(revealed_);
}

void LateReveal::showParts(bool shown) {
    Object& self = object();
    for (const auto& c : self.components())
        if (auto* shapes = dynamic_cast<ShapeRenderer*>(c.get())) shapes->setEnabled(shown);
    for (ObjectHandle h : self.children())
        if (Object* child = h.get()) child->setShown(shown);
}

} // namespace plat
