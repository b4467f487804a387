#include "platform/Ui.h"

#include "platform/Object.h"
#include "platform/World.h"

#include <algorithm>
#include <array>

namespace plat {

namespace {

float referenceScale(Vec2 screen) {
    return std::min(screen.x / UiSystem::kReferenceSize.x, screen.y / UiSystem::kReferenceSize.y);
}

// UiRect is final, so a component is one exactly when it was added as one: a comparison a component
// instead of the general lookup, asked for every widget of every walk.
const UiRect* uiRectOf(const Object& o) {
    for (const auto& c : o.components()) {
        if (c->kindTag() == &detail::kKindTag<UiRect>) return static_cast<const UiRect*>(c.get());
        if (!c->kindTag())
            if (const auto* r = dynamic_cast<const UiRect*>(c.get())) return r;
    }
    return nullptr;
}

ScreenRect parentRect(const Object& o, Vec2 screenPixels) {
    if (const Object* p = o.parent().get())
        if (const auto* r = uiRectOf(*p)) return r->rect(screenPixels);
    return {{0, 0}, screenPixels};
}

// Stable, and quick for the few widgets it is given, mostly in order already; each of the standard
// sorts would add its code to the browser's download for them.
template <class T, class Less> void insertionSort(T* items, std::size_t n, Less less) {
    for (std::size_t i = 1; i < n; ++i) {
        const T item = items[i];
        std::size_t j = i;
        for (; j > 0 && less(item, items[j - 1]); --j)
            items[j] = items[j - 1];
        items[j] = item;
    }
}

struct Widget {
    Object* object;
    const UiRect* rect;
};

// Children are visited in sortOrder; a small stack buffer keeps this allocation-free. Each child's
// rectangle is placed in its parent's, worked out once on the way down.
void visit(Object& o, const UiRect& r, const ScreenRect& within, Vec2 screenPixels,
           FunctionRef<void(Object&, const ScreenRect&)> f) {
    const ScreenRect rect = r.rectWithin(within, screenPixels);
    f(o, rect);
    constexpr std::size_t kMaxChildren = 128;
    std::array<Widget, kMaxChildren> kids; // only the first n are written and read
    std::size_t n = 0;
    for (ObjectHandle h : o.children())
        if (Object* c = h.get(); c && n < kMaxChildren)
            if (const auto* cr = uiRectOf(*c)) kids[n++] = {c, cr};
    insertionSort(kids.data(), n,
                  [](const Widget& a, const Widget& b) { return a.rect->sortOrder < b.rect->sortOrder; });
    for (std::size_t i = 0; i < n; ++i)
        if (kids[i].object->shownSelf()) visit(*kids[i].object, *kids[i].rect, rect, screenPixels, f);
}

} // namespace

ScreenRect UiRect::rect(Vec2 screenPixels) const {
    return rectWithin(parentRect(object(), screenPixels), screenPixels);
}

ScreenRect UiRect::rectWithin(const ScreenRect& parent, Vec2 screenPixels) const {
    if (stretch) return parent;
    float s = referenceScale(screenPixels);
    Vec2 ps = parent.size();
    Vec2 at{parent.min.x + ps.x * anchor.x + offset.x * s, parent.min.y + ps.y * anchor.y + offset.y * s};
    Vec2 sz = size * s;
    Vec2 min{at.x - sz.x * pivot.x, at.y - sz.y * pivot.y};
    return {min, min + sz};
}

const std::vector<UiSystem::TopWidget>& UiSystem::topWidgets() const {
    if (topsKnown_) return tops_;
    // Every object of the scene is looked at only here, not in every walk: most widgets sit on
    // screens that are hidden, and the world beside them has hundreds of objects that are none.
    tops_.clear();
    world_.forEachObject([&](Object& o) {
        const auto* r = uiRectOf(o);
        if (!r) return;
        const Object* p = o.parent().get();
        if (p && uiRectOf(*p)) return;
        tops_.push_back({&o, r});
    });
    topsKnown_ = true;
    return tops_;
}

void UiSystem::forgetTopsIfWidget(const Object& o) {
    if (uiRectOf(o)) topsKnown_ = false;
}

void forEachWidget(const World& world, Vec2 screenPixels, FunctionRef<void(Object&, const ScreenRect&)> f) {
    // Top widgets that are shown, by sortOrder, creation order among equals; a hidden one costs a
    // look at its flags, and nothing under it is visited.
    struct Top {
        int order;
        std::uint32_t sequence;
        Widget widget;
    };
    // A list per depth, in case a visit asks for the widgets again (kept per thread, so it stops
    // allocating).
    thread_local std::vector<std::vector<Top>> lists;
    thread_local std::size_t depth = 0;
    if (lists.size() <= depth) lists.resize(depth + 1);
    std::vector<Top>& tops = lists[depth];
    tops.clear();
    std::uint32_t sequence = 0;
    for (const UiSystem::TopWidget& t : world.ui().topWidgets()) {
        ++sequence;
        if (t.object->shown()) tops.push_back({t.rect->sortOrder, sequence, {t.object, t.rect}});
    }
    insertionSort(tops.data(), tops.size(), [](const Top& a, const Top& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    const ScreenRect screen{{0, 0}, screenPixels};
    ++depth;
    for (std::size_t i = 0; i < lists[depth - 1].size(); ++i) {
        const Widget w = lists[depth - 1][i].widget;
        visit(*w.object, *w.rect, screen, screenPixels, f);
    }
    --depth;
}

void Button::click() {
    if (!interactable || !active()) return;
    // Handlers may add handlers or reload the scene; index so growth is safe.
    for (std::size_t i = 0; i < onClick.size(); ++i)
        if (onClick[i]) onClick[i]();
}

float UiSystem::scale(Vec2 screenPixels) const {
    return referenceScale(screenPixels);
}

ObjectHandle UiSystem::hit(Vec2 screen) const {
    ObjectHandle top;
    forEachWidget(world_, world_.screenSize(), [&](Object& o, const ScreenRect& r) {
        if (!r.contains(screen)) return;
        if (o.find<Button>() || o.find<Panel>() || o.find<Image>()) top = o.handle();
    });
    // What is drawn on a button is part of it: a press on a badge over its corner is the button's.
    for (Object* o = top.get(); o; o = o->parent().get())
        if (o->find<Button>()) return o->handle();
    return top;
}

void UiSystem::processPointer(const PointerState& pointer) {
    if (pointer.pressed) {
        ObjectHandle h = hit(pointer.screen);
        Object* o = h.get();
        auto* b = o ? o->find<Button>() : nullptr;
        if (b && b->interactable && b->active()) {
            selected_ = h;
            pressedButton_ = h;
            b->pressed_ = true;
        } else {
            selected_ = {};
            pressedButton_ = {};
            for (Object* w = o; w; w = w->parent().get())
                if (auto* r = w->find<UiRect>(); r && r->catchesPointer) {
                    selected_ = w->handle();
                    break;
                }
        }
    }
    if (pointer.released) {
        Object* o = pressedButton_.get();
        auto* b = o ? o->find<Button>() : nullptr;
        pressedButton_ = {};
        if (b) {
            b->pressed_ = false;
            if (hit(pointer.screen) == o->handle()) b->click();
        }
    }
}

void UiSystem::sceneChanged() {
    selected_ = {};
    pressedButton_ = {};
}

} // namespace plat
