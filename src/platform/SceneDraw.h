#pragma once

#include "platform/DrawList.h"
#include "platform/Math.h"
#include "platform/Shapes.h"
#include "platform/Tessellate.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat {

class Component;
class LineRenderer;
class ShapeRenderer;
class GlyphAtlas;
class World;

// Turns the scene into one draw list: the camera's background, the world's renderers of shown
// objects by sort order (creation order among equals), then the UI. Reads the scene and never
// changes it; keeps its scratch space, so after the first frames it stops allocating.
class SceneDrawer {
  public:
    SceneDrawer() {
        prefix_.items.reserve(kPrefixRoom);
        lastPrefix_.items.reserve(kPrefixRoom);
    }
    void build(const World& world, Vec2 screenPixels, const GlyphAtlas& atlas, DrawList& out);

    // Edge softness and curve quality for everything this drawer draws.
    Tessellator& tessellator() { return tess_; }

  private:
    enum class Kind : std::uint8_t { Shapes, Line, Trail, Burst, None };
    struct Item {
        int sortOrder;
        std::uint32_t sequence;
        Kind kind;
        const Component* component;
    };

    // A component's triangles as last drawn, kept once they came out the same two frames running:
    // backdrops, hills, ground, the HUD's panels and pictures, and everything else that does not
    // move, are then handed on as they are (the list refers to them until the next build; copied
    // only when a jolt moves them) instead of tessellated again. Everything the triangles depend on is
    // compared, so a change of any of it (or a new component at a freed one's address) draws afresh.
    struct StillKey {
        Affine toScreen;
        Color tint, secondTint;
        float feather = 0.0f, tolerance = 0.0f;
        Vec2 solidUv;
        std::array<float, 6> extra{}; // what else the drawing depends on, by kind
        const void* content = nullptr;
        bool operator==(const StillKey&) const = default;
    };
    struct Still {
        StillKey key;
        bool kept = false;   // the triangles below are the key's (and `shapes`')
        bool covers = false; // they cover the screen opaquely
        // The last drawing's reach off the screen: it holds for the lists whose shift it allows.
        Tessellator::OffScreen offScreen;
        std::vector<DrawList::Box> opaque; // where they are opaque, as noted
        std::vector<Shape> shapes;
        PictureRef picture; // holds a kept picture, so that its address names only it
        std::string text;   // a kept label's, laid out from the atlas layout below
        std::uint32_t atlasLayout = 0;
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices; // into `vertices`, from its start
        std::uint64_t lastBuild = 0;
    };
    StillKey stillKey(const Affine& toScreen, Color tint, const DrawList& out) const;
    // Hands on the kept triangles when the key (and `sameContent`, for kept ones, and what they left
    // off the screen) still holds; else calls draw() and keeps what it made if the key held since
    // the frame before. The Still to fill in further on keeping is returned then, else nullptr.
    // Either way the triangles are made where an unshifted list would have them.
    template <class Draw>
    Still* drawStill(const Component& who, const StillKey& key, bool sameContent, DrawList& out, Draw draw);
    void drawShapes(DrawList& out, const ShapeRenderer& r, const Affine& toScreen);
    // What an item (from the mark given on) drew hides everything before it: dropped, and the
    // item's start moved to the front. True when it did.
    static bool dropWhatItHides(DrawList& out, DrawList::Mark& start);
    void forgetUnseen();
    // The list's still prefix: the background and the world's renderers from the first on, for as
    // long as each was copied from what it kept. Its generation moves on whenever it differs from
    // the last build's.
    struct StillPrefix {
        Rgba8 background;
        Vec2 screen;
        std::vector<const Component*> items;
        std::size_t indices = 0, vertices = 0;
        bool operator==(const StillPrefix&) const = default;
    };
    // Ends it at `at`.
    void endStillPrefix(DrawList& out, const DrawList::Mark& at);

    // What kind of renderer a component is, remembered per class it was added as: asking each of
    // every object's components four times a frame was a seventh of the build.
    Kind kindOf(Component* p);
    void drawWorld(const World& world, Vec2 screenPixels, DrawList& out);
    void drawUi(const World& world, Vec2 screenPixels, const GlyphAtlas& atlas, DrawList& out);
    void dashedLine(DrawList& out, const LineRenderer& line, const Affine& toScreen, Rgba8 c);
    void lineEnds(DrawList& out, const LineRenderer& line, const Affine& toScreen, Rgba8 c);

    std::vector<Item> items_;
    std::vector<StrokePoint> stroke_;
    std::vector<Vec2> linePoints_;
    Tessellator tess_;
    std::unordered_map<const Component*, Still> still_;
    std::unordered_map<const void*, Kind> kinds_;
    std::uint64_t builds_ = 0;
    bool copied_ = false; // drawStill's last call copied what it kept
    bool prefixOpen_ = false;
    StillPrefix prefix_, lastPrefix_;
    std::uint64_t prefixGeneration_ = 0;
    static constexpr std::size_t kPrefixRoom = 1024; // renderers, so that a prefix seldom allocates
};

// The same with a drawer kept per thread.
void buildDrawList(const World& world, Vec2 screenPixels, const GlyphAtlas& atlas, DrawList& out);

} // namespace plat
