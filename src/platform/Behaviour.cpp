#include "platform/Behaviour.h"

#include "platform/Object.h"
#include "platform/World.h"

namespace plat {

void Behaviour::StartRoutine(Routine routine) {
    world().routines().start(std::move(routine), object().handle());
}

} // namespace plat
