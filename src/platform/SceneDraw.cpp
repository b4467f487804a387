#include "platform/SceneDraw.h"

#include "platform/Camera.h"
#include "platform/FunctionRef.h"
#include "platform/GlyphAtlas.h"
#include "platform/Object.h"
#include "platform/Renderers.h"
#include "platform/TextLayout.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

namespace plat {

namespace {

constexpr Color kNoCameraBackground = rgb(0x000000);
constexpr Color kWhite = rgb(0xffffff);
// What the UI's kept drawings draw afresh, through one instance of the keeping for all three kinds:
// each of its copies weighs more than a kilobyte in the browser's download.
using UiDrawing = FunctionRef<void()>;

Affine objectToWorld(const Object& o) {
    Vec2 origin = o.toWorld({0.0f, 0.0f});
    return {o.toWorld({1.0f, 0.0f}) - origin, o.toWorld({0.0f, 1.0f}) - origin, origin};
}

// Without its jolt, which moves the finished picture instead.
Affine cameraToScreen(const Camera& cam, Vec2 screenPixels) {
    Vec2 origin = cam.worldToScreenAtRest({0.0f, 0.0f}, screenPixels);
    return {cam.worldToScreenAtRest({1.0f, 0.0f}, screenPixels) - origin,
            cam.worldToScreenAtRest({0.0f, 1.0f}, screenPixels) - origin, origin};
}

void shiftVertices(DrawList& out, std::size_t from, Vec2 by) {
    for (std::size_t i = from; i < out.vertices.size(); ++i) {
        out.vertices[i].x += by.x;
        out.vertices[i].y += by.y;
    }
}

Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float progress(float age, float lifetime) {
    return lifetime > 0.0f ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1.0f;
}

} // namespace

void SceneDrawer::build(const World& world, Vec2 screenPixels, const GlyphAtlas& atlas, DrawList& out) {
    ++builds_;
    out.clear();
    out.screen = screenPixels;
    out.setSolidUv(atlas.whiteUv());
    const Camera* cam = world.mainCamera();
    Color bg = cam ? cam->background : kNoCameraBackground;
    out.addRect({0.0f, 0.0f}, screenPixels, toRgba8(bg.withAlpha(1.0f)));
    std::swap(prefix_, lastPrefix_);
    prefix_.background = toRgba8(bg.withAlpha(1.0f));
    prefix_.screen = screenPixels;
    prefix_.items.clear();
    prefixOpen_ = true;
    if (cam) drawWorld(world, screenPixels, out);
    endStillPrefix(out, out.mark());
    drawUi(world, screenPixels, atlas, out);
    forgetUnseen();
}

void SceneDrawer::endStillPrefix(DrawList& out, const DrawList::Mark& at) {
    if (!prefixOpen_) return;
    prefixOpen_ = false;
    // A piece of its own, so that a back end keeping it in a picture finds it whole.
    out.endPieceAt(at);
    prefix_.indices = at.flatIndex;
    prefix_.vertices = at.flatVertex;
    if (!(prefix_ == lastPrefix_)) ++prefixGeneration_;
    out.stillIndices = prefix_.indices;
    out.stillVertices = prefix_.vertices;
    out.stillGeneration = prefixGeneration_;
}

SceneDrawer::StillKey SceneDrawer::stillKey(const Affine& toScreen, Color tint, const DrawList& out) const {
    StillKey key;
    key.toScreen = toScreen;
    key.tint = tint;
    key.feather = tess_.feather;
    key.tolerance = tess_.tolerance;
    key.solidUv = out.solidUv();
    return key;
}

template <class Draw>
SceneDrawer::Still* SceneDrawer::drawStill(const Component& who, const StillKey& key, bool sameContent,
                                           DrawList& out, Draw draw) {
    Still& still = still_[&who];
    // Not drawn the build before (just made, or shown again): kept at once, so that a scene's or a
    // popup's first two frames do not both tessellate all of it. Moving, it is let go next frame.
    const bool arriving = still.lastBuild == 0 || still.lastBuild + 1 != builds_;
    still.lastBuild = builds_;
    const bool same =
        still.key == key && (!still.kept || (sameContent && still.offScreen.holdsFor(out.shiftReach())));
    copied_ = same && still.kept;
    if (copied_) {
        if (out.shift == Vec2{}) {
            if (still.covers) out.noteCoversScreen();
        } else {
            // Covering the screen where it was drawn need not cover it where it is moved to.
            for (const DrawList::Box& b : still.opaque)
                out.noteOpaque(b.min, b.max);
        }
        if (out.shift == Vec2{}) {
            // Referred to, not copied: they stay as they are until the next build.
            out.refer(still.vertices, still.indices);
            return nullptr;
        }
        // Moved once made, so copied into the list's own triangles. From plain pointers, so the
        // copy is one memcpy (the browser's C++ library copies element by element from vector
        // iterators).
        const auto base = out.nextIndex();
        out.vertices.insert(out.vertices.end(), still.vertices.data(),
                            still.vertices.data() + still.vertices.size());
        const std::size_t first = out.indices.size();
        out.indices.insert(out.indices.end(), still.indices.data(),
                           still.indices.data() + still.indices.size());
        for (std::size_t i = first; i < out.indices.size(); ++i)
            out.indices[i] += base;
        return nullptr;
    }
    const std::size_t firstVertex = out.vertices.size(), firstIndex = out.indices.size();
    const std::size_t firstOpaque = out.opaqueCount();
    tess_.offScreen = {};
    draw();
    still.offScreen = tess_.offScreen;
    if (!same) {
        // Moving or changing: only the key is remembered, which costs little.
        still.key = key;
        still.kept = false;
        still.shapes.clear();
        still.picture.reset();
        if (!arriving) return nullptr;
    }
    still.vertices.assign(out.vertices.begin() + static_cast<std::ptrdiff_t>(firstVertex),
                          out.vertices.end());
    still.indices.assign(out.indices.begin() + static_cast<std::ptrdiff_t>(firstIndex), out.indices.end());
    // Counted from the item's first vertex, as a list refers to them.
    const auto base = static_cast<std::uint32_t>(firstVertex);
    for (std::uint32_t& i : still.indices)
        i -= base;
    still.kept = true;
    // Where it is opaque, for copies into shifted lists, unless too little of it is to ever cover.
    const auto opaque = out.opaqueSince(firstOpaque);
    float area = 0.0f;
    for (const DrawList::Box& b : opaque)
        area += (b.max.x - b.min.x) * (b.max.y - b.min.y);
    still.opaque.clear();
    if (area >= out.screen.x * out.screen.y) still.opaque.assign(opaque.begin(), opaque.end());
    // Judged unshifted, as it is used for copies into unshifted lists only.
    const Vec2 shift = out.shift;
    out.shift = {};
    still.covers = out.coversScreen(firstOpaque);
    out.shift = shift;
    return &still;
}

void SceneDrawer::drawShapes(DrawList& out, const ShapeRenderer& r, const Affine& toScreen) {
    auto it = still_.find(&r);
    const bool sameShapes = it != still_.end() && it->second.kept && it->second.shapes == r.shapes;
    Still* kept = drawStill(r, stillKey(toScreen, r.tint, out), sameShapes, out, [&] {
        for (const Shape& s : r.shapes)
            tess_.shape(out, s, toScreen, r.tint);
    });
    if (kept) kept->shapes = r.shapes;
}

bool SceneDrawer::dropWhatItHides(DrawList& out, DrawList::Mark& start) {
    if (start.flatIndex == 0 || !out.coversScreen()) return false;
    out.dropBefore(start);
    start = {};
    return true;
}

void SceneDrawer::forgetUnseen() {
    // Components that were not drawn this time (gone, hidden or disabled) are let go now and then.
    constexpr std::uint64_t kSweepEvery = 64;
    if (builds_ % kSweepEvery != 0) return;
    for (auto it = still_.begin(); it != still_.end();)
        it = it->second.lastBuild == builds_ ? std::next(it) : still_.erase(it);
}

SceneDrawer::Kind SceneDrawer::kindOf(Component* p) {
    const void* tag = p->kindTag();
    if (tag)
        if (auto it = kinds_.find(tag); it != kinds_.end()) return it->second;
    Kind kind = Kind::None;
    if (detail::as<ShapeRenderer>(p))
        kind = Kind::Shapes;
    else if (detail::as<LineRenderer>(p))
        kind = Kind::Line;
    else if (detail::as<TrailRenderer>(p))
        kind = Kind::Trail;
    else if (detail::as<ParticleBurst>(p))
        kind = Kind::Burst;
    if (tag) kinds_.emplace(tag, kind);
    return kind;
}

void SceneDrawer::drawWorld(const World& world, Vec2 screenPixels, DrawList& out) {
    items_.clear();
    std::uint32_t sequence = 0;
    world.forEachObject([&](const Object& o) {
        if (!o.shown()) return;
        for (const auto& c : o.components()) {
            Component* p = c.get();
            if (!p->enabled()) continue;
            switch (kindOf(p)) {
            case Kind::Shapes:
                items_.push_back({detail::as<ShapeRenderer>(p)->sortOrder, sequence++, Kind::Shapes, p});
                break;
            case Kind::Line:
                items_.push_back({detail::as<LineRenderer>(p)->sortOrder, sequence++, Kind::Line, p});
                break;
            case Kind::Trail:
                items_.push_back({detail::as<TrailRenderer>(p)->sortOrder, sequence++, Kind::Trail, p});
                break;
            case Kind::Burst:
                items_.push_back({detail::as<ParticleBurst>(p)->sortOrder, sequence++, Kind::Burst, p});
                break;
            case Kind::None:
                break;
            }
        }
    });
    // Sequence breaks ties, so a plain sort is stable without the buffer stable_sort allocates.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.sequence < b.sequence;
    });

    const Camera& cam = *world.mainCamera();
    const Affine toScreen = cameraToScreen(cam, screenPixels);
    // A jolt moves every world triangle, drawn afresh or kept, once made. What the back ends keep
    // of the still part must then stop before the world: it is not where it was the frame before.
    const bool jolted = cam.jolt.x != 0.0f || cam.jolt.y != 0.0f;
    if (jolted) {
        out.shift = cam.joltPixels(screenPixels);
        endStillPrefix(out, out.mark());
    }
    for (const Item& item : items_) {
        const Object& o = item.component->object();
        DrawList::Mark before = out.mark();
        out.beginItem();
        switch (item.kind) {
        case Kind::None: // never gathered
            break;
        case Kind::Shapes: {
            drawShapes(out, static_cast<const ShapeRenderer&>(*item.component),
                       objectToWorld(o).then(toScreen));
            if (jolted) shiftVertices(out, before.vertex, out.shift);
            dropWhatItHides(out, before);
            if (prefixOpen_ && out.indexCount() != before.flatIndex) {
                if (copied_)
                    prefix_.items.push_back(item.component);
                else
                    endStillPrefix(out, before);
            }
            continue;
        }
        case Kind::Line: {
            const auto& r = static_cast<const LineRenderer&>(*item.component);
            Affine a = r.worldSpace ? toScreen : objectToWorld(o).then(toScreen);
            Rgba8 c = toRgba8(r.color);
            if (c.a == 0) break;
            if (r.dots)
                tess_.dots(out, r.points(), r.width * 0.5f, a, c);
            else if (r.dash > 0.0f)
                dashedLine(out, r, a, c);
            else
                tess_.polyline(out, r.points(), r.width, a, c, LineJoin::Round);
            lineEnds(out, r, a, c);
            break;
        }
        case Kind::Trail: {
            const auto& r = static_cast<const TrailRenderer&>(*item.component);
            // Older points fade out and narrow, so the ribbon tapers to its tail.
            stroke_.clear();
            for (const TrailRenderer::Point& p : r.points()) {
                float t = progress(p.age, r.lifetime);
                stroke_.push_back(
                    {p.at, r.width * (1.0f - 0.65f * t), toRgba8(r.color.withAlpha(r.color.a * (1.0f - t)))});
            }
            tess_.stroke(out, stroke_, toScreen, LineJoin::Round);
            break;
        }
        case Kind::Burst: {
            const auto& r = static_cast<const ParticleBurst&>(*item.component);
            for (const ParticleBurst::Particle& p : r.particles()) {
                float t = progress(p.age, p.lifetime);
                float size = r.sizeStart + (r.sizeEnd - r.sizeStart) * t;
                Rgba8 c = toRgba8(lerp(r.colorStart, r.colorEnd, t));
                if (size > 0.0f && c.a > 0) tess_.circle(out, p.at, size * 0.5f, toScreen, c);
            }
            break;
        }
        }
        if (jolted) shiftVertices(out, before.vertex, out.shift);
        dropWhatItHides(out, before);
        if (out.indexCount() != before.flatIndex) endStillPrefix(out, before); // drawn afresh each frame
    }
    out.shift = {};
}

