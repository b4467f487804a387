#include "sdl/SdlDraw.h"

#include "platform/DrawList.h"
#include "platform/GlyphAtlas.h"

#include <SDL.h>

#include <climits>
#include <cmath>
#include <cstddef>

namespace sdl {

namespace {

// SDL reads our vertices in place: its colour is four bytes, like ours.
static_assert(sizeof(SDL_Color) == 4);
static_assert(offsetof(plat::Vertex, g) == offsetof(plat::Vertex, r) + 1);
static_assert(offsetof(plat::Vertex, a) == offsetof(plat::Vertex, r) + 3);

void fail(std::string* error, const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
}

} // namespace

SdlDraw::SdlDraw(SDL_Renderer* renderer) : renderer_(renderer) {
    // SDL's software renderer truncates positions to whole pixels, and blits a pair of triangles
    // that forms an upright rectangle with its width truncated too, so an edge at 204.4999 loses a
    // column. Rounding first (ties a hair below .5 go up, so shapes that sit on half pixels stay
    // put) makes its output match the geometry.
    SDL_RendererInfo info;
    snap_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlDraw::~SdlDraw() {
    if (still_) SDL_DestroyTexture(still_);
    if (texture_) SDL_DestroyTexture(texture_);
}

bool SdlDraw::upload(const plat::GlyphAtlas& atlas, std::string* error) {
    int w = atlas.width(), h = atlas.height();
    if (!texture_ || w != textureWidth_ || h != textureHeight_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!texture_) {
            textureWidth_ = textureHeight_ = 0;
            fail(error, "cannot make the glyph texture");
            return false;
        }
        textureWidth_ = w;
        textureHeight_ = h;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    }
    std::size_t texels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    rgba_.resize(texels * 4);
    const std::uint8_t* alpha = atlas.pixels();
    for (std::size_t i = 0; i < texels; ++i) {
        rgba_[i * 4 + 0] = 255;
        rgba_[i * 4 + 1] = 255;
        rgba_[i * 4 + 2] = 255;
        rgba_[i * 4 + 3] = alpha[i];
    }
    if (SDL_UpdateTexture(texture_, nullptr, rgba_.data(), w * 4) != 0) {
        fail(error, "cannot upload the glyph texture");
        return false;
    }
    generation_ = atlas.generation();
    return true;
}

bool SdlDraw::draw(const plat::DrawList& list, const plat::GlyphAtlas& atlas, std::string* error) {
    if (!texture_ || generation_ != atlas.generation())
        if (!upload(atlas, error)) return false;
    if (list.indices.empty()) return true;
    if (list.vertices.size() > static_cast<std::size_t>(INT_MAX) ||
        list.indices.size() > static_cast<std::size_t>(INT_MAX)) {
        if (error) *error = "the draw list is too large";
        return false;
    }
    xy_ = &list.vertices.data()->x;
    xyStride_ = static_cast<int>(sizeof(plat::Vertex));
    if (snap_) {
        snapped_.resize(list.vertices.size() * 2);
        for (std::size_t i = 0; i < list.vertices.size(); ++i) {
            snapped_[i * 2] = std::floor(list.vertices[i].x + 0.51f);
            snapped_[i * 2 + 1] = std::floor(list.vertices[i].y + 0.51f);
        }
        xy_ = snapped_.data();
        xyStride_ = static_cast<int>(2 * sizeof(float));
    }
    std::size_t first = 0;
    if (keepStill_ && list.stillIndices > 0 && stillPicture(list)) {
        if (SDL_RenderCopy(renderer_, still_, nullptr, nullptr) != 0) {
            fail(error, "cannot draw the frame");
            return false;
        }
        first = list.stillIndices;
    }
    if (!geometry(list, first, list.indices.size() - first)) {
        fail(error, "cannot draw the frame");
        return false;
    }
    return true;
}

bool SdlDraw::geometry(const plat::DrawList& list, std::size_t firstIndex, std::size_t count) {
    if (count == 0) return true;
    const plat::Vertex* v = list.vertices.data();
    constexpr int stride = static_cast<int>(sizeof(plat::Vertex));
    return SDL_RenderGeometryRaw(renderer_, texture_, xy_, xyStride_,
                                 reinterpret_cast<const SDL_Color*>(&v->r), stride, &v->u, stride,
                                 static_cast<int>(list.vertices.size()), list.indices.data() + firstIndex,
                                 static_cast<int>(count), 4) == 0;
}

bool SdlDraw::stillPicture(const plat::DrawList& list) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || SDL_GetRenderTarget(renderer_)) return false;
    // Only a list laid out for exactly this screen lines up with a picture of it.
    if (list.screen.x != static_cast<float>(w) || list.screen.y != static_cast<float>(h)) return false;
    if (!still_ || w != stillWidth_ || h != stillHeight_) {
        if (still_) SDL_DestroyTexture(still_);
        still_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        stillValid_ = false;
        if (!still_) {
            keepStill_ = false; // no targets here: draw everything, every frame
            return false;
        }
        stillWidth_ = w;
        stillHeight_ = h;
        // The prefix covers the screen opaquely: the copy replaces, it does not blend.
        SDL_SetTextureBlendMode(still_, SDL_BLENDMODE_NONE);
    }
    if (stillValid_ && stillGeneration_ == list.stillGeneration) return true;
    bool ok = SDL_SetRenderTarget(renderer_, still_) == 0;
    ok = ok && geometry(list, 0, list.stillIndices);
    ok = SDL_SetRenderTarget(renderer_, nullptr) == 0 && ok;
    stillValid_ = ok;
    stillGeneration_ = list.stillGeneration;
    return ok;
}

} // namespace sdl
