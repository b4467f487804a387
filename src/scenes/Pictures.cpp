/*
 * Draws the game's icons from plain shapes, in a space about one unit across, centred on zero with
 * y up. An icon function builds its picture on the first call, mostly through sticker, which lays
 * rims under fills and details on top, and hands out that same picture afterwards. Sketch goes the
 * other way: it takes outlines in widget pixels with y down, clips them to the widget, turns them
 * into the same unit space and gathers them until done copies them into a picture. In both, shapes
 * are listed back to front, so the order of adding decides what covers what.
 */
#include "scenes/Pictures.h"

#include "platform/DrawList.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace game::pictures {

using plat::Color;
using plat::Shape;
using plat::Vec2;

namespace {

constexpr Color kRim = plat::rgb(0x2b1a0e);
// In picture units, added outside the fill on each side: the coin's disc of radius 0.42 ends at
// 0.455 with its rim.
constexpr float kRimWidth = 0.035f;

constexpr Color kCream = plat::rgb(0xfff6df);
constexpr Color kWood = plat::rgb(0xc08a4a);
constexpr Color kSteel = plat::rgb(0xd8dde3);
constexpr Color kGold = plat::rgb(0xf5c542);
constexpr Color kGoldDark = plat::rgb(0xc8901c);
constexpr Color kRed = plat::rgb(0xe5394a);

// Angles run counter-clockwise from the right when y points up. Given pixel coordinates, where y
// points down, the same angles run clockwise.
Vec2 polar(Vec2 c, float r, float degrees) {
    float a = degrees * plat::kDegToRad;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// Enough chords that a curve this many pixels round looks smooth.
int segmentsFor(float radiusPixels, float sweepDegrees) {
    // First the chords for a whole circle, held between 16 and 96, then the share the sweep needs,
    // rounded up. A quarter turn at radius 25 gives 22 + 12 = 34 for the circle and 8.5, so 9, for
    // the corner.
    int full = std::clamp(static_cast<int>(radiusPixels * 0.9f) + 12, 16, 96);
    // The floor of 2 also keeps arc, which divides by this count, away from zero.
    return std::max(2,
                    static_cast<int>(std::ceil(static_cast<float>(full) * std::fabs(sweepDegrees) / 360.0f)));
}

// Adds n + 1 points, both ends included, in the direction from `from` to `to`. n must be at least
// 1.
void arc(std::vector<Vec2>& out, Vec2 c, float r, float from, float to, int n) {
    for (int i = 0; i <= n; ++i)
        out.push_back(polar(c, r, from + (to - from) * static_cast<float>(i) / static_cast<float>(n)));
}

// A ring sector between two radii, counter-clockwise from `from` to `to` degrees.
Shape band(Vec2 c, float outer, float inner, float from, float to, Color col) {
    std::vector<Vec2> pts;
    // One chord for each 6 degrees, but no fewer than 4, so short bands still look curved: 180
    // degrees takes 30 chords, 55 degrees takes 9.
    int n = std::max(4, static_cast<int>(std::fabs(to - from) / 6.0f));
    // The outer edge is walked forwards and the inner one backwards, so the two join into a single
    // outline without crossing.
    arc(pts, c, outer, from, to, n);
    arc(pts, c, inner, to, from, n);
    return Shape::polygon(std::move(pts), col);
}

std::vector<Vec2> starPoints(Vec2 c, float outer, float inner, int points) {
    std::vector<Vec2> pts;
    // Tips sit at even indices and inner corners at odd ones, starting with the tip at the top.
    // Five points make ten corners 36 degrees apart; star relies on this order.
    for (int i = 0; i < points * 2; ++i)
        pts.push_back(polar(c, i % 2 == 0 ? outer : inner,
                            90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points)));
    return pts;
}

// An arrow from tail to tip: shaft, steel head and two vanes.
void arrow(std::vector<Shape>& out, Vec2 tail, Vec2 tip, float scale, Color vanes) {
    // d points along the arrow and n is d turned a quarter counter-clockwise. Tail and tip must
    // differ, or there is no direction to take.
    Vec2 d = (tip - tail).normalized();
    Vec2 n{-d.y, d.x};
    // The head depends on `scale` alone, not on the arrow's length, so a longer arrow only gets a
    // longer shaft.
    float head = 0.16f * scale, halfHead = 0.085f * scale;
    Vec2 neck = tip - d * head;
    out.push_back(Shape::capsule(tail + d * 0.02f, neck, 0.028f * scale, kWood));
    out.push_back(Shape::polygon({neck + n * halfHead, tip, neck - n * halfHead}, kSteel));
    // The two vanes mirror each other across the shaft. Their outer corners sit 0.03 behind the
    // tail, which sweeps the back edge.
    Vec2 v0 = tail, v1 = tail + d * (0.16f * scale);
    out.push_back(
        Shape::polygon({v0, v1, v1 + n * (0.075f * scale), v0 + n * (0.09f * scale) - d * 0.03f}, vanes));
    out.push_back(
        Shape::polygon({v0, v0 - n * (0.09f * scale) - d * 0.03f, v1 - n * (0.075f * scale), v1}, vanes));
}

// What sits under a shape to give it a rim `t` wide.
void rimOf(std::vector<Shape>& out, const Shape& s, float t, Color c) {
    switch (s.kind) {
    case Shape::Kind::Circle:
        out.push_back(Shape::circle(s.center, s.radius + t, c));
        break;
    case Shape::Kind::Capsule:
        out.push_back(Shape::capsule(s.a, s.b, s.radius + t, c));
        break;
    case Shape::Kind::RoundedBox:
        // `size` is the full width and height, so it grows by t on both sides, while the corner
        // radius grows by t once to keep the rim even round the corners. A 0.17 by 0.58 box with
        // radius 0.05 and t 0.035 becomes 0.24 by 0.65 with radius 0.085.
        out.push_back(Shape::box(s.center, s.size + Vec2{2 * t, 2 * t}, c, s.radius + t));
        break;
    case Shape::Kind::Polygon:
        // Round-capped strokes along the edges; the fill on top hides their inner half.
        out.push_back(Shape::polygon(s.points, c));
        // The modulo joins the last point back to the first. A polygon of N points costs N + 1 rim
        // shapes, so a half-ring band with its 62 points adds 63.
        for (std::size_t i = 0; i < s.points.size(); ++i)
            out.push_back(Shape::capsule(s.points[i], s.points[(i + 1) % s.points.size()], t, c));
        break;
    }
}

// Every rim first, then every fill, so touching parts read as one sticker.
plat::PictureRef sticker(const char* name, std::vector<Shape> fills, std::vector<Shape> details = {},
                         Color rim = kRim, float t = kRimWidth) {
    auto p = std::make_shared<plat::Picture>();
    p->name = name;
    // This loop has to finish before the next one, which moves the shapes out of `fills`.
    for (const Shape& s : fills)
        rimOf(p->shapes, s, t, rim);
    for (Shape& s : fills)
        p->shapes.push_back(std::move(s));
    // Details get no rim, so they should stay inside the fills; whatever sticks out has no
    // outline.
    for (Shape& s : details)
        p->shapes.push_back(std::move(s));
    return p;
}

// Partly transparent white, so the colour underneath still shows through. It belongs among the
// details, on top of a fill.
Shape shine(Vec2 a, Vec2 b, float r) {
    return Shape::capsule(a, b, r, plat::rgb(0xffffff, 0.45f));
}

// Shared by soundOn and soundOff, so the speaker stays in place when one icon replaces the other.
// The cone's mouth is at x 0.02, which is also the centre of the sound waves.
std::vector<Vec2> speakerPoints() {
    return {{-0.36f, 0.12f}, {-0.36f, -0.12f}, {-0.2f, -0.12f},
            {0.02f, -0.3f},  {0.02f, 0.3f},    {-0.2f, 0.12f}};
}

} // namespace