namespace {
constexpr float kLongestDashedLine = 4096.0f; // in dashes
} // namespace

void SceneDrawer::dashedLine(DrawList& out, const LineRenderer& line, const Affine& toScreen, Rgba8 c) {
    const std::vector<Vec2>& pts = line.points();
    bool inDash = true;
    float left = line.dash; // of the current dash or gap
    linePoints_.clear();
    if (!pts.empty()) linePoints_.push_back(pts[0]);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        Vec2 from = pts[i - 1];
        const Vec2 to = pts[i];
        float segment = (to - from).length();
        // A point off at infinity (a pointer on a screen of no size) or a line longer than the
        // screen could ever show would otherwise never end its dashes.
        if (!std::isfinite(segment) || segment > kLongestDashedLine * line.dash) {
            linePoints_.clear();
            continue;
        }
        while (segment > 0.0f) {
            const float step = std::min(left, segment);
            const Vec2 at = from + (to - from) * (step / segment);
            if (inDash) linePoints_.push_back(at);
            segment -= step;
            left -= step;
            from = at;
            if (left <= 0.0f) {
                if (inDash) tess_.polyline(out, linePoints_, line.width, toScreen, c, LineJoin::Round);
                linePoints_.clear();
                inDash = !inDash;
                left = line.dash;
                if (inDash) linePoints_.push_back(from);
            }
        }
    }
    if (inDash && linePoints_.size() > 1)
        tess_.polyline(out, linePoints_, line.width, toScreen, c, LineJoin::Round);
}

