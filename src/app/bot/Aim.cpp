#include "bot/Aim.h"

#include "Script/Core/Arrow.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

float normalDraw(plat::Random& random, float sigma) {
    // Box and Muller's pair, one half of it; the draws stay the caller's own and repeatable.
    const float u = random.realIn(1e-7f, 1.0f);
    const float v = random.realIn(0.0f, 1.0f);
    return sigma * std::sqrt(-2.0f * std::log(u)) * std::cos(2.0f * 3.14159265f * v);
}

plat::Vec2 unsteadyDrag(plat::Vec2 meant, plat::Random& random) {
    const float turn = normalDraw(random, kNoviceAngleSigma) * 3.14159265f / 180.0f;
    const float stretch = std::max(0.2f, 1.0f + normalDraw(random, kNovicePowerSigma));
    const float c = std::cos(turn), s = std::sin(turn);
    return plat::Vec2{meant.x * c - meant.y * s, meant.x * s + meant.y * c} * stretch;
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

// The first step at which the arrow's tip could reach the target or anything in front of it,
// wherever they move: the arrow flies at a steady horizontal speed, so that step is known at once.
// Searching thousands of drags, the bot would otherwise spend nearly all its time stepping flights
// through the empty air before the target.
int firstUsefulStep(plat::Vec2 pos, plat::Vec2 vel, const Target& target, const LaunchRules& rules,
                    int steps) {
    if (rules.gravity.x != 0.0f || vel.x <= 0.0f) return 1;
    float nearest = target.body.centre.x - target.body.half.x;
    for (const Box& b : target.blockers)
        nearest = std::min(nearest, b.centre.x - b.half.x);
    nearest -= std::abs(target.velocity.x) * kMaxFlight + rules.tipReach + 0.25f;
    const float k = std::floor((nearest - pos.x) / (vel.x * rules.step));
    return static_cast<int>(std::clamp(k, 1.0f, static_cast<float>(steps)));
}

// True when no step from `first` to `steps` can bring the arrow's tip into the target's box, wherever
// the target moves in that time: what the steps would find, told from the flight's closed form. The
// arrow flies at a steady horizontal speed, so the steps at which its tip can be level with the
// box's widest reach are known at once, and the heights it passes through over them are those of a
// parabola. The bounds are widened far beyond any rounding, so a flight that could meet the box is
// always stepped; most of a search's drags pass well above or below and end here.
bool cannotMeet(plat::Vec2 pos, plat::Vec2 vel, const Target& target, const LaunchRules& rules, float delay,
                int first, int steps) {
    if (rules.gravity.x != 0.0f || vel.x <= 0.0f) return false;
    constexpr double kMargin = 0.05;
    const double h = rules.step;
    const double t0 = delay + (first + 1) * h, t1 = delay + (steps + 1) * h;
    const double vx = target.velocity.x, vy = target.velocity.y;
    const double reach = rules.tipReach * 1.001 + kMargin;
    // The steps at which the tip may be over the box's widest reach.
    const double left = target.body.centre.x - target.body.half.x + std::min(vx * t0, vx * t1) - kMargin;
    const double right = target.body.centre.x + target.body.half.x + std::max(vx * t0, vx * t1) + kMargin;
    const double perStep = static_cast<double>(vel.x) * h;
    const double kLo = std::max<double>(first, std::floor((left - reach - pos.x) / perStep));
    const double kHi = std::min<double>(steps, std::ceil((right + reach - pos.x) / perStep));
    if (kLo > kHi) return true;
    // The height after k steps, as the steps add it up: pos + vel h k + g h^2 k (k + 1) / 2.
    const double a = pos.y, b = static_cast<double>(vel.y) * h, c = 0.5 * rules.gravity.y * h * h;
    auto height = [&](double k) { return a + b * k + c * k * (k + 1.0); };
    double lowest = std::min(height(kLo), height(kHi)), highest = std::max(height(kLo), height(kHi));
    if (c != 0.0) {
        const double apex = std::clamp(-(b + c) / (2.0 * c), kLo, kHi);
        lowest = std::min(lowest, height(apex));
        highest = std::max(highest, height(apex));
    }
    // Where the box can be in height over the flight.
    double offLow, offHigh;
    if (target.bounces && target.yMax > target.yMin) {
        offLow = target.yMin - target.anchorY;
        offHigh = target.yMax - target.anchorY;
    } else {
        offLow = std::min({0.0, vy * t0, vy * t1});
        offHigh = std::max({0.0, vy * t0, vy * t1});
    }
    const double bottom = target.body.centre.y - target.body.half.y + offLow - kMargin;
    const double top = target.body.centre.y + target.body.half.y + offHigh + kMargin;
    return highest + reach < bottom || lowest - reach > top;
}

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
    const bool still = !target.bounces && target.velocity.x == 0.0f && target.velocity.y == 0.0f;
    const int first = firstUsefulStep(pos, vel, target, rules, steps);
    if (cannotMeet(pos, vel, target, rules, delay, first, steps)) return std::nullopt;
    if (first > 1) {
        // Nothing can be struck before step `first`; the flight only has to stay above the ground
        // until then, and since the tip's height rises and then falls, its two ends tell.
        auto tipAt = [&](int k) {
            const plat::Vec2 v = vel + rules.gravity * (h * static_cast<float>(k));
            const plat::Vec2 p =
                pos + vel * (h * static_cast<float>(k)) +
                rules.gravity * (h * h * 0.5f * static_cast<float>(k) * static_cast<float>(k + 1));
            const float sp = v.length();
            return std::pair{p + (sp > 1e-6f ? v / sp : dir) * rules.tipReach, std::pair{p, v}};
        };
        if (tipAt(1).first.y < kGround) return std::nullopt;
        const auto [skippedTip, state] = tipAt(first - 1);
        if (skippedTip.y < kGround) return std::nullopt;
        tip = skippedTip;
        pos = state.first;
        vel = state.second;
    }
    for (int k = std::max(first, 1); k <= steps; ++k) {
        const plat::Vec2 lastPos = pos;
        const plat::Vec2 lastTip = tip;
        vel += rules.gravity * h;
        pos += vel * h;
        const float sp = vel.length();
        tip = pos + (sp > 1e-6f ? vel / sp : dir) * rules.tipReach;
        if (tip.y < kGround || tip.x > beyond) return std::nullopt;
        const float t = delay + static_cast<float>(k + 1) * h;
        const plat::Vec2 off = still ? plat::Vec2{} : targetOffset(target, referenceY, t);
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
                          DragRange range, std::size_t leads) {
    std::vector<Shot> best;
    auto consider = [&](std::vector<Shot>& pool, std::size_t keep, const Shot& s) {
        pool.push_back(s);
        std::sort(pool.begin(), pool.end(), [](const Shot& a, const Shot& b) { return a.error < b.error; });
        if (pool.size() > keep) pool.pop_back();
    };
    // A coarse sweep, then from each of its best few a walk downhill in halving steps: a few dozen
    // flights find what a fine grid over the coarse step would, at a sixth of the cost.
    const float coarse = 0.4f;
    for (float dx = range.min.x; dx <= range.max.x; dx += coarse)
        for (float dy = range.min.y; dy <= range.max.y; dy += coarse)
            if (auto s = fly(pivot, {dx, dy}, target, rules, delay)) consider(best, leads, *s);
    if (best.empty()) return std::nullopt;
    std::vector<Shot> refined{best.front()};
    constexpr int kMaxProbes = 48;
    const plat::Vec2 ways[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const Shot& lead : best) {
        Shot at = lead;
        int probes = 0;
        for (float step = 0.2f; step >= 0.02f && probes < kMaxProbes;) {
            bool better = false;
            for (plat::Vec2 way : ways) {
                const plat::Vec2 d = at.drag + way * step;
                if (d.x < range.min.x || d.x > range.max.x || d.y < range.min.y || d.y > range.max.y)
                    continue;
                ++probes;
                if (auto s = fly(pivot, d, target, rules, delay); s && s->error < at.error) {
                    at = *s;
                    better = true;
                }
            }
            if (!better) step *= 0.5f;
        }
        consider(refined, 1, at);
    }
    if (refined.front().error >= 10.0f) return std::nullopt;
    return refined.front();
}

} // namespace bot