plat::PictureRef shield() {
    // A static local is initialised once, on the first call, and later calls return the same
    // picture. The other icons below work the same way.
    static const plat::PictureRef p = [] {
        std::vector<Vec2> outline{{0.0f, -0.44f}, {0.3f, -0.2f}, {0.36f, 0.1f},   {0.34f, 0.36f},
                                  {0.17f, 0.38f}, {0.0f, 0.43f}, {-0.17f, 0.38f}, {-0.34f, 0.36f},
                                  {-0.36f, 0.1f}, {-0.3f, -0.2f}};
        // Shrinks the outline about the origin, then shifts it up by dy. The bottom point goes
        // from -0.44 to -0.44 * 0.76 + 0.015, about -0.32, which leaves a gold border around the
        // inner field.
        auto scaled = [&](float k, float dy) {
            std::vector<Vec2> out;
            for (Vec2 v : outline)
                out.push_back(v * k + Vec2{0, dy});
            return out;
        };
        std::vector<Vec2> inner = scaled(0.76f, 0.015f);
        std::vector<Vec2> shade;
        // The outline runs from the bottom centre up the right side to the top centre, so the
        // points that pass form the right half, closed by a straight line down the middle. The
        // small tolerance keeps the two centre points in despite rounding.
        for (Vec2 v : inner)
            if (v.x >= -1e-4f) shade.push_back(v);
        return sticker("Shield", {Shape::polygon(outline, kGold)},
                       {Shape::polygon(inner, plat::rgb(0x3d7ddb)),
                        Shape::polygon(shade, plat::rgb(0x2f63b3)),
                        Shape::polygon(starPoints({0.0f, 0.04f}, 0.15f, 0.065f, 5), kGold),
                        shine({-0.2f, 0.24f}, {-0.22f, 0.02f}, 0.03f)});
    }();
    return p;
}

