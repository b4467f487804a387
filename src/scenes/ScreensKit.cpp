/*
 * Draws the panels, ribbons, buttons, badges and veils that the screens share, and assembles them
 * into widgets in a world. Each public face function builds a key from its arguments and passes it
 * to a cache, which calls the matching draw function only on a miss. The widget helpers build on
 * one another: widget() spawns and places an object, image() and label() give it content, and
 * board(), ribbon(), button() and iconRow() combine those. Drawing and caption placement both
 * start from the same size, so proportions used on both sides have to change together.
 */
#include "scenes/ScreensKit.h"

#include "scenes/Pictures.h"

#include "platform/DrawList.h"
#include "platform/Object.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace game::screens {

using pictures::Sketch;
using plat::Color;
using plat::Vec2;

namespace {

struct ToneColors {
    Color top, lip;
};

// The switch has no default, so a compiler that checks enum switches can point out a tone added
// without colours. The grey pair after it covers a value outside the enum.
ToneColors colorsOf(Tone t) {
    switch (t) {
    case Tone::Green:
        return {plat::rgb(0x5cb85c), plat::rgb(0x3a8a3e)};
    case Tone::Wood:
        return {plat::rgb(0xa8703a), plat::rgb(0x774b22)};
    case Tone::Gold:
        return {plat::rgb(0xf0b63a), plat::rgb(0xbf861b)};
    case Tone::Red:
        return {plat::rgb(0xe0554d), plat::rgb(0xa3322b)};
    case Tone::Blue:
        return {plat::rgb(0x4a90d9), plat::rgb(0x2d67a6)};
    case Tone::Orange:
        return {plat::rgb(0xec8a2e), plat::rgb(0xb45f17)};
    }
    return {plat::rgb(0x888888), plat::rgb(0x555555)};
}

// A button face's parts, from its size.
struct FaceMetrics {
    float radius, shadow, lip, inset;
    float topBottom; // where the raised top ends
};

// Works from the height alone. For a height of 156 the radius is capped at 30, the shadow is 10
// and the lip 11, so the raised top ends at 156 - 10 - 7 - 11 = 128. The floors of 6 keep the
// shadow and lip visible on low buttons. Drawing, faceMiddle() and the caption box all read these
// numbers, which keeps them aligned.
FaceMetrics metricsOf(Vec2 size) {
    FaceMetrics m{};
    m.radius = std::min(30.0f, size.y * 0.24f);
    m.shadow = std::round(std::max(6.0f, size.y * 0.065f));
    m.lip = std::round(std::max(6.0f, size.y * 0.07f));
    m.inset = 7.0f;
    m.topBottom = size.y - m.shadow - m.inset - m.lip;
    return m;
}

// Faces depend only on what they are asked for, and the play scene is rebuilt at every level:
// each is drawn once and shared.
template <class Key, class Make> plat::PictureRef remembered(const Key& key, Make make) {
    // The map belongs to one pair of Key and Make types. Each lambda has its own type, so badges
    // and pills keep separate maps although their keys look alike. Entries are never removed, and
    // there is no lock, so calls have to come from one thread.
    static std::map<Key, plat::PictureRef> cache;
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, make()).first;
    return it->second;
}

