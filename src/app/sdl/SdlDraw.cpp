#include "sdl/SdlDraw.h"

#include "sdl/SoftTriangle.h"

#include "platform/DrawList.h"
#include "platform/GlyphAtlas.h"

#include <SDL.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace sdl {

namespace {

// SDL reads our vertices in place: its colour is four bytes, like ours.
static_assert(sizeof(SDL_Color) == 4);
static_assert(offsetof(plat::Vertex, g) == offsetof(plat::Vertex, r) + 1);
static_assert(offsetof(plat::Vertex, a) == offsetof(plat::Vertex, r) + 3);

void fail(std::string* error, const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
}

// The atlas's texture on `renderer`, blending and filtered as glyphs are drawn.
SDL_Texture* makeAtlasTexture(SDL_Renderer* renderer, int w, int h) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

} // namespace

SdlDraw::SdlDraw(SDL_Renderer* renderer, SDL_Surface* surface) : renderer_(renderer), surface_(surface) {
    // SDL's software renderer truncates positions to whole pixels, and blits a pair of triangles
    // that forms an upright rectangle with its width truncated too, so an edge at 204.4999 loses a
    // column. Rounding first (ties a hair below .5 go up, so shapes that sit on half pixels stay
    // put) makes its output match the geometry.
    SDL_RendererInfo info;
    snap_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlDraw::~SdlDraw() {
    forgetScaledGlyphs();
    forgetStillSurface();
    if (still_) SDL_DestroyTexture(still_);
    if (texture_) SDL_DestroyTexture(texture_);
}

bool SdlDraw::upload(const plat::GlyphAtlas& atlas, std::string* error) {
    int w = atlas.width(), h = atlas.height();
    if (!texture_ || w != textureWidth_ || h != textureHeight_) {
        if (texture_) SDL_DestroyTexture(texture_);
        if (stillAtlas_) SDL_DestroyTexture(stillAtlas_);
        stillAtlas_ = nullptr;
        texture_ = makeAtlasTexture(renderer_, w, h);
        if (!texture_) {
            textureWidth_ = textureHeight_ = 0;
            fail(error, "cannot make the glyph texture");
            return false;
        }
        textureWidth_ = w;
        textureHeight_ = h;
    }
    std::size_t texels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    rgba_.resize(texels * 4);
    const std::uint8_t* alpha = atlas.pixels();
    // A texel a word: the first frame waits for all 3.3 million of them, and byte by byte the
    // compiler writes them one at a time.
    constexpr bool little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    constexpr int alphaShift = little ? 24 : 0;
    constexpr std::uint32_t white = little ? 0x00ffffffu : 0xffffff00u;
    std::uint8_t* out = rgba_.data();
    for (std::size_t i = 0; i < texels; ++i) {
        const std::uint32_t texel = white | std::uint32_t{alpha[i]} << alphaShift;
        std::memcpy(out + i * 4, &texel, 4);
    }
    if (SDL_UpdateTexture(texture_, nullptr, rgba_.data(), w * 4) != 0) {
        fail(error, "cannot upload the glyph texture");
        return false;
    }
    forgetScaledGlyphs();
    // Without it glyphs are copied by SDL alone, as before.
    atlasSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(rgba_.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    generation_ = atlas.generation();
    return true;
}

SDL_Texture* SdlDraw::atlasOf(SDL_Renderer* renderer) {
    if (renderer == renderer_) return texture_;
    const bool made = !stillAtlas_;
    if (made) stillAtlas_ = makeAtlasTexture(renderer, textureWidth_, textureHeight_);
    if (!stillAtlas_) return nullptr;
    if (made || stillAtlasGeneration_ != generation_) {
        if (SDL_UpdateTexture(stillAtlas_, nullptr, rgba_.data(), textureWidth_ * 4) != 0) return nullptr;
        stillAtlasGeneration_ = generation_;
    }
    return stillAtlas_;
}

void SdlDraw::clearBehind(SDL_Renderer* renderer, const plat::DrawList& list) {
    // A list laid out for another size (a window being resized) leaves an edge uncovered.
    int w = 0, h = 0;
    if (list.stillIndices > 0 && SDL_GetRendererOutputSize(renderer, &w, &h) == 0 &&
        list.screen.x >= static_cast<float>(w) && list.screen.y >= static_cast<float>(h))
        return;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
}

bool SdlDraw::draw(const plat::DrawList& list, const plat::GlyphAtlas& atlas, std::string* error) {
    if (!texture_ || generation_ != atlas.generation())
        if (!upload(atlas, error)) return false;
    if (list.empty()) return true;
    if (list.vertexCount() > static_cast<std::size_t>(INT_MAX) ||
        list.indexCount() > static_cast<std::size_t>(INT_MAX)) {
        if (error) *error = "the draw list is too large";
        return false;
    }
    std::size_t first = 0;
    SDL_Surface* soft = softSurface();
    if (keepStill_ && list.stillIndices > 0 && stillPicture(list, soft)) {
        if (!copyStillPicture(soft)) {
            fail(error, "cannot draw the frame");
            return false;
        }
        first = list.stillIndices;
    }
    if (soft ? !softGeometry(renderer_, list, first, list.indexCount() - first, soft)
             : !geometry(renderer_, list, first, list.indexCount() - first)) {
        fail(error, "cannot draw the frame");
        return false;
    }
    return true;
}

void SdlDraw::snap(const plat::DrawList& list, std::size_t firstIndex, std::size_t count) {
    // At their place in the flat list, the vertices of only the pieces drawn: while the still
    // picture is reused, the prefix's are not worked out again.
    const std::size_t n = list.vertexCount();
    snapped_.resize(n * 2);
    corners_.resize(n);
    const float texW = static_cast<float>(textureWidth_), texH = static_cast<float>(textureHeight_);
    bool outside = false;
    list.forEachPiece(firstIndex, firstIndex + count, [&](const plat::DrawPiece& piece) {
        for (std::uint32_t k = piece.firstVertex; k < piece.endVertex; ++k) {
            const plat::Vertex& v = piece.vertices[k];
            outside = outside || v.u < 0.0f || v.v < 0.0f || v.u > 1.0f || v.v > 1.0f;
            const std::size_t i = piece.flatVertex + (k - piece.firstVertex);
            const float x = std::floor(v.x + 0.51f), y = std::floor(v.y + 0.51f);
            snapped_[i * 2] = x;
            snapped_[i * 2 + 1] = y;
            // Each corner as SDL's renderer will hold it, worked out once however many triangles
            // share it; a corner too far off for whole pixels in an int samples no texel, so the
            // triangles it belongs to are left to SDL.
            const bool near = std::fabs(x) <= kMaxCorner && std::fabs(y) <= kMaxCorner;
            corners_[i] = {near ? static_cast<int>(x) : 0, near ? static_cast<int>(y) : 0,
                           near ? static_cast<int>(v.u * texW) : -1, static_cast<int>(v.v * texH),
                           SDL_Color{v.r, v.g, v.b, v.a}};
        }
    });
    uvOutside_ = outside;
}

bool SdlDraw::geometry(SDL_Renderer* renderer, const plat::DrawList& list, std::size_t firstIndex,
                       std::size_t count, bool snapped) {
    if (count == 0) return true;
    SDL_Texture* atlas = atlasOf(renderer);
    if (!atlas) return false;
    if (snap_ && !snapped) snap(list, firstIndex, count);
    // A call a piece, straight from where its vertices are (SDL copies them into its queue in any
    // case); pieces share no vertex, so a software renderer pairs up the same triangles as it would
    // in one call. SDL checks every vertex it is given, so a run of the list's own is given only its
    // own, with its indices counted from its first.
    bool ok = true;
    list.forEachPiece(firstIndex, firstIndex + count, [&](const plat::DrawPiece& piece) {
        if (!ok || piece.indexCount == 0) return;
        const std::uint32_t* indices = piece.indices;
        if (piece.firstVertex != 0) {
            pieceIndices_.assign(piece.indices, piece.indices + piece.indexCount);
            for (std::uint32_t& i : pieceIndices_)
                i -= piece.firstVertex;
            indices = pieceIndices_.data();
        }
        const plat::Vertex* v = piece.vertices + piece.firstVertex;
        constexpr int stride = static_cast<int>(sizeof(plat::Vertex));
        const float* xy = snap_ ? snapped_.data() + 2 * piece.flatVertex : &v->x;
        const int xyStride = snap_ ? static_cast<int>(2 * sizeof(float)) : stride;
        ok = SDL_RenderGeometryRaw(renderer, atlas, xy, xyStride, reinterpret_cast<const SDL_Color*>(&v->r),
                                   stride, &v->u, stride,
                                   static_cast<int>(piece.endVertex - piece.firstVertex), indices,
                                   static_cast<int>(piece.indexCount), 4) == 0;
    });
    return ok;
}

SDL_Surface* SdlDraw::softSurface() const {
    if (!snap_ || !blendItself_ || SDL_GetRenderTarget(renderer_)) return nullptr;
    SDL_Surface* surface = surface_;
    if (!surface) {
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        surface = window ? SDL_GetWindowSurface(window) : nullptr;
    }
    int w = 0, h = 0;
    if (!surface || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w != surface->w || h != surface->h)
        return nullptr;
    // Pixels land where SDL would put them only with no viewport, clipping or scale of its own.
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    float scaleX = 0, scaleY = 0;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    if (viewport.x != 0 || viewport.y != 0 || viewport.w != w || viewport.h != h ||
        SDL_RenderIsClipEnabled(renderer_) || scaleX != 1.0f || scaleY != 1.0f)
        return nullptr;
    return surface;
}

void SdlDraw::forgetScaledGlyphs() {
    for (auto& [key, glyph] : scaledGlyphs_)
        SDL_FreeSurface(glyph);
    scaledGlyphs_.clear();
    if (atlasSurface_) SDL_FreeSurface(atlasSurface_);
    atlasSurface_ = nullptr;
}

bool SdlDraw::copyScaledGlyph(SDL_Surface* surface, const SDL_Rect& glyph, const SDL_FRect& dst,
                              const SDL_Color& color) {
    SDL_Rect src = glyph;
    // SDL_RenderCopyF's own checks, then the whole pixels its software renderer keeps.
    const SDL_Rect texture{0, 0, textureWidth_, textureHeight_};
    if (!atlasSurface_ || !SDL_IntersectRect(&src, &texture, &src)) return false;
    const SDL_FRect screen{0, 0, static_cast<float>(surface->w), static_cast<float>(surface->h)};
    if (!SDL_HasIntersectionF(&dst, &screen)) return true; // SDL draws nothing
    SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                static_cast<int>(dst.h)};
    // Copies at the glyph's own size, and those crossing an edge of the surface, take other paths.
    if ((src.w == at.w && src.h == at.h) || at.x < 0 || at.y < 0 || at.x + at.w > surface->w ||
        at.y + at.h > surface->h || at.w > 65535 || at.h > 65535)
        return false;
    if (at.w <= 0 || at.h <= 0) return true; // scaled to nothing
    // SDL scales the glyph into a surface of its own, then blends that with the colour; the scaled
    // glyph depends on nothing else, so it is kept and only the blend is done again.
    const std::array<int, 6> key{src.x, src.y, src.w, src.h, at.w, at.h};
    auto it = scaledGlyphs_.find(key);
    if (it == scaledGlyphs_.end()) {
        if (scaledGlyphs_.size() >= 512) {
            for (auto& [k, kept] : scaledGlyphs_)
                SDL_FreeSurface(kept);
            scaledGlyphs_.clear();
        }
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, at.w, at.h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!scaled) return false;
        if (SDL_SoftStretchLinear(atlasSurface_, &src, scaled, nullptr) != 0) {
            SDL_FreeSurface(scaled);
            return false;
        }
        SDL_SetSurfaceBlendMode(scaled, SDL_BLENDMODE_BLEND);
        it = scaledGlyphs_.emplace(key, scaled).first;
    }
    SDL_SetSurfaceColorMod(it->second, color.r, color.g, color.b);
    SDL_SetSurfaceAlphaMod(it->second, color.a);
    SDL_Rect whole{0, 0, at.w, at.h};
    SDL_LowerBlit(it->second, &whole, surface, &at);
    return true;
}