plat::PictureRef heart() {
    // Two discs and a four-cornered piece in one red make the heart. As their rims all lie beneath
    // the fills, no dark line shows where they overlap.
    static const plat::PictureRef p =
        sticker("Heart",
                {Shape::circle({-0.17f, 0.12f}, 0.22f, kRed), Shape::circle({0.17f, 0.12f}, 0.22f, kRed),
                 Shape::polygon({{-0.375f, 0.02f}, {0.0f, -0.4f}, {0.375f, 0.02f}, {0.0f, 0.1f}}, kRed)},
                {Shape::circle({-0.2f, 0.2f}, 0.07f, plat::rgb(0xffffff, 0.55f)),
                 Shape::polygon({{0.0f, -0.4f}, {0.375f, 0.02f}, {0.36f, 0.1f}, {0.12f, -0.12f}},
                                plat::rgb(0xb8283a, 0.6f))});
    return p;
}

plat::PictureRef arrowRain() {
    static const plat::PictureRef p = [] {
        std::vector<Shape> arrows;
        arrow(arrows, {-0.12f, 0.14f}, {-0.26f, -0.42f}, 0.9f, kRed);
        arrow(arrows, {0.1f, 0.1f}, {-0.02f, -0.46f}, 0.9f, kRed);
        arrow(arrows, {0.32f, 0.14f}, {0.2f, -0.42f}, 0.9f, kRed);
        Color cloud = plat::rgb(0x9fb3c8);
        std::vector<Shape> fills = arrows;
        // The cloud goes in after the arrows, so it covers their tails and they seem to fall out
        // of it. Its rim still lies beneath the arrows, as sticker puts rims below all fills.
        for (Shape s :
             {Shape::circle({-0.2f, 0.22f}, 0.15f, cloud), Shape::circle({0.02f, 0.3f}, 0.19f, cloud),
              Shape::circle({0.22f, 0.22f}, 0.14f, cloud),
              Shape::box({0.01f, 0.16f}, {0.56f, 0.16f}, cloud, 0.08f)})
            fills.push_back(s);
        return sticker("ArrowRain", fills,
                       {Shape::circle({-0.04f, 0.36f}, 0.07f, plat::rgb(0xffffff, 0.5f)),
                        Shape::box({0.01f, 0.12f}, {0.5f, 0.05f}, plat::rgb(0x7a8ea6), 0.025f)});
    }();
    return p;
}

plat::PictureRef threeArrows() {
    static const plat::PictureRef p = [] {
        std::vector<Shape> arrows;
        Vec2 tail{-0.36f, -0.34f};
        // The three arrows fan out from nearly one point, 27 degrees apart, with their tips 0.8
        // away from `tail`. The middle tip lands at about (0.21, 0.23).
        for (float angle : {72.0f, 45.0f, 18.0f})
            arrow(arrows, tail + Vec2{0.02f, 0.0f}, polar(tail, 0.8f, angle), 1.0f, plat::rgb(0x4aa3e8));
        return sticker("ThreeArrows", arrows);
    }();
    return p;
}

plat::PictureRef coin() {
    // Discs laid one on another, each smaller than the last. The face sits 0.015 low inside the
    // ring of 0.26, leaving 0.04 of the ring at the top but 0.01 at the bottom, so it looks
    // sunken. The pale band adds a glint at the upper left.
    static const plat::PictureRef p =
        sticker("Coin", {Shape::circle({0, 0}, 0.42f, kGoldDark)},
                {Shape::circle({0, 0}, 0.36f, kGold), Shape::circle({0, 0}, 0.26f, plat::rgb(0xe0a82e)),
                 Shape::circle({0.0f, -0.015f}, 0.235f, plat::rgb(0xf7d060)),
                 Shape::polygon(starPoints({0.0f, -0.01f}, 0.15f, 0.065f, 5), plat::rgb(0xd99a22)),
                 band({0, 0}, 0.34f, 0.29f, 110.0f, 165.0f, plat::rgb(0xffffff, 0.6f))});
    return p;
}

plat::PictureRef padlock() {
    static const plat::PictureRef p = [] {
        Color steel = plat::rgb(0xb9c2cc);
        // The shackle is a half ring with two straight legs. The legs span 0.14 to 0.25 from the
        // middle, the same as the ring's radii, and run from y 0.11 down to -0.03, so they overlap
        // both the ring's ends and the body, whose top is at 0.09.
        std::vector<Shape> fills{band({0.0f, 0.1f}, 0.25f, 0.14f, 0.0f, 180.0f, steel),
                                 Shape::box({-0.195f, 0.04f}, {0.11f, 0.14f}, steel),
                                 Shape::box({0.195f, 0.04f}, {0.11f, 0.14f}, steel),
                                 Shape::box({0.0f, -0.17f}, {0.68f, 0.52f}, kGold, 0.08f)};
        return sticker(
            "Padlock", fills,
            {Shape::box({0.0f, -0.33f}, {0.6f, 0.12f}, kGoldDark, 0.05f),
             Shape::box({0.0f, -0.05f}, {0.58f, 0.06f}, plat::rgb(0xffffff, 0.35f), 0.03f),
             Shape::circle({0.0f, -0.14f}, 0.075f, kRim),
             Shape::polygon({{-0.04f, -0.15f}, {-0.06f, -0.3f}, {0.06f, -0.3f}, {0.04f, -0.15f}}, kRim)});
    }();
    return p;
}

