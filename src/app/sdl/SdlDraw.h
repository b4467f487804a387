#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SDL_Color;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace plat {
class DrawList;
class GlyphAtlas;
} // namespace plat

namespace sdl {

struct SoftCorner;

// Draws a draw list with SDL_RenderGeometryRaw on the atlas texture, a call for each of its
// pieces, uploading the atlas again whenever it changes. The list's still prefix (the backdrop and
// whatever else has not moved) is drawn once into a picture of the screen's size and copied from
// there while it stays the same, so a frame rasterises only what changed. With SDL's software
// renderer the flat-coloured triangles are blended straight into the surface drawn on
// (SoftTriangle: the frame's, or the still picture's), exactly as SDL would, at a fraction of the
// cost. Owns the textures; the renderer must outlive it.
class SdlDraw {
  public:
    // Readies the target for a frame of `list`: black, unless the list covers the whole target
    // opaquely itself (one with a still part, laid out for at least the target's size, does), where
    // a clear would fill every pixel for nothing (a few percent of a software-drawn frame).
    static void clearBehind(SDL_Renderer* renderer, const plat::DrawList& list);

    // `surface`: the surface a software renderer made with SDL_CreateSoftwareRenderer draws on
    // (a window's software renderer draws on the window's surface, found without it).
    explicit SdlDraw(SDL_Renderer* renderer, SDL_Surface* surface = nullptr);
    SdlDraw(const SdlDraw&) = delete;
    SdlDraw& operator=(const SdlDraw&) = delete;
    ~SdlDraw();

    // False with a reason when the texture cannot be made or the geometry is refused.
    bool draw(const plat::DrawList& list, const plat::GlyphAtlas& atlas, std::string* error = nullptr);

    // Off: every triangle drawn every frame (to compare with). The renderer's targets were lost
    // (SDL_RENDER_TARGETS_RESET): forget the kept picture.
    void keepStillPicture(bool on) { keepStill_ = on; }
    void forgetStillPicture() { stillValid_ = false; }
    // Off: every triangle goes through SDL's own rasteriser (to compare with).
    void blendTrianglesItself(bool on) { blendItself_ = on; }

  private:
    bool upload(const plat::GlyphAtlas& atlas, std::string* error);
    // The atlas as a texture of `renderer`: the frame's own, or the still picture's, made there
    // when it is first needed (a texture belongs to one renderer). Null when it cannot be made.
    SDL_Texture* atlasOf(SDL_Renderer* renderer);
    // `snapped`: snap() was called for these indices already.
    bool geometry(SDL_Renderer* renderer, const plat::DrawList& list, std::size_t firstIndex,
                  std::size_t count, bool snapped = false);
    // The software renderer's whole-pixel positions and corners of the pieces holding the indices
    // given, and whether any of their vertices samples off the atlas (`uvOutside_`).
    void snap(const plat::DrawList& list, std::size_t firstIndex, std::size_t count);
    // The surface SDL draws on now, when the triangles can be blended into it directly.
    SDL_Surface* softSurface() const;
    // geometry() as SDL's software renderer takes it apart (pairs of triangles that make an
    // upright rectangle become its rectangle copies and fills), with the triangles blended here
    // into `surface`, the one `renderer` draws on.
    bool softGeometry(SDL_Renderer* renderer, const plat::DrawList& list, std::size_t firstIndex,
                      std::size_t count, SDL_Surface* surface);
    // A glyph's rectangle copied as SDL's software renderer copies it, from a kept copy of the
    // glyph scaled to that size; false when the copy is one only SDL itself makes the same.
    bool copyScaledGlyph(SDL_Surface* surface, const SDL_Rect& glyph, const SDL_FRect& dst,
                         const SDL_Color& color);
    void forgetScaledGlyphs();
    // The still prefix in its picture, drawn again when it changed; false when it cannot be kept.
    bool stillPicture(const plat::DrawList& list, SDL_Surface* soft);
    // The still picture onto the frame: `soft`, the surface SDL draws on (or null).
    bool copyStillPicture(SDL_Surface* soft);
    void forgetStillSurface();

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::uint32_t generation_ = 0;
    int textureWidth_ = 0, textureHeight_ = 0;
    std::vector<std::uint8_t> rgba_;      // the atlas expanded to white with coverage as alpha
    SDL_Surface* atlasSurface_ = nullptr; // those pixels, to scale glyphs from
    std::map<std::array<int, 6>, SDL_Surface*> scaledGlyphs_; // by source rectangle and size
    bool snap_ = false; // software renderer: hand it whole-pixel positions
    std::vector<float> snapped_;
    std::vector<SoftCorner> corners_;         // the vertices as SDL's software renderer holds them
    bool uvOutside_ = false;                  // some vertex samples off the atlas, which SDL refuses
    std::vector<std::uint32_t> pieceIndices_; // a run's own indices, counted from its first vertex
    bool keepStill_ = true;
    SDL_Surface* surface_ = nullptr;
    bool blendItself_ = true;
    SDL_Texture* still_ = nullptr;
    int stillWidth_ = 0, stillHeight_ = 0;
    std::uint32_t stillFormat_ = 0;
    bool stillValid_ = false;
    std::uint64_t stillGeneration_ = 0;
    // With the software renderer the still picture is drawn as the frame is, by a software renderer
    // of its own onto a surface of its own (so SDL's rasteriser, whose int arithmetic overflows on
    // triangles bigger than the screen, never gets them), then copied row by row onto the frame's
    // surface; it is uploaded into `still_` only for a frame's surface it cannot be copied onto.
    SDL_Surface* stillSurface_ = nullptr;
    SDL_Renderer* stillRenderer_ = nullptr;
    SDL_Texture* stillAtlas_ = nullptr;
    bool stillUploaded_ = false; // stillSurface_'s pixels are in still_
    std::uint32_t stillAtlasGeneration_ = 0;
};

} // namespace sdl
