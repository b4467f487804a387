// Covers SceneDraw, LateReveal, FadeOut and the runner's Screenshot.
#include "headless/Screenshot.h"

#include "platform/Camera.h"
#include "platform/FadeOut.h"
#include "platform/GlyphAtlas.h"
#include "platform/LateReveal.h"
#include "platform/Object.h"
#include "platform/Renderers.h"
#include "platform/SceneDraw.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <sstream>

// Counts allocations on this thread while a test asks; everything else passes straight through.
namespace {
// Checks what a World looks like once drawn, both as pixels and as the triangle lists that
// SceneDrawer builds. The fixture makes a world with a camera; tests add boxes and widgets,
// advance frames where time matters, then either call shoot() and sample colours or build draw
// lists and compare them. The list tests set a drawer that has kept triangles from earlier frames
// against one that starts afresh. Replaced global new and delete let one test count allocations,
// and the last tests write PNG files and read them back.
thread_local bool countingAllocations = false;
// Only grows while countingAllocations is set; being per thread, it leaves out what other threads
// allocate in the meantime.
thread_local long allocations = 0;
} // namespace

// The sanitizers bring their own allocator; only the plain build counts.
#if !defined(__SANITIZE_ADDRESS__)
// Out of line, so the optimiser never pairs the malloc inside with a delete it cannot see.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (countingAllocations) ++allocations;
    // malloc(0) may return null, which would look like running out of memory, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete must hand it to
// free.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

using plat::rgb;
using plat::Vec2;

// One sampled pixel without its alpha, each channel 0 to 255.
struct Pixel {
    int r, g, b;
};

// A 320 x 180 screen on the default camera: 18 pixels a unit, the world origin at (160, 90).
class SceneDraw : public ::testing::Test {
  protected:
    // Ten world units fit the height (180 / 18) and about 17.8 the width, so the visible world
    // runs from about -8.9 to 8.9 across and from -5 to 5 up.
    static constexpr int kW = 320, kH = 180;

    void SetUp() override {
        world.spawn("Camera").add<plat::Camera>();
        // The same size that shoot() renders at, so pointer positions given to the world and
        // pixels read with at() share one scale.
        world.setScreenSize({kW, kH});
    }

    // The shape is centred on the object's own origin, so at is the middle of the box: {2, 1} with
    // size {1, 1} spans 1.5 to 2.5 across and 0.5 to 1.5 up.
    plat::Object& box(const char* name, Vec2 at, Vec2 size, unsigned color, int sortOrder = 0) {
        plat::Object& o = world.spawn(name);
        o.setPosition({at.x, at.y, 0});
        auto& r = o.add<plat::ShapeRenderer>();
        r.add(plat::Shape::box({0, 0}, size, rgb(color)));
        r.sortOrder = sortOrder;
        return o;
    }

    plat::Object& widget(const char* name, Vec2 anchor, Vec2 size) {
        plat::Object& o = world.spawn(name);
        auto& r = o.add<plat::UiRect>();
        r.anchor = anchor;
        // With pivot and anchor the same, the widget lies inside the screen against the corner it
        // is anchored to, or is centred for Center.
        r.pivot = anchor;
        r.size = size;
        return o;
    }

    // Returns nothing because gtest's ASSERT macros leave through a plain return; the picture
    // stays in pixels for at() to read.
    void shoot() {
        std::string error;
        ASSERT_TRUE(sim::renderFrame(world, kW, kH, pixels, &error)) << error;
    }

