// The opponents' arrows, and arrows turned away by the shield.
#include "scenes/OpponentArtKit.h"

#include "platform/Object.h"
#include "platform/World.h"

namespace game::art {

using namespace kit;

void dressEnemyArrow(Object& arrow) {
    arrowShapes(shapes(arrow, kSortArrow), ArrowLook::Enemy);
}

void dressBossArrow(Object& arrow) {
    arrowShapes(shapes(arrow, kSortArrow), ArrowLook::Boss);
}

plat::ObjectHandle dressFireArrow(World& w, Object& arrow) {
    arrowShapes(shapes(arrow, kSortArrow), ArrowLook::Fire);
    // The flame streams back along the shaft as the arrow flies.
    Object& flame = part(w, "Fire", arrow, {0.36f, 0.0f}, 90.0f);
    dressFlame(w, flame, 0.6f);
    return flame.handle();
}

void dressDeflectedArrow(Object& arrow) {
    auto& r = shapes(arrow, kSortArrow);
    arrowShapes(r, ArrowLook::Enemy);
    r.add(Shape::circle({0.4f, 0.0f}, 0.11f, kShield.withAlpha(0.4f)));
    r.add(Shape::polygon(star({0.42f, 0.02f}, {0.1f, 0.1f}, {0.025f, 0.025f}, 4), kWhite.withAlpha(0.9f)));
}

} // namespace game::art