plat::PictureRef currentLevelArrow() {
    // Uses a wide white rim in place of the dark default. The shaft's top at 0.44 plus 0.06 of rim
    // comes to 0.5, half a unit from the centre, so a larger arrow or a wider rim would pass that
    // line.
    static const plat::PictureRef p = sticker("CurrentLevelArrow",
                                              {Shape::polygon({{-0.15f, 0.44f},
                                                               {-0.15f, 0.06f},
                                                               {-0.33f, 0.06f},
                                                               {0.0f, -0.42f},
                                                               {0.33f, 0.06f},
                                                               {0.15f, 0.06f},
                                                               {0.15f, 0.44f}},
                                                              plat::rgb(0xe53935))},
                                              {Shape::polygon({{0.15f, 0.44f},
                                                               {0.04f, 0.44f},
                                                               {0.04f, 0.0f},
                                                               {0.2f, 0.0f},
                                                               {0.0f, -0.3f},
                                                               {0.33f, 0.06f},
                                                               {0.15f, 0.06f}},
                                                              plat::rgb(0xb71c1c, 0.55f)),
                                               shine({-0.08f, 0.38f}, {-0.08f, 0.12f}, 0.03f)},
                                              plat::rgb(0xffffff), 0.06f);
    return p;
}

plat::PictureRef soundOn() {
    // Both waves are bands about the cone's mouth, opening 48 degrees above and below the
    // horizontal.
    static const plat::PictureRef p =
        sticker("SoundOn", {Shape::polygon(speakerPoints(), kCream),
                            band({0.02f, 0.0f}, 0.24f, 0.16f, -48.0f, 48.0f, kCream),
                            band({0.02f, 0.0f}, 0.4f, 0.32f, -48.0f, 48.0f, kCream)});
    return p;
}

plat::PictureRef soundOff() {
    static const plat::PictureRef p = [] {
        Color red = plat::rgb(0xff5a4a);
        return sticker("SoundOff", {Shape::polygon(speakerPoints(), kCream),
                                    Shape::capsule({0.12f, 0.14f}, {0.38f, -0.14f}, 0.055f, red),
                                    Shape::capsule({0.12f, -0.14f}, {0.38f, 0.14f}, 0.055f, red)});
    }();
    return p;
}

plat::PictureRef pause() {
    static const plat::PictureRef p =
        sticker("Pause", {Shape::box({-0.13f, 0}, {0.17f, 0.58f}, kCream, 0.05f),
                          Shape::box({0.13f, 0}, {0.17f, 0.58f}, kCream, 0.05f)});
    return p;
}

plat::PictureRef play() {
    static const plat::PictureRef p =
        sticker("Play", {Shape::polygon({{-0.22f, 0.34f}, {-0.22f, -0.34f}, {0.34f, 0.0f}}, kCream)});
    return p;
}

plat::PictureRef home() {
    // The chimney is added before the roof, which hides its foot: the roof's slope is at about y
    // 0.18 there and the chimney starts at 0.16.
    static const plat::PictureRef p =
        sticker("Home",
                {Shape::box({0.22f, 0.26f}, {0.09f, 0.2f}, kCream),
                 Shape::polygon({{-0.42f, 0.0f}, {0.0f, 0.38f}, {0.42f, 0.0f}}, kCream),
                 Shape::box({0.0f, -0.17f}, {0.56f, 0.42f}, kCream, 0.03f)},
                {Shape::box({0.0f, -0.25f}, {0.16f, 0.26f}, plat::rgb(0x8b5a2b), 0.03f)});
    return p;
}

plat::PictureRef replay() {
    static const plat::PictureRef p = [] {
        Vec2 c{0.0f, -0.02f};
        // `mid` is halfway between the ring's radii of 0.19 and 0.34, so the arrowhead is centred
        // on the band's end. Change the radii and this must change too.
        float mid = 0.265f, head = 0.2f;
        Vec2 at = polar(c, mid, 50.0f);
        Vec2 radial = (at - c).normalized();
        Vec2 along{radial.y, -radial.x}; // clockwise
        // The band runs from 50 round to 345 degrees, leaving a gap of 65 on the right. The head
        // sits at the 50-degree end and points clockwise into that gap; its base is 0.4 across
        // against a band 0.15 wide.
        return sticker("Replay",
                       {band(c, 0.34f, 0.19f, 50.0f, 345.0f, kCream),
                        Shape::polygon({at + radial * head, at + along * head, at - radial * head}, kCream)});
    }();
    return p;
}

