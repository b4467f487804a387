// Covers Tessellator and DrawList.
#include "platform/Tessellate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using plat::Affine;
using plat::DrawList;
using plat::LineJoin;
using plat::Rgba8;
using plat::Tessellator;
using plat::Vec2;

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr double kPi = 3.14159265358979323846;

// Indices in range, three to a triangle, every position finite.
void expectWellFormed(const DrawList& list) {
    ASSERT_EQ(list.indices.size() % 3, 0u);
    for (std::uint32_t i : list.indices)
        ASSERT_LT(i, list.vertices.size());
    for (const plat::Vertex& v : list.vertices) {
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << v.x << "," << v.y;
    }
}

// The integral of alpha over the triangles, in square pixels. Alpha runs linearly across a
// triangle, so each adds its area times the mean of its corners. Overlapping triangles count twice,
// which is what a translucent fill would show.
double coverage(const DrawList& list) {
    double sum = 0;
    for (std::size_t t = 0; t + 2 < list.indices.size(); t += 3) {
        const plat::Vertex& a = list.vertices[list.indices[t]];
        const plat::Vertex& b = list.vertices[list.indices[t + 1]];
        const plat::Vertex& c = list.vertices[list.indices[t + 2]];
        double area =
            std::fabs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y)) /
            2;
        sum += area * (a.a + b.a + c.a) / (3.0 * 255.0);
    }
    return sum;
}

Affine scaled(float s, Vec2 at = {}) {
    return {{s, 0}, {0, s}, at};
}

struct FillCase {
    const char* name;
    std::function<void(Tessellator&, DrawList&)> draw;
    double area;
};

TEST(Tessellate, FillsCoverTheirAreaWithAndWithoutTheSoftRim) {
    const std::vector<Vec2> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // Concave outlines: an L, and a five-pointed star (both windings).
    const std::vector<Vec2> ell{{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}};
    std::vector<Vec2> star, starCw;
    for (int i = 0; i < 10; ++i) {
        double a = kPi / 2 + i * kPi / 5, r = i % 2 ? 40.0 : 100.0;
        star.push_back({float(200 + r * std::cos(a)), float(200 + r * std::sin(a))});
    }
    starCw.assign(star.rbegin(), star.rend());
    double starArea = 0;
    for (std::size_t i = 0; i < star.size(); ++i)
        starArea += star[i].cross(star[(i + 1) % star.size()]);
    starArea = std::fabs(starArea) / 2;

    const FillCase cases[] = {
        {"square", [&](Tessellator& t, DrawList& l) { t.polygon(l, square, {}, kRed); }, 10000},
        {"L", [&](Tessellator& t, DrawList& l) { t.polygon(l, ell, {}, kRed); }, 100 * 40 + 40 * 60},
        {"star", [&](Tessellator& t, DrawList& l) { t.polygon(l, star, {}, kRed); }, starArea},
        {"star clockwise", [&](Tessellator& t, DrawList& l) { t.polygon(l, starCw, {}, kRed); }, starArea},
        {"circle",
         [](Tessellator& t, DrawList& l) {
             t.circle(l, {0, 0}, 1, scaled(80), kRed);
         },
         kPi * 80 * 80},
        {"ellipse from a stretched circle",
         [](Tessellator& t, DrawList& l) {
             t.circle(l, {0, 0}, 10, {{3, 0}, {0, -1}, {}}, kRed);
         },
         kPi * 30 * 10},
        {"capsule",
         [](Tessellator& t, DrawList& l) {
             t.capsule(l, {0, 0}, {100, 0}, 20, {}, kRed);
         },
         100 * 40 + kPi * 20 * 20},
        {"rounded box",
         [](Tessellator& t, DrawList& l) {
             t.roundedBox(l, {50, 50}, {200, 100}, 20, {}, kRed);
         },
         200 * 100 - (4 - kPi) * 20 * 20},
        {"square box",
         [](Tessellator& t, DrawList& l) {
             t.roundedBox(l, {0, 0}, {30, 40}, 0, {}, kRed);
         },
         1200},
        {"box outline",
         [](Tessellator& t, DrawList& l) {
             t.roundedBoxOutline(l, {0, 0}, {100, 60}, 0, 4, {}, kRed);
         },
         100 * 60 - 92 * 52},
        {"rounded outline",
         [](Tessellator& t, DrawList& l) {
             t.roundedBoxOutline(l, {0, 0}, {100, 60}, 20, 4, {}, kRed);
         },
         (100 * 60 - (4 - kPi) * 400) - (92 * 52 - (4 - kPi) * 256)},
        // A border wider than the corner radius: rounded outside, square inside.
        {"thick outline on a small radius",
         [](Tessellator& t, DrawList& l) {
             t.roundedBoxOutline(l, {0, 0}, {100, 60}, 6, 10, {}, kRed);
         },
         (100 * 60 - (4 - kPi) * 36) - 80 * 40},
    };
    for (float feather : {0.0f, 1.0f}) {
        for (const FillCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (feather > 0 ? " with rim" : " hard"));
            Tessellator t;
            t.feather = feather;
            DrawList list;
            c.draw(t, list);
            expectWellFormed(list);
            EXPECT_NEAR(coverage(list), c.area, c.area * 0.01 + 2.0);
        }
    }
}

