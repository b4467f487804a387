#include "platform/LateReveal.h"

#include "platform/Object.h"
#include "platform/Renderers.h"
#include "platform/Ui.h"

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
    for (const auto& c : self.components()) {
        Component* p = c.get();
        const bool drawn = detail::as<ShapeRenderer>(p) || detail::as<Panel>(p) || detail::as<Image>(p) ||
                           detail::as<Label>(p);
        if (drawn && p->enabled()) {
            p->setEnabled(false);
            hiddenDrawing_.push_back(p);
        }
    }
    for (ObjectHandle h : self.children())
        if (Object* child = h.get(); child && child->shownSelf()) {
            child->setShown(false);
            hiddenChildren_.push_back(h);
        }
}

void LateReveal::reveal() {
    for (Component* drawing : hiddenDrawing_)
        drawing->setEnabled(true); // components live as long as their object, and so as this one
    for (ObjectHandle h : hiddenChildren_)
        if (Object* child = h.get()) child->setShown(true);
    hiddenDrawing_.clear();
    hiddenChildren_.clear();
}

} // namespace plat