plat::PictureRef next() {
    static const plat::PictureRef p =
        sticker("Next", {Shape::polygon({{-0.3f, 0.32f}, {-0.3f, -0.32f}, {0.16f, 0.0f}}, kCream),
                         Shape::box({0.25f, 0.0f}, {0.11f, 0.62f}, kCream, 0.04f)});
    return p;
}

plat::PictureRef back() {
    static const plat::PictureRef p = sticker("Back", {Shape::polygon({{-0.38f, 0.0f},
                                                                       {-0.04f, 0.32f},
                                                                       {-0.04f, 0.12f},
                                                                       {0.36f, 0.12f},
                                                                       {0.36f, -0.12f},
                                                                       {-0.04f, -0.12f},
                                                                       {-0.04f, -0.32f}},
                                                                      kCream)});
    return p;
}

plat::PictureRef close() {
    static const plat::PictureRef p =
        sticker("Close", {Shape::capsule({-0.24f, -0.24f}, {0.24f, 0.24f}, 0.08f, kCream),
                          Shape::capsule({-0.24f, 0.24f}, {0.24f, -0.24f}, 0.08f, kCream)});
    return p;
}

plat::PictureRef pageLeft() {
    // Both strokes end at the same point, where their round caps merge into a smooth corner.
    // pageRight is the same figure with x negated.
    static const plat::PictureRef p =
        sticker("PageLeft", {Shape::capsule({0.1f, 0.28f}, {-0.14f, 0.0f}, 0.085f, kCream),
                             Shape::capsule({-0.14f, 0.0f}, {0.1f, -0.28f}, 0.085f, kCream)});
    return p;
}

plat::PictureRef pageRight() {
    static const plat::PictureRef p =
        sticker("PageRight", {Shape::capsule({-0.1f, 0.28f}, {0.14f, 0.0f}, 0.085f, kCream),
                              Shape::capsule({0.14f, 0.0f}, {-0.1f, -0.28f}, 0.085f, kCream)});
    return p;
}

plat::PictureRef star() {
    static const plat::PictureRef p = [] {
        Vec2 c{0.0f, -0.02f};
        std::vector<Vec2> outer = starPoints(c, 0.46f, 0.2f, 5);
        // The left half of every point catches the light.
        std::vector<Shape> lit;
        for (int i = 0; i < 5; ++i) {
            Vec2 tip = outer[static_cast<std::size_t>(2 * i)];
            // Adding 9 and taking the remainder by 10 steps back one corner without going
            // negative. For i = 0 the tip is corner 0, at 90 degrees, and this picks corner 9, at
            // 54.
            Vec2 left = outer[static_cast<std::size_t>((2 * i + 9) % 10)];
            lit.push_back(Shape::polygon({c, left, tip}, plat::rgb(0xffe27a)));
        }
        return sticker("Star", {Shape::polygon(outer, plat::rgb(0xf4b400))}, lit);
    }();
    return p;
}

plat::PictureRef bag() {
    static const plat::PictureRef p = sticker(
        "Bag",
        {band({0.0f, 0.14f}, 0.2f, 0.13f, 0.0f, 180.0f, plat::rgb(0x8b5a2b)),
         Shape::polygon({{-0.34f, 0.14f}, {-0.4f, -0.4f}, {0.4f, -0.4f}, {0.34f, 0.14f}},
                        plat::rgb(0xe08a3c))},
        {Shape::polygon({{0.1f, 0.14f}, {0.34f, 0.14f}, {0.4f, -0.4f}, {0.14f, -0.4f}}, plat::rgb(0xc06c28)),
         Shape::circle({0.0f, -0.13f}, 0.13f, kGoldDark), Shape::circle({0.0f, -0.13f}, 0.1f, kGold),
         Shape::box({0.0f, 0.1f}, {0.66f, 0.05f}, plat::rgb(0xffffff, 0.35f), 0.02f)});
    return p;
}

plat::PictureRef flag() {
    // The base is listed after the pole and so covers its foot. The dark detail repeats the
    // cloth's own corners from x 0.04 outwards, so the shade follows its edge exactly.
    static const plat::PictureRef p = sticker(
        "Flag",
        {Shape::capsule({-0.26f, -0.42f}, {-0.26f, 0.42f}, 0.04f, plat::rgb(0x8b5a2b)),
         Shape::polygon({{-0.22f, 0.4f},
                         {0.04f, 0.32f},
                         {0.36f, 0.38f},
                         {0.3f, 0.16f},
                         {0.36f, -0.02f},
                         {0.04f, -0.06f},
                         {-0.22f, 0.02f}},
                        kRed),
         Shape::box({-0.26f, -0.42f}, {0.36f, 0.08f}, plat::rgb(0x6da562), 0.04f)},
        {Shape::polygon({{0.04f, 0.32f}, {0.36f, 0.38f}, {0.3f, 0.16f}, {0.36f, -0.02f}, {0.04f, -0.06f}},
                        plat::rgb(0xb8283a, 0.6f))});
    return p;
}