// Paints from back to front: each box covers the middle of the one before and leaves a rim of it
// showing. The radius shrinks by the same amount as the inset, which keeps the rims even around
// the corners.
plat::PictureRef drawBoard(Vec2 size, Board kind) {
    Sketch s(size);
    const float r = std::min(34.0f, size.y * 0.2f);
    const float shadow = kind == Board::Plaque ? 6.0f : 12.0f;
    // The lowest `shadow` pixels are left to the drop shadow, so all insets are measured from
    // `max` and not from `size`.
    const Vec2 max{size.x, size.y - shadow};
    auto inset = [&](float d, float extra = 0.0f) { return std::pair{Vec2{d, d}, max - Vec2{d, d + extra}}; };
    s.box({0, shadow}, size, r, ink::kShadow);
    switch (kind) {
    case Board::Wood: {
        s.box({0, 0}, max, r, ink::kEdge);
        auto [t0, t1] = inset(4);
        s.box(t0, t1, r - 4, ink::kTrim);
        auto [l0, l1] = inset(9);
        s.box(l0, l1, r - 9, plat::rgb(0x5e3a1a));
        auto [b0, b1] = inset(11);
        s.box(b0, b1, r - 11, plat::rgb(0x8b5a2b));
        // Planks, and nails at the corners.
        for (float y = b0.y + 58.0f; y < b1.y - 30.0f; y += 58.0f)
            s.box({b0.x + 18, y}, {b1.x - 18, y + 4}, 2, plat::rgb(0x6f4520));
        s.box({b0.x + r * 0.5f, b0.y + 6}, {b1.x - r * 0.5f, b0.y + 6 + std::min(22.0f, size.y * 0.06f)}, 8,
              plat::rgb(0xffffff, 0.08f));
        for (Vec2 c : {Vec2{b0.x + 20, b0.y + 20}, Vec2{b1.x - 20, b0.y + 20}, Vec2{b0.x + 20, b1.y - 20},
                       Vec2{b1.x - 20, b1.y - 20}}) {
            s.circle(c, 7, plat::rgb(0x4a2d14));
            // Shifted up and left by one pixel, so more of the dark circle shows at the lower
            // right and the nail looks raised.
            s.circle(c - Vec2{1, 1}, 5, plat::rgb(0xd9b36a));
        }
        break;
    }
    case Board::Parchment: {
        s.box({0, 0}, max, r, plat::rgb(0x7a4e24));
        auto [t0, t1] = inset(4);
        s.box(t0, t1, r - 4, ink::kTrim);
        auto [p0, p1] = inset(9);
        s.box(p0, p1, r - 9, plat::rgb(0xf6e7c1));
        // This box and the next form a thin frame line: the second, 3 pixels further in, repaints
        // the page colour. The floors on the radius matter for boards under 120 high, where r - 20
        // would drop below 4.
        auto [i0, i1] = inset(20);
        s.box(i0, i1, std::max(4.0f, r - 20), plat::rgb(0xd9bd86));
        auto [j0, j1] = inset(23);
        s.box(j0, j1, std::max(3.0f, r - 23), plat::rgb(0xf6e7c1));
        break;
    }
    case Board::Plaque: {
        s.box({0, 0}, max, r, ink::kEdge);
        auto [t0, t1] = inset(3);
        s.box(t0, t1, r - 3, ink::kTrim);
        auto [b0, b1] = inset(7);
        s.box(b0, b1, r - 7, plat::rgb(0x4a3019));
        s.box(b0, {b1.x, b0.y + (b1.y - b0.y) * 0.45f}, r - 7, plat::rgb(0xffffff, 0.06f));
        break;
    }
    }
    return s.done("Board");
}

