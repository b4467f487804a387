#pragma once

#include "platform/Math.h"
#include "platform/Shapes.h"

#include <string>
#include <string_view>
#include <vector>

// The icons of the menus and the in-game bar, and a way to lay pictures out in a widget.
namespace game::pictures {

// Icons in the unit square (-0.5 to 0.5, y up), with a dark rim so they read on any face.
// Each is made once and shared.
plat::PictureRef shield();
plat::PictureRef heart();
plat::PictureRef arrowRain(); // intense shooting
plat::PictureRef threeArrows();
plat::PictureRef coin();
plat::PictureRef padlock();
plat::PictureRef currentLevelArrow(); // red, pointing down at the level
plat::PictureRef soundOn();
plat::PictureRef soundOff();
plat::PictureRef pause();
plat::PictureRef play();
plat::PictureRef home();
plat::PictureRef replay();
plat::PictureRef next();
plat::PictureRef back();
plat::PictureRef close();
plat::PictureRef pageLeft();
plat::PictureRef pageRight();
plat::PictureRef star();
plat::PictureRef bag();           // the shop
plat::PictureRef flag();          // the levels
plat::PictureRef video();         // a rewarded advertisement
plat::PictureRef videoForCoins(); // the same with a coin at its foot: watch it for coins
// A ring around an item bar button, in steps from empty (the first) to full (the last): its bright
// arc runs clockwise from the top over the share of the item's time still left.
const std::vector<plat::PictureRef>& countdownRing();

// The icon of a shop item by the name its house advertisement gives it; null for any other name.
plat::PictureRef shopItemIcon(std::string_view name);

// The same picture turned left for right.
plat::PictureRef mirrored(const plat::Picture& p);

// A picture laid out in a widget's reference pixels (origin top left, y down). An image widget
// stretches its picture over its rectangle, which would squash circles on a widget that is not
// square; a sketch knows the widget's size and turns every shape into an outline that comes out
// round on it. Whatever falls outside the widget is cut off.
class Sketch {
  public:
    explicit Sketch(plat::Vec2 widgetSize) : size_(widgetSize) {}
    plat::Vec2 size() const { return size_; }

    Sketch& box(plat::Vec2 min, plat::Vec2 max, float radius, plat::Color c);
    Sketch& circle(plat::Vec2 centre, float radius, plat::Color c);
    Sketch& polygon(const std::vector<plat::Vec2>& points, plat::Color c);
    // Shapes drawn y up in units of their own, with their origin at `origin` and `unit` pixels to
    // a unit; colours multiplied by `tint`.
    Sketch& shapes(const std::vector<plat::Shape>& shapes, plat::Vec2 origin, float unit,
                   plat::Color tint = plat::rgb(0xffffff));
    // An icon's unit square as a `side` pixel square around `centre`.
    Sketch& icon(const plat::Picture& icon, plat::Vec2 centre, float side,
                 plat::Color tint = plat::rgb(0xffffff)) {
        return shapes(icon.shapes, centre, side, tint);
    }

    plat::PictureRef done(std::string name) const;

  private:
    void fill(const std::vector<plat::Vec2>& pixels, plat::Color c, bool split = true);

    plat::Vec2 size_;
    std::vector<plat::Shape> shapes_;
};

} // namespace game::pictures
