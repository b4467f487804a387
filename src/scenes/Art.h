#pragma once

#include "platform/Animator.h"
#include "platform/Shapes.h"

namespace plat {
class Object;
class World;
} // namespace plat

// Procedural art: every picture of the game is drawn from shapes here.
namespace game::art {

// The sky, the hills and the ground strip of the field.
void buildScenery(plat::World& w);
// The player's archer at `feet`, with parts named for the animator: "Body", "Head", "ArmBack",
// "ArmFront", "LegBack", "LegFront". Returns the root (named "Player").
plat::Object& buildArcher(plat::World& w, plat::Vec2 feet);
// The bow's look on an object whose local x axis is the aim: limbs, two string halves and a
// nocked arrow, as children named for the animator.
void dressBow(plat::World& w, plat::Object& bow);
// The player's archer fallen: one drawing, centred on the origin, to be thrown by physics.
void dressFallenArcher(plat::Object& body);
// An arrow pointing along local x, about 1 unit long, centred on the origin.
void dressArrow(plat::Object& arrow, plat::Color shaft, plat::Color fletching);

// Animation clips for the archer (codes of the "Player" parameter) and the bow ("Bow").
plat::ClipPtr archerIdle();
plat::ClipPtr archerDrawing();
plat::ClipPtr archerHitBody();
plat::ClipPtr archerHitLegs();
plat::ClipPtr archerHitHead();
plat::ClipPtr bowDrawn();
plat::ClipPtr bowReleased();

} // namespace game::art
