// The floating stands the opponents ride.
#include "scenes/OpponentArtKit.h"

#include "platform/Object.h"
#include "platform/World.h"

#include <cmath>

namespace game::art {

using namespace kit;

namespace {

// A lump of earth and stone under the deck, `width` across, in full-size units.
void rockUnder(std::vector<Shape>& out, float width) {
    // The outline below is written 1.44 wide, from x -0.72 to 0.72, so k stretches it to `width`
    // and its depth along with it: a width of 1.3 gives k of about 0.9 and puts the lowest corner
    // of the rock near y -0.76.
    const float k = width / 1.44f;
    auto at = [k](float x, float y) { return Vec2{x * k, y * k}; };
    out.push_back(Shape::polygon({at(-0.72f, -0.06f), at(0.72f, -0.06f), at(0.62f, -0.3f), at(0.42f, -0.5f),
                                  at(0.18f, -0.74f), at(0.02f, -0.84f), at(-0.16f, -0.7f), at(-0.42f, -0.46f),
                                  at(-0.62f, -0.26f)},
                                 look::kEarth));
    // Reuses the right-hand corners of the outline above, so the dark side ends flush with the
    // rock. Move one of those corners and its twin must follow.
    out.push_back(Shape::polygon({at(0.12f, -0.06f), at(0.72f, -0.06f), at(0.62f, -0.3f), at(0.42f, -0.5f),
                                  at(0.18f, -0.74f), at(0.02f, -0.84f), at(0.1f, -0.5f)},
                                 look::kEarthDark));
    out.push_back(
        Shape::polygon({at(-0.72f, -0.06f), at(-0.5f, -0.06f), at(-0.44f, -0.24f), at(-0.62f, -0.26f)},
                       lit(look::kEarth, 0.12f)));
    // The centres have already gone through `at` but the radii have not, which is why r is
    // multiplied by k below.
    for (auto [c, r] : {std::pair{at(-0.3f, -0.28f), 0.08f}, std::pair{at(0.24f, -0.42f), 0.065f},
                        std::pair{at(-0.06f, -0.58f), 0.05f}, std::pair{at(0.46f, -0.2f), 0.05f}}) {
        out.push_back(Shape::circle(c, r * k, look::kStone));
        out.push_back(Shape::circle(c + Vec2{-0.015f, 0.015f} * k, r * k * 0.55f, lit(look::kStone, 0.25f)));
    }
    out.push_back(Shape::capsule(at(-0.12f, -0.7f), at(-0.17f, -0.96f), 0.018f * k, look::kWoodDark));
    out.push_back(Shape::capsule(at(0.26f, -0.6f), at(0.31f, -0.84f), 0.015f * k, look::kWoodDark));
    out.push_back(Shape::capsule(at(-0.45f, -0.44f), at(-0.5f, -0.6f), 0.014f * k, look::kWoodDark));
}

// `y` is the line the blades grow from, and the middle one reaches highest, 0.14 above it. The
// sizes are fixed, whatever the width of the rock or deck.
void tufts(std::vector<Shape>& out, float x, float y) {
    out.push_back(Shape::polygon({{x - 0.08f, y}, {x - 0.05f, y + 0.1f}, {x - 0.01f, y}}, look::kGrassDark));
    out.push_back(Shape::polygon({{x - 0.03f, y}, {x + 0.02f, y + 0.14f}, {x + 0.05f, y}}, look::kGrass));
    out.push_back(Shape::polygon({{x + 0.02f, y}, {x + 0.08f, y + 0.09f}, {x + 0.09f, y}}, look::kGrassDark));
}

// The plank's top lies at y 0 (centre -0.06, height 0.12), the line seatOnStand puts a rider's
// feet on. Posts, beam and plank are added in that order, so the beam hides the tops of the posts
// and the plank the top of the beam.
void woodDeck(std::vector<Shape>& out) {
    const float w = kStandWidth;
    out.push_back(Shape::box({-0.62f, -0.22f}, {0.1f, 0.2f}, look::kWoodDark, 0.02f));
    out.push_back(Shape::box({0.62f, -0.22f}, {0.1f, 0.2f}, shade(look::kWoodDark), 0.02f));
    out.push_back(Shape::box({0.0f, -0.15f}, {w - 0.1f, 0.07f}, look::kWoodDark, 0.02f));
    out.push_back(Shape::box({0.0f, -0.06f}, {w, 0.12f}, look::kWood, 0.025f));
    out.push_back(Shape::box({0.45f, -0.07f}, {w * 0.45f, 0.1f}, shade(look::kWood, 0.9f), 0.02f));
    out.push_back(Shape::box({0.0f, -0.014f}, {w - 0.02f, 0.026f}, lit(look::kWood, 0.25f), 0.012f));
    for (float x : {-0.4f, 0.0f, 0.4f})
        out.push_back(Shape::box({x, -0.06f}, {0.018f, 0.12f}, look::kWoodDark));
    for (float x : {-0.72f, -0.32f, 0.32f, 0.72f})
        out.push_back(Shape::circle({x, -0.06f}, 0.016f, kIron));
}

void stoneDeck(std::vector<Shape>& out, float w) {
    const Color stone = look::kStone;
    out.push_back(Shape::box({0.0f, -0.09f}, {w, 0.18f}, stone, 0.035f));
    // Centred at 0.22w and 0.56w wide, the shaded part ends at 0.22w + 0.28w = 0.5w, exactly the
    // slab's right edge.
    out.push_back(Shape::box({w * 0.22f, -0.1f}, {w * 0.56f, 0.16f}, shade(stone, 0.88f), 0.03f));
    out.push_back(Shape::box({0.0f, -0.015f}, {w - 0.03f, 0.03f}, lit(stone, 0.3f), 0.015f));
    out.push_back(Shape::box({0.0f, -0.1f}, {w - 0.04f, 0.014f}, shade(stone, 0.7f)));
    // The joints above the seam at y -0.1 and those below it stand at different x, so the slab
    // reads as laid masonry. Their positions do not scale with w.
    for (float x : {-0.55f, 0.1f, 0.68f})
        out.push_back(Shape::box({x, -0.055f}, {0.016f, 0.08f}, shade(stone, 0.7f)));
    for (float x : {-0.25f, 0.4f})
        out.push_back(Shape::box({x, -0.14f}, {0.016f, 0.075f}, shade(stone, 0.7f)));
    out.push_back(Shape::capsule({-w * 0.5f + 0.06f, -0.005f}, {-w * 0.18f, -0.005f}, 0.022f, look::kGrass));
}

} // namespace

void dressStand(World& /*w*/, Object& stand, StandKind kind) {
    // Drawn at full size, then shrunk to the local units that grow to it.
    std::vector<Shape> full;
    if (kind == StandKind::Wood) {
        rockUnder(full, 1.3f);
        tufts(full, -0.55f, -0.2f);
        woodDeck(full);
    } else {
        // standDeck answers in shrunken units, so the width is brought back to full size here.
        // Taking it from there keeps the drawn slab as wide as the area the collider is built
        // from.
        const float w = standDeck(StandKind::Stone).size.x * kStandFullScale;
        rockUnder(full, w * 0.85f);
        stoneDeck(full, w);
        // The tufts come after the deck because they grow on its top, at y 0.
        tufts(full, w * 0.5f - 0.12f, 0.0f);
        tufts(full, -w * 0.5f + 0.2f, 0.0f);
    }
    auto& r = shapes(stand, kSortStand);
    for (const Shape& s : full)
        r.add(scaledShape(s, 1.0f / kStandFullScale));
}

// Centre -0.09 and height 0.18 put the top of the area at y 0 for both kinds, level with the
// rider's feet.
Area standDeck(StandKind kind) {
    const float k = 1.0f / kStandFullScale;
    if (kind == StandKind::Wood) return {Vec2{0.0f, -0.09f} * k, Vec2{kStandWidth, 0.18f} * k};
    return {Vec2{0.0f, -0.09f} * k, Vec2{kStandWidth + 0.3f, 0.18f} * k};
}

// `feet` is the height of the feet in the rider's own full-size units. With feet at -0.8 the rider
// is raised by 0.8k, and its feet, shrunk to -0.8k, land on y 0. The rider must be a child of the
// stand, as the position is local.
void seatOnStand(Object& rider, float feet) {
    const float k = 1.0f / kStandFullScale;
    rider.setLocalPosition({0.0f, -feet * k, 0.0f});
    rider.setLocalScale({k, k, 1.0f});
}

} // namespace game::art