void SceneDrawer::lineEnds(DrawList& out, const LineRenderer& line, const Affine& toScreen, Rgba8 c) {
    const std::vector<Vec2>& pts = line.points();
    if (pts.empty()) return;
    if (line.startRing > 0.0f) {
        constexpr int kSides = 24;
        linePoints_.clear();
        for (int i = 0; i <= kSides; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / kSides;
            linePoints_.push_back(pts.front() + Vec2{std::cos(a), std::sin(a)} * line.startRing);
        }
        tess_.polyline(out, linePoints_, line.width, toScreen, c, LineJoin::Round);
    }
    if (line.endDisc > 0.0f)
        tess_.dots(out, std::span<const Vec2>(&pts.back(), 1), line.endDisc, toScreen, c);
}

void SceneDrawer::drawUi(const World& world, Vec2 screenPixels, const GlyphAtlas& atlas, DrawList& out) {
    const float scale = world.ui().scale(screenPixels);
    const Affine screen{};
    forEachWidget(world, screenPixels, [&](Object& o, const ScreenRect& rect) {
        DrawList::Mark before = out.mark();
        out.beginItem();
        Color tint = kWhite;
        if (const auto* b = o.find<Button>(); b && b->enabled() && b->pressedNow()) tint = b->pressedTint;
        const Vec2 centre = rect.center(), size = rect.size();

        if (const auto* p = o.find<Panel>(); p && p->enabled()) {
            const float radius = p->cornerRadius * scale, lineWidth = p->outlineWidth * scale;
            const Color fillColor = multiply(p->color, tint), lineColor = multiply(p->outline, tint);
            StillKey key = stillKey(screen, fillColor, out);
            key.secondTint = lineColor;
            key.extra = {centre.x, centre.y, size.x, size.y, radius, lineWidth};
            drawStill(*p, key, true, out, UiDrawing([&] {
                Rgba8 fill = toRgba8(fillColor);
                if (fill.a > 0) tess_.roundedBox(out, centre, size, radius, screen, fill);
                Rgba8 line = toRgba8(lineColor);
                if (line.a > 0 && lineWidth > 0.0f)
                    tess_.roundedBoxOutline(out, centre, size, radius, lineWidth, screen, line);
            }));
        }

        if (const auto* img = o.find<Image>(); img && img->enabled()) {
            Color c = multiply(img->color, tint);
            if (img->picture) {
                // The picture's unit square, y up, stretched over the rectangle. A picture never
                // changes once made, so its address (held while kept) stands for its shapes.
                Affine a{{size.x, 0.0f}, {0.0f, -size.y}, centre};
                StillKey key = stillKey(a, c, out);
                key.content = img->picture.get();
                Still* kept = drawStill(*img, key, true, out, UiDrawing([&] {
                    for (const Shape& s : img->picture->shapes)
                        tess_.shape(out, s, a, c);
                }));
                if (kept) kept->picture = img->picture;
            } else if (Rgba8 solid = toRgba8(c); solid.a > 0) {
                // No picture: a plain rectangle in the colour (fades, backdrops).
                out.addRect(rect.min, rect.max, solid);
            }
        }

        if (const auto* l = o.find<Label>(); l && l->enabled() && !l->text.empty()) {
            TextStyle style;
            style.size = l->fontSize * scale;
            style.bold = l->bold;
            style.align = l->align;
            const Color c = multiply(l->color, tint);
            // Laid out again only when its text, look or place changed, or the atlas was laid out anew.
            StillKey key = stillKey(screen, c, out);
            key.secondTint = l->shadow;
            const auto look = static_cast<float>(static_cast<int>(style.align) * 2 + (style.bold ? 1 : 0));
            key.extra = {rect.min.x, rect.min.y, rect.max.x, rect.max.y, style.size, look};
            auto it = still_.find(l);
            const bool sameText = it != still_.end() && it->second.kept && it->second.text == l->text &&
                                  it->second.atlasLayout == atlas.layout();
            Still* kept = drawStill(*l, key, sameText, out, UiDrawing([&] {
                if (l->shadow.a > 0.0f) {
                    float d = std::max(1.0f, std::round(style.size * 0.05f));
                    style.color = l->shadow.withAlpha(l->shadow.a * c.a);
                    drawText(out, atlas, l->text, {rect.min + Vec2{d, d}, rect.max + Vec2{d, d}}, style);
                }
                style.color = c;
                drawText(out, atlas, l->text, rect, style);
            }));
            if (kept) {
                kept->text = l->text;
                kept->atlasLayout = atlas.layout();
            }
        }
        dropWhatItHides(out, before);
    });
}

void buildDrawList(const World& world, Vec2 screenPixels, const GlyphAtlas& atlas, DrawList& out) {
    thread_local SceneDrawer drawer;
    drawer.build(world, screenPixels, atlas, out);
}

} // namespace plat
