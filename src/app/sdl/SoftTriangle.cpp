#include "sdl/SoftTriangle.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace sdl {

namespace {

using i64 = std::int64_t;

// SDL keeps corners at half-pixel precision: one fractional bit.
constexpr int kFractionBits = 1;
struct Point {
    i64 x, y;
};

i64 cross(Point a, Point b, i64 cx, i64 cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// The top-left rule for an edge of a clockwise triangle (y down).
bool isTopLeft(Point a, Point b) {
    return (a.y == b.y && a.x < b.x) || b.y < a.y;
}

SDL_Color colorOf(Uint32 bits) {
    return std::bit_cast<SDL_Color>(bits);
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
    i64 value() const { return q; }
    void next() {
        q += dq;
        r += dr;
        const i64 carry = r >= d; // without a branch: where it goes follows no pattern
        q += carry;
        r -= d & -carry;
    }
};

// The same floors for a number of steps, as a 32.32 fixed-point number a little above n / d and
// stepped by a little more than step / d: it stays above the exact value, and less than 1/d above
// it, which no floor can tell from the exact one. Two instructions a step instead of five.
struct FixedSteps {
    i64 at = 0, step = 0;
    i64 value() const { return at >> 32; } // rounds down, negative values too
    void next() { at += step; }

    // False when `steps` steps could drift too far, or the numbers grow too large for 32.32.
    static bool from(const FloorSteps& f, i64 steps, FixedSteps& out) {
        if (f.d >= (i64{1} << 17) || steps >= (i64{1} << 12) || f.q >= (i64{1} << 29) ||
            f.q <= -(i64{1} << 29) || f.dq >= (i64{1} << 16) || f.dq <= -(i64{1} << 16))
            return false;
        // r and dr lie in [0, d): their fractions in 32 bits, each truncated and so up to one unit
        // low (and a hair either way from the double's rounding); two units added put both above.
        const double scale = 4294967296.0 / static_cast<double>(f.d);
        out.at = f.q * (i64{1} << 32) + static_cast<i64>(static_cast<double>(f.r) * scale) + 2;
        out.step = f.dq * (i64{1} << 32) + static_cast<i64>(static_cast<double>(f.dr) * scale) + 2;
        // After k steps it is 1 to 2 + 2k units above: under 2^32 / d units for every k < steps.
        return true;
    }
};

// The rows of a triangle's box, top to bottom: each edge's cut stepped on, and the span between
// the cuts handed on as span(first column, the row's pixels, count), the count 0 or less when the
// row is empty. The rows below the last the level edges let through are not walked.
struct Rows {
    std::uint8_t* first; // the box's top left pixel
    int pitch;
    i64 count, width;
    i64 firstRow, lastRow; // the rows the level edges let through

    // The span by value and the box's numbers in locals: the pixels written could otherwise be
    // what they are read from again for every row.
    template <int Lefts, int Rights, class Steps, class Span>
    void walk(const Steps* lefts, const Steps* rights, Span span) const {
        Steps l[Lefts], r[Rights]; // kept in registers
        std::copy_n(lefts, Lefts, l);
        std::copy_n(rights, Rights, r);
        std::uint8_t* line = first;
        const i64 end = std::min(count, lastRow + 1), last = width - 1, skipped = firstRow;
        const std::ptrdiff_t down = pitch;
        for (i64 k = 0; k < end; ++k, line += down) {
            i64 from = 0, to = last;
            for (int j = 0; j < Lefts; ++j) {
                from = std::max(from, -l[j].value());
                l[j].next();
            }
            for (int j = 0; j < Rights; ++j) {
                to = std::min(to, r[j].value());
                r[j].next();
            }
            if (k < skipped) to = -1;
            span(from, reinterpret_cast<std::uint32_t*>(line), to - from + 1);
        }
    }
};

// n > 0 pixels set to `pixel`, four at a time, the last four (or fewer) written where they end.
void fillPixels(std::uint32_t* dst, i64 n, std::uint32_t pixel) {
    if (n < 4) {
        dst[0] = pixel;
        dst[n >> 1] = pixel;
        dst[n - 1] = pixel;
        return;
    }
    using Four = std::uint32_t __attribute__((vector_size(16)));
    const Four four = Four{} + pixel;
    std::uint32_t* const last = dst + n - 4;
    for (; dst < last; dst += 4)
        std::memcpy(dst, &four, sizeof four);
    std::memcpy(last, &four, sizeof four);
}

// A span whose colour depends on where it starts (interpolated channels), then stepped to the
// next row whether the row had pixels or not.
template <class Fill, class Next> struct Varied {
    Fill fill;
    Next next;
    void operator()(i64 from, std::uint32_t* line, i64 n) {
        if (n > 0) fill(from, line + from, n);
        next();
    }
};
template <class Fill, class Next> Varied(Fill, Next) -> Varied<Fill, Next>;

// A pixel's four channels, widened so that products of two fit (in the low half of a register the
// vector units take whole).
using Lanes = std::uint16_t __attribute__((vector_size(16)));
using Bytes = std::uint8_t __attribute__((vector_size(8)));
// Four pixels at once, for a run of pixels that all get the same colour laid over them.
using Lanes4 = std::uint16_t __attribute__((vector_size(32)));
using Bytes4 = std::uint8_t __attribute__((vector_size(16)));

// x / 255 rounded down, exact for every product of two bytes.
Lanes div255(Lanes x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// A pixel's bytes in the low four lanes, and back (every lane at most 255): two instructions each
// where SSE2 is there, where the compiler's own conversion shuffles all eight lanes.
Lanes widen(const std::uint32_t* pixel) {
#if defined(__SSE2__)
    int bits;
    std::memcpy(&bits, pixel, 4);
    return Lanes(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bits), _mm_setzero_si128()));
#else
    Bytes bytes{};
    std::memcpy(&bytes, pixel, 4);
    return __builtin_convertvector(bytes, Lanes);
#endif
}
void narrow(Lanes lanes, std::uint32_t* pixel) {
#if defined(__SSE2__)
    const int bits = _mm_cvtsi128_si32(_mm_packus_epi16(__m128i(lanes), __m128i(lanes)));
#else
    const Bytes bits = __builtin_convertvector(lanes, Bytes);
#endif
    std::memcpy(pixel, &bits, 4);
}

// The corners' alphas.
std::array<i64, 3> alphas(const Uint32 (&c)[3]) {
    return {colorOf(c[0]).a, colorOf(c[1]).a, colorOf(c[2]).a};
}

// What the pixel-by-pixel tests of a small box need: its top left pixel, its size, and the edge
// functions there (top-left bias included) with their steps along a row and down a column.
struct SmallBox {
    std::uint8_t* first;
    int pitch;
    i64 width, height;
    i64 edge[3], stepX[3], stepY[3];

