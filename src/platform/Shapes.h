#pragma once

#include "platform/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {

// One filled primitive of a drawing, in the drawing's local units.
struct Shape {
    enum class Kind { Polygon, Circle, Capsule, RoundedBox };
    Kind kind = Kind::Polygon;
    Color color;
    std::vector<Vec2> points; // Polygon: convex or simple outline, counter-clockwise
    Vec2 center;              // Circle, RoundedBox
    Vec2 size;                // RoundedBox: full width and height
    Vec2 a, b;                // Capsule: the two end centres
    float radius = 0.0f;      // Circle, Capsule, RoundedBox corner

    bool operator==(const Shape&) const = default;

    static Shape polygon(std::vector<Vec2> pts, Color c) {
        Shape s;
        s.kind = Kind::Polygon;
        s.points = std::move(pts);
        s.color = c;
        return s;
    }
    static Shape circle(Vec2 centre, float r, Color c) {
        Shape s;
        s.kind = Kind::Circle;
        s.center = centre;
        s.radius = r;
        s.color = c;
        return s;
    }
    static Shape capsule(Vec2 from, Vec2 to, float r, Color c) {
        Shape s;
        s.kind = Kind::Capsule;
        s.a = from;
        s.b = to;
        s.radius = r;
        s.color = c;
        return s;
    }
    static Shape box(Vec2 centre, Vec2 size, Color c, float cornerRadius = 0.0f) {
        Shape s;
        s.kind = Kind::RoundedBox;
        s.center = centre;
        s.size = size;
        s.radius = cornerRadius;
        s.color = c;
        return s;
    }
};

// A picture made of shapes, for image widgets (drawn into the widget's rectangle, whose
// local space runs from (-0.5, -0.5) to (0.5, 0.5)) and shape renderers alike.
struct Picture {
    std::string name;
    std::vector<Shape> shapes;
};
using PictureRef = std::shared_ptr<const Picture>;

} // namespace plat