plat::PictureRef video() {
    // The legs come first and start inside the set, whose bottom edge is at -0.24, so the body
    // hides their upper ends.
    static const plat::PictureRef p =
        sticker("Video",
                {Shape::capsule({-0.18f, -0.2f}, {-0.26f, -0.34f}, 0.03f, plat::rgb(0x3a4656)),
                 Shape::capsule({0.18f, -0.2f}, {0.26f, -0.34f}, 0.03f, plat::rgb(0x3a4656)),
                 Shape::box({0.0f, 0.04f}, {0.8f, 0.56f}, plat::rgb(0x3a4656), 0.08f)},
                {Shape::box({0.0f, 0.04f}, {0.66f, 0.42f}, plat::rgb(0x6ec6ff), 0.04f),
                 Shape::box({-0.1f, 0.14f}, {0.36f, 0.06f}, plat::rgb(0xffffff, 0.35f), 0.03f),
                 Shape::polygon({{-0.08f, 0.17f}, {-0.08f, -0.09f}, {0.14f, 0.04f}}, kCream)});
    return p;
}

namespace {

// Shapes made `scale` times as large and moved by `by`.
void placed(std::vector<Shape>& out, const std::vector<Shape>& shapes, Vec2 by, float scale) {
    // Each shape is copied, which leaves the source picture, shared by its other users, as it was.
    for (Shape s : shapes) {
        for (Vec2& v : s.points)
            v = v * scale + by;
        // Positions are scaled and then moved; size and radius are only scaled. Fields that a
        // shape's kind does not use are changed as well, which saves a switch on the kind.
        s.center = s.center * scale + by;
        s.a = s.a * scale + by;
        s.b = s.b * scale + by;
        s.size = s.size * scale;
        s.radius *= scale;
        out.push_back(std::move(s));
    }
}

} // namespace

plat::PictureRef videoForCoins() {
    static const plat::PictureRef p = [] {
        auto out = std::make_shared<plat::Picture>();
        out->name = "VideoForCoins";
        // These are finished pictures, so their rims come along and shrink with them: the coin's
        // becomes 0.035 * 0.58, about 0.02. The coin is placed second, so its rim separates it
        // from the screen.
        placed(out->shapes, video()->shapes, {-0.07f, 0.08f}, 0.86f);
        // Over the foot of the screen, where it reads as what the video pays.
        placed(out->shapes, coin()->shapes, {0.25f, -0.25f}, 0.58f);
        return out;
    }();
    return p;
}

// Picture k shows k fortieths of the ring lit, from empty at 0 to full at 40, so forty steps need
// 41 pictures. They are all built on the first call, and the returned reference stays valid
// because the vector is static.
const std::vector<plat::PictureRef>& countdownRing() {
    // A step every quarter second of a ten-second item: smooth enough, and each step is drawn
    // afresh only when it comes.
    constexpr int kSteps = 41;
    constexpr float kOuter = 0.49f, kInner = 0.405f, kMiddle = (kOuter + kInner) / 2;
    static const std::vector<plat::PictureRef> rings = [] {
        std::vector<plat::PictureRef> out;
        for (int k = 0; k < kSteps; ++k) {
            auto p = std::make_shared<plat::Picture>();
            p->name = "CountdownRing" + std::to_string(k);
            // Drawn in halves: a band's outline must not close on itself.
            const Color track = plat::rgb(0x1b2a3a, 0.8f), lit = plat::rgb(0x7fe3ff);
            // The track reaches 0.01 past the lit band on both sides, so a dark edge frames it.
            // Its outer radius is then exactly 0.5.
            p->shapes.push_back(band({0, 0}, kOuter + 0.01f, kInner - 0.01f, -90.0f, 90.0f, track));
            p->shapes.push_back(band({0, 0}, kOuter + 0.01f, kInner - 0.01f, 90.0f, 270.0f, track));
            const float sweep = 360.0f * static_cast<float>(k) / static_cast<float>(kSteps - 1);
            if (sweep > 0) {
                // The lit part starts at the top and grows clockwise, so its far end lies at 90 -
                // sweep. At k = 30 the sweep is 270: the first band covers -90 to 90, and the
                // second the remaining -180 to -90.
                const float end = 90.0f - sweep, half = std::min(sweep, 180.0f);
                p->shapes.push_back(band({0, 0}, kOuter, kInner, 90.0f - half, 90.0f, lit));
                if (sweep > half) p->shapes.push_back(band({0, 0}, kOuter, kInner, end, 90.0f - half, lit));
                // A disc as wide as the band, centred on its middle radius, rounds off each end.
                const float cap = (kOuter - kInner) / 2;
                p->shapes.push_back(Shape::circle(polar({0, 0}, kMiddle, 90.0f), cap, lit));
                p->shapes.push_back(Shape::circle(polar({0, 0}, kMiddle, end), cap, lit));
            }
            out.push_back(std::move(p));
        }
        return out;
    }();
    return rings;
}

