#pragma once

#include "platform/DrawList.h"
#include "platform/Math.h"
#include "platform/Shapes.h"

#include <limits>
#include <span>
#include <vector>

namespace plat {

// Maps local units to screen pixels: a linear part (the images of the local axes) and an offset.
struct Affine {
    Vec2 ex{1.0f, 0.0f};
    Vec2 ey{0.0f, 1.0f};
    Vec2 origin{};

    Vec2 apply(Vec2 p) const { return origin + ex * p.x + ey * p.y; }
    Vec2 applyVector(Vec2 v) const { return ex * v.x + ey * v.y; }
    // The most a length can grow, and the growth of a typical length (square root of the area scale).
    float maxScale() const;
    float meanScale() const;
    // This map, then `outer`.
    Affine then(const Affine& outer) const;
    constexpr bool operator==(const Affine&) const = default;
};

enum class LineJoin {
    Round, // round joins and round caps
    Miter, // mitred joins (bevelled when very sharp) and flat caps
};

struct StrokePoint {
    Vec2 at;
    float width; // full width, in the same units as `at`
    Rgba8 color;
};

// Turns shapes into triangles. Edges get a thin soft rim (`feather` pixels wide, half inside the
// outline and half outside) that stands in for anti-aliasing. Holds scratch space, so reuse one.
class Tessellator {
  public:
    float feather = 1.0f;   // pixels; 0 for hard edges
    float tolerance = 0.2f; // pixels a curve may stray from its chords

    void shape(DrawList& out, const Shape& s, const Affine& toScreen, Color tint = {});

    // A simple outline in either winding; concave ones are ear-clipped.
    void polygon(DrawList& out, std::span<const Vec2> points, const Affine& toScreen, Rgba8 c);
    void circle(DrawList& out, Vec2 centre, float radius, const Affine& toScreen, Rgba8 c);
    void capsule(DrawList& out, Vec2 a, Vec2 b, float radius, const Affine& toScreen, Rgba8 c);
    void roundedBox(DrawList& out, Vec2 centre, Vec2 size, float cornerRadius, const Affine& toScreen,
                    Rgba8 c);
    // A border `width` thick just inside the edge of a rounded box.
    void roundedBoxOutline(DrawList& out, Vec2 centre, Vec2 size, float cornerRadius, float width,
                           const Affine& toScreen, Rgba8 c);

    void polyline(DrawList& out, std::span<const Vec2> points, float width, const Affine& toScreen, Rgba8 c,
                  LineJoin join = LineJoin::Round);
    // A line whose width and colour vary along it (widths in local units).
    void stroke(DrawList& out, std::span<const StrokePoint> points, const Affine& toScreen, LineJoin join,
                bool closed = false);
    void dots(DrawList& out, std::span<const Vec2> points, float radius, const Affine& toScreen, Rgba8 c);

    // Fills a simple outline given in screen pixels, either winding.
    void fillOutline(DrawList& out, std::span<const Vec2> screenPoints, Rgba8 c);

    // Chords for a full circle of this radius in pixels: more for bigger circles, a multiple of 4.
    int circleSegments(float screenRadius) const;

    // How far beyond the screen's edges (pixels) the outlines filled since the last reset lay: the
    // nearest of those left out as off it, and the farthest of those drawn. What was drawn is what
    // a list whose `shiftReach()` lies above the second and at most the first would get.
    struct OffScreen {
        float nearestLeftOut = std::numeric_limits<float>::infinity();
        float farthestDrawn = -std::numeric_limits<float>::infinity();
        bool holdsFor(float reach) const { return farthestDrawn < reach && reach <= nearestLeftOut; }
    };
    OffScreen offScreen;

  private:
    void transformed(std::span<const Vec2> local, const Affine& toScreen);
    // The corners of a circle of `segments` chords and radius 1 round the origin.
    const std::vector<Vec2>& unitCircle(int segments);
    void appendArc(Vec2 centre, float radius, float fromDeg, float toDeg, int segments);
    void roundedBoxPoints(Vec2 centre, Vec2 size, float cornerRadius, float screenScale);
    void emitStation(DrawList& out, std::size_t point, Vec2 left, Vec2 right, bool& connect);
    void bridge(DrawList& out, std::uint32_t from, std::uint32_t to) const;
    void joinStations(DrawList& out, std::size_t i, std::size_t prev, std::size_t next, LineJoin join,
                      bool& connect);
    void capStations(DrawList& out, std::size_t i, Vec2 dir, bool start, LineJoin join, bool& connect);
    // The points of an outline as they come, less those that (nearly) repeat the last one kept,
    // with the box round those kept.
    struct Cleaner {
        bool add(Vec2 p); // false at a point that is not finite
        void finish();    // less those at the end that repeat the first
        void widen(Vec2 p);
        float* xs = nullptr;
        float* ys = nullptr;
        std::size_t n = 0;
        Vec2 lo{}, hi{};
    };
    // One for an outline of at most `most` points, kept in the first two columns.
    Cleaner cleaner(std::size_t most);
    Vec2 corner(std::size_t i) const { return {column_[0][i], column_[1][i]}; }
    void fillMapped(DrawList& out, std::span<const Vec2> local, const Affine& toScreen, Rgba8 c);
    void fillCleaned(DrawList& out, Cleaner& keep, Rgba8 c);
    void earClip(DrawList& out, std::uint32_t base, std::size_t n, float orient);
    // An outline (with its rim) within this box that lies wholly beyond an edge of the list's
    // screen covers no pixel; under a shift, beyond the screen widened by how far it reaches.
    bool whollyOffScreen(const DrawList& out, Vec2 lo, Vec2 hi);
    // A filled outline of four corners that is an upright rectangle tells the list where it is opaque.
    void noteUprightRect(DrawList& out, float rim) const;

    std::vector<Vec2> local_;
    std::vector<Vec2> screen_;
    // Scratch that only grows, written through pointers: the outline being filled, a column for
    // each of its coordinates and of what is worked out from them, `rows_` apart (set afresh for
    // each outline).
    static constexpr std::size_t kScratchColumns = 7;
    std::vector<float> columns_;
    float* column_[kScratchColumns] = {};
    std::size_t rows_ = 0;
    std::vector<Vertex> ringVertices_;
    std::vector<std::vector<Vec2>> unitCircles_; // by number of segments
    std::vector<std::uint32_t> ring_;
    // What ear clipping last found of a corner, and the neighbours it had then.
    struct Judged {
        static constexpr std::uint32_t kReflex = 0xffffffffu; // as blocker: turns the wrong way
        std::uint32_t prev = kReflex, next = kReflex;         // none: not judged yet
        std::uint32_t blocker = kReflex;                      // a corner inside its ear
        bool inRing = true;
    };
    std::vector<Judged> judged_;
    struct ShapeColour {
        Color colour, tint;
        Rgba8 bytes;
    };
    ShapeColour shapeColour_{{}, {}, toRgba8({})}; // the last shape's
    std::vector<StrokePoint> strokeLocal_;
    std::vector<StrokePoint> strokeScreen_;
    std::uint32_t lastStation_ = 0;
};

} // namespace plat