    // inside(dst, column, row) for each pixel of the box inside the triangle.
    template <class Inside> void scan(Inside&& inside) const {
        i64 e0 = edge[0], e1 = edge[1], e2 = edge[2];
        for (i64 k = 0; k < height; ++k, e0 += stepY[0], e1 += stepY[1], e2 += stepY[2]) {
            auto* dst = reinterpret_cast<std::uint32_t*>(first + k * pitch);
            // The pixels a row has inside a triangle are next to each other: the row ends with them.
            i64 w0 = e0, w1 = e1, w2 = e2, x = 0;
            const auto next = [&] { ++x, w0 += stepX[0], w1 += stepX[1], w2 += stepX[2]; };
            while (x < width && (w0 | w1 | w2) < 0)
                next();
            for (; x < width && (w0 | w1 | w2) >= 0; next())
                inside(dst + x, x, k);
        }
    }
};

Lanes load(const std::uint16_t (&lanes)[8]) {
    Lanes v;
    std::memcpy(&v, lanes, sizeof v);
    return v;
}

// A colour's r, g and b in their lanes (the alpha lane is left 0).
Lanes rgbLanes(const PixelTarget& target, SDL_Color k) {
    Bytes bytes{};
    bytes[target.lane[0]] = k.r;
    bytes[target.lane[1]] = k.g;
    bytes[target.lane[2]] = k.b;
    return __builtin_convertvector(bytes, Lanes);
}

// The colour modulated by the texel, with 255 in the alpha lane: what SDL premultiplies.
Lanes sourceColor(const PixelTarget& target, SDL_Color k, SDL_Color texel) {
    Lanes f = rgbLanes(target, k);
    if (texel.r != 255 || texel.g != 255 || texel.b != 255) f = div255(rgbLanes(target, texel) * f);
    return (f & load(target.rgbMask)) | load(target.alpha255);
}

// `color` with alpha `sa` laid over the pixel, as SDL blends.
void blendPixel(std::uint32_t* dst, Lanes color, std::uint16_t sa, Lanes keep) {
    const Lanes alpha = Lanes{} + sa;
    narrow((div255(color * alpha) + div255(widen(dst) * (255 - alpha))) & keep, dst);
}

// `over` (a colour premultiplied by its alpha) laid over the pixel, what was there kept by `inverse`.
void overPixel(std::uint32_t* dst, Lanes over, Lanes inverse, Lanes keep) {
    narrow((over + div255(widen(dst) * inverse)) & keep, dst);
}

// A row of a soft rim walked from its first pixel: the alpha's numerator there divided once, then
// stepped exactly along the row; and stepped down to the next row, drawn or not.
struct RimSpan {
    i64 rowNumerator, stepY, along, quotientStep, remainderStep;
    Divider byArea;
    Lanes color, keep;
    Uint32 texA;
    void operator()(i64 from, std::uint32_t* line, i64 n) {
        if (n > 0) {
            std::uint32_t* const dst = line + from;
            const i64 start = rowNumerator + from * along, area = byArea.d;
            i64 quotient = byArea.floor(start), remainder = start - quotient * area;
            for (i64 x = 0; x < n; ++x) {
                blendPixel(dst + x, color,
                           static_cast<std::uint16_t>(texA * static_cast<Uint32>(quotient) / 255), keep);
                quotient += quotientStep;
                remainder += remainderStep;
                const i64 carry = remainder >= area;
                quotient += carry;
                remainder -= area & -carry;
            }
        }
        rowNumerator += stepY;
    }
};

// A small box of one colour: written outright where it is opaque.
void blendSmallFlat(const PixelTarget& target, const SmallBox& box, SDL_Color color, SDL_Color texel) {
    const Lanes keep = load(target.laneKeep);
    const auto alpha = static_cast<std::uint16_t>(Uint32{texel.a} * color.a / 255);
    const Lanes over = div255(sourceColor(target, color, texel) * alpha) & keep;
    if (alpha == 255) {
        std::uint32_t pixel = 0;
        const Bytes bytes = __builtin_convertvector(over, Bytes);
        std::memcpy(&pixel, &bytes, 4);
        box.scan([&](std::uint32_t* dst, i64, i64) { *dst = pixel; });
        return;
    }
    const Lanes inverse = Lanes{} + static_cast<std::uint16_t>(255 - alpha);
    box.scan([&](std::uint32_t* dst, i64, i64) { overPixel(dst, over, inverse, keep); });
}

// A small box of one colour whose alpha changes across it (a soft rim): the alpha interpolated at
// each pixel from the edge functions without the bias (`row`), as SDL does.
void blendSmallRim(const PixelTarget& target, const SmallBox& box, const i64 (&row)[3], i64 area,
                   SDL_Color color0, const std::array<i64, 3>& a, SDL_Color texel) {
    const Lanes keep = load(target.laneKeep);
    const Lanes color = sourceColor(target, color0, texel);
    const i64 start = row[0] * a[0] + row[1] * a[1] + row[2] * a[2];
    const i64 down = box.stepY[0] * a[0] + box.stepY[1] * a[1] + box.stepY[2] * a[2];
    const i64 along = box.stepX[0] * a[0] + box.stepX[1] * a[1] + box.stepX[2] * a[2];
    const Divider byArea(area);
    const Uint32 texA = texel.a;
    box.scan([&](std::uint32_t* dst, i64 x, i64 k) {
        const auto fa = static_cast<Uint32>(byArea.floor(start + k * down + x * along));
        blendPixel(dst, color, static_cast<std::uint16_t>(texA * fa / 255), keep);
    });
}

// What the rows of a triangle take from its set-up: the edge functions at the first pixel's centre
// (without the bias), their steps along a row and down a column, the bias, the box, the area.
struct Edges {
    i64 row[3], stepX[3], stepY[3], bias[3];
    i64 left, right, top, bottom, area;
};

// A triangle too big for the pixel-by-pixel test, or one whose colour channels vary: its rows cut
// from the edges. Out of line, so that the small boxes' set-up keeps its numbers in registers.
[[gnu::noinline]] void blendRows(const PixelTarget& target, const Edges& edges, const Uint32 (&c)[3],
                                 SDL_Color texel) {
    const i64(&row)[3] = edges.row;
    const i64(&stepX)[3] = edges.stepX;
    const i64(&stepY)[3] = edges.stepY;
    const i64(&bias)[3] = edges.bias;
    const i64 left = edges.left, right = edges.right, top = edges.top, bottom = edges.bottom,
              area = edges.area;
    const SDL_Color col[3] = {colorOf(c[0]), colorOf(c[1]), colorOf(c[2])};

    // SDL's slow triangle blit, pixel by pixel: the texel modulated by the colour, premultiplied,
    // then blended over what is there. The four channels are worked at once, in the order the
    // pixel's bytes lie in memory.
    Lanes unit[4], keep;
    for (int k = 0; k < 4; ++k)
        std::memcpy(&unit[k], target.laneUnit[k], sizeof(Lanes));
    std::memcpy(&keep, target.laneKeep, sizeof(Lanes));
    const Lanes rgb = (unit[0] + unit[1] + unit[2]) * 0xffff, alpha255 = unit[3] * 255;
    const auto lanesOf = [&](SDL_Color k) {
        Bytes bytes{};
        bytes[target.lane[0]] = k.r;
        bytes[target.lane[1]] = k.g;
        bytes[target.lane[2]] = k.b;
        bytes[target.lane[3]] = k.a;
        return __builtin_convertvector(bytes, Lanes);
    };
    // The solid texel is white: modulating by it leaves a colour as it is.
    const bool white = texel.r == 255 && texel.g == 255 && texel.b == 255;
    const Lanes tex = white ? Lanes{} : lanesOf(texel);
    const auto modulated = [&](Lanes f) { return white ? f : div255(tex * f); };

    // A channel the corners share is exactly that value everywhere (the weights sum to the area);
    // the others are interpolated: numerator at the pixel, floor by the area, stepped along a row.
    struct Varying {
        int channel;
        i64 rowNumerator; // at the row's first column
        i64 stepY, stepAlong;
        i64 quotientStep, remainderStep; // stepAlong / area, for the row walk
    } varying[4];
    int varyingCount = 0;
    const auto vary = [&](int channel, Uint8 v0, Uint8 v1, Uint8 v2) {
        Varying& v = varying[varyingCount++];
        v.channel = channel;
        v.rowNumerator = row[0] * v0 + row[1] * v1 + row[2] * v2;
        v.stepY = stepY[0] * v0 + stepY[1] * v1 + stepY[2] * v2;
        v.stepAlong = stepX[0] * v0 + stepX[1] * v1 + stepX[2] * v2;
    };
    // The colour's factor for each channel the corners share (where a channel is not modulated,
    // every corner has 255, which leaves it as it is, as premultiplying by an alpha of 255 does),
    // and the alpha's, 0 where it varies.
    Lanes factor{};
    Uint32 alphaFactor = col[0].a;
    const auto sameRgb = [](SDL_Color p, SDL_Color q) { return p.r == q.r && p.g == q.g && p.b == q.b; };
    if (sameRgb(col[0], col[1]) && sameRgb(col[1], col[2])) {
        // One colour, or one whose alpha alone changes (the soft rims): the factor's alpha lane is
        // never read, the blend takes the alpha apart.
        factor = lanesOf(col[0]);
        if (col[0].a != col[1].a || col[1].a != col[2].a) {
            vary(3, col[0].a, col[1].a, col[2].a);
            alphaFactor = 0;
        }
    } else {
        const Uint8 SDL_Color::*field[4] = {&SDL_Color::r, &SDL_Color::g, &SDL_Color::b, &SDL_Color::a};
        for (int k = 0; k < 4; ++k) {
            const Uint8 v0 = col[0].*field[k], v1 = col[1].*field[k], v2 = col[2].*field[k];
            if (v0 == v1 && v1 == v2)
                factor += unit[k] * v0;
            else
                vary(k, v0, v1, v2);
        }
        if (varyingCount > 0 && varying[varyingCount - 1].channel == 3) alphaFactor = 0;
    }
    const Divider byArea(varyingCount > 0 ? area : 1); // a division spared where nothing varies
    const Uint32 texA = texel.a;
    const auto blend = [&](std::uint32_t* dst, Lanes f, Uint32 fa) {
        const auto sa = static_cast<std::uint16_t>(texA * fa / 255);
        const Lanes s = (modulated(f) & rgb) | alpha255;
        blendPixel(dst, s, sa, keep);
    };
    // blend() with the colour fixed and the alpha changing (the soft rims).
    const Lanes fixedColor = (modulated(factor) & rgb) | alpha255;

    // One colour over the whole triangle: blend()'s sums that do not depend on the pixel under it,
    // done once. Opaque, the pixel they give replaces what is there.
    const auto alpha = static_cast<std::uint16_t>(texA * alphaFactor / 255);
    const Lanes over = div255(fixedColor * alpha) & keep;
    const auto inverse = static_cast<std::uint16_t>(255 - alpha);

    const bool rimOnly = varyingCount == 1 && varying[0].channel == 3;
    for (int j = 0; j < varyingCount; ++j) {
        varying[j].quotientStep = floorDiv(varying[j].stepAlong, area);
        varying[j].remainderStep = varying[j].stepAlong - varying[j].quotientStep * area;
    }

    // Which edges bound a row on the left and which on the right (a triangle has at least one of
    // each), and where each cuts a row: the first pixel it lets in (rising edges) or the last
    // (falling). A level edge leaves a row whole or empty: it only cuts rows off at the top or bottom.
    FloorSteps lefts[2], rights[2];
    int leftCount = 0, rightCount = 0;
    i64 firstRow = 0, lastRow = bottom - top - 1;
    for (int i = 0; i < 3; ++i) {
        if (stepX[i] > 0)
            lefts[leftCount++] = FloorSteps(row[i] + bias[i], stepY[i], stepX[i]);
        else if (stepX[i] < 0)
            rights[rightCount++] = FloorSteps(row[i] + bias[i], stepY[i], -stepX[i]);
        else if (stepY[i] > 0) // the rows k where row + k * stepY + bias >= 0
            firstRow = std::max(firstRow, -floorDiv(row[i] + bias[i], stepY[i]));
        else
            lastRow = std::min(lastRow, floorDiv(row[i] + bias[i], -stepY[i]));
    }

    const Rows rows{target.pixels + top * target.pitch + left * 4,
                    target.pitch,
                    bottom - top,
                    right - left,
                    firstRow,
                    lastRow};
    FixedSteps fixedLefts[2], fixedRights[2];
    bool fixed = true;
    for (int i = 0; i < leftCount; ++i)
        fixed = fixed && FixedSteps::from(lefts[i], bottom - top, fixedLefts[i]);
    for (int i = 0; i < rightCount; ++i)
        fixed = fixed && FixedSteps::from(rights[i], bottom - top, fixedRights[i]);
    const auto walkWith = [&](const auto* l, const auto* r, auto& span) {
        if (leftCount == 1 && rightCount == 1)
            rows.walk<1, 1>(l, r, span);
        else if (leftCount == 1)
            rows.walk<1, 2>(l, r, span);
        else
            rows.walk<2, 1>(l, r, span);
    };
    const auto walk = [&](auto&& span) {
        if (fixed)
            walkWith(fixedLefts, fixedRights, span);
        else
            walkWith(lefts, rights, span);
    };
    if (varyingCount == 0) {
        if (alpha == 255) {
            std::uint32_t pixel = 0;
            const Bytes bytes = __builtin_convertvector(over, Bytes);
            std::memcpy(&pixel, &bytes, 4);
            walk([pixel](i64 from, std::uint32_t* line, i64 n) {
                if (n > 0) fillPixels(line + from, n, pixel);
            });
        } else {
            Lanes4 over4{}, keep4{};
            for (int i = 0; i < 16; ++i) {
                over4[i] = over[i % 4];
                keep4[i] = keep[i % 4];
            }
            const Lanes inverseLanes = Lanes{} + inverse;
            walk([over4, keep4, over, keep, inverse, inverseLanes](i64 from, std::uint32_t* line, i64 n) {
                if (n <= 0) return;
                std::uint32_t* dst = line + from;
                i64 x = 0;
                for (; x + 4 <= n; x += 4) {
                    Bytes4 bytes;
                    std::memcpy(&bytes, dst + x, sizeof bytes);
                    const Lanes4 kept = __builtin_convertvector(bytes, Lanes4) * inverse;
                    const Lanes4 out = (over4 + ((kept + 1 + (kept >> 8)) >> 8)) & keep4; // div255
                    bytes = __builtin_convertvector(out, Bytes4);
                    std::memcpy(dst + x, &bytes, sizeof bytes);
                }
                for (; x < n; ++x)
                    overPixel(dst + x, over, inverseLanes, keep);
            });
        }
    } else if (rimOnly) {
        // Soft rims: only the alpha changes across the triangle.
        const Varying& v = varying[0];
        walk(RimSpan{v.rowNumerator, v.stepY, v.quotientStep * area + v.remainderStep, v.quotientStep,
                     v.remainderStep, byArea, fixedColor, keep, texA});
    } else {
        walk(Varied{[&](i64 from, std::uint32_t* dst, i64 n) {
                        i64 quotient[4], remainder[4];
                        for (int j = 0; j < varyingCount; ++j) {
                            const i64 start =
                                varying[j].rowNumerator +
                                from * (varying[j].quotientStep * area + varying[j].remainderStep);
                            quotient[j] = byArea.floor(start);
                            remainder[j] = start - quotient[j] * area;
                        }
                        for (i64 x = 0; x < n; ++x) {
                            Lanes f = factor;
                            Uint32 fa = alphaFactor;
                            for (int j = 0; j < varyingCount; ++j) {
                                const auto q = static_cast<std::uint16_t>(quotient[j]);
                                if (varying[j].channel == 3)
                                    fa = q;
                                else
                                    f += unit[varying[j].channel] * q;
                                quotient[j] += varying[j].quotientStep;
                                remainder[j] += varying[j].remainderStep;
                                if (remainder[j] >= area) {
                                    remainder[j] -= area;
                                    ++quotient[j];
                                }
                            }
                            blend(dst + x, f, fa);
                        }
                    },
                    [&] {
                        for (int j = 0; j < varyingCount; ++j)
                            varying[j].rowNumerator += varying[j].stepY;
                    }});
    }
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
    const auto lane = [](int shift) {
        return std::endian::native == std::endian::little ? shift / 8 : 3 - shift / 8;
    };
    const int r = lane(out.rShift), g = lane(out.gShift), b = lane(out.bShift);
    const int lanes[4] = {r, g, b, out.hasAlpha ? lane(out.aShift) : 6 - r - g - b};
    for (int k = 0; k < 4; ++k) {
        out.laneUnit[k][lanes[k]] = 1;
        out.lane[k] = lanes[k];
        if (k < 3 || out.hasAlpha) out.laneKeep[lanes[k]] = 0xff; // SDL writes no alpha where there is none
        if (k < 3) out.rgbMask[lanes[k]] = 0xffff;
    }
    out.alpha255[lanes[3]] = 255;
    return true;
}

bool blendFlatTriangle(const PixelTarget& target, const SoftCorner& k0, const SoftCorner& k1,
                       const SoftCorner& k2, SDL_Color texel) {
    const auto far = [](const SoftCorner& k) { // |x| or |y| beyond kMaxCorner, in two comparisons
        constexpr auto span = 2u * static_cast<unsigned>(kMaxCorner);
        return static_cast<unsigned>(k.x) + static_cast<unsigned>(kMaxCorner) > span ||
               static_cast<unsigned>(k.y) + static_cast<unsigned>(kMaxCorner) > span;
    };
    if (far(k0) || far(k1) || far(k2)) return false;
    const Point d0{i64{k0.x} << kFractionBits, i64{k0.y} << kFractionBits};
    Point d1{i64{k1.x} << kFractionBits, i64{k1.y} << kFractionBits};
    Point d2{i64{k2.x} << kFractionBits, i64{k2.y} << kFractionBits};
    i64 area = cross(d0, d1, d2.x, d2.y);
    if (area == 0) return true; // SDL draws nothing for a flat triangle
    // SDL turns the edge functions of a counter-clockwise triangle round; swapping its last two
    // corners (and their colours) gives the same functions, each with its corner, and the same
    // top-left rule, so from here on every triangle is clockwise.
    Uint32 c[3] = {std::bit_cast<Uint32>(k0.color), std::bit_cast<Uint32>(k1.color),
                   std::bit_cast<Uint32>(k2.color)};
    if (area < 0) {
        std::swap(d1, d2);
        std::swap(c[1], c[2]);
        area = -area;
    }
    // SDL works the texel out as texel * area / area in an int, which overflows for a triangle as big
    // as a screen with the solid texel low in the atlas, and then reads outside its texture (a crash,
    // or garbage). The texel is known here, so such a triangle is blended too, with its own colour.

    // The bounding box in whole pixels (SDL's leaves out the column and row of its far corner), cut
    // to the target.
    const int minX = std::min({k0.x, k1.x, k2.x}), maxX = std::max({k0.x, k1.x, k2.x});
    const int minY = std::min({k0.y, k1.y, k2.y}), maxY = std::max({k0.y, k1.y, k2.y});
    const i64 left = std::max(minX, target.bounds.x),
              right = std::min(maxX, target.bounds.x + target.bounds.w);
    const i64 top = std::max(minY, target.bounds.y),
              bottom = std::min(maxY, target.bounds.y + target.bounds.h);
    if (right <= left || bottom <= top) return true;

    // Edge functions at the first pixel's centre, and their steps along a row and down a column.
    const i64 px = (left << kFractionBits) + (1 << kFractionBits) / 2;
    const i64 py = (top << kFractionBits) + (1 << kFractionBits) / 2;
    i64 row[3] = {cross(d1, d2, px, py), cross(d2, d0, px, py), cross(d0, d1, px, py)};
    const i64 stepX[3] = {(d1.y - d2.y) << kFractionBits, (d2.y - d0.y) << kFractionBits,
                          (d0.y - d1.y) << kFractionBits};
    const i64 stepY[3] = {(d2.x - d1.x) << kFractionBits, (d0.x - d2.x) << kFractionBits,
                          (d1.x - d0.x) << kFractionBits};
    const i64 bias[3] = {isTopLeft(d1, d2) ? 0 : -1, isTopLeft(d2, d0) ? 0 : -1, isTopLeft(d0, d1) ? 0 : -1};

    // A small box (most of a frame's triangles, the soft rims above all) is cheaper tested pixel by
    // pixel, as SDL does, than cut row by row, which takes a division for each edge first: for one
    // colour, or one whose alpha alone changes, with only the set-up those need.
    constexpr Uint32 rgbBits = std::bit_cast<Uint32>(SDL_Color{255, 255, 255, 0});
    const Uint32 differ = (c[0] ^ c[1]) | (c[1] ^ c[2]);
    const bool oneRgb = (differ & rgbBits) == 0;
    if ((right - left) * (bottom - top) <= kSmallBox && oneRgb) {
        const SmallBox box{target.pixels + top * target.pitch + left * 4,
                           target.pitch,
                           right - left,
                           bottom - top,
                           {row[0] + bias[0], row[1] + bias[1], row[2] + bias[2]},
                           {stepX[0], stepX[1], stepX[2]},
                           {stepY[0], stepY[1], stepY[2]}};
        if (differ == 0)
            blendSmallFlat(target, box, colorOf(c[0]), texel);
        else
            blendSmallRim(target, box, row, area, colorOf(c[0]), alphas(c), texel);
        return true;
    }

    blendRows(target,
              Edges{{row[0], row[1], row[2]},
                    {stepX[0], stepX[1], stepX[2]},
                    {stepY[0], stepY[1], stepY[2]},
                    {bias[0], bias[1], bias[2]},
                    left,
                    right,
                    top,
                    bottom,
                    area},
              c, texel);
    return true;
}

} // namespace sdl