// The match is exact, including case and hyphen. An unknown name gives a null picture, so callers
// must allow for one.
plat::PictureRef shopItemIcon(std::string_view name) {
    // The names the house advertisements give the items (see houseAds).
    if (name == "Shield") return shield();
    if (name == "Extra Life") return heart();
    if (name == "Intense Shooting") return arrowRain();
    if (name == "Three-Arrow Shot") return threeArrows();
    return nullptr;
}

// Works on a copy, so the shared icon keeps facing its own way. Widths, heights and radii are the
// same in a mirror and are left alone; the copy also keeps the original's name.
plat::PictureRef mirrored(const plat::Picture& p) {
    auto m = std::make_shared<plat::Picture>(p);
    auto flip = [](Vec2 v) { return Vec2{-v.x, v.y}; };
    for (Shape& s : m->shapes) {
        for (Vec2& v : s.points)
            v = flip(v);
        s.center = flip(s.center);
        s.a = flip(s.a);
        s.b = flip(s.b);
    }
    return m;
}

// ---- Sketch ---------------------------------------------------------------------------------

namespace {

// Keeps the part of an outline on the inner side of one edge of the widget.
template <class Inside, class Cross>
std::vector<Vec2> clipEdge(const std::vector<Vec2>& in, Inside inside, Cross cross) {
    // Walks the edges from a to b, keeping a if it is inside and adding the crossing point if the
    // edge changes sides. A triangle with one corner outside comes out with four points; an
    // outline wholly outside, or an empty one, comes out empty.
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        Vec2 a = in[i], b = in[(i + 1) % in.size()];
        bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        if (ia != ib) out.push_back(cross(a, b));
    }
    return out;
}

