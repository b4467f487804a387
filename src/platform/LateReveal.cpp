#include "platform/LateReveal.h"

#include "platform/Object.h"
#include "platform/Renderers.h"

namespace plat {

void LateReveal::advance(float /*dt*/) {
    if (revealed_) return;
    if (advances_++ == 0) hide();
    if (advances_ > frames) {
        reveal();
        revealed_ = true;
    }
}

// Only what is on screen now is hidden, and only that comes back: a part hidden on purpose stays so.
void LateReveal::hide() {
    Object& self = object();
    for (const auto& c : self.components())
        if (auto* shapes = dynamic_cast<ShapeRenderer*>(c.get()); shapes && shapes->enabled()) {
            shapes->setEnabled(false);
            hiddenShapes_.push_back(shapes);
        }
    for (ObjectHandle h : self.children())
        if (Object* child = h.get(); child && child->shownSelf()) {
            child->setShown(false);
            hiddenChildren_.push_back(h);
        }
}

void LateReveal::reveal() {
    for (ShapeRenderer* shapes : hiddenShapes_)
        shapes->setEnabled(true); // components live as long as their object, and so as this one
    for (ObjectHandle h : hiddenChildren_)
        if (Object* child = h.get()) child->setShown(true);
    hiddenShapes_.clear();
    hiddenChildren_.clear();
}

} // namespace plat
