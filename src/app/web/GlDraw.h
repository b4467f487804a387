#pragma once

#include <cstdint>
#include <string>

namespace plat {
class DrawList;
class GlyphAtlas;
} // namespace plat

namespace web {

// Draws a draw list on the current WebGL 2 context: one buffer upload and one indexed draw a
// frame, sampling the glyph atlas as a one-channel texture that is uploaded again whenever it
// changes. Positions are screen pixels (origin top left, y down), as the platform makes them.
class GlDraw {
  public:
    GlDraw() = default;
    GlDraw(const GlDraw&) = delete;
    GlDraw& operator=(const GlDraw&) = delete;
    ~GlDraw();

    // Compiles the program and makes the buffers; false with the reason when the context refuses.
    bool init(std::string* error);
    // Clears the drawable of `width` x `height` pixels to black and draws the list over it.
    void draw(const plat::DrawList& list, const plat::GlyphAtlas& atlas, int width, int height);

  private:
    void upload(const plat::GlyphAtlas& atlas);

    unsigned program_ = 0;
    unsigned vao_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned texture_ = 0;
    int screenUniform_ = -1;
    std::uint32_t generation_ = 0;
    bool uploaded_ = false;
};

} // namespace web