    Pixel at(int x, int y) const {
        // Four bytes a pixel, rows from the top down: (5, 5) starts at byte (5 * 320 + 5) * 4 =
        // 6420.
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kW + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Where a world point lands on this screen.
    Pixel atWorld(Vec2 w) const {
        // World y runs up and pixel rows run down, hence the minus: {2, 1} becomes (196, 72). The
        // casts cut fractions off towards the world's origin, so sample points should keep clear
        // of edges by more than a pixel.
        return at(160 + static_cast<int>(w.x * 18), 90 - static_cast<int>(w.y * 18));
    }

    static void expectColor(Pixel p, unsigned hex, int tolerance = 2) {
        // The shift binds tighter than the &, so this takes the top byte of 0xRRGGBB.
        EXPECT_NEAR(p.r, int(hex >> 16 & 0xff), tolerance);
        EXPECT_NEAR(p.g, int(hex >> 8 & 0xff), tolerance);
        EXPECT_NEAR(p.b, int(hex & 0xff), tolerance);
    }

    static const plat::GlyphAtlas& atlas() {
        // Made on first use and shared by the tests after that, so the glyphs are not rasterised
        // again for each one; const keeps one test from altering it for the next.
        static const plat::GlyphAtlas a;
        return a;
    }

    plat::World world;
    std::vector<std::uint8_t> pixels;
    // The background a default Camera draws, and so the colour expected wherever nothing covers
    // it.
    static constexpr unsigned kSky = 0x87b5d9;
};

TEST_F(SceneDraw, BoxDrawsWhereTheCameraPutsItOverTheBackground) {
    box("Box", {2, 1}, {1, 1}, 0xff0000);
    shoot();
    expectColor(atWorld({2, 1}), 0xff0000);
    // Just inside the corner at {2.5, 1.5}; the two sky samples below lie 0.2 units beyond the
    // right and top edges.
    expectColor(atWorld({2.4f, 1.4f}), 0xff0000);
    expectColor(atWorld({2.7f, 1}), kSky);
    expectColor(atWorld({2, 1.7f}), kSky); // y up: above the box is sky too
    expectColor(at(5, 5), kSky);
}

TEST_F(SceneDraw, HiddenObjectsAndDisabledRenderersDrawNothing) {
    box("Hidden", {-4, 0}, {1, 1}, 0xff0000).setShown(false);
    plat::Object& parent = world.spawn("Parent");
    plat::Object& child = box("Child", {0, 0}, {1, 1}, 0xff0000);
    // The child itself stays shown, so only its hidden parent can keep it off the screen.
    child.setParent(parent.handle());
    parent.setShown(false);
    box("Disabled", {4, 0}, {1, 1}, 0xff0000).find<plat::ShapeRenderer>()->setEnabled(false);
    shoot();
    expectColor(atWorld({-4, 0}), kSky);
    expectColor(atWorld({0, 0}), kSky);
    expectColor(atWorld({4, 0}), kSky);
}

// An object made mid-frame whose first frame turns it: nothing of it is drawn until that turn.
TEST_F(SceneDraw, ALateRevealKeepsTheObjectAndItsChildrenOffScreenForItsFirstFrame) {
    plat::Object& arrow = box("Arrow", {-3, 0}, {1, 1}, 0xff0000);
    arrow.add<plat::LateReveal>();
    plat::Object& flame = box("Flame", {3, 0}, {1, 1}, 0x00ff00);
    // Parenting keeps the world place, so the flame still stands at x = 3, well away from the
    // arrow, and is sampled on its own.
    flame.setParent(arrow.handle());
    world.frame(1.0f / 60);
    shoot();
    expectColor(atWorld({-3, 0}), kSky);
    expectColor(atWorld({3, 0}), kSky);
    world.frame(1.0f / 60);
    shoot();
    expectColor(atWorld({-3, 0}), 0xff0000);
    expectColor(atWorld({3, 0}), 0x00ff00);
}

// Something on a one-second timer: whole until its last half-second, then fading, children too, from
// the opacity each part had, to nothing by the end; a pause holds the fade where it is.
TEST_F(SceneDraw, AFadeOutTakesTheLastSecondsOfALifetimeDownToNothing) {
    plat::Object& arrow = box("Arrow", {-3, 0}, {1, 1}, 0xff0000);
    // Starting below full opacity shows that the fade multiplies the tint each part had instead of
    // setting one value for all of them.
    arrow.find<plat::ShapeRenderer>()->tint.a = 0.8f;
    auto& fade = arrow.add<plat::FadeOut>();
    fade.lifetime = 1.0f;
    plat::Object& flame = box("Flame", {3, 0}, {1, 1}, 0x00ff00);
    flame.setParent(arrow.handle());
    auto alpha = [](plat::Object& o) { return o.find<plat::ShapeRenderer>()->tint.a; };
    struct Step {
        int frames;
        float arrow, flame;
    } steps[] = {{30, 0.8f, 1.0f}, {15, 0.4f, 0.5f}, {15, 0.0f, 0.0f}};
    for (const Step& step : steps) {
        for (int i = 0; i < step.frames; ++i)
            world.frame(1.0f / 60);
        // One frame takes 1/30 of the opacity away, about 0.027 here and 0.033 for the flame, so a
        // fade that is a frame early or late misses this tolerance.
        EXPECT_NEAR(alpha(arrow), step.arrow, 0.02f);
        EXPECT_NEAR(alpha(flame), step.flame, 0.02f);
    }
    plat::Object& still = box("Still", {0, 2}, {1, 1}, 0x0000ff);
    still.add<plat::FadeOut>().lifetime = 1.0f;
    // 45 frames bring it halfway through its fade. The 60 that follow would finish it if they
    // counted, but at time scale 0 they must not.
    for (int i = 0; i < 45; ++i)
        world.frame(1.0f / 60);
    world.setTimeScale(0.0f);
    for (int i = 0; i < 60; ++i)
        world.frame(1.0f / 60);
    EXPECT_NEAR(alpha(still), 0.5f, 0.02f) << "paused, it waits with its timer";
}

TEST_F(SceneDraw, SortOrderThenCreationOrderDecidesWhatIsOnTop) {
    // The left pair is made in the opposite order to its sortOrder, so creation order alone would
    // put blue on top; in the right pair the orders tie and the later box wins.
    box("HighFirst", {-3, 0}, {1, 1}, 0xff0000, 1);
    box("LowSecond", {-3, 0}, {1, 1}, 0x0000ff, 0);
    box("EqualFirst", {3, 0}, {1, 1}, 0xff0000, 2);
    box("EqualSecond", {3, 0}, {1, 1}, 0x00ff00, 2);
    shoot();
    expectColor(atWorld({-3, 0}), 0xff0000);
    expectColor(atWorld({3, 0}), 0x00ff00);
}

TEST_F(SceneDraw, ShapesFollowTheObjectsTurnScaleAndParent) {
    plat::Object& bar = box("Bar", {0, 0}, {4, 0.3f}, 0xff0000);
    // Upright, the bar reaches 2 units up and only 0.15 to each side, so {0, 1.5} is now on it and
    // {1.5, 0} no longer is.
    bar.setRotation(90); // now upright
    plat::Object& parent = world.spawn("Parent");
    parent.setPosition({-5, 0, 0});
    parent.setLocalScale({2, 2, 1});
    plat::Object& child = box("Child", {0, 0}, {1, 1}, 0x00ff00);
    child.setParent(parent.handle());
    child.setLocalScale({1, 1, 1});    // parenting kept its world size; take the parent's
    // The centre lands at -5 + 2 * 1 = -3 and the box is 2 units across, so it ends at y = 1,
    // between the samples at 0.8 and 1.2.
    child.setLocalPosition({1, 0, 0}); // two units right of the parent once scaled
    shoot();
    expectColor(atWorld({0, 1.5f}), 0xff0000);
    expectColor(atWorld({1.5f, 0}), kSky);
    expectColor(atWorld({-3, 0.8f}), 0x00ff00);
    expectColor(atWorld({-3, 1.2f}), kSky);
}

TEST_F(SceneDraw, LinesDotsTrailsAndParticlesDraw) {
    plat::Object& o = world.spawn("Line");
    auto& line = o.add<plat::LineRenderer>();
    line.width = 0.4f;
    line.color = rgb(0x0000ff);
    line.setPointCount(3);
    line.setPoint(0, {-6, -3});
    line.setPoint(1, {-2, -3});
    line.setPoint(2, {-2, 2});

    plat::Object& d = world.spawn("Dots");
    auto& dots = d.add<plat::LineRenderer>();
    // With dots set, the points are drawn as separate spots with nothing between them: each
    // reaches 0.25 units from its point, so halfway, at 5.5, the sky shows.
    dots.dots = true;
    dots.width = 0.5f;
    dots.color = rgb(0x00ff00);
    dots.setPointCount(2);
    dots.setPoint(0, {5, 3});
    dots.setPoint(1, {6, 3});

    plat::Object& p = world.spawn("Burst");
    p.setPosition({4, -2, 0});
    auto& burst = p.add<plat::ParticleBurst>();
    burst.count = 1;
    // Equal minimum and maximum take the chance out of it, and without speed or gravity the one
    // particle stays at the object's place.
    burst.speedMin = burst.speedMax = 0;
    burst.gravity = 0;
    burst.lifetimeMin = burst.lifetimeMax = 1;
    burst.sizeStart = 2;
    burst.sizeEnd = 1;
    burst.colorStart = rgb(0xff0000);
    burst.colorEnd = rgb(0x0000ff);
    burst.play();
    for (int i = 0; i < 30; ++i)
        world.frame(1.0f / 60.0f); // half its life
    shoot();
    expectColor(atWorld({-4, -3}), 0x0000ff);
    expectColor(atWorld({-2, 0}), 0x0000ff);
    // Inside the bend of the line: a stroke must not fill the corner it goes round.
    expectColor(atWorld({-4, 0}), kSky);
    expectColor(atWorld({5, 3}), 0x00ff00);
    expectColor(atWorld({5.5f, 3}), kSky);
    expectColor(atWorld({4, -2}), 0x800080, 4);    // halfway from red to blue
    expectColor(atWorld({4.6f, -2}), 0x800080, 4); // 1.5 across: inside
    // 0.9 units from the centre, where the starting size (radius 1) would still cover it, while
    // the sample at 0.6 lies beyond the final size (radius 0.5); together they pin the size
    // halfway.
    expectColor(atWorld({4, -2.9f}), kSky);        // outside
}

TEST_F(SceneDraw, TrailFadesTowardsItsTail) {
    plat::Object& o = world.spawn("Arrow");
    auto& trail = o.add<plat::TrailRenderer>();
    trail.lifetime = 1.0f;
    trail.width = 0.5f;
    trail.color = rgb(0xff0000);
    for (int i = 0; i <= 40; ++i) {
        // Runs from x = -6 to x = 4 in 41 frames, about 0.68 s, so no point is older than the
        // trail's one second and the tail is still there to sample.
        o.setPosition({-6 + 0.25f * static_cast<float>(i), 0, 0});
        world.frame(1.0f / 60.0f);
    }
    ASSERT_GT(trail.points().size(), 30u);
    shoot();
    Pixel head = atWorld({3.5f, 0}), tail = atWorld({-5.5f, 0});
    // Red less blue measures how strongly the trail covers the sky: bare sky gives 135 - 217 =
    // -82, solid red gives 255.
    EXPECT_GT(head.r - head.b, tail.r - tail.b + 40);
    EXPECT_GT(tail.r, int(kSky >> 16)); // still faintly there
}

TEST_F(SceneDraw, PanelsImagesAndButtonsDrawInScreenSpace) {
    // UI scale here is 320 / 1920: 600 reference pixels are 100 on screen.
    auto& panel = widget("Panel", plat::Anchor::TopLeft, {600, 600}).add<plat::Panel>();
    panel.color = rgb(0x00ff00);
    panel.outline = rgb(0x000000);
    panel.outlineWidth = 60; // 10 pixels

    // A picture whose local y runs up: red on the top half only.
    auto picture = std::make_shared<plat::Picture>();
    // The picture spans -0.5 to 0.5 each way, and this box fills y from 0 to 0.5. Local y runs up
    // while pixel rows run down, so it must come out in the upper rows.
    picture->shapes.push_back(plat::Shape::box({0, 0.25f}, {1, 0.5f}, rgb(0xff0000)));
    auto& img = widget("Image", plat::Anchor::TopRight, {600, 600}).add<plat::Image>();
    img.picture = picture;
    img.color = rgb(0xffffff, 0.5f);

    // 100 by 50 pixels on screen, in the bottom left corner: x from 0 to 100 and y from 130 to
    // 180, so (50, 160) is on it.
    plat::Object& b = widget("Button", plat::Anchor::BottomLeft, {600, 300});
    b.add<plat::Panel>().color = rgb(0xffffff);
    b.add<plat::Button>().pressedTint = rgb(0x808080);

    shoot();
    expectColor(at(50, 50), 0x00ff00);
    expectColor(at(4, 50), 0x000000);      // outline
    expectColor(at(50, 120), kSky);        // below the panel
    // Each channel is the mean of red and sky: (255 + 135) / 2 = 195 = 0xc3, and green and blue
    // are half of the sky's 0xb5 and 0xd9.
    expectColor(at(270, 25), 0xc35b6d, 3); // half red over sky
    expectColor(at(270, 75), kSky);        // bottom half of the picture is empty
    expectColor(at(50, 160), 0xffffff);

    world.setPointer({true, {50, 160}});
    // The button takes notice of the pointer in a frame, so without this one it would still be
    // drawn unpressed.
    world.frame(1.0f / 60.0f);
    ASSERT_TRUE(b.find<plat::Button>()->pressedNow());
    shoot();
    // The tint multiplies the panel's white, which leaves the tint itself.
    expectColor(at(50, 160), 0x808080);
}

TEST_F(SceneDraw, ImageWithoutAPictureIsAPlainRectangle) {
    plat::Object& o = world.spawn("Fade");
    // Fills the whole screen whatever its size, so even a pixel by the corner is covered.
    o.add<plat::UiRect>().stretch = true;
    o.add<plat::Image>().color = rgb(0x000000, 0.5f);
    shoot();
    // Black at half opacity halves each channel of the sky: 0x87 becomes 0x43.
    expectColor(at(5, 5), 0x435a6c, 3);
}

TEST_F(SceneDraw, LabelsLayOutGlyphQuadsWithShadows) {
    plat::DrawList list;
    plat::buildDrawList(world, {kW, kH}, atlas(), list);
    // What the scene takes without the label; the label's own vertices follow these, so they are
    // counted and walked from here.
    const std::size_t base = list.vertexCount();

    auto& label = widget("Label", plat::Anchor::Center, {1200, 200}).add<plat::Label>();
    label.text = "Go!";
    plat::buildDrawList(world, {kW, kH}, atlas(), list);
    const plat::DrawList flat = list.flattened();
    std::size_t withShadow = flat.vertices.size() - base;
    // Three characters, four corners each, drawn once as shadow and once as text: 24 vertices.
    EXPECT_EQ(withShadow, 3u * 4 * 2);
    for (std::size_t i = base; i < flat.vertices.size(); ++i)
        EXPECT_NE(flat.vertices[i].u, atlas().whiteUv().x); // every glyph quad samples its glyph

    // A shadow with no opacity is left out altogether, so from here a glyph costs four vertices
    // instead of eight.
    label.shadow.a = 0;
    // 0xFF can never occur in UTF-8, and 0xC3 opens a two-byte character that the string ends
    // before; each gives one mark, so three glyphs are still laid out.
    label.text = "G\xFF\xC3"; // malformed bytes become replacement marks
    plat::buildDrawList(world, {kW, kH}, atlas(), list);
    EXPECT_EQ(list.vertexCount() - base, 3u * 4);

    label.text = "Go!";
    label.shadow.a = 1;
    label.color = rgb(0xffffff);
    // 50 pixels high on this screen, large enough for strokes with fully white pixels inside.
    label.fontSize = 300;
    shoot();
    bool sawWhite = false;
    // Scans the middle row across the centred text for a single white pixel, because where the
    // strokes fall depends on the font at hand.
    for (int x = 100; x < 220; ++x) {
        Pixel p = at(x, 90);
        sawWhite = sawWhite || (p.r > 240 && p.g > 240 && p.b > 240);
    }
    EXPECT_TRUE(sawWhite);
}

TEST_F(SceneDraw, DrawingLeavesTheSceneAloneAndStopsAllocating) {
    box("Box", {0, 0}, {1, 1}, 0xff0000);
    auto& l = widget("Label", plat::Anchor::Center, {600, 200}).add<plat::Label>();
    l.text = "Score 12";
    plat::Object& p = world.spawn("Burst");
    p.add<plat::ParticleBurst>();
    // Deliberately not the size rendered below, to show that renderFrame gives the world its own
    // screen size back.
    world.setScreenSize({800, 600});
    std::string error;
    ASSERT_TRUE(sim::renderFrame(world, kW, kH, pixels, &error)) << error;
    EXPECT_EQ(world.screenSize(), (Vec2{800, 600}));

    plat::SceneDrawer drawer;
    plat::DrawList list;
    for (int i = 0; i < 2; ++i) // the second keeps what did not move, for the frames to come
        drawer.build(world, {kW, kH}, atlas(), list);
    // The buffer's address is noted because it would change if a later build had to grow the
    // vector.
    const auto* data = list.vertices.data();
    const auto vertices = list.vertices.size();
    countingAllocations = true;
    allocations = 0;
    for (int i = 0; i < 3; ++i)
        drawer.build(world, {kW, kH}, atlas(), list);
    // Switched off before the checks, since gtest may allocate in them and that must not count.
    countingAllocations = false;
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(allocations, 0);
#endif
    EXPECT_EQ(list.vertices.data(), data);
    EXPECT_EQ(list.vertices.size(), vertices);           // same scene, same triangles
    EXPECT_LT(list.vertices.size(), list.vertexCount()); // the kept ones handed on, not copied
}

// A drawer keeps the triangles of what stayed still and copies them on; whatever changes between
// frames, its list must be exactly what a drawer drawing afresh makes.
TEST_F(SceneDraw, KeptTrianglesAreExactlyWhatDrawingAfreshMakes) {
    // One drawer lives through the whole list of changes, so triangles kept under one state must
    // be dropped or redone when the next arrives.
    plat::Object& parent = box("Parent", {-3, 0}, {2, 1}, 0x336699);
    plat::Object& child = box("Child", {1, 1}, {1, 1}, 0xcc3300);
    child.setParent(parent.handle());
    auto picture = std::make_shared<plat::Picture>();
    picture->shapes.push_back(plat::Shape::circle({0, 0}, 0.4f, rgb(0x00ff00)));
    plat::Object& icon = widget("Icon", plat::Anchor::TopRight, {300, 300});
    auto& img = icon.add<plat::Image>();
    img.picture = picture;
    auto& panel = widget("Panel", plat::Anchor::TopLeft, {400, 200}).add<plat::Panel>();
    panel.color = rgb(0x202020);
    panel.outline = rgb(0xffffff);
    panel.outlineWidth = 10;
    // A label on a card, which can move it.
    plat::Object& card = widget("Card", plat::Anchor::BottomLeft, {900, 300});
    plat::Object& caption = widget("Caption", plat::Anchor::Center, {900, 300});
    caption.setParent(card.handle());
    auto& label = caption.add<plat::Label>();
    label.text = "Score 12";
    label.fontSize = 120;
    Vec2 screen{kW, kH};
    std::stringstream warnings;
    // Neither font file exists, so this atlas has to do without them and its glyphs differ from
    // those of atlas(); its complaints go to the stream instead of the test's output.
    const plat::GlyphAtlas builtInFace(plat::FontFiles{"no-such-font.ttf", "no-such-font.ttf"}, warnings);
    const plat::GlyphAtlas* font = &atlas();
    plat::SceneDrawer kept;
    plat::DrawList list;

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // Applied in order and never undone, so each change starts from the state the ones before it
    // left. child is gone after the step that removes it, and later steps must not touch it.
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"the parent moves",
         [&] {
             parent.setPosition({-2, 0.5f, 0});
         }},
        {"the parent turns", [&] { parent.setRotation(30); }},
        {"the parent grows",
         [&] {
             parent.setLocalScale({1.5f, 1.5f, 1});
         }},
        {"a shape's colour changes in place",
         [&] { child.find<plat::ShapeRenderer>()->shapes[0].color = rgb(0x00ffff); }},
        {"a shape is added",
         [&] {
             child.find<plat::ShapeRenderer>()->add(plat::Shape::circle({0, 0}, 0.3f, rgb(0)));
         }},
        {"the tint fades", [&] { child.find<plat::ShapeRenderer>()->tint = rgb(0xffffff, 0.5f); }},
        {"the picture is swapped",
         [&] {
             // A new Picture behind the same Image: the drawer has to notice the exchange of
             // pointers, not only changes within a picture.
             auto other = std::make_shared<plat::Picture>();
             other->shapes.push_back(plat::Shape::box({0, 0}, {0.5f, 0.5f}, rgb(0xff00ff)));
             img.picture = other;
         }},
        {"the panel's outline changes", [&] { panel.outline = rgb(0xff0000); }},
        {"the panel's corner rounds", [&] { panel.cornerRadius = 20; }},
        {"a renderer goes and another takes its place",
         [&] {
             world.remove(child.handle());
             // Lets the removal go through before the replacement is made in the same place under
             // the same parent.
             world.frame(1.0f / 60.0f);
             box("Other", {1, 1}, {1, 1}, 0x00ff00).setParent(parent.handle());
         }},
        {"edges harden", [&] { kept.tessellator().feather = 0.0f; }},
        {"a label's text changes", [&] { label.text = "Score 13"; }},
        {"its colour changes", [&] { label.color = rgb(0xffcc00); }},
        {"its shadow darkens", [&] { label.shadow = rgb(0x000000, 0.9f); }},
        {"it grows", [&] { label.fontSize = 150; }},
        {"it turns bold", [&] { label.bold = true; }},
        {"it aligns left", [&] { label.align = plat::TextAlign::Left; }},
        {"its card moves",
         [&] {
             card.find<plat::UiRect>()->offset = {40, -20};
         }},
        {"its button is pressed",
         [&] {
             caption.add<plat::Button>().pressedTint = rgb(0x808080);
             // The card is 150 by 50 pixels in the bottom left corner and has moved only a few
             // pixels, so this point lies on the caption that fills it; the frame then lets the
             // button see the pointer.
             world.setPointer({true, {40, 150}});
             world.frame(1.0f / 60.0f);
         }},
        {"the screen grows",
         [&] {
             screen = {kW * 2, kH * 2};
         }},
        {"the atlas is another's", [&] { font = &builtInFace; }},
        {"the label hides and shows again",
         [&] {
             caption.setShown(false);
             // Builds once while the label is hidden. Its text then changes before it returns, so
             // the triangles kept from before the hiding must not come back.
             kept.build(world, screen, *font, list);
             caption.setShown(true);
             label.text = "Score 14";
         }},
    };
    for (const Change& change : changes) {
        change.apply();
        // Three builds for each change, because a drawer treats a part differently when it has
        // just changed, when it has stayed still once, and when it has kept triangles to hand on.
        for (int frame = 0; frame < 3; ++frame) {
            kept.build(world, screen, *font, list);
            plat::SceneDrawer fresh;
            // The change that hardens edges reaches only the kept drawer's tessellator, so the
            // fresh one has to take its setting over to draw the same rims.
            fresh.tessellator().feather = kept.tessellator().feather;
            plat::DrawList expected;
            fresh.build(world, screen, *font, expected);
            // The kept list may refer to triangles stored elsewhere; flattened, both lists have
            // one layout and can be compared index by index.
            const plat::DrawList flat = list.flattened(), want = expected.flattened();
            ASSERT_EQ(flat.indices, want.indices) << change.what << ", frame " << frame;
            // Must hold before the memcmp, which reads this many vertices from both arrays.
            // Comparing bytes lets no rounding difference through.
            ASSERT_EQ(flat.vertices.size(), want.vertices.size()) << change.what;
            EXPECT_EQ(std::memcmp(flat.vertices.data(), want.vertices.data(),
                                  flat.vertices.size() * sizeof(plat::Vertex)),
                      0)
                << change.what << ", frame " << frame;
        }
    }
}