// Divides by b.x - a.x, which cannot be zero here: clipEdge asks for a crossing only when a and b
// lie on different sides of the line. From (-10, 0) to (30, 20), x = 0 gives y = 20 * 10 / 40 = 5.
Vec2 atX(Vec2 a, Vec2 b, float x) {
    return {x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
}
Vec2 atY(Vec2 a, Vec2 b, float y) {
    return {a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
}

} // namespace

// Long edges are cut into short ones: a filled outline becomes a fan of triangles from its first
// point, and short edges keep every triangle of it thin. Software rasterisers lose precision on
// very large triangles and drop them.
constexpr float kLongestEdge = 32.0f;

void Sketch::fill(const std::vector<Vec2>& pixels, Color c, bool split) {
    // Fewer than three points enclose nothing and a fully transparent colour shows nothing, so
    // neither adds a shape.
    if (pixels.size() < 3 || c.a <= 0.0f) return;
    const float w = size_.x, h = size_.y;
    std::vector<Vec2> pts = pixels;
    bool outside = false;
    // Most of the work below is needed only if a point lies beyond the widget, so an outline that
    // fits skips the clipping.
    for (Vec2 p : pts)
        outside = outside || p.x < 0 || p.y < 0 || p.x > w || p.y > h;
    if (outside) {
        // Each pass cuts along one side and hands its result to the next: left, right, top,
        // bottom.
        pts = clipEdge(
            pts, [](Vec2 p) { return p.x >= 0; }, [](Vec2 a, Vec2 b) { return atX(a, b, 0); });
        pts = clipEdge(
            pts, [w](Vec2 p) { return p.x <= w; }, [w](Vec2 a, Vec2 b) { return atX(a, b, w); });
        pts = clipEdge(
            pts, [](Vec2 p) { return p.y >= 0; }, [](Vec2 a, Vec2 b) { return atY(a, b, 0); });
        pts = clipEdge(
            pts, [h](Vec2 p) { return p.y <= h; }, [h](Vec2 a, Vec2 b) { return atY(a, b, h); });
        // Clipping can leave nothing to draw when the outline lies off the widget.
        if (pts.size() < 3) return;
    }
    std::vector<Vec2> unit;
    unit.reserve(pts.size());
    // Pixel (0, 0) at the top left becomes (-0.5, 0.5) and (w, h) becomes (0.5, -0.5). The size
    // must not be zero, as both coordinates are divided by it.
    auto add = [&](Vec2 p) { unit.push_back({p.x / w - 0.5f, 0.5f - p.y / h}); };
    for (std::size_t i = 0; i < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        add(a);
        // Counts the extra points on this edge, not the parts. An edge of 100 pixels gets 3, which
        // make four parts of 25. Lengths are measured in pixels, so this happens before the
        // conversion to units.
        int pieces = split ? static_cast<int>((b - a).length() / kLongestEdge) : 0;
        for (int k = 1; k <= pieces; ++k)
            add(a + (b - a) * (static_cast<float>(k) / static_cast<float>(pieces + 1)));
    }
    shapes_.push_back(Shape::polygon(std::move(unit), c));
}

Sketch& Sketch::box(Vec2 min, Vec2 max, float radius, Color c) {
    Vec2 half = (max - min) * 0.5f;
    // The radius is held to half the shorter side, so a 40 by 20 box with a radius of 99 gets 10
    // and round ends. max must not lie left of or above min, because clamp needs an upper bound no
    // lower than zero.
    float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    std::vector<Vec2> pts;
    if (r < 0.5f) {
        // A plain rectangle is drawn whole, as two triangles.
        fill({min, {max.x, min.y}, max, {min.x, max.y}}, c, false);
        return *this;
    } else {
        // Each corner has its own arc of n + 1 points, and the straight sides appear by themselves
        // as the edges between one arc's end and the next one's start.
        int n = segmentsFor(r, 90.0f);
        pts.reserve(static_cast<std::size_t>(4 * (n + 1)));
        // Pixels run y down, so these angles turn clockwise on screen; either winding fills.
        arc(pts, {max.x - r, min.y + r}, r, -90.0f, 0.0f, n);
        arc(pts, {max.x - r, max.y - r}, r, 0.0f, 90.0f, n);
        arc(pts, {min.x + r, max.y - r}, r, 90.0f, 180.0f, n);
        arc(pts, {min.x + r, min.y + r}, r, 180.0f, 270.0f, n);
    }
    fill(pts, c);
    return *this;
}

Sketch& Sketch::circle(Vec2 centre, float radius, Color c) {
    std::vector<Vec2> pts;
    int n = segmentsFor(radius, 360.0f);
    // Stops before n because fill closes the outline itself; going on to n would repeat the first
    // point.
    for (int i = 0; i < n; ++i)
        pts.push_back(polar(centre, radius, 360.0f * static_cast<float>(i) / static_cast<float>(n)));
    fill(pts, c);
    return *this;
}

Sketch& Sketch::polygon(const std::vector<Vec2>& points, Color c) {
    fill(points, c);
    return *this;
}

// `origin` is the pixel where the shapes' (0, 0) lands and `unit` the pixels per unit. With origin
// (50, 50) and unit 100, the point (0.2, 0.3) goes to (70, 20), since y turns over here and fill
// turns it back.
Sketch& Sketch::shapes(const std::vector<Shape>& shapes, Vec2 origin, float unit, Color tint) {
    auto at = [&](Vec2 p) { return Vec2{origin.x + p.x * unit, origin.y - p.y * unit}; };
    for (const Shape& s : shapes) {
        Color c = plat::multiply(s.color, tint);
        switch (s.kind) {
        case Shape::Kind::Polygon: {
            std::vector<Vec2> pts;
            for (Vec2 p : s.points)
                pts.push_back(at(p));
            fill(pts, c);
            break;
        }
        case Shape::Kind::Circle:
            circle(at(s.center), s.radius * unit, c);
            break;
        case Shape::Kind::Capsule: {
            Vec2 a = at(s.a), b = at(s.b);
            float r = s.radius * unit;
            // With both ends in one place there is no direction to build the caps from, so the
            // capsule is drawn as the circle it amounts to.
            if ((b - a).length() < 1e-4f) {
                circle(a, r, c);
                break;
            }
            float along = plat::directionDegrees(b - a);
            int n = segmentsFor(r, 180.0f);
            std::vector<Vec2> pts;
            // Half a turn round b and then half a turn round a; the edges joining them are the
            // capsule's straight sides. The angles are taken after the change to pixels, so they
            // already allow for the flipped y.
            arc(pts, b, r, along - 90.0f, along + 90.0f, n);
            arc(pts, a, r, along + 90.0f, along + 270.0f, n);
            fill(pts, c);
            break;
        }
        case Shape::Kind::RoundedBox: {
            // `size` is the full extent, hence the half. Taking it away from the centre gives the
            // top left corner in pixels, which is what box expects as min.
            Vec2 centre = at(s.center), half = s.size * (0.5f * unit);
            box(centre - half, centre + half, s.radius * unit, c);
            break;
        }
        }
    }
    return *this;
}

// Copies the gathered shapes and does not clear them. The sketch can be drawn on further without
// touching this picture, and a later call returns the old shapes together with the new.
plat::PictureRef Sketch::done(std::string name) const {
    auto p = std::make_shared<plat::Picture>();
    p->name = std::move(name);
    p->shapes = shapes_;
    return p;
}

} // namespace game::pictures
