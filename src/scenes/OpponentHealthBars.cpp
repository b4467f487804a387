// The health bars over the opponents.
#include "scenes/OpponentArtKit.h"

#include "platform/Object.h"
#include "platform/World.h"

namespace game::art {

using namespace kit;

HealthBarParts dressHealthBar(World& w, Object& owner, Vec2 at, float width, bool boss) {
    const float height = boss ? 0.2f : 0.16f;
    const float inset = 0.035f;
    Object& bar = part(w, "HealthBar", owner, at);
    auto& back = shapes(bar, kSortBar);
    if (boss) back.add(Shape::box({0, 0}, {width + 0.08f, height + 0.08f}, plat::rgb(0xb8872a), 0.08f));
    back.add(Shape::box({0, 0}, {width, height}, plat::rgb(0x1b1b1b, 0.85f), 0.05f));

    const float fillWidth = width - 2.0f * inset, fillHeight = height - 2.0f * inset;
    const Color fill = boss ? plat::rgb(0xc0282d) : plat::rgb(0xe0463c);
    // Drawn from its left end, so scaling x shortens it toward the left.
    Object& f = part(w, "HealthFill", bar, {-fillWidth * 0.5f, 0.0f});
    shapes(f, kSortBar + 1)
        .add(Shape::box({fillWidth * 0.5f, 0}, {fillWidth, fillHeight}, fill, 0.03f))
        .add(Shape::box({fillWidth * 0.5f, fillHeight * 0.22f}, {fillWidth, fillHeight * 0.3f},
                        lit(fill, 0.35f), 0.01f));
    bar.setShown(false);
    return {bar.handle(), f.handle()};
}

} // namespace game::art