bool SdlDraw::softGeometry(SDL_Renderer* renderer, const plat::DrawList& list, std::size_t firstIndex,
                           std::size_t count, SDL_Surface* surface) {
    if (count == 0) return true;
    if (!snap_) return geometry(renderer, list, firstIndex, count);
    snap(list, firstIndex, count);
    // What SDL would refuse, it refuses itself.
    bool refused = count % 3 != 0 || uvOutside_;
    list.forEachPiece(firstIndex, firstIndex + count, [&](const plat::DrawPiece& piece) {
        refused = refused || piece.indexCount % 3 != 0;
        for (std::uint32_t i = 0; i < piece.indexCount && !refused; ++i)
            refused = piece.indices[i] < piece.firstVertex || piece.indices[i] >= piece.endVertex;
    });
    if (refused) return geometry(renderer, list, firstIndex, count, true);

    // What is queued (the clear, the still picture) lands before anything is blended over it;
    // afterwards each rectangle SDL is given lands before the next triangle.
    if (SDL_RenderFlush(renderer) != 0) return false;
    PixelTarget target;
    if (!PixelTarget::of(surface, target)) return geometry(renderer, list, firstIndex, count, true);
    bool queued = false;
    const auto land = [&] {
        if (queued) SDL_RenderFlush(renderer);
        queued = false;
    };

    const int texW = textureWidth_, texH = textureHeight_;
    const float texWf = static_cast<float>(texW), texHf = static_cast<float>(texH);

    SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
    Uint8 dr = 0, dg = 0, db = 0, da = 0;
    SDL_GetRenderDrawBlendMode(renderer, &drawBlend);
    SDL_GetRenderDrawColor(renderer, &dr, &dg, &db, &da);
    bool ok = true;
    // SDL's software renderer pairs each triangle with the one before: two that share an edge and
    // make an upright rectangle of one colour are drawn as that rectangle, copied or filled. Two
    // pieces share no vertex, so a triangle never pairs with one of another piece.
    list.forEachPiece(firstIndex, firstIndex + count, [&](const plat::DrawPiece& piece) {
        if (!ok) return;
        // Only the software renderer comes here, so the positions are the snapped ones, in pairs, at
        // the piece's place in the flat list, as are the corners.
        const plat::Vertex* v = piece.vertices;
        const float* xy = snapped_.data() + 2 * static_cast<std::size_t>(piece.toFlat());
        const SoftCorner* corners = corners_.data() + piece.toFlat();
        const auto x = [&](std::uint32_t k) { return xy[2 * std::size_t{k}]; };
        const auto y = [&](std::uint32_t k) { return xy[2 * std::size_t{k} + 1]; };
        const auto colorBits = [&](std::uint32_t k) {
            std::uint32_t bits;
            std::memcpy(&bits, &v[k].r, sizeof bits);
            return bits;
        };
        const auto colorOf = [&](std::uint32_t k) { return SDL_Color{v[k].r, v[k].g, v[k].b, v[k].a}; };
        // One triangle: blended here when it samples one texel, else handed to SDL on its own.
        const auto triangle = [&](const std::uint32_t k[3]) {
            const SoftCorner &c0 = corners[k[0]], &c1 = corners[k[1]], &c2 = corners[k[2]];
            const int tx = c0.texelX, ty = c0.texelY;
            if (c1.texelX == tx && c2.texelX == tx && c1.texelY == ty && c2.texelY == ty && tx >= 0 &&
                ty >= 0 && tx < texW && ty < texH) {
                const std::uint8_t* t =
                    &rgba_[(static_cast<std::size_t>(ty) * static_cast<std::size_t>(texW) +
                            static_cast<std::size_t>(tx)) *
                           4];
                land();
                if (blendFlatTriangle(target, c0, c1, c2, SDL_Color{t[0], t[1], t[2], t[3]})) return true;
            }
            float ownXy[6];
            SDL_Color ownColor[3];
            float ownUv[6];
            for (int i = 0; i < 3; ++i) {
                ownXy[i * 2] = x(k[i]);
                ownXy[i * 2 + 1] = y(k[i]);
                ownColor[i] = colorOf(k[i]);
                ownUv[i * 2] = v[k[i]].u;
                ownUv[i * 2 + 1] = v[k[i]].v;
            }
            static constexpr int kCorners[3] = {0, 1, 2};
            SDL_Texture* atlas = atlasOf(renderer);
            if (!atlas) return false;
            queued = true;
            return SDL_RenderGeometryRaw(renderer, atlas, ownXy, 2 * sizeof(float), ownColor,
                                         sizeof(SDL_Color), ownUv, 2 * sizeof(float), 3, kCorners, 3, 4) == 0;
        };

        const std::uint32_t* index = piece.indices;
        std::uint32_t prev[3];
        bool havePrev = false;
        for (std::size_t i = 0; i < piece.indexCount && ok; i += 3) {
            const std::uint32_t k0 = index[i], k1 = index[i + 1], k2 = index[i + 2];
            if (!havePrev) {
                prev[0] = k0, prev[1] = k1, prev[2] = k2;
                havePrev = true;
                continue;
            }
            int shared = 0;
            for (std::uint32_t p : prev)
                shared += p == k0 || p == k1 || p == k2;
            bool quad = shared == 2;
            std::uint32_t a = 0, b = 0, c = 0, c2 = 0;
            if (quad) {
                const float x0 = x(k0), y0 = y(k0), x1 = x(k1), y1 = y(k1), x2 = x(k2), y2 = y(k2);
                if (x0 <= x1 && y0 <= y1)
                    a = x0 <= x2 && y0 <= y2 ? k0 : k2;
                else
                    a = x1 <= x2 && y1 <= y2 ? k1 : k2;
                if (x0 >= x1 && y0 >= y1)
                    b = x0 >= x2 && y0 >= y2 ? k0 : k2;
                else
                    b = x1 >= x2 && y1 >= y2 ? k1 : k2;
                c = k0 != a && k0 != b ? k0 : k1 != a && k1 != b ? k1 : k2;
                c2 = prev[0] != a && prev[0] != b   ? prev[0]
                     : prev[1] != a && prev[1] != b ? prev[1]
                                                    : prev[2];
                const auto rightAngle = [&](std::uint32_t corner) {
                    return (x(a) == x(corner) && y(b) == y(corner)) ||
                           (y(a) == y(corner) && x(b) == x(corner));
                };
                quad = rightAngle(c) && rightAngle(c2);
            }
            if (quad) {
                const std::uint32_t col = colorBits(a);
                quad = col == colorBits(b) && col == colorBits(c) && col == colorBits(c2);
            }
            if (!quad) {
                ok = triangle(prev);
                prev[0] = k0, prev[1] = k1, prev[2] = k2;
                continue;
            }
            SDL_Rect src;
            src.x = static_cast<int>(v[a].u * texWf);
            src.y = static_cast<int>(v[a].v * texHf);
            src.w = static_cast<int>(v[b].u * texWf - static_cast<float>(src.x));
            src.h = static_cast<int>(v[b].v * texHf - static_cast<float>(src.y));
            SDL_FRect dst{x(a), y(a), x(b) - x(a), y(b) - y(a)};
            const SDL_Color col = colorOf(k0);
            havePrev = false;
            if (src.w > 0 && src.h > 0) {
                land();
                if (copyScaledGlyph(surface, src, dst, col)) continue;
            }
            queued = true;
            if (src.w != 0 && src.h != 0) {
                SDL_Texture* atlas = atlasOf(renderer);
                if (!atlas) {
                    ok = false;
                    break;
                }
                SDL_SetTextureAlphaMod(atlas, col.a);
                SDL_SetTextureColorMod(atlas, col.r, col.g, col.b);
                if (src.w > 0 && src.h > 0) {
                    ok = SDL_RenderCopyF(renderer, atlas, &src, &dst) == 0;
                } else {
                    int flip = SDL_FLIP_NONE;
                    if (src.w < 0) {
                        flip |= SDL_FLIP_HORIZONTAL;
                        src.w = -src.w;
                        src.x -= src.w;
                    }
                    if (src.h < 0) {
                        flip |= SDL_FLIP_VERTICAL;
                        src.h = -src.h;
                        src.y -= src.h;
                    }
                    ok = SDL_RenderCopyExF(renderer, atlas, &src, &dst, 0, nullptr,
                                           static_cast<SDL_RendererFlip>(flip)) == 0;
                }
            } else if (dst.w != 0.0f && dst.h != 0.0f) {
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, col.a);
                ok = SDL_RenderFillRectF(renderer, &dst) == 0;
            }
        }
        if (havePrev && ok) ok = triangle(prev);
    });
    SDL_SetRenderDrawBlendMode(renderer, drawBlend);
    SDL_SetRenderDrawColor(renderer, dr, dg, db, da);
    return ok;
}

