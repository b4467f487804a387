// Covers the widget walk (forEachWidget) and what it keeps between walks.
#include "platform/Ui.h"
#include "platform/Object.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using plat::Vec2;

// The walk keeps its list of top widgets from frame to frame; every way the tree of widgets can
// change must still show in the next walk: the widgets it visits, their order and their places.
TEST(UiWalk, FollowsEveryChangeOfTheWidgetTree) {
    plat::World w;
    const Vec2 screen = plat::UiSystem::kReferenceSize; // one reference pixel a pixel
    w.setScreenSize(screen);
    const auto widget = [&](const char* name, plat::ObjectHandle parent, Vec2 offset) -> plat::Object& {
        plat::Object& o = w.spawn(name, parent);
        auto& r = o.add<plat::UiRect>();
        r.anchor = r.pivot = plat::Anchor::TopLeft;
        r.offset = offset;
        r.size = {100, 100};
        return o;
    };
    plat::Object& a = widget("A", {}, {10, 0});
    widget("A1", a.handle(), {5, 0});
    plat::Object& b = widget("B", {}, {300, 0});
    plat::Object& plain = w.spawn("Plain"); // not a widget: the widget under it is a top one
    plat::Object& p1 = widget("P1", plain.handle(), {600, 0});
    plat::Object* c = nullptr;

    // Each widget visited, by name, with where its left edge landed.
    const auto walk = [&] {
        std::string seen;
        plat::forEachWidget(w, screen, [&](plat::Object& o, const plat::ScreenRect& r) {
            seen += o.name() + "@" + std::to_string(static_cast<int>(r.min.x)) + " ";
        });
        return seen;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* expected;
    };
    const std::vector<Step> steps = {
        {"as made", [] {}, "A@10 A1@15 B@300 P1@600 "},
        {"a widget is made under another",
         [&] {
             c = &widget("C", w.findAny("A1")->handle(), {1, 0});
         },
         "A@10 A1@15 C@16 B@300 P1@600 "},
        {"a top widget goes under another", [&] { b.setParent(c->handle()); },
         "A@10 A1@15 C@16 B@316 P1@600 "},
        {"it comes back to the top", [&] { b.setParent({}); }, "A@10 A1@15 C@16 B@300 P1@600 "},
        {"a plain object becomes a widget, its widget child no longer a top one",
         [&] {
             auto& r = plain.add<plat::UiRect>();
             r.anchor = r.pivot = plat::Anchor::TopLeft;
             r.offset = {1000, 0};
         },
         "A@10 A1@15 C@16 B@300 Plain@1000 P1@1600 "},
        {"a widget and what is under it go",
         [&] {
             w.remove(w.findAny("A1")->handle());
             w.frame(1.0f / 60.0f);
         },
         "A@10 B@300 Plain@1000 P1@1600 "},
        {"a widget under a widget moves under a plain object",
         [&] { p1.setParent(w.spawn("Holder").handle()); }, "A@10 B@300 Plain@1000 P1@600 "},
        {"a top widget hides", [&] { b.setShown(false); }, "A@10 Plain@1000 P1@600 "},
        {"a top widget's plain parent hides", [&] { w.findAny("Holder")->setShown(false); },
         "A@10 Plain@1000 "},
        {"a top widget is put on top", [&] { a.find<plat::UiRect>()->sortOrder = 1; }, "Plain@1000 A@10 "},
        {"what was hidden shows again",
         [&] {
             b.setShown(true);
             w.findAny("Holder")->setShown(true);
         },
         "B@300 Plain@1000 P1@600 A@10 "},
        // One left on the list would be read once gone: the address-sanitised build reports it.
        {"a top widget goes, and a plain object with a top widget under it",
         [&] {
             w.remove(b.handle());
             w.remove(w.findAny("Holder")->handle());
             w.frame(1.0f / 60.0f);
         },
         "Plain@1000 A@10 "},
        {"a widget's children go by sortOrder, those of one sortOrder in the order they came",
         [&] {
             const int orders[] = {1, 0, 0, -1};
             for (int i = 0; i < 4; ++i) {
                 const std::string name = "A" + std::to_string(i + 2);
                 widget(name.c_str(), a.handle(), {static_cast<float>(i), 0})
                     .find<plat::UiRect>()
                     ->sortOrder = orders[i];
             }
         },
         "Plain@1000 A@10 A5@13 A3@11 A4@12 A2@10 "},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(walk(), step.expected) << step.what;
        EXPECT_EQ(walk(), step.expected) << step.what << ", walked again";
    }
}

} // namespace