// A camera's jolt moves the world's finished triangles, kept or drawn afresh: the picture is the one
// a camera moved there draws, give or take rounding, and the UI stays put.
TEST_F(SceneDraw, AJoltDrawsWhatAMovedCameraDraws) {
    constexpr unsigned kUnder = 0x123456;
    const Vec2 jolt{0.3f, -0.2f}; // the world 5.4 pixels left and 3.6 up
    struct Case {
        const char* what;
        std::function<void()> scene;
        bool underShows;
    };
    // The screen is 17.8 x 10 units.
    const std::vector<Case> cases = {
        {"boxes, a child and a panel",
         [this] {
             box("Child", {1, 1}, {1, 1}, 0xcc3300, 2)
                 .setParent(box("Parent", {-3, 0}, {2, 1}, 0x336699).handle());
             widget("Panel", plat::Anchor::TopLeft, {100, 50}).add<plat::Panel>().color = rgb(0x202020);
         },
         true},
        {"a cover the jolt pulls off the right edge",
         [this] {
             // It reaches x = 9 against a screen edge at 8.89 and hides the box under it at rest.
             // The jolt moves its edge to 8.7 in the picture, the strip beside it opens, and the
             // hidden box has to be in the list again.
             box("Cover", {0, 0}, {18, 10.4f}, 0x336699, 5);
         },
         true},
        {"a cover wider than the jolt's reach",
         [this] {
             // It reaches 10 across and 6 up, while the jolted view ends at about 9.2 and 5.2, so
             // the box under it stays hidden throughout.
             box("Cover", {0, 0}, {20, 12}, 0x336699, 5);
         },
         false},
        {"a box the jolt brings in from off the right edge",
         [this] {
             // Its left edge is at 9.1, outside the 8.89 seen at rest but inside the 9.19 seen
             // when jolted, so a box dropped for being off screen must come back.
             box("Edge", {9.6f, 0}, {1, 1}, 0x00ff00);
         },
         true},
    };
    plat::Object& cam = *world.find("Camera");
    plat::Camera& camera = *cam.find<plat::Camera>();
    // Flattened, so that what one build refers to is still there to compare after the next.
    const auto build = [&](plat::SceneDrawer& drawer, plat::DrawList& list) {
        drawer.build(world, {kW, kH}, atlas(), list);
        list.ownEverything();
        // An index past the end would make the comparisons meaningless, so each list is checked as
        // soon as it is built.
        for (std::uint32_t i : list.indices)
            ASSERT_LT(i, list.vertices.size());
    };
    const auto same = [](const plat::DrawList& a, const plat::DrawList& b) {
        return a.indices == b.indices && a.vertices.size() == b.vertices.size() &&
               std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(plat::Vertex)) ==
                   0;
    };
    for (const Case& c : cases) {
        // The cases share one world, so all but the camera is cleared away first, and the frame
        // after it lets the removals go through; a cover left over would hide the next case's
        // boxes.
        world.forEachObject([&](plat::Object& o) {
            if (!o.find<plat::Camera>()) world.remove(o.handle());
        });
        world.frame(1.0f / 60.0f);
        box("Under", {2, 2}, {1, 1}, kUnder, 0);
        c.scene();
        plat::SceneDrawer kept;
        plat::DrawList atRest, list, fresh, moved;
        for (int frame = 0; frame < 3; ++frame) // drawn afresh, then kept, then copied
            build(kept, atRest);
        camera.jolt = jolt;
        for (int frame = 0; frame < 2; ++frame) {
            build(kept, list);
            plat::SceneDrawer afresh;
            build(afresh, fresh);
            EXPECT_TRUE(same(list, fresh)) << c.what << ": kept and fresh differ, frame " << frame;
            // Four vertices are one quad, as much as the background needs. Counting any of the
            // world as still would leave that part behind when the jolt moves the rest.
            EXPECT_LE(list.stillVertices, 4u) << c.what << ": the still part ends before the world";
        }
        camera.jolt = {};
        // Puts the camera itself where the jolt only pretended it was, to draw the picture the
        // jolted lists must match.
        cam.setPosition({jolt.x, jolt.y, 0});
        plat::SceneDrawer afresh;
        build(afresh, moved);
        cam.setPosition({0, 0, 0});
        ASSERT_EQ(list.indices, moved.indices) << c.what;
        ASSERT_EQ(list.vertices.size(), moved.vertices.size()) << c.what;
        for (std::size_t i = 0; i < list.vertices.size(); ++i) {
            const plat::Vertex &v = list.vertices[i], &w = moved.vertices[i];
            // Shifting finished triangles and projecting them anew round differently, so places
            // may differ by a thousandth of a pixel; colours and texture coordinates are not
            // shifted and must be equal.
            ASSERT_NEAR(v.x, w.x, 1e-3f) << c.what << ", vertex " << i;
            ASSERT_NEAR(v.y, w.y, 1e-3f) << c.what << ", vertex " << i;
            ASSERT_TRUE(v.u == w.u && v.v == w.v && v.r == w.r && v.g == w.g && v.b == w.b && v.a == w.a)
                << c.what << ", vertex " << i;
        }
        const plat::Rgba8 under = plat::toRgba8(rgb(kUnder));
        // No other box here has this colour, so finding it among the vertices means the box
        // underneath was drawn.
        EXPECT_EQ(std::any_of(list.vertices.begin(), list.vertices.end(),
                              [&](const plat::Vertex& v) {
                                  return v.r == under.r && v.g == under.g && v.b == under.b;
                              }),
                  c.underShows)
            << c.what;
        // Back at rest, the kept triangles come out as they were.
        build(kept, list);
        EXPECT_TRUE(same(list, atRest)) << c.what;
        // Met mid-shake and kept while jolted: at rest, what it hides is judged where it rests.
        plat::SceneDrawer shaken;
        camera.jolt = jolt;
        for (int frame = 0; frame < 3; ++frame)
            build(shaken, list);
        camera.jolt = {};
        // For the cover that the jolt pulls aside, the box beneath is needed in the shaken frames
        // and hidden again here, so the answer found while jolted cannot be reused.
        build(shaken, list);
        EXPECT_TRUE(same(list, atRest)) << c.what << ": kept while jolted";
    }
}

