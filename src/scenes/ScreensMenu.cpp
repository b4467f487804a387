// The start menu: the main page and the shop, over a shaded view of the field.
#include "scenes/Pictures.h"
#include "scenes/ScreensKit.h"

#include "platform/Object.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace game::screens {

using plat::Anchor;
using plat::Vec2;

namespace {

// Shared by the sound and back buttons. The sound faces are drawn at this same size, so they fit
// the button they are put on.
constexpr Vec2 kCornerButton{140, 140};
constexpr Vec2 kOwnedPill{216, 54};

// One card of the shop. The card's name is also the prefix of its parts' names, as in
// "ShieldCardTitle", so it must differ between items.
struct ShopItem {
    const char* card;
    const char* title;
    const char* blurb;
    // A function rather than a picture, so nothing is drawn until the card is built.
    plat::PictureRef (*icon)();
    // Also the key by which shopCard picks the handles to fill, so a change here needs the same
    // change there.
    const char* buy;   // the buy button
    const char* owned; // the count label
    int price;
};

// Left to right as shown. The row in shopPage is spaced for exactly four cards.
const ShopItem kShopItems[] = {
    {"ShieldCard", "Shield", "Blocks every arrow\nfor 10 seconds", pictures::shield, "BuyShield",
     "ShieldScore", 10},
    {"LifeCard", "Extra Life", "Back to full health\nin one tap", pictures::heart, "BuyLife", "LifeScore",
     20},
    {"IntenseShootingCard", "Intense Shooting", "A storm of arrows\nfor 10 seconds", pictures::arrowRain,
     "BuyIntenseShooting", "IntenseShootingScore", 20},
    {"ThreeShotCard", "Three-Arrow Shot", "Three arrows a shot\nfor three shots", pictures::threeArrows,
     "ByThreeShot", "ThreeShotScore", 10},
};

// Hung on the menu rather than on a page, so the balance stays up whichever of the two pages is
// shown.
void coinBalance(plat::World& w, Screens& s, plat::ObjectHandle parent) {
    plat::Object& pill =
        board(w, "CoinBalance", parent, {Anchor::TopRight, {-36, 48}, {310, 116}, {1, 0}}, Board::Plaque);
    s.coinIcon = image(w, "CoinBalanceIcon", pill.handle(), {Anchor::Left, {14, -3}, {80, 80}, {0, 0.5f}},
                       pictures::coin())
                     .handle();
    // Starts 10 past the icon (14 + 80 = 94) and ends at 298, inside the 310-wide pill. Left
    // alignment keeps the first digit beside the coin as the number grows.
    s.coinScore = label(w, "CoinScore", pill.handle(), {Anchor::Left, {104, -3}, {194, 90}, {0, 0.5f}}, "0",
                        54, ink::kGold, plat::TextAlign::Left)
                      .handle();
}

void mainPage(plat::World& w, Screens& s) {
    plat::Object& page = cover(w, "MainPage", s.startMenu);
    s.mainPage = page.handle();

    plat::Object& sign =
        board(w, "TitleBoard", page.handle(), {Anchor::Top, {0, 190}, {1180, 250}}, Board::Wood);
    label(w, "Title", sign.handle(), {Anchor::Center, {0, -8}, {820, 210}}, "Longshot", 150,
          plat::rgb(0xffe9a8));
    image(w, "TitleArrowsLeft", sign.handle(), {Anchor::Center, {-490, -4}, {136, 136}},
          pictures::threeArrows());
    // Mirrored so the pair is symmetrical about the title, which spans 410 either side of the
    // middle while the pictures begin at 422.
    image(w, "TitleArrowsRight", sign.handle(), {Anchor::Center, {490, -4}, {136, 136}},
          pictures::mirrored(*pictures::threeArrows()));
    ribbon(w, "SubtitleRibbon", page.handle(), {Anchor::Top, {0, 336}, {780, 112}}, plat::rgb(0xc0392b),
           plat::rgb(0x962d22), "Subtitle", "Draw. Aim. Let fly.", 50);

    s.playButton = button(w, "PlayButton", page.handle(), {Anchor::Center, {0, 96}, {580, 180}}, Tone::Green,
                          pictures::play(), "PLAY", 100)
                       .handle();
    s.shopButton = button(w, "ShopButton", page.handle(), {Anchor::Center, {-230, 316}, {420, 150}},
                          Tone::Wood, pictures::bag(), "SHOP", 62)
                       .handle();
    s.levelsButton = button(w, "LevelsButton", page.handle(), {Anchor::Center, {230, 316}, {420, 150}},
                            Tone::Blue, pictures::flag(), "LEVELS", 62)
                         .handle();

    const Vec2 at{40, 40};
    // Index 0 is sound on, 1 is sound off. Each is a whole button face with its icon drawn in, so
    // swapping one picture changes the button's look.
    s.soundSprites = {buttonFace(kCornerButton, Tone::Wood, pictures::soundOn().get(), false),
                      buttonFace(kCornerButton, Tone::Wood, pictures::soundOff().get(), false)};
    plat::Object& sound =
        button(w, "SoundButton", page.handle(), {Anchor::TopLeft, at, kCornerButton, {0, 0}}, Tone::Wood, {});
    // The button is made without an icon and its face replaced here, which relies on button()
    // having given the object an Image.
    sound.find<plat::Image>()->picture = s.soundSprites[0];
    s.soundButton = sound.handle();
    // The same object as soundButton: the picture to swap is the button's own.
    s.soundImage = sound.handle();
}

// Builds one card centred x from the page's middle, then stores its buy button and count label in
// the Screens fields for that item.
void shopCard(plat::World& w, Screens& s, plat::ObjectHandle page, const ShopItem& item, float x) {
    plat::Object& card = board(w, item.card, page, {Anchor::Center, {x, 80}, {400, 700}}, Board::Parchment);
    plat::ObjectHandle c = card.handle();
    // Sized for the longest name, so the four titles match.
    label(w, std::string(item.card) + "Title", c, {Anchor::Top, {0, 66}, {376, 72}}, item.title, 36,
          ink::kBrown);
    image(w, std::string(item.card) + "Icon", c, {Anchor::Top, {0, 200}, {190, 190}}, item.icon());

    // The count and its word on one pill under the icon, the count ending just left of the middle
    // so that "2 owned" reads centred.
    plat::Object& badge = image(w, std::string(item.card) + "Badge", c, {Anchor::Top, {0, 330}, kOwnedPill},
                                pillFace(kOwnedPill));
    // Right-aligned in a box ending at 80, with the word starting at 88, so a longer count grows
    // leftwards and the word stays put.
    plat::Object& owned = label(w, item.owned, badge.handle(), {Anchor::Left, {6, -2}, {74, 44}, {0, 0.5f}},
                                "0", 34, ink::kCream, plat::TextAlign::Right);
    label(w, std::string(item.card) + "OwnedCaption", badge.handle(),
          {Anchor::Left, {88, -1}, {116, 44}, {0, 0.5f}}, "owned", 27, ink::kCream, plat::TextAlign::Left,
          false);

    // Two lines fit here: the box runs from 367 to 457, between the badge's end at 357 and the
    // pack line's start at 470.
    label(w, std::string(item.card) + "Blurb", c, {Anchor::Top, {0, 412}, {360, 90}}, item.blurb, 31,
          ink::kBrown, plat::TextAlign::Center, false);
    label(w, std::string(item.card) + "Pack", c, {Anchor::Top, {0, 494}, {360, 48}}, "Pack of 5", 36,
          ink::kBrown);
    plat::Object& buy = button(w, item.buy, c, {Anchor::Bottom, {0, -44}, {300, 134}, {0.5f, 1}}, Tone::Green,
                               pictures::coin(), std::to_string(item.price), 72);

    // A string_view so that == compares the characters; on the bare pointers it would compare
    // addresses.
    const std::string_view name = item.buy;
    if (name == "BuyShield") {
        s.buyShield = buy.handle();
        s.shieldScore = owned.handle();
    } else if (name == "BuyLife") {
        s.buyLife = buy.handle();
        s.lifeScore = owned.handle();
    } else if (name == "BuyIntenseShooting") {
        s.buyIntenseShooting = buy.handle();
        s.intenseShootingScore = owned.handle();
    } else {
        // Takes every name not matched above, so a further item needs its own branch or it would
        // overwrite these two handles.
        s.byThreeShot = buy.handle();
        s.threeShotScore = owned.handle();
    }
}

void shopPage(plat::World& w, Screens& s) {
    plat::Object& page = cover(w, "ShopPage", s.startMenu);
    s.shopPage = page.handle();
    ribbon(w, "ShopRibbon", page.handle(), {Anchor::Top, {0, 112}, {720, 150}}, plat::rgb(0x3d7ddb),
           plat::rgb(0x2f63b3), "ShopTitle", "SHOP", 92);
    s.exitMenu = button(w, "ExitMenu", page.handle(), {Anchor::TopLeft, {40, 40}, kCornerButton, {0, 0}},
                        Tone::Red, pictures::back())
                     .handle();
    // Centres fall at -660, -220, 220 and 660: cards 400 wide with gaps of 40, the row reaching
    // 860 either side of the middle.
    float x = -660;
    for (const ShopItem& item : kShopItems) {
        shopCard(w, s, page.handle(), item, x);
        x += 440;
    }
    // The menu opens on the main page, which is left shown.
    page.setShown(false);
}

} // namespace

// Fills the menu's handles in Screens. The menu object comes first because both pages take
// s.startMenu as their parent.
void buildMenus(plat::World& w, Screens& s) {
    plat::Object& menu = cover(w, "StartMenu", {}, layer::kMenu);
    menu.add<plat::Image>().picture = veil(plat::rgb(0x0e1a24, 0.3f));
    s.startMenu = menu.handle();
    mainPage(w, s);
    shopPage(w, s);
    coinBalance(w, s, menu.handle());
}

} // namespace game::screens
