#pragma once

#include "platform/Contact.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/World.h"

#include <optional>

namespace game {

class Manage;

// The passages the enemy archer and the boss share; each class keeps its own rules around them.

// Looses `arrow` from the shoot point, turned to `rotate` degrees.
void looseArrow(plat::World& w, plat::TemplateRef arrow, plat::ObjectHandle shootpoint, float rotate);

// The height of the player's arrow in a contact, or nothing when the contact is no such arrow or the
// opponent is already dead (later arrows of the same frame must not pay out again).
std::optional<float> strikeHeight(const plat::Contact& contact, bool dead);

// A head shot's sound and its marker over the opponent at `self`.
void markHeadShot(plat::World& w, Manage* state, plat::TemplateRef marker, plat::Vec3 self);

// What a fallen opponent pays once its coins are thrown: `coins` to the purse (saved, with the coin's
// sound), its body thrown off from `at`, then `score` points.
void payOut(plat::World& w, Manage* state, int coins, plat::TemplateRef deadBody, plat::Vec3 at, int score);

// The health bar over an opponent, shown at `life` (of 100).
void showHealth(plat::ObjectHandle bar, plat::ObjectHandle fill, float life);
void hideHealth(plat::ObjectHandle bar);

} // namespace game
