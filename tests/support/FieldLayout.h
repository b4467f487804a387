#pragma once

// Where field objects' drawings reach and where the HUD's widgets lie, for the layout tests that
// keep the two apart.
#include "platform/Object.h"
#include "platform/Renderers.h"
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

namespace layout {

using plat::Image;
using plat::Label;
using plat::Object;
using plat::ObjectHandle;
using plat::Panel;
using plat::Shape;
using plat::ShapeRenderer;
using plat::Vec2;

// How far a drawing reaches from an origin, in world units.
struct Reach {
    Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    void add(Vec2 p, float r = 0.0f) {
        min = {std::min(min.x, p.x - r), std::min(min.y, p.y - r)};
        max = {std::max(max.x, p.x + r), std::max(max.y, p.y + r)};
    }
    void add(const Reach& o) {
        add(o.min);
        add(o.max);
    }
};

// Every shape under `o`, hidden ones too: the health bar and the raised bow come and go.
inline void addShapes(const Object& o, Vec2 origin, Reach& reach) {
    if (const auto* r = o.find<ShapeRenderer>()) {
        const float k = std::fabs(o.worldScale().x);
        for (const Shape& sh : r->shapes)
            switch (sh.kind) {
            case Shape::Kind::Polygon:
                for (Vec2 p : sh.points)
                    reach.add(o.toWorld(p) - origin);
                break;
            case Shape::Kind::Circle:
                reach.add(o.toWorld(sh.center) - origin, sh.radius * k);
                break;
            case Shape::Kind::Capsule:
                reach.add(o.toWorld(sh.a) - origin, sh.radius * k);
                reach.add(o.toWorld(sh.b) - origin, sh.radius * k);
                break;
            case Shape::Kind::RoundedBox:
                for (Vec2 c : {Vec2{-0.5f, -0.5f}, Vec2{0.5f, -0.5f}, Vec2{0.5f, 0.5f}, Vec2{-0.5f, 0.5f}})
                    reach.add(o.toWorld(sh.center + Vec2{c.x * sh.size.x, c.y * sh.size.y}) - origin);
                break;
            }
    }
    for (ObjectHandle c : o.children())
        if (const Object* child = c.get()) addShapes(*child, origin, reach);
}

struct Rect {
    Vec2 min, max;
    bool meets(const Rect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// Widgets that show something: a picture, a panel or words.
inline bool draws(const Object& o) {
    if (const auto* i = o.find<Image>(); i && i->enabled() && (i->picture || i->color.a > 0)) return true;
    if (const auto* p = o.find<Panel>(); p && p->enabled()) return true;
    if (const auto* l = o.find<Label>(); l && l->enabled() && !l->text.empty()) return true;
    return false;
}

} // namespace layout
