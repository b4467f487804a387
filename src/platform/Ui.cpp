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

ScreenRect parentRect(const Object& o, Vec2 screenPixels) {
    if (const Object* p = o.parent().get())
        if (const auto* r = p->find<UiRect>()) return r->rect(screenPixels);
    return {{0, 0}, screenPixels};
}

// Children are visited in sortOrder; a small stack buffer keeps this allocation-free.
void visit(Object& o, Vec2 screenPixels, FunctionRef<void(Object&, const ScreenRect&)> f) {
    const auto* r = o.find<UiRect>();
    if (!r || !o.shownSelf()) return;
    f(o, r->rect(screenPixels));
    constexpr std::size_t kMaxChildren = 128;
    std::array<Object*, kMaxChildren> kids{};
    std::size_t n = 0;
    for (ObjectHandle h : o.children())
        if (Object* c = h.get(); c && n < kMaxChildren && c->find<UiRect>()) kids[n++] = c;
    std::stable_sort(kids.begin(), kids.begin() + static_cast<std::ptrdiff_t>(n), [](Object* a, Object* b) {
        return a->find<UiRect>()->sortOrder < b->find<UiRect>()->sortOrder;
    });
    for (std::size_t i = 0; i < n; ++i)
        visit(*kids[i], screenPixels, f);
}

} // namespace

ScreenRect UiRect::rect(Vec2 screenPixels) const {
    ScreenRect parent = parentRect(object(), screenPixels);
    if (stretch) return parent;
    float s = referenceScale(screenPixels);
    Vec2 ps = parent.size();
    Vec2 at{parent.min.x + ps.x * anchor.x + offset.x * s, parent.min.y + ps.y * anchor.y + offset.y * s};
    Vec2 sz = size * s;
    Vec2 min{at.x - sz.x * pivot.x, at.y - sz.y * pivot.y};
    return {min, min + sz};
}

void forEachWidget(const World& world, Vec2 screenPixels, FunctionRef<void(Object&, const ScreenRect&)> f) {
    // Top widgets: UI objects whose parent is not a UI object. Sorted by sortOrder with a bounded pass:
    // gather the distinct orders in use, then visit each order's roots in creation order.
    constexpr std::size_t kMaxOrders = 32;
    std::array<int, kMaxOrders> orders{};
    std::size_t nOrders = 0;
    world.forEachObject([&](Object& o) {
        const auto* r = o.find<UiRect>();
        if (!r) return;
        const Object* p = o.parent().get();
        if (p && p->find<UiRect>()) return;
        if (std::find(orders.begin(), orders.begin() + static_cast<std::ptrdiff_t>(nOrders), r->sortOrder) ==
                orders.begin() + static_cast<std::ptrdiff_t>(nOrders) &&
            nOrders < kMaxOrders)
            orders[nOrders++] = r->sortOrder;
    });
    std::sort(orders.begin(), orders.begin() + static_cast<std::ptrdiff_t>(nOrders));
    for (std::size_t i = 0; i < nOrders; ++i) {
        world.forEachObject([&](Object& o) {
            const auto* r = o.find<UiRect>();
            if (!r || r->sortOrder != orders[i] || !o.shown()) return;
            const Object* p = o.parent().get();
            if (p && p->find<UiRect>()) return;
            visit(o, screenPixels, f);
        });
    }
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