// All proportions come from the height; the width only stretches the band. At 900 by 150 the band
// is 120 high and runs from x = 60 to 840, while each tail is 112.5 wide and disappears behind it.
plat::PictureRef drawRibbon(Vec2 size, Color base, Color fold) {
    Sketch s(size);
    const float h = size.y, w = size.x;
    const float band = h * 0.8f, tail = h * 0.75f;
    Color foldDark = plat::multiply(fold, plat::rgb(0xb0b0b0));
    // The tails hang lower behind the band, each with a notch.
    s.polygon({{0, h * 0.3f}, {tail, h * 0.3f}, {tail, h}, {0, h}, {h * 0.3f, h * 0.65f}}, ink::kEdge);
    s.polygon({{5, h * 0.3f + 5}, {tail, h * 0.3f + 5}, {tail, h - 5}, {9, h - 5}, {h * 0.3f + 6, h * 0.65f}},
              fold);
    s.polygon({{w, h * 0.3f}, {w - tail, h * 0.3f}, {w - tail, h}, {w, h}, {w - h * 0.3f, h * 0.65f}},
              ink::kEdge);
    s.polygon({{w - 5, h * 0.3f + 5},
               {w - tail, h * 0.3f + 5},
               {w - tail, h - 5},
               {w - 9, h - 5},
               {w - h * 0.3f - 6, h * 0.65f}},
              fold);
    // The dark triangles are the folds that join band and tails. Their outer corner is at tail -
    // 0.35h = 0.4h, exactly the band's edge `x0`, so changing one of these factors alone opens a
    // gap.
    s.polygon({{tail - h * 0.35f, band}, {tail, band}, {tail, h - 5}}, foldDark);
    s.polygon({{w - tail + h * 0.35f, band}, {w - tail, band}, {w - tail, h - 5}}, foldDark);
    // The band has to come after the tails and folds, since it covers their inner parts.
    const float x0 = h * 0.4f, x1 = w - h * 0.4f;
    s.box({x0, 6}, {x1, band + 6}, 12, ink::kShadow);
    s.box({x0, 0}, {x1, band}, 12, ink::kEdge);
    s.box({x0 + 4, 4}, {x1 - 4, band - 4}, 9, ink::kTrim);
    s.box({x0 + 8, 8}, {x1 - 8, band - 8}, 6, base);
    s.box({x0 + 8, 8}, {x1 - 8, 8 + band * 0.35f}, 6, plat::rgb(0xffffff, 0.12f));
    s.box({x0 + 8, band - 8 - band * 0.18f}, {x1 - 8, band - 8}, 6, plat::rgb(0x000000, 0.12f));
    return s.done("Ribbon");
}

plat::PictureRef drawButton(Vec2 size, Tone tone, const plat::Picture* icon, bool withCaption) {
    Sketch s(size);
    const FaceMetrics m = metricsOf(size);
    const ToneColors c = colorsOf(tone);
    const Vec2 max{size.x, size.y - m.shadow};
    const float in = m.inset;
    s.box({0, m.shadow}, size, m.radius, ink::kShadow);
    s.box({0, 0}, max, m.radius, ink::kEdge);
    s.box({3, 3}, max - Vec2{3, 3}, m.radius - 3, ink::kTrim);
    // The lip colour fills the whole inner face first; the top then covers all but its lowest
    // strip, and that strip is the visible lip.
    s.box({in, in}, max - Vec2{in, in}, m.radius - in, c.lip);
    s.box({in, in}, {max.x - in, m.topBottom}, m.radius - in, c.top);
    const float glossH = (m.topBottom - in) * 0.3f;
    s.box({in + m.radius * 0.45f, in + 4}, {max.x - in - m.radius * 0.45f, in + 4 + glossH}, glossH * 0.5f,
          plat::rgb(0xffffff, 0.16f));
    if (icon) {
        // Icons centre on the raised top, not on the whole picture, which also includes the lip
        // and shadow.
        const float middle = faceMiddle(size);
        const float topH = m.topBottom - in;
        if (withCaption) {
            // button() repeats this 14 and 0.78 to find where the caption starts, so change them
            // in both places.
            float side = topH * 0.78f;
            s.icon(*icon, {in + 14 + side * 0.5f, middle}, side);
        } else {
            s.icon(*icon, {size.x * 0.5f, middle}, std::min(size.x - 2 * in, topH) * 0.86f);
        }
    }
    return s.done("ButtonFace");
}

// Takes the smaller side for the radius, so the badge stays round in an oblong widget. The body's
// radius is r - 9, so the size has to exceed 18.
plat::PictureRef drawBadge(Vec2 size, Color body) {
    Sketch s(size);
    const Vec2 c = size * 0.5f;
    const float r = std::min(size.x, size.y) * 0.5f;
    s.circle(c + Vec2{0, 3}, r - 2, ink::kShadow);
    s.circle(c, r - 3, ink::kEdge);
    s.circle(c, r - 6, ink::kTrim);
    s.circle(c, r - 9, body);
    s.circle(c - Vec2{0, r * 0.28f}, r * 0.42f, plat::rgb(0xffffff, 0.12f));
    return s.done("Badge");
}

