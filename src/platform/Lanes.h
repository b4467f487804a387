#pragma once
// Arithmetic written once for one float or for four at a time. Each lane of `Lanes` does the same
// IEEE operation as the float version (add, subtract, multiply, divide and square root are all
// correctly rounded either way), so code written against both gives the same bits. `Lanes` exists
// only where the processor has them (SSE2, every x86-64); elsewhere the float version serves alone.

#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#define LONGSHOT_LANES 4
#endif

namespace plat::lanes {

// One lane: comparisons give bool. The second argument of splat and load names the kind.
inline float splat(float v, float) {
    return v;
}
inline float load(const float* p, float) {
    return *p;
}
inline void store(float* p, float v) {
    *p = v;
}
inline bool either(bool a, bool b) {
    return a || b;
}
inline float sqrtOf(float v) {
    return std::sqrt(v);
}
inline bool greater(float a, float b) {
    return a > b;
}
inline bool less(float a, float b) {
    return a < b;
}
inline bool atMost(float a, float b) {
    return a <= b;
}
inline float select(bool m, float a, float b) {
    return m ? a : b;
}

#if defined(LONGSHOT_LANES)
struct Lanes {
    __m128 v;
    friend Lanes operator+(Lanes a, Lanes b) { return {_mm_add_ps(a.v, b.v)}; }
    friend Lanes operator-(Lanes a, Lanes b) { return {_mm_sub_ps(a.v, b.v)}; }
    friend Lanes operator*(Lanes a, Lanes b) { return {_mm_mul_ps(a.v, b.v)}; }
    friend Lanes operator/(Lanes a, Lanes b) { return {_mm_div_ps(a.v, b.v)}; }
    friend Lanes operator-(Lanes a) { return {_mm_xor_ps(a.v, _mm_set1_ps(-0.0f))}; } // the sign bit
};
// Comparisons give a mask: all ones in the lanes where they hold.
struct Mask {
    __m128 v;
    bool any() const { return _mm_movemask_ps(v) != 0; }
};

inline Lanes splat(float v, Lanes) {
    return {_mm_set1_ps(v)};
}
inline Lanes load(const float* p, Lanes) {
    return {_mm_loadu_ps(p)};
}
inline void store(float* p, Lanes a) {
    _mm_storeu_ps(p, a.v);
}
inline Lanes sqrtOf(Lanes a) {
    return {_mm_sqrt_ps(a.v)};
}
inline Mask greater(Lanes a, Lanes b) {
    return {_mm_cmpgt_ps(a.v, b.v)};
}
inline Mask less(Lanes a, Lanes b) {
    return {_mm_cmplt_ps(a.v, b.v)};
}
inline Mask atMost(Lanes a, Lanes b) {
    return {_mm_cmple_ps(a.v, b.v)};
}
inline Mask either(Mask a, Mask b) {
    return {_mm_or_ps(a.v, b.v)};
}
inline Mask both(Mask a, Mask b) {
    return {_mm_and_ps(a.v, b.v)};
}
// The first `count` lanes (all four from four on).
inline Mask firstLanes(std::size_t count) {
    const int n = count < 4 ? static_cast<int>(count) : 4;
    return {_mm_castsi128_ps(_mm_cmplt_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(n)))};
}
inline Lanes select(Mask m, Lanes a, Lanes b) {
    return {_mm_or_ps(_mm_and_ps(m.v, a.v), _mm_andnot_ps(m.v, b.v))};
}
#endif

} // namespace plat::lanes