bool SdlDraw::copyStillPicture(SDL_Surface* soft) {
    // Onto the surface SDL draws on, the picture drawn in its format is copied byte for byte, as
    // SDL's own copy of it would, without SDL's queue or the picture's upload into a texture.
    if (soft && stillSurface_ && soft->w == stillSurface_->w && soft->h == stillSurface_->h &&
        soft->format->format == stillSurface_->format->format && !SDL_MUSTLOCK(soft)) {
        if (SDL_RenderFlush(renderer_) != 0) return false; // a clear queued lands before, not over it
        const auto* from = static_cast<const std::uint8_t*>(stillSurface_->pixels);
        auto* to = static_cast<std::uint8_t*>(soft->pixels);
        const auto row = static_cast<std::size_t>(soft->w) * 4;
        for (int y = 0; y < soft->h; ++y, from += stillSurface_->pitch, to += soft->pitch)
            std::memcpy(to, from, row);
        return true;
    }
    if (stillSurface_ && !stillUploaded_) {
        if (SDL_UpdateTexture(still_, nullptr, stillSurface_->pixels, stillSurface_->pitch) != 0)
            return false;
        stillUploaded_ = true;
    }
    return SDL_RenderCopy(renderer_, still_, nullptr, nullptr) == 0;
}

void SdlDraw::forgetStillSurface() {
    if (stillRenderer_) SDL_DestroyRenderer(stillRenderer_); // and the atlas made for it
    if (stillSurface_) SDL_FreeSurface(stillSurface_);
    stillRenderer_ = nullptr;
    stillSurface_ = nullptr;
    stillAtlas_ = nullptr;
}

