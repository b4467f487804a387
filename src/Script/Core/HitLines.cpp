/*
 * Looks up strike heights by component: Enemy is tried first and uses class-wide values, while a
 * Boss supplies its own HitPosition and no low line.
 */
#include "Script/Core/HitLines.h"

#include "Script/Core/Boss.h"
#include "Script/Core/Enemy.h"

#include "platform/Object.h"

namespace game {

std::optional<HitLines> hitLinesOf(const plat::Object& opponent) {
    if (opponent.find<Enemy>()) return HitLines{Enemy::kHeadLine, Enemy::kLowLine};
    if (const auto* boss = opponent.find<Boss>()) return HitLines{boss->HitPosition, std::nullopt};
    return std::nullopt;
}

} // namespace game