TEST(Tessellate, SoftRimFadesToClearOutsideTheOutline) {
    Tessellator t;
    t.feather = 1.0f;
    DrawList list;
    t.polygon(list, std::vector<Vec2>{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {}, kRed);
    ASSERT_FALSE(list.empty());
    for (const plat::Vertex& v : list.vertices) {
        float edge = v.a == 0 ? 0.5f : -0.5f; // half the rim outside, half inside
        EXPECT_TRUE(v.a == 0 || v.a == 255);
        EXPECT_NEAR(std::max(std::fabs(v.x - 50), std::fabs(v.y - 50)), 50 + edge, 1e-3);
    }
}

// A fill beyond an edge of the list's screen, its soft rim and all, covers no pixel and is left
// out; one that reaches the screen by as much as its rim is drawn whole.
TEST(Tessellate, FillsWhollyOffTheScreenAreLeftOut) {
    struct Case {
        const char* where;
        Vec2 min, max;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {"inside", {10, 10}, {50, 50}, true},
        {"across the left edge", {-40, 10}, {5, 50}, true},
        {"left of it, rim on it", {-40, 10}, {-0.2f, 50}, true},
        {"left of it", {-40, 10}, {-3, 50}, false},
        {"right of it", {203, 10}, {240, 50}, false},
        {"above it", {10, -50}, {50, -3}, false},
        {"below it", {10, 103}, {50, 150}, false},
        {"round the whole screen", {-50, -50}, {250, 150}, true},
    };
    for (const Case& c : cases) {
        Tessellator t;
        DrawList list;
        list.screen = {200, 100};
        t.polygon(list, std::vector<Vec2>{c.min, {c.max.x, c.min.y}, c.max, {c.min.x, c.max.y}}, {}, kRed);
        EXPECT_EQ(list.empty(), !c.drawn) << c.where;
        // A list for no screen in particular draws everything.
        list.screen = {};
        list.clear();
        t.polygon(list, std::vector<Vec2>{c.min, {c.max.x, c.min.y}, c.max, {c.min.x, c.max.y}}, {}, kRed);
        EXPECT_FALSE(list.empty()) << c.where;
    }
}

TEST(Tessellate, CircleSegmentsGrowWithScreenSize) {
    Tessellator t;
    int small = t.circleSegments(2), medium = t.circleSegments(40), big = t.circleSegments(400);
    EXPECT_LT(small, medium);
    EXPECT_LT(medium, big);
    for (int n : {small, medium, big, t.circleSegments(1e9f), t.circleSegments(0), t.circleSegments(-5)}) {
        EXPECT_EQ(n % 4, 0);
        EXPECT_GE(n, 8);
        EXPECT_LE(n, 512);
    }
    // Smooth: a 400 px circle's chords bulge less than half a pixel.
    EXPECT_LT(400 * (1 - std::cos(kPi / big)), 0.5);
}

TEST(Tessellate, StrokesCoverTheirAreaWithoutOverlaps) {
    const double r = 5, w = 10, len = 100;
    const std::vector<Vec2> straight{{0, 0}, {100, 0}};
    const std::vector<Vec2> corner{{0, 0}, {100, 0}, {100, 100}};
    struct Case {
        const char* name;
        const std::vector<Vec2>* points;
        LineJoin join;
        double area;
    };
    const Case cases[] = {
        {"round caps", &straight, LineJoin::Round, len * w + kPi * r * r},
        {"flat caps", &straight, LineJoin::Miter, len * w},
        // Two overlapping segments: the inner corner square is shared, the outer corner is a
        // quarter disc when round and a full square when mitred.
        {"round corner", &corner, LineJoin::Round, 2 * len * w - r * r + kPi * r * r * 1.25},
        {"mitred corner", &corner, LineJoin::Miter, 2 * len * w},
    };
    for (float feather : {0.0f, 1.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (feather > 0 ? " with rim" : " hard"));
            Tessellator t;
            t.feather = feather;
            DrawList list;
            t.polyline(list, *c.points, float(w), {}, kRed, c.join);
            expectWellFormed(list);
            EXPECT_NEAR(coverage(list), c.area, c.area * 0.01 + 2.0);
        }
    }
}

