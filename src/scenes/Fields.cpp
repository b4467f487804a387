#include "scenes/Scenes.h"

#include "Script/Core/Balloon.h"
#include "Script/Core/Boss.h"
#include "Script/Core/Bow.h"
#include "Script/Core/DragNShoot.h"
#include "Script/Core/Enemy.h"
#include "Script/Core/EnemyArrow.h"
#include "Script/Core/Manage.h"
#include "Script/Core/Map.h"
#include "Script/Core/Move.h"
#include "Script/Managers/ButtonController.h"
#include "Script/Managers/EnemyController.h"

namespace game {

void registerFields() {
    Manage::exposeFields();
    DragNShoot::exposeFields();
    Bow::exposeFields();
    EnemyController::exposeFields();
    Enemy::exposeFields();
    Boss::exposeFields();
    ButtonController::exposeFields();
    Map::exposeFields();
    EnemyArrow::exposeFields();
    Move::exposeFields();
    Balloon::exposeFields();
}

} // namespace game
