#pragma once

#include "scenes/Screens.h"

#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Shapes.h"
#include "platform/Ui.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class Object;
class World;
} // namespace plat

// The building blocks the screens share: one look for every panel, button and caption.
namespace game::screens {

namespace ink {
inline constexpr plat::Color kCream = plat::rgb(0xfff6df);
inline constexpr plat::Color kBrown = plat::rgb(0x4a2f17); // text on parchment
inline constexpr plat::Color kGold = plat::rgb(0xffd45a);
inline constexpr plat::Color kEdge = plat::rgb(0x2e1b0c);
inline constexpr plat::Color kTrim = plat::rgb(0xe8b84a);
inline constexpr plat::Color kShadow = plat::rgb(0x000000, 0.32f);
inline constexpr plat::Color kTextShadow = plat::rgb(0x1a0f06, 0.7f);
} // namespace ink

// Stacking of the top-level screens, bottom to top.
namespace layer {
inline constexpr int kPlay = 10;
inline constexpr int kReward = 40;
inline constexpr int kEnd = 50;
inline constexpr int kPause = 55;
inline constexpr int kMenu = 60;
inline constexpr int kMap = 70;
} // namespace layer

// Where a widget sits in its parent, in reference pixels (see plat::UiRect).
struct Place {
    plat::Vec2 anchor = plat::Anchor::Center;
    plat::Vec2 offset{};
    plat::Vec2 size{100, 100};
    plat::Vec2 pivot{0.5f, 0.5f};
};

enum class Tone { Green, Wood, Gold, Red, Blue, Orange };
enum class Board { Wood, Parchment, Plaque };

plat::Object& widget(plat::World& w, std::string_view name, plat::ObjectHandle parent, const Place& at);
// Fills its parent (the screen for a top-level one).
plat::Object& cover(plat::World& w, std::string_view name, plat::ObjectHandle parent, int sortOrder = 0);
plat::Label& write(plat::Object& o, std::string text, float fontSize, plat::Color color,
                   plat::TextAlign align = plat::TextAlign::Center, bool bold = true);
plat::Object& label(plat::World& w, std::string_view name, plat::ObjectHandle parent, const Place& at,
                    std::string text, float fontSize, plat::Color color,
                    plat::TextAlign align = plat::TextAlign::Center, bool bold = true);
plat::Object& image(plat::World& w, std::string_view name, plat::ObjectHandle parent, const Place& at,
                    plat::PictureRef picture);

// Faces drawn for a widget of exactly `size` reference pixels.
plat::PictureRef boardFace(plat::Vec2 size, Board kind);
plat::PictureRef ribbonFace(plat::Vec2 size, plat::Color base, plat::Color fold);
// A raised, gold-rimmed button; the icon sits in the middle, or on the left when there is a caption.
plat::PictureRef buttonFace(plat::Vec2 size, Tone tone, const plat::Picture* icon, bool withCaption);
// A round count badge with a gold rim.
plat::PictureRef badgeFace(plat::Vec2 size, plat::Color body = plat::rgb(0xc0392b));
// A count pill: a badge drawn long, for a count with a word beside it.
plat::PictureRef pillFace(plat::Vec2 size, plat::Color body = plat::rgb(0xc0392b));
// A full-screen veil, darker toward the edges.
plat::PictureRef veil(plat::Color c);

plat::Object& board(plat::World& w, std::string_view name, plat::ObjectHandle parent, const Place& at,
                    Board kind);
// A banner with folded tails and a caption across it; returns the caption.
plat::Object& ribbon(plat::World& w, std::string_view name, plat::ObjectHandle parent, const Place& at,
                     plat::Color base, plat::Color fold, std::string_view captionName, std::string caption,
                     float fontSize);
// A button whose face (its own image) darkens while pressed; a caption goes in a child label.
plat::Object& button(plat::World& w, std::string_view name, plat::ObjectHandle parent, const Place& at,
                     Tone tone, const plat::PictureRef& icon, std::string caption = {}, float fontSize = 64);
// The middle of a button face's raised top, from the face's top edge: captions centre on it.
float faceMiddle(plat::Vec2 size);

// A row of an end screen or the HUD: an icon and a left-aligned label beside it; returns the label.
plat::Object& iconRow(plat::World& w, std::string_view name, plat::ObjectHandle parent, const Place& at,
                      const plat::PictureRef& icon, float fontSize, plat::Color color);

// ---- The parts of buildScreens ------------------------------------------------------------
void buildMenus(plat::World& w, Screens& s);
void buildMap(plat::World& w, Screens& s);
void buildPlayOverlays(plat::World& w, Screens& s);
void buildEndScreens(plat::World& w, Screens& s);
void buildBackdrops(plat::World& w, Screens& s);

// The art of backdrop `band` (0 to 3) in world units, the ground line at y = -3.4.
std::vector<plat::Shape> backdropShapes(int band);
// The level map's page of band `band` (0 to 3), drawn once.
plat::PictureRef mapPagePicture(int band);

// What drawing ahead keeps from one piece to the next: a world of its own, never shown, into which
// the play scene's screens are built a part a piece, so that every face and picture they use is
// drawn and remembered before the first real build asks for it.
struct Rehearsal {
    Rehearsal();
    ~Rehearsal();
    std::unique_ptr<plat::World> world;
    Screens screens;
};

// Draws piece `piece` (from 0) of the art that the play scene's first build would otherwise draw
// all at once, if it was not drawn yet; false once `piece` is past the last.
bool drawAhead(int piece, Rehearsal& rehearsal);

} // namespace game::screens