TEST(Tessellate, StrokeWidthFollowsTheTransform) {
    Tessellator t;
    t.feather = 0;
    DrawList list;
    const std::vector<Vec2> pts{{0, 0}, {10, 0}};
    t.polyline(list, pts, 1, scaled(10), kRed, LineJoin::Miter);
    EXPECT_NEAR(coverage(list), 100 * 10, 1.0);
}

TEST(Tessellate, ClosedStrokeAndSharpTurnsStaySane) {
    // A zig-zag with hairpin turns, and a full reversal.
    const std::vector<Vec2> zigzag{{0, 0}, {100, 2}, {0, 4}, {100, 6}, {0, 0}};
    for (LineJoin join : {LineJoin::Round, LineJoin::Miter}) {
        Tessellator t;
        DrawList list;
        t.polyline(list, zigzag, 8, {}, kRed, join);
        expectWellFormed(list);
        for (const plat::Vertex& v : list.vertices) {
            // Mitres are bevelled before they spike far past the corners.
            EXPECT_GT(v.x, -30);
            EXPECT_LT(v.x, 130);
        }
    }
    Tessellator t;
    DrawList list;
    std::vector<plat::StrokePoint> ring;
    for (Vec2 p : std::vector<Vec2>{{0, 0}, {50, 0}, {50, 50}, {0, 50}})
        ring.push_back({p, 4, kRed});
    t.feather = 0;
    t.stroke(list, ring, {}, LineJoin::Miter, true);
    expectWellFormed(list);
    EXPECT_NEAR(coverage(list), 54.0 * 54 - 46.0 * 46, 2.0);
}

