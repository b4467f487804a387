#pragma once

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Object.h"
#include "platform/World.h"

namespace game {

// The game's single services (game state, sound, advertising): the first copy becomes the class's
// Instance and outlives every scene load; a later copy removes itself and takes no further part.
// True when `self` is the one instance.
inline bool claimSingleInstance(plat::ObjectHandle& instance, plat::Behaviour& self) {
    if (instance.alive()) {
        self.world().remove(self.object().handle());
        self.setEnabled(false);
        return false;
    }
    instance = self.object().handle();
    self.world().preserve(self.object().handle());
    return true;
}

// The behaviour of a class's Instance, or nothing.
template <class T> T* liveInstance(plat::ObjectHandle instance) {
    plat::Object* o = instance.get();
    return o ? o->find<T>() : nullptr;
}

} // namespace game
