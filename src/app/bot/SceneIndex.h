#pragma once

#include "platform/Handle.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class World;
class Object;
} // namespace plat

namespace bot {

// What the bot looks for in the scene, kept as handles: the objects it asks for by name (buttons,
// the bow, the boss), the foes and balloons it aims at and the opponents' arrows. A name or tag is
// given when an object is made and never changes, and a removed object's handle resolves to nothing,
// so the lists can only go stale when objects are made: the scene is gone through again, once for
// everything, only after a frame that made some (one in twenty in the campaign) instead of a search of
// every object for each question of every frame.
class SceneIndex {
  public:
    static constexpr std::size_t kSignatures = 256;

    explicit SceneIndex(const plat::World& world) : world_(world) {}

    // The first shown object of that name, in the order the objects were made: what World::find
    // gives.
    plat::Object* find(std::string_view name);
    // Objects tagged "Enemy" and balloons (objects without a parent that have a Balloon), in the
    // order they were made.
    const std::vector<plat::ObjectHandle>& targets();
    // Objects tagged "EnemyArrow" or "BossArrow".
    const std::vector<plat::ObjectHandle>& opponentArrows();
    // The objects tagged "Enemy", removal asked or not: what World::countWithTag gives.
    int foeCount();

  private:
    struct Named {
        std::string name;
        std::vector<plat::ObjectHandle> objects; // in the order they were made
    };
    void refresh();
    void gather();

    const plat::World& world_;
    std::vector<Named> named_;
    std::bitset<kSignatures> signatures_; // of the names in named_
    std::vector<plat::ObjectHandle> targets_;
    std::vector<plat::ObjectHandle> arrows_;
    std::uint64_t made_ = ~std::uint64_t{0};
    std::uint64_t loads_ = ~std::uint64_t{0};
};

} // namespace bot