TEST(Tessellate, DegenerateInputDrawsNothingOrADotButNeverGarbage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Tessellator t;
    DrawList list;
    t.polygon(list, std::vector<Vec2>{}, {}, kRed);
    t.polygon(list, std::vector<Vec2>{{0, 0}, {1, 1}}, {}, kRed);
    t.polygon(list, std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {}, kRed); // no area
    t.polygon(list, std::vector<Vec2>{{0, 0}, {nan, 1}, {2, 0}}, {}, kRed);
    t.circle(list, {0, 0}, 0, {}, kRed);
    t.circle(list, {0, 0}, -3, {}, kRed);
    t.circle(list, {0, 0}, 5, {{0, 0}, {0, 0}, {}}, kRed); // squashed flat
    t.polyline(list, std::vector<Vec2>{}, 3, {}, kRed);
    t.polyline(list, std::vector<Vec2>{{1, 1}, {nan, nan}}, 3, {}, kRed, LineJoin::Miter);
    t.polyline(list, std::vector<Vec2>{{0, 0}, {5, 5}}, 0, {}, kRed);
    expectWellFormed(list);
    EXPECT_TRUE(list.empty());

    // A line that never moves is a dot with round caps, and nothing with flat ones.
    const std::vector<Vec2> still{{10, 10}, {10, 10}, {10, 10}};
    t.feather = 0;
    t.polyline(list, still, 20, {}, kRed, LineJoin::Miter);
    EXPECT_TRUE(list.empty());
    t.polyline(list, still, 20, {}, kRed, LineJoin::Round);
    expectWellFormed(list);
    EXPECT_NEAR(coverage(list), kPi * 100, 3.0);

    // A self-crossing outline is not simple, but still yields triangles in range.
    list.clear();
    t.polygon(list, std::vector<Vec2>{{0, 0}, {10, 10}, {10, 0}, {0, 10}, {5, -5}}, {}, kRed);
    expectWellFormed(list);
}

// Shapes are mapped to the screen and cleaned several points at a time where the processor allows;
// outlines given in screen points one at a time. Both must keep and drop the same points.
TEST(Tessellate, OutlinesMappedToTheScreenMatchTheSamePointsGivenOnIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Vec2> octagon{{10, 0}, {7, 7}, {0, 10}, {-7, 7}, {-10, 0}, {-7, -7}, {0, -10}, {7, -7}};
    const auto with = [&](std::vector<Vec2> v, std::size_t at, Vec2 p) {
        v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), p);
        return v;
    };
    struct Case {
        const char* name;
        std::vector<Vec2> points;
    };
    const Case cases[] = {
        {"plain", octagon},
        {"repeat inside a run of four", with(octagon, 2, octagon[1])},
        {"repeat starting a run of four", with(octagon, 4, octagon[3])},
        {"first point twice", with(octagon, 1, octagon[0])},
        {"closed on its first point", with(octagon, 8, octagon[0])},
        {"nearly repeated", with(octagon, 5, octagon[4] + Vec2{1e-6f, 0})},
        {"not finite late on", with(octagon, 7, {nan, 1})},
        {"concave", {{0, 0}, {4, 0}, {4, 4}, {3, 1}, {2, 4}, {1, 1}, {0, 4}, {-1, 2}, {-2, 0}}},
        {"three points", {{0, 0}, {4, 0}, {0, 4}}},
    };
    // Turned, squashed and placed so that some outlines reach past the screen's left edge.
    const Affine toScreen{{9.5f, 3.25f}, {-1.5f, 7.75f}, {40.3f, 60.1f}};
    for (const Case& c : cases)
        for (std::size_t start = 0; start < c.points.size(); ++start) { // each point in each place
            SCOPED_TRACE(std::string(c.name) + ", from point " + std::to_string(start));
            std::vector<Vec2> points(c.points.begin() + static_cast<std::ptrdiff_t>(start), c.points.end());
            points.insert(points.end(), c.points.begin(),
                          c.points.begin() + static_cast<std::ptrdiff_t>(start));
            std::vector<Vec2> onScreen;
            for (Vec2 p : points)
                onScreen.push_back(toScreen.apply(p));
            Tessellator mapped, given;
            DrawList a, b;
            a.screen = b.screen = {200, 150};
            a.shift = b.shift = {3, 0}; // so that what is drawn records how far it reaches
            mapped.polygon(a, points, toScreen, kRed);
            given.fillOutline(b, onScreen, kRed);
            ASSERT_EQ(a.vertices.size(), b.vertices.size());
            EXPECT_EQ(a.indices, b.indices);
            for (std::size_t i = 0; i < a.vertices.size(); ++i) {
                EXPECT_EQ(a.vertices[i].x, b.vertices[i].x) << i;
                EXPECT_EQ(a.vertices[i].y, b.vertices[i].y) << i;
            }
            EXPECT_EQ(mapped.offScreen.farthestDrawn, given.offScreen.farthestDrawn);
        }
}