// A radius of half the height makes the ends semicircles, and each inner box reduces it by its own
// inset to keep the rim even.
plat::PictureRef drawPill(Vec2 size, Color body) {
    Sketch s(size);
    const float shadow = 4.0f, h = size.y - shadow;
    s.box({0, shadow}, size, h * 0.5f, ink::kShadow);
    s.box({0, 0}, {size.x, h}, h * 0.5f, ink::kEdge);
    s.box({3, 3}, {size.x - 3, h - 3}, h * 0.5f - 3, ink::kTrim);
    s.box({6, 6}, {size.x - 6, h - 6}, h * 0.5f - 6, body);
    s.box({h * 0.3f, 8}, {size.x - h * 0.3f, 8 + h * 0.22f}, h * 0.11f, plat::rgb(0xffffff, 0.14f));
    return s.done("Pill");
}

// Turns a colour into a tuple, which has the ordering std::map needs for its keys.
std::tuple<float, float, float, float> key(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Drawn in a unit square, so the numbers are fractions of whatever area the veil fills.
plat::PictureRef drawVeil(Color c) {
    Sketch s({1, 1});
    s.box({0, 0}, {1, 1}, 0, c);
    // Bands toward the top and bottom edges, each a little darker.
    for (int i = 0; i < 12; ++i) {
        // The first band reaches 0.278 from the top and the last only 0.036, so all twelve overlap
        // at the very edge, while the middle from 0.278 to 0.722 keeps the plain colour.
        float d = 0.022f * static_cast<float>(i + 1);
        Color band = plat::rgb(0x000000, 0.035f);
        s.box({0, 0}, {1, 0.3f - d}, 0, band);
        s.box({0, 0.7f + d}, {1, 1}, 0, band);
    }
    return s.done("Veil");
}

} // namespace

plat::PictureRef boardFace(Vec2 size, Board kind) {
    return remembered(std::tuple{size.x, size.y, kind}, [&] { return drawBoard(size, kind); });
}

plat::PictureRef ribbonFace(Vec2 size, Color base, Color fold) {
    return remembered(std::tuple{size.x, size.y, key(base), key(fold)},
                      [&] { return drawRibbon(size, base, fold); });
}

plat::PictureRef buttonFace(Vec2 size, Tone tone, const plat::Picture* icon, bool withCaption) {
    // The icon enters the key by its address, so an icon picture has to stay alive as long as the
    // cache: another picture at a reused address would get the old face.
    return remembered(std::tuple{size.x, size.y, tone, icon, withCaption},
                      [&] { return drawButton(size, tone, icon, withCaption); });
}

plat::PictureRef badgeFace(Vec2 size, Color body) {
    return remembered(std::tuple{size.x, size.y, key(body)}, [&] { return drawBadge(size, body); });
}

plat::PictureRef pillFace(Vec2 size, Color body) {
    return remembered(std::tuple{size.x, size.y, key(body)}, [&] { return drawPill(size, body); });
}

plat::Object& widget(plat::World& w, std::string_view name, plat::ObjectHandle parent, const Place& at) {
    plat::Object& o = w.spawn(name, parent);
    auto& r = o.add<plat::UiRect>();
    r.anchor = at.anchor;
    r.offset = at.offset;
    r.size = at.size;
    r.pivot = at.pivot;
    return o;
}

plat::Object& cover(plat::World& w, std::string_view name, plat::ObjectHandle parent, int sortOrder) {
    plat::Object& o = w.spawn(name, parent);
    auto& r = o.add<plat::UiRect>();
    r.stretch = true;
    r.sortOrder = sortOrder;
    return o;
}

// Adds the label to an object that already exists and gives it the dark text shadow whatever the
// colour. Only label() replaces that shadow for brown text.
plat::Label& write(plat::Object& o, std::string text, float fontSize, Color color, plat::TextAlign align,
                   bool bold) {
    auto& l = o.add<plat::Label>();
    l.text = std::move(text);
    l.fontSize = fontSize;
    l.color = color;
    l.align = align;
    l.bold = bold;
    l.shadow = ink::kTextShadow;
    return l;
}

