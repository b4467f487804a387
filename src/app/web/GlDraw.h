#pragma once

#include "platform/DrawList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class GlyphAtlas;
} // namespace plat

namespace web {

// Draws a draw list on the current WebGL 2 context: one buffer upload and one indexed draw a
// frame, sampling the glyph atlas as a one-channel texture whose changed rows are uploaded again
// whenever it changes. Positions are screen pixels (origin top left, y down), as the platform makes them.
// The list's still prefix (the backdrop and whatever else has not moved) is drawn once into a
// picture of the canvas's size and copied from there while it stays the same, so a frame uploads
// and rasterises only what changed.
class GlDraw {
  public:
    GlDraw() = default;
    GlDraw(const GlDraw&) = delete;
    GlDraw& operator=(const GlDraw&) = delete;
    ~GlDraw();

    // Compiles the programs and makes the buffers; false with the reason when the context refuses.
    bool init(std::string* error);
    // The context was lost and is back: everything made on it is gone, so it is all made again.
    bool restore(std::string* error);
    // Clears the drawable of `width` x `height` pixels to black and draws the list over it.
    void draw(const plat::DrawList& list, const plat::GlyphAtlas& atlas, int width, int height);

    // Off: every triangle drawn every frame (to compare with).
    void keepStillPicture(bool on) { keepStill_ = on; }
    // Whether the last frame copied the still prefix from its kept picture.
    bool keptStillLastFrame() const { return keptLast_; }
    // The canvas's pixels as drawn last (RGBA rows, bottom row first), for comparisons.
    std::vector<std::uint8_t> readPixels(int width, int height) const;
    // The glyph texture as uploaded so far, one byte a texel like the atlas's, for comparisons.
    std::vector<std::uint8_t> readAtlas(int width, int height) const;

  private:
    void upload(const plat::GlyphAtlas& atlas);
    // The still prefix in its picture, drawn again when it changed; false when it cannot be kept.
    bool stillPicture(const plat::DrawList& list, int width, int height);
    void uploadList(const plat::DrawList& list, std::size_t firstIndex);
    void triangles(std::size_t firstIndex, std::size_t count);
    void forget();

    unsigned program_ = 0;
    unsigned vao_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned texture_ = 0;
    int screenUniform_ = -1;
    std::uint32_t generation_ = 0;
    bool uploaded_ = false;
    int textureWidth_ = 0, textureHeight_ = 0;
    std::size_t vertexRoom_ = 0, indexRoom_ = 0; // bytes the buffers hold
    std::size_t uploadedIndices_ = 0;            // the list's index the index buffer starts at
    // What goes over, laid out as in the flat list; kept for their capacity.
    std::vector<plat::Vertex> flatVertices_;
    std::vector<std::uint32_t> flatIndices_;
    bool keepStill_ = true;
    // This context cannot make the picture (its framebuffer is incomplete): everything is drawn,
    // every frame, until a context of its own comes back after a loss (the check made while a
    // context is lost answers no for every framebuffer).
    bool stillRefused_ = false;
    unsigned still_ = 0, stillFramebuffer_ = 0;
    int stillWidth_ = 0, stillHeight_ = 0;
    int viewWidth_ = 0, viewHeight_ = 0; // the viewport and the program's screen size
    bool stillValid_ = false;
    bool keptLast_ = false;
    std::uint64_t stillGeneration_ = 0;
};

} // namespace web
