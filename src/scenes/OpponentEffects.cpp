// Flames and the one-off sprays of blood, fire, balloon skins and dust.
#include "scenes/OpponentArtKit.h"

#include "scenes/ClipKit.h"

#include "platform/Object.h"
#include "platform/World.h"

#include <cmath>

namespace game::art {

using namespace kit;

// Builds flames that flicker on a loop and sets up short particle sprays. dressFlame stacks a
// glow, an outer and an inner flame, and gives the flame object its own Animator. The other dress
// functions hand their numbers to spray, which reuses a burst already on the object or adds one,
// and plays it again if it went off before its settings were in place.
void dressFlame(World& w, Object& flame, float size) {
    shapes(flame, kSortFlame)
        .add(Shape::circle({0.0f, 0.14f * size}, 0.34f * size, kEmber.withAlpha(0.16f)))
        .add(Shape::circle({0.0f, 0.1f * size}, 0.2f * size, kFlameMid.withAlpha(0.22f)));
    Object& outer = part(w, "FlameOuter", flame, {0.0f, 0.0f});
    shapes(outer, kSortFlame + 1).add(Shape::polygon(teardrop(size), kEmber));
    // The teardrops stand with their base at or near the part's origin, so the scale keys stretch
    // the flame upward and leave its foot in place.
    Object& inner = part(w, "FlameInner", flame, {0.0f, 0.0f});
    shapes(inner, kSortFlame + 2)
        .add(Shape::polygon(teardrop(size * 0.62f, {0.0f, -0.01f * size}), kFlameMid))
        .add(Shape::circle({0.0f, 0.03f * size}, 0.05f * size, kFlameCore));
    // The inner flame's middle keys fall at 0.13 and 0.27 s, the outer's at 0.1, 0.2 and 0.3, so
    // the two never pulse in step. Each track ends on its first key to loop smoothly.
    static const plat::ClipPtr flicker =
        clip("Flicker", 0.4f, true,
             {{"FlameOuter",
               {key(0), key(0.1f, {}, 3.0f, {1.06f, 0.9f}), key(0.2f, {}, -2.0f, {0.94f, 1.1f}),
                key(0.3f, {}, 2.0f, {1.04f, 0.95f}), key(0.4f)}},
              {"FlameInner",
               {key(0, {}, 0, {1, 1.05f}), key(0.13f, {}, -4.0f, {0.92f, 1.12f}),
                key(0.27f, {}, 3.0f, {1.08f, 0.9f}), key(0.4f, {}, 0, {1, 1.05f})}}});
    flame.add<plat::Animator>().idle = flicker;
}

namespace {

// Filled with designated initialisers, which must follow the order of the fields. A field left out
// becomes zero, apart from the angles, which default to the full circle.
struct Spray {
    int count;
    float speedMin, speedMax;
    float lifetimeMin, lifetimeMax;
    float sizeStart, sizeEnd;
    Color colorStart, colorEnd;
    float gravity;
    int sortOrder;
    float angleMin = 0.0f, angleMax = 360.0f;
};

// Sets the object's n-th particle burst (added when it has none), so an effect template that
// brought its own gets these settings rather than a second spray beside them.
void spray(Object& o, std::size_t n, const Spray& s) {
    plat::ParticleBurst* b = nullptr;
    // Counts bursts, not components. For n = 1 the first burst compares 0 with 1 and moves the
    // count on, and the second one matches.
    std::size_t seen = 0;
    for (const auto& c : o.components())
        if (auto* found = dynamic_cast<plat::ParticleBurst*>(c.get()); found && seen++ == n) {
            b = found;
            break;
        }
    // Adds one burst however large n is, so an effect with several must set them in order from 0.
    // Adding waits until the loop is over because it changes the list being walked.
    if (!b) b = &o.add<plat::ParticleBurst>();
    b->count = s.count;
    b->speedMin = s.speedMin;
    b->speedMax = s.speedMax;
    b->angleMin = s.angleMin;
    b->angleMax = s.angleMax;
    b->lifetimeMin = s.lifetimeMin;
    b->lifetimeMax = s.lifetimeMax;
    b->sizeStart = s.sizeStart;
    b->sizeEnd = s.sizeEnd;
    b->colorStart = s.colorStart;
    b->colorEnd = s.colorEnd;
    b->gravity = s.gravity;
    b->sortOrder = s.sortOrder;
    // One added to an object already on screen sprayed at once, before these settings; one in a
    // template being built waits to spray where the copy is placed.
    if (b->spent() || !b->particles().empty()) b->play();
}

} // namespace

void dressBloodBurst(Object& effect) {
    spray(effect, 0,
          {.count = 20,
           .speedMin = 0.8f,
           .speedMax = 3.4f,
           .lifetimeMin = 0.3f,
           .lifetimeMax = 0.75f,
           .sizeStart = 0.1f,
           .sizeEnd = 0.025f,
           .colorStart = plat::rgb(0xa5121b),
           .colorEnd = plat::rgb(0x5a0a10, 0.0f),
           .gravity = -9.0f,
           .sortOrder = kSortBlood});
}

void dressFireBurst(Object& effect) {
    // Flames rise; sparks fly up and fall back.
    spray(effect, 0,
          {.count = 24,
           .speedMin = 0.6f,
           .speedMax = 2.6f,
           .lifetimeMin = 0.25f,
           .lifetimeMax = 0.6f,
           .sizeStart = 0.22f,
           .sizeEnd = 0.04f,
           .colorStart = plat::rgb(0xffd24a),
           .colorEnd = plat::rgb(0xff4a1a, 0.0f),
           .gravity = 2.5f,
           .sortOrder = kSortFlame});
    // Angles from 20 to 160 degrees centre on straight up, and the negative gravity brings the
    // sparks down again.
    spray(effect, 1,
          {.count = 14,
           .speedMin = 2.0f,
           .speedMax = 5.0f,
           .lifetimeMin = 0.3f,
           .lifetimeMax = 0.7f,
           .sizeStart = 0.05f,
           .sizeEnd = 0.01f,
           .colorStart = plat::rgb(0xfff0a0),
           .colorEnd = plat::rgb(0xff7a1a, 0.0f),
           .gravity = -7.0f,
           .sortOrder = kSortFlame + 1,
           .angleMin = 20.0f,
           .angleMax = 160.0f});
}

// A colour below 0 gives the first balloon colour and one past the end the last. The scraps sort
// one step in front of the balloons, still behind the figures.
void dressBalloonPop(Object& effect, int colour) {
    const Color c = kBalloons[static_cast<std::size_t>(std::clamp(colour, 0, kBalloonColours - 1))];
    spray(effect, 0,
          {.count = 16,
           .speedMin = 1.8f,
           .speedMax = 4.5f,
           .lifetimeMin = 0.2f,
           .lifetimeMax = 0.5f,
           .sizeStart = 0.13f,
           .sizeEnd = 0.03f,
           .colorStart = c,
           .colorEnd = shade(c).withAlpha(0.0f),
           .gravity = -5.0f,
           .sortOrder = kSortBalloon + 1});
}

void dressStandPuff(Object& effect) {
    // Swelling as it thins out, like dust.
    spray(effect, 0,
          {.count = 22,
           .speedMin = 0.6f,
           .speedMax = 2.0f,
           .lifetimeMin = 0.45f,
           .lifetimeMax = 0.9f,
           .sizeStart = 0.45f,
           .sizeEnd = 1.0f,
           .colorStart = plat::rgb(0xeee4d0, 0.9f),
           .colorEnd = plat::rgb(0xd8cbb0, 0.0f),
           .gravity = 0.8f,
           .sortOrder = kSortBlood});
}

} // namespace game::art
