#include "bot/Aim.h"

#include "Script/Core/Arrow.h"

#include <algorithm>
#include <cmath>

namespace bot {

plat::Vec2 dragForce(plat::Vec2 drag, const LaunchRules& rules) {
    plat::Vec2 v{-drag.x, -drag.y};
    v.x = std::clamp(v.x, rules.minPower.x, rules.maxPower.x);
    v.y = std::clamp(v.y, rules.minPower.y, rules.maxPower.y);
    if (v.y > 1.5f && v.x < 0.5f) v.x += 1.0f;
    return {std::abs(v.x), std::abs(v.y)};
}

plat::Vec2 dragDirection(plat::Vec2 drag) {
    plat::Vec2 d{std::max(drag.x, 3.0f), drag.y};
    return d.normalized();
}

plat::Vec2 targetOffset(const Target& target, float referenceY, float t) {
    const float dx = target.velocity.x * t;
    float y = referenceY + target.velocity.y * t;
    if (target.bounces && target.yMax > target.yMin) {
        // Fold the straight path back into the band it travels in.
        const float span = target.yMax - target.yMin;
        float u = std::fmod(y - target.yMin, 2.0f * span);
        if (u < 0) u += 2.0f * span;
        y = target.yMin + (u <= span ? u : 2.0f * span - u);
    }
    return {dx, y - referenceY};
}

namespace {

Box moved(const Box& b, plat::Vec2 by) {
    return {b.centre + by, b.half};
}

constexpr float kMaxFlight = 3.0f;
constexpr float kGround = -3.4f;

} // namespace

std::optional<Shot> fly(plat::Vec2 pivot, plat::Vec2 drag, const Target& target, const LaunchRules& rules,
                        float delay) {
    const plat::Vec2 force = dragForce(drag, rules);
    const float speed = game::arrowSpeed(force);
    const plat::Vec2 dir = dragDirection(drag);
    const float h = rules.step;
    // The arrow's first step falls from rest; its launch speed is given after it.
    plat::Vec2 pos = pivot + dir * rules.muzzle + rules.gravity * (h * h);
    plat::Vec2 vel = dir * speed;
    plat::Vec2 tip = pos + dir * rules.tipReach;
    const float referenceY = target.anchorY;
    // Past the target's far side the flight can only miss.
    const float beyond =
        target.body.centre.x + target.body.half.x + std::abs(target.velocity.x) * kMaxFlight + 0.5f;
    const int steps = static_cast<int>(kMaxFlight / h);
    for (int k = 1; k <= steps; ++k) {
        const plat::Vec2 lastPos = pos;
        const plat::Vec2 lastTip = tip;
        vel += rules.gravity * h;
        pos += vel * h;
        const float sp = vel.length();
        tip = pos + (sp > 1e-6f ? vel / sp : dir) * rules.tipReach;
        if (tip.y < kGround || tip.x > beyond) return std::nullopt;
        const float t = delay + static_cast<float>(k + 1) * h;
        const plat::Vec2 off = targetOffset(target, referenceY, t);
        for (const Box& b : target.blockers)
            if (moved(b, off).contains(tip)) return std::nullopt;
        const Box body = moved(target.body, off);
        if (!body.contains(tip)) continue;
        // Where along this step the tip came in: the contact is taken there, as a fast body's is.
        float lo = 0.0f, hi = 1.0f;
        for (int i = 0; i < 8; ++i) {
            const float mid = 0.5f * (lo + hi);
            if (body.contains(lastTip + (tip - lastTip) * mid))
                hi = mid;
            else
                lo = mid;
        }
        const plat::Vec2 origin = lastPos + (pos - lastPos) * hi;
        Shot s;
        s.drag = drag;
        s.flight = t - delay;
        s.contactY = origin.y - off.y;
        const float ideal = 0.5f * (target.zoneLow + target.zoneHigh);
        s.error = s.contactY < target.zoneLow ? 10.0f + (target.zoneLow - s.contactY)
                                              : std::abs(s.contactY - ideal);
        s.error += 0.02f * s.flight;
        return s;
    }
    return std::nullopt;
}

std::optional<Shot> solve(plat::Vec2 pivot, const Target& target, const LaunchRules& rules, float delay,
                          DragRange range) {
    std::vector<Shot> best;
    auto consider = [&](std::vector<Shot>& pool, std::size_t keep, const Shot& s) {
        pool.push_back(s);
        std::sort(pool.begin(), pool.end(), [](const Shot& a, const Shot& b) { return a.error < b.error; });
        if (pool.size() > keep) pool.pop_back();
    };
    const float coarse = 0.2f;
    for (float dx = range.min.x; dx <= range.max.x; dx += coarse)
        for (float dy = range.min.y; dy <= range.max.y; dy += coarse)
            if (auto s = fly(pivot, {dx, dy}, target, rules, delay)) consider(best, 6, *s);
    if (best.empty()) return std::nullopt;
    std::vector<Shot> refined{best.front()};
    const float fine = 0.04f;
    for (const Shot& b : best)
        for (int i = -5; i <= 5; ++i)
            for (int j = -5; j <= 5; ++j) {
                const plat::Vec2 d{b.drag.x + fine * static_cast<float>(i),
                                   b.drag.y + fine * static_cast<float>(j)};
                if (d.x < range.min.x || d.x > range.max.x || d.y < range.min.y || d.y > range.max.y)
                    continue;
                if (auto s = fly(pivot, d, target, rules, delay)) consider(refined, 1, *s);
            }
    if (refined.front().error >= 10.0f) return std::nullopt;
    return refined.front();
}

} // namespace bot
