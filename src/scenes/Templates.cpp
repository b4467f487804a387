#include "scenes/Scenes.h"

#include "platform/World.h"

namespace game {

void registerTemplates(plat::World&) {}

} // namespace game