// What lies wholly under something opaque that covers the screen is left out of the list; anything
// that lets a pixel of it show (a gap, a pixel short, a see-through or a turned cover) keeps it.
TEST_F(SceneDraw, WhatAnOpaqueCoverHidesIsLeftOut) {
    constexpr unsigned kUnder = 0x123456, kCover = 0x336699, kOver = 0xcc3300;
    // Two boxes in one renderer, centred 2.6 units above and below the middle. At height 5.4 they
    // overlap from -0.1 to 0.1 and reach past the screen's 5 units; at 5.2 they meet exactly at 0.
    const auto bands = [this](float height) {
        auto& r = *box("Cover", {0, 0}, {20, height}, kCover, 5).find<plat::ShapeRenderer>();
        r.shapes[0].center = {0, 2.6f};
        r.add(plat::Shape::box({0, -2.6f}, {20, height}, rgb(kCover)));
    };
    struct Case {
        const char* what;
        std::function<void()> cover;
        bool hides;
        bool overShows = true; // what is drawn after the cover
    };
    // The screen is 17.8 x 10 units.
    const std::vector<Case> cases = {
        {"a box larger than the screen",
         [this] {
             box("Cover", {0, 0}, {20, 12}, kCover, 5);
         },
         true},
        {"two bands of one renderer that overlap", [&] { bands(5.4f); }, true},
        // Edge to edge: their soft rims leave a line where the sky below would show through.
        {"two bands that only touch", [&] { bands(5.2f); }, false},
        {"a box a pixel short of the left edge",
         [this] {
             // Its left edge is at 0.1 - 8.9 = -8.8 while the screen begins at -8.89, a gap of
             // about 1.6 pixels.
             box("Cover", {0.1f, 0}, {17.8f, 12}, kCover, 5);
         },
         false},
        {"a see-through box",
         [this] {
             box("Cover", {0, 0}, {20, 12}, kCover, 5).find<plat::ShapeRenderer>()->tint =
                 rgb(0xffffff, 0.99f);
         },
         false},
        {"a turned box",
         [this] {
             // Large enough to cover the screen at any angle, yet a turned box does not count as a
             // cover, so what lies below must stay in the list.
             box("Cover", {0, 0}, {40, 40}, kCover, 5).setRotation(10);
         },
         false},
        {"a plain picture over the whole screen",
         [this] {
             // About 833 pixels each way on this screen. UI is drawn after the world, so even the
             // box sorted above the other covers goes.
             widget("Cover", plat::Anchor::Center, {5000, 5000}).add<plat::Image>().color = rgb(kCover);
         },
         true, false}, // the whole world is under it
    };
    const auto has = [](const plat::DrawList& l, unsigned c) {
        const plat::Rgba8 want = plat::toRgba8(rgb(c));
        return std::any_of(l.vertices.begin(), l.vertices.end(), [&](const plat::Vertex& v) {
            // Vertices with no opacity add nothing to the picture, so they do not count as the
            // colour being there.
            return v.r == want.r && v.g == want.g && v.b == want.b && v.a > 0;
        });
    };
    for (const Case& c : cases) {
        world.forEachObject([&](plat::Object& o) {
            if (!o.find<plat::Camera>()) world.remove(o.handle());
        });
        world.frame(1.0f / 60.0f);
        box("Under", {0, 0}, {2, 2}, kUnder, 0);
        c.cover();
        box("Over", {1, 1}, {1, 1}, kOver, 10);
        plat::SceneDrawer drawer;
        plat::DrawList list;
        for (int frame = 0; frame < 3; ++frame) { // drawn afresh, then kept, then copied
            drawer.build(world, {kW, kH}, atlas(), list);
            // Brings in the triangles the list only refers to; without it, has() would miss
            // whatever the drawer had kept.
            list.ownEverything();
            EXPECT_EQ(has(list, kUnder), !c.hides) << c.what << ", frame " << frame;
            EXPECT_TRUE(has(list, kCover)) << c.what;
            EXPECT_EQ(has(list, kOver), c.overShows) << c.what;
            for (std::uint32_t i : list.indices)
                ASSERT_LT(i, list.vertices.size()) << c.what;
            ASSERT_LE(list.stillIndices, list.indices.size());
            // The still part comes first and must stand by itself: indices after it may use only
            // vertices after it, so that either part can be replaced without touching the other.
            for (std::size_t i = list.stillIndices; i < list.indices.size(); ++i)
                ASSERT_GE(list.indices[i], list.stillVertices) << c.what << ": the still part is shared";
        }
    }
}

