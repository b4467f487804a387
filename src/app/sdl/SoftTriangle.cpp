#include "sdl/SoftTriangle.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace sdl {

namespace {

using i64 = std::int64_t;

// SDL keeps corners at half-pixel precision: one fractional bit.
constexpr int kFractionBits = 1;
// Beyond this, SDL's own int products could overflow, and what it draws is no longer arithmetic.
constexpr int kMaxCoordinate = 4096;

struct Point {
    i64 x, y;
};

i64 cross(Point a, Point b, i64 cx, i64 cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

bool isTopLeft(Point a, Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

i64 floorDiv(i64 n, i64 d) {
    const i64 q = n / d;
    return (n % d != 0 && (n < 0) != (d < 0)) ? q - 1 : q;
}

// floor(n / d) for a fixed d > 0: a guess from the reciprocal, then corrected, so it is exact.
struct Divider {
    i64 d;
    double inverse;
    explicit Divider(i64 divisor) : d(divisor), inverse(1.0 / static_cast<double>(divisor)) {}
    i64 floor(i64 n) const {
        i64 q = static_cast<i64>(static_cast<double>(n) * inverse); // towards zero: one off at most
        if (q * d > n) --q;
        if ((q + 1) * d <= n) ++q;
        return q;
    }
};

// floor(n / d) while n grows by a fixed step, kept exact with the remainder.
struct FloorSteps {
    i64 q = 0, r = 0, dq = 0, dr = 0, d = 1;
    FloorSteps() = default;
    FloorSteps(i64 n, i64 step, i64 divisor) : d(divisor) {
        q = floorDiv(n, d);
        r = n - q * d;
        dq = floorDiv(step, d);
        dr = step - dq * d;
    }
    void next() {
        q += dq;
        r += dr;
        if (r >= d) {
            r -= d;
            ++q;
        }
    }
};

bool sameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

bool PixelTarget::of(SDL_Surface* surface, PixelTarget& out) {
    if (!surface || !surface->pixels || SDL_MUSTLOCK(surface)) return false;
    const SDL_PixelFormat* f = surface->format;
    const auto byteWide = [](Uint32 mask, Uint8 shift, Uint8 loss) {
        return loss == 0 && shift % 8 == 0 && (mask >> shift) == 0xffu;
    };
    if (f->BytesPerPixel != 4 || !byteWide(f->Rmask, f->Rshift, f->Rloss) ||
        !byteWide(f->Gmask, f->Gshift, f->Gloss) || !byteWide(f->Bmask, f->Bshift, f->Bloss))
        return false;
    if (f->Amask != 0 && !byteWide(f->Amask, f->Ashift, f->Aloss)) return false;
    out.pixels = static_cast<std::uint8_t*>(surface->pixels);
    out.pitch = surface->pitch;
    SDL_Rect whole{0, 0, surface->w, surface->h}, clip;
    SDL_GetClipRect(surface, &clip);
    if (!SDL_IntersectRect(&whole, &clip, &out.bounds)) out.bounds = {0, 0, 0, 0};
    out.rShift = f->Rshift;
    out.gShift = f->Gshift;
    out.bShift = f->Bshift;
    out.aShift = f->Ashift;
    out.hasAlpha = f->Amask != 0;
    return true;
}

bool blendFlatTriangle(const PixelTarget& target, const SoftCorner corners[3], SDL_Color texel) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(corners[i].x) > kMaxCoordinate || std::abs(corners[i].y) > kMaxCoordinate) return false;
    const Point d0{i64{corners[0].x} << kFractionBits, i64{corners[0].y} << kFractionBits};
    const Point d1{i64{corners[1].x} << kFractionBits, i64{corners[1].y} << kFractionBits};
    const Point d2{i64{corners[2].x} << kFractionBits, i64{corners[2].y} << kFractionBits};
    i64 area = cross(d0, d1, d2.x, d2.y);
    if (area == 0) return true; // SDL draws nothing for a flat triangle
    const bool clockwise = area > 0;
    area = area < 0 ? -area : area;
    // SDL works the texel out as texel * area / area in an int.
    if (i64{corners[2].texelX} * area > INT_MAX || i64{corners[2].texelY} * area > INT_MAX) return false;

    // The bounding box in whole pixels, cut to the target.
    const i64 minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const i64 minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    const i64 boxX = minX >> kFractionBits, boxY = minY >> kFractionBits;
    const i64 left = std::max<i64>(boxX, target.bounds.x);
    const i64 right =
        std::min<i64>(boxX + ((maxX - minX) >> kFractionBits), i64{target.bounds.x} + target.bounds.w);
    const i64 top = std::max<i64>(boxY, target.bounds.y);
    const i64 bottom =
        std::min<i64>(boxY + ((maxY - minY) >> kFractionBits), i64{target.bounds.y} + target.bounds.h);
    if (right <= left || bottom <= top) return true;

    // Edge functions at the first pixel's centre, and their steps along a row and down a column.
    const i64 px = (left << kFractionBits) + (1 << kFractionBits) / 2;
    const i64 py = (top << kFractionBits) + (1 << kFractionBits) / 2;
    const i64 sign = clockwise ? 1 : -1;
    i64 row[3] = {sign * cross(d1, d2, px, py), sign * cross(d2, d0, px, py), sign * cross(d0, d1, px, py)};
    const i64 stepX[3] = {sign * ((d1.y - d2.y) << kFractionBits), sign * ((d2.y - d0.y) << kFractionBits),
                          sign * ((d0.y - d1.y) << kFractionBits)};
    const i64 stepY[3] = {sign * ((d2.x - d1.x) << kFractionBits), sign * ((d0.x - d2.x) << kFractionBits),
                          sign * ((d1.x - d0.x) << kFractionBits)};
    const i64 bias[3] = {isTopLeft(d1, d2, clockwise) ? 0 : -1, isTopLeft(d2, d0, clockwise) ? 0 : -1,
                         isTopLeft(d0, d1, clockwise) ? 0 : -1};
    // Where each edge cuts a row: the first pixel it lets in (rising edges) or the last (falling).
    FloorSteps cut[3];
    for (int i = 0; i < 3; ++i)
        if (stepX[i] != 0) cut[i] = FloorSteps(row[i] + bias[i], stepY[i], std::abs(stepX[i]));
    const SDL_Color c[3] = {corners[0].color, corners[1].color, corners[2].color};
    const bool uniform = sameColor(c[0], c[1]) && sameColor(c[1], c[2]);
    const bool modulateColor = c[0].r != 255 || c[1].r != 255 || c[2].r != 255 || c[0].g != 255 ||
                               c[1].g != 255 || c[2].g != 255 || c[0].b != 255 || c[1].b != 255 ||
                               c[2].b != 255;
    const bool modulateAlpha = c[0].a != 255 || c[1].a != 255 || c[2].a != 255;

    // A channel the corners share is exactly that value everywhere (the weights sum to the area);
    // the others are interpolated: numerator at the pixel, its step along the row, floor by area.
    const Divider byArea(area);
    struct Channel {
        bool varies;
        Uint32 value;
        i64 weight[3];
        i64 stepX;
    } channel[4];
    const auto channelOf = [&](Uint8 SDL_Color::*field) {
        Channel ch{};
        ch.varies = !(c[0].*field == c[1].*field && c[1].*field == c[2].*field);
        ch.value = c[0].*field;
        for (int i = 0; i < 3; ++i)
            ch.weight[i] = c[i].*field;
        ch.stepX = stepX[0] * ch.weight[0] + stepX[1] * ch.weight[1] + stepX[2] * ch.weight[2];
        return ch;
    };
    channel[0] = channelOf(&SDL_Color::r);
    channel[1] = channelOf(&SDL_Color::g);
    channel[2] = channelOf(&SDL_Color::b);
    channel[3] = channelOf(&SDL_Color::a);
    if (uniform)
        for (Channel& ch : channel)
            ch.varies = false;

    const Uint32 texR = texel.r, texG = texel.g, texB = texel.b, texA = texel.a;
    const int rs = target.rShift, gs = target.gShift, bs = target.bShift, as = target.aShift;
    const bool hasAlpha = target.hasAlpha;
    // SDL's slow triangle blit, pixel by pixel: the texel modulated by the colour, premultiplied,
    // then blended over what is there.
    const auto blend = [&](std::uint32_t* dst, Uint32 mr, Uint32 mg, Uint32 mb, Uint32 ma) {
        Uint32 sr = texR, sg = texG, sb = texB, sa = texA;
        if (modulateColor) {
            sr = (sr * mr) / 255;
            sg = (sg * mg) / 255;
            sb = (sb * mb) / 255;
        }
        if (modulateAlpha) sa = (sa * ma) / 255;
        if (sa < 255) {
            sr = (sr * sa) / 255;
            sg = (sg * sa) / 255;
            sb = (sb * sa) / 255;
        }
        const Uint32 p = *dst;
        const Uint32 dr = (p >> rs) & 0xff, dg = (p >> gs) & 0xff, db = (p >> bs) & 0xff;
        const Uint32 inv = 255 - sa;
        Uint32 out =
            (sr + (inv * dr) / 255) << rs | (sg + (inv * dg) / 255) << gs | (sb + (inv * db) / 255) << bs;
        if (hasAlpha) out |= (sa + (inv * ((p >> as) & 0xff)) / 255) << as;
        *dst = out;
    };

    const i64 width = right - left;
    std::uint8_t* line = target.pixels + top * target.pitch + left * 4;
    for (i64 y = top; y < bottom; ++y, line += target.pitch) {
        // The row's span: where every edge function plus its bias is at least zero.
        i64 from = 0, to = width - 1;
        for (int i = 0; i < 3; ++i) {
            if (stepX[i] > 0)
                from = std::max(from, -cut[i].q);
            else if (stepX[i] < 0)
                to = std::min(to, cut[i].q);
            else if (row[i] + bias[i] < 0)
                to = -1;
            cut[i].next();
        }
        auto* dst = reinterpret_cast<std::uint32_t*>(line) + from;
        if (from > to) {
        } else if (uniform) {
            for (i64 x = from; x <= to; ++x)
                blend(dst++, c[0].r, c[0].g, c[0].b, c[0].a);
        } else {
            i64 numerator[4];
            Uint32 value[4];
            for (int k = 0; k < 4; ++k) {
                const Channel& ch = channel[k];
                value[k] = ch.value;
                numerator[k] = 0;
                if (ch.varies)
                    for (int i = 0; i < 3; ++i)
                        numerator[k] += (row[i] + from * stepX[i]) * ch.weight[i];
            }
            for (i64 x = from; x <= to; ++x) {
                for (int k = 0; k < 4; ++k)
                    if (channel[k].varies) {
                        value[k] = static_cast<Uint32>(byArea.floor(numerator[k]));
                        numerator[k] += channel[k].stepX;
                    }
                blend(dst++, value[0], value[1], value[2], value[3]);
            }
        }
        for (int i = 0; i < 3; ++i)
            row[i] += stepY[i];
    }
    return true;
}

} // namespace sdl
