#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {
class DrawList;
class GlyphAtlas;
} // namespace plat

namespace sdl {

// Draws a draw list with one SDL_RenderGeometry call on the atlas texture, uploading the atlas
// again whenever it changes. Owns the texture; the renderer must outlive it.
class SdlDraw {
  public:
    explicit SdlDraw(SDL_Renderer* renderer);
    SdlDraw(const SdlDraw&) = delete;
    SdlDraw& operator=(const SdlDraw&) = delete;
    ~SdlDraw();

    // False with a reason when the texture cannot be made or the geometry is refused.
    bool draw(const plat::DrawList& list, const plat::GlyphAtlas& atlas, std::string* error = nullptr);

  private:
    bool upload(const plat::GlyphAtlas& atlas, std::string* error);

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::uint32_t generation_ = 0;
    int textureWidth_ = 0, textureHeight_ = 0;
    std::vector<std::uint8_t> rgba_; // the atlas expanded to white with coverage as alpha
    bool snap_ = false;              // software renderer: hand it whole-pixel positions
    std::vector<float> snapped_;
};

} // namespace sdl
