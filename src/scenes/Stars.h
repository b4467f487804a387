#pragma once

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Ui.h"

#include <array>
#include <cstdint>
#include <string>

namespace game {

// A level's stars tell how well it was won, by the health left at the win: 3 from 70 up, 2 from
// 35, else 1. The best of each level is kept in the store under "Stars<level>" (absent: never won
// since stars were counted).
int starsFor(float life);
std::string starKey(std::int32_t level);

// The level-complete screen's three stars: the earned ones lit, the rest dark; keeps the best.
class WinStars : public plat::Behaviour {
  public:
    std::array<plat::ObjectHandle, 3> Stars; // images, left to right

    void OnFirstFrame() override;
};

// The level map's small stars under each button (the best kept for that level), and which page
// of the four is shown.
class MapStars : public plat::Behaviour {
  public:
    std::array<std::array<plat::ObjectHandle, 3>, 40> Rows;
    plat::Ref<plat::Label> PageNumber;

    void OnFrame() override;

  private:
    // The store's change count when the stars were last lit: the map shows for many frames on end,
    // and forty keys looked up each of them cost more than its drawing.
    std::uint64_t litAt_ = ~std::uint64_t{0};
};

// Lights the first `earned` of three star images.
void lightStars(const std::array<plat::ObjectHandle, 3>& stars, int earned);

} // namespace game
