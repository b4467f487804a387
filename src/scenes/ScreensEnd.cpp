// The two screens that close a level: level complete, and game over.
#include "scenes/Pictures.h"
#include "scenes/ScreensKit.h"

#include "platform/LateReveal.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace game::screens {

using plat::Anchor;
using plat::Vec2;

namespace {

// With this size an iconRow gets a 76 by 76 icon and leaves its label 600 - 76 - 18 = 506 pixels.
// Both parchment sheets below, 740 and 720 wide, have room for it.
constexpr Vec2 kRow{600, 76};
// The cards sit low enough that their ribbons clear the HUD's score plaque and level banner (the
// top 194 reference pixels), and short enough to stay above the advertisement banner.
constexpr float kRowFont = 54;

// Builds the whole screen once and leaves it hidden. The level, score and coin texts start empty
// and are reached later through the handles stored in `s`. Everything hangs from the screen by way
// of the card, so moving the card needs no change to the offsets inside it.
void winMenu(plat::World& w, Screens& s) {
    plat::Object& screen = cover(w, "WinMenu", {}, layer::kEnd);
    screen.add<plat::Image>().picture = veil(plat::rgb(0x0d141b, 0.6f));
    // Shown between frames, it fills its labels on its first frame: until then nothing of it shows.
    screen.add<plat::LateReveal>();
    s.winMenu = screen.handle();

    plat::Object& card =
        board(w, "WinCard", screen.handle(), {Anchor::Center, {0, 94}, {980, 760}}, Board::Wood);
    std::size_t star = 0;
    // The first entry spells out std::tuple and so fixes the element type; the bare braces after
    // it convert to that type, which is why every number is a float. The order is left, middle,
    // right, and `winStars` is filled in that same order.
    for (auto [name, x, y, side] : {std::tuple{"WinStarLeft", -200.0f, 196.0f, 150.0f},
                                    {"WinStarMiddle", 0.0f, 176.0f, 196.0f},
                                    {"WinStarRight", 200.0f, 196.0f, 150.0f}})
        s.winStars[star++] =
            image(w, name, card.handle(), {Anchor::Top, {x, y}, {side, side}}, pictures::star()).handle();
    // ribbon() returns its caption, so `winLevel` refers to the text and not to the banner. The
    // banner is centred 30 below the card's top edge, so 45 of its 150 pixels stick out above the
    // card.
    s.winLevel = ribbon(w, "WinRibbon", card.handle(), {Anchor::Top, {0, 30}, {900, 150}},
                        plat::rgb(0x3f8a3a), plat::rgb(0x2d6a2a), "WinLevelText", "", 64)
                     .handle();

    // The sheet spans 290 to 534 from the card's top. The stars end at 274 and the buttons begin
    // at 760 - 46 - 150 = 564, so a taller sheet would run into the buttons.
    plat::Object& sheet =
        board(w, "WinSheet", card.handle(), {Anchor::Top, {0, 290}, {740, 244}, {0.5f, 0}}, Board::Parchment);
    s.winScore = iconRow(w, "WinScoreText", sheet.handle(), {Anchor::Top, {0, 42}, kRow, {0.5f, 0}},
                         pictures::star(), kRowFont, ink::kBrown)
                     .handle();
    s.winCoin = iconRow(w, "WinCoinText", sheet.handle(), {Anchor::Top, {0, 136}, kRow, {0.5f, 0}},
                        pictures::coin(), kRowFont, ink::kBrown)
                    .handle();

    const Vec2 small{150, 150};
    // The offsets are button centres: home covers -375 to -225 from the card's middle, again -195
    // to -45, and next 0 to 380.
    s.winHomeButton = button(w, "WinMenu.HomeButton", card.handle(),
                             {Anchor::Bottom, {-300, -46}, small, {0.5f, 1}}, Tone::Wood, pictures::home())
                          .handle();
    s.winAgainButton = button(w, "WinMenu.AgainButton", card.handle(),
                              {Anchor::Bottom, {-120, -46}, small, {0.5f, 1}}, Tone::Wood, pictures::replay())
                           .handle();
    s.nextLevelButton =
        button(w, "NextLevelButton", card.handle(), {Anchor::Bottom, {190, -46}, {380, 150}, {0.5f, 1}},
               Tone::Green, pictures::next(), "NEXT", 64)
            .handle();

    // After the last level there is no next one: a notice takes the button's place.
    plat::Object& post = board(w, "Finalpost", card.handle(),
                               {Anchor::Bottom, {190, -50}, {380, 150}, {0.5f, 1}}, Board::Plaque);
    image(w, "FinalpostStar", post.handle(), {Anchor::Left, {14, -3}, {104, 104}, {0, 0.5f}},
          pictures::star());
    label(w, "FinalpostText", post.handle(), {Anchor::Left, {124, -3}, {240, 120}, {0, 0.5f}},
          "All 40 levels\nbeaten!", 34, ink::kGold);
    // The notice starts hidden because it overlaps the next button almost exactly; showing it
    // calls for hiding `nextLevelButton`.
    post.setShown(false);
    s.finalpost = post.handle();
    screen.setShown(false);
}

// Follows the same pattern as winMenu: hidden at the end, with handles in `s` for the texts that
// change. The title is fixed, so the ribbon's returned caption is not kept.
void againMenu(plat::World& w, Screens& s) {
    plat::Object& screen = cover(w, "AgainMenu", {}, layer::kEnd);
    screen.add<plat::Image>().picture = veil(plat::rgb(0x1f0b0b, 0.62f));
    screen.add<plat::LateReveal>();
    s.againMenu = screen.handle();

    plat::Object& card =
        board(w, "AgainCard", screen.handle(), {Anchor::Center, {0, 111}, {900, 750}}, Board::Wood);
    ribbon(w, "AgainRibbon", card.handle(), {Anchor::Top, {0, 6}, {800, 150}}, plat::rgb(0xc0392b),
           plat::rgb(0x962d22), "AgainTitle", "Game Over", 76);
    // The sheet holds three rows, at 36, 122 and 208, then the reason from 296 to 382, which
    // leaves 14 pixels of its 396. A further row needs a taller sheet, and only 28 pixels remain
    // between it and the button.
    plat::Object& sheet = board(w, "AgainSheet", card.handle(),
                                {Anchor::Top, {0, 118}, {720, 396}, {0.5f, 0}}, Board::Parchment);
    s.againScore = iconRow(w, "AgainScoreText", sheet.handle(), {Anchor::Top, {0, 36}, kRow, {0.5f, 0}},
                           pictures::star(), kRowFont, ink::kBrown)
                       .handle();
    s.againLevel = iconRow(w, "AgainLevelText", sheet.handle(), {Anchor::Top, {0, 122}, kRow, {0.5f, 0}},
                           pictures::flag(), kRowFont, ink::kBrown)
                       .handle();
    s.againCoin = iconRow(w, "AgainCoinText", sheet.handle(), {Anchor::Top, {0, 208}, kRow, {0.5f, 0}},
                          pictures::coin(), kRowFont, ink::kBrown)
                      .handle();
    // What ended the level, and what would have helped.
    s.againReason = label(w, "AgainReason", sheet.handle(), {Anchor::Top, {0, 296}, {660, 86}, {0.5f, 0}}, "",
                          30, ink::kBrown, plat::TextAlign::Center, false)
                        .handle();
    s.againButton =
        button(w, "Again.AgainButton", card.handle(), {Anchor::Bottom, {0, -52}, {560, 156}, {0.5f, 1}},
               Tone::Green, pictures::home(), "MAIN MENU", 58)
            .handle();
    screen.setShown(false);
}

} // namespace

// Both screens share layer::kEnd and start hidden, so building them together shows nothing.
void buildEndScreens(plat::World& w, Screens& s) {
    winMenu(w, s);
    againMenu(w, s);
}

} // namespace game::screens
