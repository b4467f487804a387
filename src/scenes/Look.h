/*
 * Holds the scenery and title colours as compile-time constants shared by the drawing code. Being
 * inline, they need no separate definition when several sources include them. The stands take
 * their earth, stone, wood and grass from here and derive lighter and darker tones, so one change
 * shifts those too.
 */
#pragma once

#include "platform/Math.h"

// The game's palette: one place to tune how everything looks.
namespace game::look {

inline constexpr plat::Color kSky = plat::rgb(0x9fd3f0);
inline constexpr plat::Color kSkyLow = plat::rgb(0xd9efe9);
inline constexpr plat::Color kHillFar = plat::rgb(0x8dbf8a);
inline constexpr plat::Color kHillNear = plat::rgb(0x6da562);
inline constexpr plat::Color kGrass = plat::rgb(0x5c9a3c);
inline constexpr plat::Color kGrassDark = plat::rgb(0x467a2c);
inline constexpr plat::Color kEarth = plat::rgb(0x7a5a3a);
inline constexpr plat::Color kEarthDark = plat::rgb(0x5e442b);
inline constexpr plat::Color kStone = plat::rgb(0x9a948a);
inline constexpr plat::Color kWood = plat::rgb(0x9b6b3d);
inline constexpr plat::Color kWoodDark = plat::rgb(0x6e4a28);

inline constexpr plat::Color kTitleBackdrop = plat::rgb(0x22313f);
inline constexpr plat::Color kTitleText = plat::rgb(0xf6e7c1);
inline constexpr plat::Color kTitleSubtext = plat::rgb(0xb8c7d3);

} // namespace game::look
