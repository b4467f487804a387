// Balloons, coins and the head-shot marker.
#include "scenes/OpponentArtKit.h"

#include "scenes/ClipKit.h"

#include "platform/FadeOut.h"
#include "platform/Object.h"
#include "platform/World.h"

#include <cmath>
#include <vector>

namespace game::art {

using namespace kit;

void dressBalloon(World& w, Object& balloon, int colour) {
    const Color c = kBalloons[static_cast<std::size_t>(std::clamp(colour, 0, kBalloonColours - 1))];
    const float rx = kBalloonRadius * 0.9f, ry = kBalloonRadius * 1.1f;
    strokes(
        shapes(balloon, kSortBalloon - 1),
        {{0.0f, -ry}, {0.05f, -ry - 0.18f}, {-0.03f, -ry - 0.38f}, {0.04f, -ry - 0.58f}, {0.0f, -ry - 0.74f}},
        0.011f, plat::rgb(0xd8d0c0));

    // Sways about the knot.
    Object& sway = part(w, "Sway", balloon, {0.0f, -ry});
    auto outline = [&](Vec2 centre, float k) {
        std::vector<Vec2> pts;
        for (int i = 0; i < 28; ++i) {
            float a = 360.0f * static_cast<float>(i) / 28.0f * plat::kDegToRad;
            // Narrower toward the knot.
            float x = rx * std::sin(a) * (0.86f + 0.14f * std::cos(a));
            pts.push_back(centre + Vec2{x, ry * std::cos(a)} * k);
        }
        return pts;
    };
    auto& r = shapes(sway, kSortBalloon);
    r.add(Shape::polygon(outline({0.0f, ry}, 1.0f), shade(c, 0.72f)));
    r.add(Shape::polygon(outline({-0.025f, ry + 0.025f}, 0.93f), c));
    r.add(
        Shape::polygon(arc({-0.13f, ry + 0.18f}, {0.065f, 0.11f}, 0.0f, 360.0f, 14), kWhite.withAlpha(0.5f)));
    r.add(Shape::circle({-0.07f, ry + 0.33f}, 0.025f, kWhite.withAlpha(0.7f)));
    r.add(Shape::polygon({{-0.045f, -0.04f}, {0.045f, -0.04f}, {0.0f, 0.03f}}, shade(c, 0.7f)));

    auto& a = balloon.add<plat::Animator>();
    static const plat::ClipPtr swaying = clip(
        "BalloonSway", 2.4f, true, {{"Sway", {key(0, {}, 5.0f), key(1.2f, {}, -5.0f), key(2.4f, {}, 5.0f)}}});
    a.idle = swaying;
}

void dressCoin(World& w, Object& coin) {
    Object& edge = part(w, "CoinEdge", coin, {0.025f, 0.0f});
    shapes(edge, kSortCoin).add(Shape::circle({0, 0}, kCoinRadius, plat::rgb(0xa8741a)));
    Object& face = part(w, "CoinFace", coin, {0.0f, 0.0f});
    shapes(face, kSortCoin + 1)
        .add(Shape::circle({0, 0}, kCoinRadius, plat::rgb(0xd79a1e)))
        .add(Shape::circle({-0.008f, 0.008f}, kCoinRadius * 0.8f, kGold))
        .add(Shape::polygon(star({0, 0}, {0.09f, 0.09f}, {0.038f, 0.038f}, 5), plat::rgb(0xd9a21f)))
        .add(Shape::capsule({-0.12f, 0.05f}, {-0.06f, 0.12f}, 0.022f, kWhite.withAlpha(0.7f)));
    static const plat::ClipPtr spin =
        clip("CoinSpin", 0.7f, true,
             {{"CoinFace", {key(0), key(0.35f, {}, 0, {0.1f, 1}), key(0.7f)}},
              {"CoinEdge", {key(0), key(0.35f, {-0.02f, 0}, 0, {0.3f, 1}), key(0.7f)}}});
    coin.add<plat::Animator>().idle = spin;
}

void dressHeadShotMarker(World& w, Object& marker, float clearance) {
    // The badge's lowest point at its fullest pop, over its middle.
    constexpr float kScale = 0.55f, kPop = 1.2f, kHalfHeight = 0.62f * kScale * kPop;
    Object& pop = part(w, "Pop", marker, {0.0f, clearance + kHalfHeight});
    pop.setLocalScale({kScale, kScale, 1.0f});
    // Every badge is the same drawing: made once, then copied, as a head shot's frame is busy enough.
    static const std::vector<Shape> badge = [] {
        plat::ShapeRenderer drawn;
        drawn.add(Shape::polygon(star({0, 0}, {1.4f, 0.62f}, {1.08f, 0.42f}, 12), plat::rgb(0xc8321f)));
        drawn.add(Shape::polygon(star({0, 0}, {1.28f, 0.52f}, {0.98f, 0.36f}, 12), plat::rgb(0xf2a12e)));
        letters(drawn, "HEAD SHOT!", {0.0f, 0.0f}, 0.28f, plat::rgb(0xfff3c4), plat::rgb(0x3a1a0a));
        return std::move(drawn.shapes);
    }();
    shapes(pop, kSortMarker).shapes = badge;
    // Pops, then keeps rising (faster than a climbing stand carries the bar up) while it fades.
    static const plat::ClipPtr popping =
        clip("HeadShotPop", kHeadShotMarkerSeconds, false,
             {{"Pop",
               {key(0, {}, 0, kGone), key(0.1f, {0, 0.1f}, 4.0f, {kPop, kPop}), key(0.2f, {0, 0.2f}, -2.0f),
                key(kHeadShotMarkerSeconds, {0, 1.1f}, 0, {0.8f, 0.8f})}}});
    marker.add<plat::Animator>().idle = popping;
    auto& fade = marker.add<plat::FadeOut>();
    fade.lifetime = kHeadShotMarkerSeconds;
    fade.seconds = 0.4f;
}

} // namespace game::art
