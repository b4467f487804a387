#include "platform/Component.h"

#include "platform/Object.h"
#include "platform/World.h"

namespace plat {

World& Component::world() const {
    return owner_->world();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    owner_->world().refreshActivation(*owner_);
}

bool Component::active() const {
    return enabled_ && owner_->shown();
}

} // namespace plat
