// The level map: four pages of ten levels on a strip that glides from page to page.
#include "scenes/Pictures.h"
#include "scenes/ScreensKit.h"

#include "platform/Object.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <array>
#include <iterator>
#include <memory>
#include <string>

namespace game::screens {

using plat::Anchor;
using plat::Color;
using plat::Shape;
using plat::Vec2;

namespace {

// A page is wider than the widest screen (21:9 is 2520 reference pixels) so only one shows at a
// time, and taller than the tallest (4:3 is 1440).
constexpr Vec2 kPage{2600, 1600};
// World units of backdrop art across a page: the field's scale, so the pages look like the levels.
constexpr float kPixelsPerUnit = 108.0f;
constexpr Vec2 kLevelButton{170, 170};
constexpr Vec2 kCornerButton{140, 140};

struct Band {
    const char* title;
    Tone tone;
    Color grass, grassEdge, soil, soilDark, ribbon, ribbonFold;
};

const Band kBands[] = {
    {"Green Meadow", Tone::Green, plat::rgb(0x5c9a3c), plat::rgb(0x467a2c), plat::rgb(0x7a5a3a),
     plat::rgb(0x5e442b), plat::rgb(0x3f8a3a), plat::rgb(0x2d6a2a)},
    {"Autumn Forest", Tone::Orange, plat::rgb(0x9a8a3a), plat::rgb(0x7a6a2a), plat::rgb(0x7a5a3a),
     plat::rgb(0x5e442b), plat::rgb(0xc0552b), plat::rgb(0x8f3a1c)},
    {"Desert Canyon", Tone::Gold, plat::rgb(0xe0b070), plat::rgb(0xc89858), plat::rgb(0xc88a50),
     plat::rgb(0xa86c3a), plat::rgb(0xc4683c), plat::rgb(0x8f4626)},
    {"Snow Castle", Tone::Blue, plat::rgb(0xf2f6fb), plat::rgb(0xc9d6e8), plat::rgb(0x6a7a90),
     plat::rgb(0x4e5c70), plat::rgb(0x3d5a8a), plat::rgb(0x2a4066)},
};

std::vector<Shape> ground(const Band& b) {
    return {Shape::box({0, -7.0f}, {40, 7.2f}, b.soil), Shape::box({0, -8.6f}, {40, 4.0f}, b.soilDark),
            Shape::box({0, -3.55f}, {40, 0.3f}, b.grass), Shape::box({0, -3.72f}, {40, 0.08f}, b.grassEdge)};
}

// A dark veil and a padlock over a level's face.
plat::PictureRef lockFace() {
    static const plat::PictureRef face = [] {
        const Vec2 size = kLevelButton;
        pictures::Sketch s(size);
        // Darkens the number rather than hiding it, so a locked level still says which it is; the
        // padlock sits in the corner.
        float bottom = faceMiddle(size) * 2.0f + 4.0f;
        s.box({7, 7}, {size.x - 7, bottom}, 22, plat::rgb(0x3a2616, 0.72f));
        s.box({7, 7}, {size.x - 7, 7 + (bottom - 7) * 0.4f}, 22, plat::rgb(0xffffff, 0.06f));
        s.icon(*pictures::padlock(), {size.x * 0.76f, bottom - size.y * 0.2f}, size.y * 0.36f);
        return s.done("Lock");
    }();
    return face;
}

void levelButton(plat::World& w, Screens& s, plat::ObjectHandle board, int number, Vec2 at, Tone tone) {
    const std::string n = std::to_string(number);
    plat::Object& b =
        button(w, "Level-" + n, board, {Anchor::Top, at, kLevelButton}, tone, {}, n, number < 10 ? 84 : 76);
    plat::Object& lock =
        image(w, "Lock-" + n, b.handle(), {Anchor::Center, {0, 0}, kLevelButton}, lockFace());
    // Above the button, its tip on the top edge, so it hides no part of the face.
    plat::Object& marker = image(w, "RedArrow-" + n, b.handle(), {Anchor::Top, {0, 6}, {86, 100}, {0.5f, 1}},
                                 pictures::currentLevelArrow());
    marker.setShown(false);
    Screens::Level& level = s.levels[static_cast<std::size_t>(number - 1)];
    level = {number, b.handle(), lock.handle(), marker.handle(), {}};
    // The best stars won, in the gap below the button.
    plat::Object& row = widget(w, "Stars-" + n, b.handle(), {Anchor::Bottom, {0, 4}, {150, 46}, {0.5f, 0}});
    for (int i = 0; i < 3; ++i)
        level.stars[static_cast<std::size_t>(i)] =
            image(w, "Star-" + n + "-" + std::to_string(i + 1), row.handle(),
                  {Anchor::Left, {static_cast<float>(i) * 52.0f, 0}, {46, 46}, {0, 0.5f}}, pictures::star())
                .handle();
    row.setShown(false);
}

void page(plat::World& w, Screens& s, plat::ObjectHandle strip, int index) {
    const Band& band = kBands[index];
    plat::Object& p = image(w, "Page-" + std::to_string(index + 1), strip,
                            {Anchor::Left, {kPage.x * static_cast<float>(index), 0}, kPage, {0, 0.5f}},
                            mapPagePicture(index));
    plat::Object& b = board(w, "LevelBoard-" + std::to_string(index + 1), p.handle(),
                            {Anchor::Center, {0, 44}, {1250, 700}}, Board::Wood);
    ribbon(w, "LevelRibbon-" + std::to_string(index + 1), b.handle(), {Anchor::Top, {0, 4}, {860, 140}},
           band.ribbon, band.ribbonFold, "LevelTitle-" + std::to_string(index + 1), band.title, 66);
    for (int i = 0; i < 10; ++i) {
        int column = i % 5, row = i / 5;
        Vec2 at{static_cast<float>(column - 2) * 224.0f, 232.0f + static_cast<float>(row) * 268.0f};
        levelButton(w, s, b.handle(), index * 10 + i + 1, at, band.tone);
    }
}

} // namespace

// Drawn once: the map is rebuilt with every start of the play scene.
plat::PictureRef mapPagePicture(int band) {
    static std::array<plat::PictureRef, 4> pages;
    plat::PictureRef& p = pages[static_cast<std::size_t>(band)];
    if (!p) {
        pictures::Sketch s(kPage);
        const Vec2 origin = kPage * 0.5f;
        s.shapes(backdropShapes(band), origin, kPixelsPerUnit);
        s.shapes(ground(kBands[band]), origin, kPixelsPerUnit);
        p = s.done("MapPage");
    }
    return p;
}

Rehearsal::Rehearsal() = default;
Rehearsal::~Rehearsal() = default;

bool drawAhead(int piece, Rehearsal& rehearsal) {
    // The backdrops, then the map's pages drawn from them, then the screens' faces, each part of
    // them a frame's worth; then the rehearsal's world goes.
    constexpr int kBandCount = 4;
    using Part = void (*)(plat::World&, Screens&);
    // In buildScreens' order, as later parts may use what earlier ones made.
    constexpr Part kParts[] = {buildBackdrops, buildPlayOverlays, buildEndScreens, buildMenus, buildMap};
    constexpr int kPartCount = static_cast<int>(std::size(kParts));
    if (piece < 0 || piece > 2 * kBandCount + kPartCount) return false;
    if (piece < kBandCount) {
        backdropShapes(piece);
    } else if (piece < 2 * kBandCount) {
        mapPagePicture(piece - kBandCount);
    } else if (piece < 2 * kBandCount + kPartCount) {
        if (!rehearsal.world) rehearsal.world = std::make_unique<plat::World>();
        kParts[piece - 2 * kBandCount](*rehearsal.world, rehearsal.screens);
    } else {
        rehearsal.world.reset();
    }
    return true;
}

void buildMap(plat::World& w, Screens& s) {
    plat::Object& map = cover(w, "Map", {}, layer::kMap);
    // Behind the pages, in case a glide leaves a gap.
    map.add<plat::Image>().color = plat::rgb(0x1b2a38);
    s.map = map.handle();
    s.levelPage = map.handle();

    // Page 0 is centred with the strip at rest; page i when the strip has moved i pages left.
    plat::Object& strip = widget(w, "MoveBackground", map.handle(),
                                 {Anchor::Center, {0, 0}, {kPage.x * 4, kPage.y}, {0.125f, 0.5f}});
    s.moveBackground = strip.handle();
    for (int i = 0; i < 4; ++i) {
        page(w, s, strip.handle(), i);
        // Where the strip's layout settles for page i; never drawn.
        const Vec2 settled{-kPage.x * static_cast<float>(i), 0};
        plat::Object& target = widget(w, "PageTarget-" + std::to_string(i + 1), map.handle(),
                                      {Anchor::Center, settled, {0, 0}, {0.125f, 0.5f}});
        target.setLocalPosition({settled, 0});
        target.setShown(false);
        s.pageTargets[static_cast<std::size_t>(i)] = target.handle();
    }

    s.leftButton = button(w, "LeftButton", map.handle(), {Anchor::Left, {40, 44}, kCornerButton, {0, 0.5f}},
                          Tone::Wood, pictures::pageLeft())
                       .handle();
    s.rightButton =
        button(w, "RightButton", map.handle(), {Anchor::Right, {-40, 44}, kCornerButton, {1, 0.5f}},
               Tone::Wood, pictures::pageRight())
            .handle();
    // Which page is shown, of how many.
    s.pageNumber = label(w, "PageNumber", map.handle(), {Anchor::Bottom, {0, -84}, {220, 64}, {0.5f, 1}},
                         "1/4", 48, ink::kCream)
                       .handle();
    s.exitButton = button(w, "ExitButton", map.handle(), {Anchor::TopLeft, {40, 40}, kCornerButton, {0, 0}},
                          Tone::Red, pictures::back())
                       .handle();
    map.setShown(false);
}

} // namespace game::screens
