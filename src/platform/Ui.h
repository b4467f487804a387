#pragma once

#include "platform/Component.h"
#include "platform/FunctionRef.h"
#include "platform/Handle.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Shapes.h"

#include <functional>
#include <string>
#include <vector>

namespace plat {

class World;

// Where a widget sits: a point of its parent's rectangle (the screen for a top widget), as
// fractions from the top left, plus an offset and a size in reference pixels.
struct Anchor {
    Vec2 point{0.5f, 0.5f};
    static constexpr Vec2 TopLeft{0, 0}, Top{0.5f, 0}, TopRight{1, 0}, Left{0, 0.5f}, Center{0.5f, 0.5f},
        Right{1, 0.5f}, BottomLeft{0, 1}, Bottom{0.5f, 1}, BottomRight{1, 1};
};

struct ScreenRect {
    Vec2 min; // top left, pixels
    Vec2 max;
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
};

// Layout of a UI object, in screen space on a reference resolution. Every UI object has one.
class UiRect final : public Component {
  public:
    Vec2 anchor = Anchor::Center;
    Vec2 pivot{0.5f, 0.5f}; // which point of the widget sits on the anchor
    Vec2 offset;            // reference pixels, y down
    Vec2 size{100, 100};    // reference pixels
    bool stretch = false;   // fill the parent's rectangle (offset and size ignored)
    int sortOrder = 0;      // among siblings; higher draws on top
    // A press on this widget (or inside it, off its buttons) takes the pointer for the UI, as a
    // popup's backdrop must, so the game under it does not see the press.
    bool catchesPointer = false;

    ScreenRect rect(Vec2 screenPixels) const;
    // The same, given the parent's rectangle (the screen for a top widget).
    ScreenRect rectWithin(const ScreenRect& parent, Vec2 screenPixels) const;
};

// A filled rectangle, optionally rounded, under the object's children.
class Panel : public Component {
  public:
    Color color = rgb(0x203040, 0.85f);
    float cornerRadius = 0.0f; // reference pixels
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0.0f;
};

enum class TextAlign { Left, Center, Right };

class Label : public Component {
  public:
    std::string text;
    float fontSize = 40.0f; // reference pixels
    Color color = rgb(0xffffff);
    TextAlign align = TextAlign::Center;
    bool bold = false;
    Color shadow{0, 0, 0, 0.55f};
};

// A picture drawn into the widget's rectangle, tinted by a colour whose alpha is the opacity.
class Image : public Component {
  public:
    PictureRef picture;
    Color color = rgb(0xffffff);
};

// A pressable widget: its handlers run when a press that began on it is released over it.
class Button : public Component {
  public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    Color pressedTint = rgb(0xc8c8c8);

    void addHandler(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
    void click();
    bool pressedNow() const { return pressed_; }

  private:
    friend class UiSystem;
    bool pressed_ = false;
};

// The UI event system: hit-tests presses against shown widgets, top-most first, keeps the
// selected element and fires buttons.
class UiSystem {
  public:
    static constexpr Vec2 kReferenceSize{1920.0f, 1080.0f};

    explicit UiSystem(World& world) : world_(world) {}
    void processPointer(const PointerState& pointer);
    void sceneChanged();

    // The element a press last landed on, if it was selectable; none after a press elsewhere.
    ObjectHandle selected() const { return selected_; }
    void setSelected(ObjectHandle h) { selected_ = h; }
    // Reference pixels to screen pixels.
    float scale(Vec2 screenPixels) const;
    // The shown widget under a screen point that takes input, top-most first (a picture or panel
    // drawn on a button gives the button); none if nothing is.
    ObjectHandle hit(Vec2 screen) const;
    // Whether a shown widget (panel, image or button) covers the point and so takes the press.
    bool blocksPointer(Vec2 screen) const { return static_cast<bool>(hit(screen)); }

    // A widget with no widget above it, shown or not, in the order objects were made.
    struct TopWidget {
        Object* object;
        const UiRect* rect;
    };
    // Every top widget of the world: kept from walk to walk until the world tells of a change.
    const std::vector<TopWidget>& topWidgets() const;
    // The world tells of a layout added to an object, and of an object that changed parent or is
    // going: the top widgets are gathered again before the next walk when it is a widget.
    void widgetAdded() { topsKnown_ = false; }
    void treeChanged(const Object& o) {
        if (topsKnown_) forgetTopsIfWidget(o);
    }

  private:
    void forgetTopsIfWidget(const Object& o);

    World& world_;
    mutable std::vector<TopWidget> tops_;
    mutable bool topsKnown_ = false;
    ObjectHandle selected_;
    ObjectHandle pressedButton_;
};

// Calls f(object, rect) for every shown UI object, bottom-most first: top widgets by sortOrder
// then creation, each followed by its children in the same order. Shared by drawing and hit tests.
void forEachWidget(const World& world, Vec2 screenPixels, FunctionRef<void(Object&, const ScreenRect&)> f);

} // namespace plat
