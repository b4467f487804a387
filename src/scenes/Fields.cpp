#include "scenes/Scenes.h"

#include "Script/Core/Bow.h"
#include "Script/Core/DragNShoot.h"
#include "Script/Core/Manage.h"
#include "Script/Managers/EnemyController.h"

namespace game {

void registerFields() {
    Manage::exposeFields();
    DragNShoot::exposeFields();
    Bow::exposeFields();
    EnemyController::exposeFields();
}

} // namespace game