plat::Object& label(plat::World& w, std::string_view name, plat::ObjectHandle parent, const Place& at,
                    std::string text, float fontSize, Color color, plat::TextAlign align, bool bold) {
    plat::Object& o = widget(w, name, parent, at);
    plat::Label& l = write(o, std::move(text), fontSize, color, align, bold);
    // Dark text on parchment wants no drop shadow, only a faint light edge.
    if (color == ink::kBrown) l.shadow = plat::rgb(0xffffff, 0.25f);
    return o;
}

plat::Object& image(plat::World& w, std::string_view name, plat::ObjectHandle parent, const Place& at,
                    plat::PictureRef picture) {
    plat::Object& o = widget(w, name, parent, at);
    o.add<plat::Image>().picture = std::move(picture);
    return o;
}

float faceMiddle(Vec2 size) {
    FaceMetrics m = metricsOf(size);
    return (m.inset + m.topBottom) * 0.5f;
}

plat::PictureRef veil(Color c) {
    return remembered(key(c), [&] { return drawVeil(c); });
}

plat::Object& board(plat::World& w, std::string_view name, plat::ObjectHandle parent, const Place& at,
                    Board kind) {
    // The face is drawn for the widget's own size, so `at.size` decides both the picture and the
    // space it fills.
    return image(w, name, parent, at, boardFace(at.size, kind));
}

plat::Object& ribbon(plat::World& w, std::string_view name, plat::ObjectHandle parent, const Place& at,
                     Color base, Color fold, std::string_view captionName, std::string caption,
                     float fontSize) {
    plat::Object& r = image(w, name, parent, at, ribbonFace(at.size, base, fold));
    const float h = at.size.y;
    return label(
        w, captionName, r.handle(),
        {plat::Anchor::TopLeft, {h * 0.4f + 12, 2}, {at.size.x - h * 0.8f - 24, h * 0.8f - 4}, {0, 0}},
        std::move(caption), fontSize, ink::kCream);
}

plat::Object& button(plat::World& w, std::string_view name, plat::ObjectHandle parent, const Place& at,
                     Tone tone, const plat::PictureRef& icon, std::string caption, float fontSize) {
    // Whether there is a caption is settled here, before the text is moved into its label, because
    // the face places its icon accordingly. A null icon is allowed and leaves the face bare.
    plat::Object& b = image(w, name, parent, at, buttonFace(at.size, tone, icon.get(), !caption.empty()));
    b.add<plat::Button>().pressedTint = plat::rgb(0xb0b0b0);
    if (!caption.empty()) {
        const FaceMetrics m = metricsOf(at.size);
        const float topH = m.topBottom - m.inset;
        // For a 560 by 156 button with an icon, topH is 121, so the caption starts at 7 + 14 +
        // 94.38 + 6 = 121.38 and is 417.62 wide. The box is as high as the raised top, so centred
        // text lines up with the icon.
        const float left = icon ? m.inset + 14 + topH * 0.78f + 6 : m.inset + 10;
        const float width = at.size.x - left - m.inset - 14;
        label(w, std::string(name) + "Caption", b.handle(),
              {plat::Anchor::TopLeft, {left, m.inset}, {width, topH}, {0, 0}}, std::move(caption), fontSize,
              ink::kCream);
    }
    return b;
}

// The plain name goes to the label, while the row and icon get a suffix. Since only the label is
// returned, hiding that object leaves the icon on screen.
plat::Object& iconRow(plat::World& w, std::string_view name, plat::ObjectHandle parent, const Place& at,
                      const plat::PictureRef& icon, float fontSize, Color color) {
    plat::Object& row = widget(w, std::string(name) + "Row", parent, at);
    const float side = at.size.y;
    image(w, std::string(name) + "Icon", row.handle(), {plat::Anchor::Left, {0, 0}, {side, side}, {0, 0.5f}},
          icon);
    return label(w, name, row.handle(),
                 {plat::Anchor::Left, {side + 18, 0}, {at.size.x - side - 18, side}, {0, 0.5f}}, {}, fontSize,
                 color, plat::TextAlign::Left);
}

} // namespace game::screens