bool SdlDraw::stillPicture(const plat::DrawList& list, SDL_Surface* soft) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || SDL_GetRenderTarget(renderer_)) return false;
    // Only a list laid out for exactly this screen lines up with a picture of it.
    if (list.screen.x != static_cast<float>(w) || list.screen.y != static_cast<float>(h)) return false;
    // In the format of the surface it is copied onto, the copy is a plain one.
    const Uint32 format = soft ? soft->format->format : Uint32{SDL_PIXELFORMAT_ARGB8888};
    if (!still_ || w != stillWidth_ || h != stillHeight_ || format != stillFormat_) {
        if (still_) SDL_DestroyTexture(still_);
        forgetStillSurface();
        // A software renderer's picture is drawn on a surface and uploaded (streaming: SDL keeps
        // such a texture as plain pixels); another renderer draws it into the texture itself.
        still_ = SDL_CreateTexture(renderer_, format,
                                   snap_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_TARGET, w, h);
        if (still_ && snap_) {
            stillSurface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
            stillRenderer_ = stillSurface_ ? SDL_CreateSoftwareRenderer(stillSurface_) : nullptr;
            if (!stillRenderer_) {
                SDL_DestroyTexture(still_);
                still_ = nullptr;
            }
        }
        stillFormat_ = format;
        stillValid_ = false;
        if (!still_) {
            keepStill_ = false; // no picture can be kept here: draw everything, every frame
            return false;
        }
        stillWidth_ = w;
        stillHeight_ = h;
        // The prefix covers the screen opaquely: the copy replaces, it does not blend.
        SDL_SetTextureBlendMode(still_, SDL_BLENDMODE_NONE);
    }
    if (stillValid_ && stillGeneration_ == list.stillGeneration) return true;
    bool ok = false;
    if (stillRenderer_) {
        // Uploaded into `still_` only when it is copied through SDL (copyStillPicture).
        ok = (blendItself_ ? softGeometry(stillRenderer_, list, 0, list.stillIndices, stillSurface_)
                           : geometry(stillRenderer_, list, 0, list.stillIndices)) &&
             SDL_RenderFlush(stillRenderer_) == 0;
        stillUploaded_ = false;
    } else {
        ok = SDL_SetRenderTarget(renderer_, still_) == 0;
        ok = ok && geometry(renderer_, list, 0, list.stillIndices);
        ok = SDL_SetRenderTarget(renderer_, nullptr) == 0 && ok;
    }
    stillValid_ = ok;
    stillGeneration_ = list.stillGeneration;
    return ok;
}

} // namespace sdl
