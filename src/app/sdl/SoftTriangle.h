#pragma once

#include <SDL.h>

#include <cstdint>

namespace sdl {

// A 32-bit surface with 8 bits a channel, as SDL's software renderer draws into it.
struct PixelTarget {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    SDL_Rect bounds{}; // the surface's size, cut to its clip rectangle
    int rShift = 0, gShift = 0, bShift = 0, aShift = 0;
    bool hasAlpha = false;
    // Per channel (r, g, b, a: a is the unused byte where there is no alpha), a one in the lane of
    // its byte; and the lanes SDL writes.
    alignas(16) std::uint16_t laneUnit[4][8]{};
    alignas(16) std::uint16_t laneKeep[8]{};
    alignas(16) std::uint16_t rgbMask[8]{};  // all ones in the colour's lanes
    alignas(16) std::uint16_t alpha255[8]{}; // 255 in the alpha's (the unused byte's where there is none)
    int lane[4]{};                           // each channel's byte in the pixel, in memory order

    // Null when the surface is not one of those (then SDL draws everything itself).
    static bool of(SDL_Surface* surface, PixelTarget& out);
};

// One corner as SDL's renderer holds it: whole pixels, a texel of the atlas, a colour.
struct SoftCorner {
    int x, y;
    int texelX, texelY;
    SDL_Color color;
};

// Blends one triangle sampling one texel (a flat-coloured fill; the atlas has the texel's colour
// as `texel`) into the target, giving exactly the pixels SDL 2's software renderer gives for it:
// the same half-pixel grid, the same top-left rule and the same integer arithmetic, but walking
// each row's span instead of the whole bounding box and dividing once per step instead of per
// pixel. Where SDL's own int sums overflow (a triangle much bigger than the screen: SDL then loses
// the texel and reads outside its texture) the triangle is blended as SDL would draw it without
// the overflow, with the texel it samples. False, drawing nothing, only for a corner more than a
// million pixels away (`kMaxCorner`, which keeps every sum well inside 64 bits): the caller lets
// SDL draw that one.
inline constexpr int kMaxCorner = 1 << 20;
// Triangles whose box (cut to the target) has at most this many pixels are tested pixel by pixel.
inline constexpr int kSmallBox = 64;
bool blendFlatTriangle(const PixelTarget& target, const SoftCorner& k0, const SoftCorner& k1,
                       const SoftCorner& k2, SDL_Color texel);

} // namespace sdl
