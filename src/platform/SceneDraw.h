#pragma once

#include "platform/DrawList.h"
#include "platform/Math.h"
#include "platform/Tessellate.h"

#include <cstdint>
#include <vector>

namespace plat {

class Component;
class LineRenderer;
class GlyphAtlas;
class World;

// Turns the scene into one draw list: the camera's background, the world's renderers of shown
// objects by sort order (creation order among equals), then the UI. Reads the scene and never
// changes it; keeps its scratch space, so after the first frames it stops allocating.
class SceneDrawer {
  public:
    void build(const World& world, Vec2 screenPixels, const GlyphAtlas& atlas, DrawList& out);

    // Edge softness and curve quality for everything this drawer draws.
    Tessellator& tessellator() { return tess_; }

  private:
    enum class Kind : std::uint8_t { Shapes, Line, Trail, Burst };
    struct Item {
        int sortOrder;
        std::uint32_t sequence;
        Kind kind;
        const Component* component;
    };

    void drawWorld(const World& world, Vec2 screenPixels, DrawList& out);
    void drawUi(const World& world, Vec2 screenPixels, const GlyphAtlas& atlas, DrawList& out);
    void dashedLine(DrawList& out, const LineRenderer& line, const Affine& toScreen, Rgba8 c);
    void lineEnds(DrawList& out, const LineRenderer& line, const Affine& toScreen, Rgba8 c);

    std::vector<Item> items_;
    std::vector<StrokePoint> stroke_;
    std::vector<Vec2> linePoints_;
    Tessellator tess_;
};

// The same with a drawer kept per thread.
void buildDrawList(const World& world, Vec2 screenPixels, const GlyphAtlas& atlas, DrawList& out);

} // namespace plat