// Corners are worked out several at a time where the processor allows, and the rest one at a time.
// Where an outline starts decides which corners go which way; each corner's rim must not change.
TEST(Tessellate, EachCornersRimIsTheSameWhereverTheOutlineStarts) {
    std::vector<Vec2> outline; // seven corners, one of them reflex
    for (int i = 0; i < 7; ++i) {
        double a = 0.3 + i * 2 * kPi / 7, r = i == 3 ? 30.0 : 80.0;
        outline.push_back({float(100 + r * std::cos(a)), float(100 + r * std::sin(a))});
    }
    const std::size_t n = outline.size();
    Tessellator t;
    DrawList first;
    t.polygon(first, outline, {}, kRed);
    ASSERT_EQ(first.vertices.size(), 2 * n);
    for (std::size_t start = 1; start < n; ++start) {
        SCOPED_TRACE(start);
        std::vector<Vec2> turned(outline.begin() + static_cast<std::ptrdiff_t>(start), outline.end());
        turned.insert(turned.end(), outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(start));
        DrawList list;
        t.polygon(list, turned, {}, kRed);
        ASSERT_EQ(list.vertices.size(), 2 * n);
        for (std::size_t k = 0; k < n; ++k)
            for (std::size_t ring : {0u, 1u}) {
                const plat::Vertex& was = first.vertices[ring * n + (k + start) % n];
                const plat::Vertex& is = list.vertices[ring * n + k];
                EXPECT_EQ(is.x, was.x) << k;
                EXPECT_EQ(is.y, was.y) << k;
                EXPECT_EQ(is.a, was.a) << k;
            }
    }
}

TEST(Tessellate, HairlinesFadeRatherThanVanish) {
    Tessellator t;
    t.feather = 1.0f;
    DrawList list;
    t.polyline(list, std::vector<Vec2>{{0, 0}, {100, 0}}, 0.25f, {}, kRed, LineJoin::Miter);
    expectWellFormed(list);
    EXPECT_NEAR(coverage(list), 25.0, 3.0);
}

TEST(Tessellate, ShapesUseTheTintAndTheSolidTexel) {
    Tessellator t;
    DrawList list;
    list.setSolidUv({0.25f, 0.75f});
    plat::Shape s = plat::Shape::circle({0, 0}, 10, plat::rgb(0x80ff40));
    t.shape(list, s, {}, plat::Color{1, 0.5f, 1, 0.5f});
    ASSERT_FALSE(list.empty());
    for (const plat::Vertex& v : list.vertices) {
        EXPECT_EQ(v.u, 0.25f);
        EXPECT_EQ(v.v, 0.75f);
        EXPECT_EQ(v.r, 0x80);
        EXPECT_EQ(v.g, 0x80);
        EXPECT_EQ(v.b, 0x40);
        EXPECT_TRUE(v.a == 128 || v.a == 0);
    }
    std::size_t before = list.vertices.size();
    t.shape(list, s, {}, plat::Color{1, 1, 1, 0}); // fully clear: skipped
    EXPECT_EQ(list.vertices.size(), before);
}

TEST(DrawList, ClearKeepsCapacity) {
    DrawList list;
    Tessellator t;
    t.circle(list, {0, 0}, 100, {}, kRed);
    auto vcap = list.vertices.capacity(), icap = list.indices.capacity();
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.vertices.capacity(), vcap);
    EXPECT_EQ(list.indices.capacity(), icap);
}

TEST(DrawList, ColoursClampAndRound) {
    EXPECT_EQ(plat::toRgba8({2.0f, -1.0f, 0.5f, std::numeric_limits<float>::quiet_NaN()}),
              (Rgba8{255, 0, 128, 0}));
    EXPECT_EQ(plat::toRgba8(plat::rgb(0x123456)), (Rgba8{0x12, 0x34, 0x56, 255}));
}

} // namespace
