/*
 * Finds the buttons a tap at their centre would press, and moves a highlight among them. Both move
 * and focused rebuild that list from the world on each call, so the one thing kept between calls
 * is the handle in focus_. A button that gets covered, disabled or moved off screen therefore
 * stops counting as highlighted at once, and the next move starts from the middle of the screen.
 */
#include "desktop/ButtonFocus.h"

#include "platform/Object.h"
#include "platform/World.h"

#include <cmath>
#include <limits>

namespace desktop {

std::vector<ButtonFocus::Spot> ButtonFocus::pressable(const plat::World& world) {
    std::vector<Spot> out;
    const plat::Vec2 screen = world.screenSize();
    plat::forEachWidget(world, screen, [&](plat::Object& o, const plat::ScreenRect& r) {
        const auto* b = o.find<plat::Button>();
        if (!b || !b->interactable || !b->active()) return;
        const plat::Vec2 c = r.center();
        if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) return; // off screen (a map page)
        if (world.ui().hit(c) != o.handle()) return;                        // under something else
        out.push_back({o.handle(), r});
    });
    return out;
}

bool ButtonFocus::move(const plat::World& world, plat::Vec2 direction) {
    const std::vector<Spot> spots = pressable(world);
    const std::optional<Spot> from = focused(world);
    const plat::Vec2 origin = from ? from->rect.center() : world.screenSize() * 0.5f;
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // A zero direction stays zero instead of dividing by zero. From a button, along is then 0 for
    // every spot, so nothing is chosen and move returns false.
    const plat::Vec2 dir = len > 0 ? direction * (1.0f / len) : plat::Vec2{};
    const Spot* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Spot& s : spots) {
        if (from && s.button == from->button) continue;
        const plat::Vec2 d = s.rect.center() - origin;
        const float along = d.x * dir.x + d.y * dir.y;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // From a button, only ahead within 60 degrees, the straighter the nearer; from nowhere,
        // simply the nearest to the middle.
        if (from && (along <= 0 || across > along * 1.75f)) continue;
        // Sideways distance costs double: a button 100 ahead and 30 aside scores 160 and loses to
        // one 150 straight ahead. On a tie the earlier spot stays.
        const float score = from ? along + 2.0f * across : std::sqrt(d.x * d.x + d.y * d.y);
        if (score < bestScore) {
            bestScore = score;
            best = &s;
        }
    }
    if (!best) return false;
    focus_ = best->button;
    return true;
}

std::optional<ButtonFocus::Spot> ButtonFocus::focused(const plat::World& world) const {
    if (!focus_.alive()) return std::nullopt;
    for (const Spot& s : pressable(world))
        if (s.button == focus_) return s;
    return std::nullopt;
}

} // namespace desktop