TEST_F(SceneDraw, WithoutACameraOnlyTheUiDraws) {
    // Made here because the fixture's own world already has a camera. The box would fill the
    // screen if anything showed it, so black in the middle means the world was skipped.
    plat::World bare;
    bare.spawn("Box").add<plat::ShapeRenderer>().add(plat::Shape::box({0, 0}, {100, 100}, rgb(0xff0000)));
    std::string error;
    ASSERT_TRUE(sim::renderFrame(bare, kW, kH, pixels, &error)) << error;
    expectColor(at(160, 90), 0x000000);
}

TEST(Screenshot, WritesAPngOfTheFrame) {
    plat::World world;
    world.spawn("Camera").add<plat::Camera>().background = rgb(0x204060);
    world.spawn("Box").add<plat::ShapeRenderer>().add(plat::Shape::box({0, 0}, {2, 2}, rgb(0xff8000)));
    auto file =
        std::filesystem::temp_directory_path() /
        ("longshot-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");
    std::string error;
    ASSERT_TRUE(sim::writeScreenshot(world, file.string(), 160, 90, &error)) << error;
    int w = 0, h = 0, n = 0;
    // Asks for four channels whatever the file holds, so the offsets below can count four bytes a
    // pixel; n receives the file's own number.
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 90);
    // The middle pixel, (80, 45), which the box at the world's origin covers; the other, (2, 2),
    // shows the background.
    const unsigned char* centre = data + (45 * 160 + 80) * 4;
    const unsigned char* corner = data + (2 * 160 + 2) * 4;
    // Held as ints so that a failure prints numbers and not characters; the alpha of 255 shows
    // that the file is opaque.
    EXPECT_EQ((std::vector<int>{centre[0], centre[1], centre[2], centre[3]}),
              (std::vector<int>{255, 128, 0, 255}));
    EXPECT_EQ((std::vector<int>{corner[0], corner[1], corner[2], corner[3]}),
              (std::vector<int>{0x20, 0x40, 0x60, 255}));
    stbi_image_free(data);
    std::filesystem::remove(file);
}

TEST(Screenshot, ReportsWhatWentWrongInsteadOfFailingSilently) {
    plat::World world;
    std::string error;
    EXPECT_FALSE(sim::writeScreenshot(world, "no-such-dir/sub/shot.png", 64, 64, &error));
    EXPECT_NE(error.find("no-such-dir/sub/shot.png"), std::string::npos) << error;
    // The system's own reason has to reach the message, not just the path.
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    // A zero, a negative and an oversized dimension; each must be refused with a message of its
    // own, hence the clearing before each call.
    for (auto [w, h] : {std::pair{0, 64}, std::pair{64, -1}, std::pair{100000, 10}}) {
        error.clear();
        EXPECT_FALSE(sim::writeScreenshot(world, "unused.png", w, h, &error));
        EXPECT_FALSE(error.empty());
    }
    // Bad sizes must be turned down before the file is opened, or an empty one would be left
    // behind.
    EXPECT_FALSE(std::filesystem::exists("unused.png"));
}

} // namespace
