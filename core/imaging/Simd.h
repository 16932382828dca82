#pragma once

// Small helpers over the compiler's vector extensions (GCC 12 and Clang): 16 bytes at a time,
// widened to 16-bit lanes where sums need room. Plain C++ at every optimisation level, so the
// hot loops vectorise without per-file compiler flags.

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace limner::simd {

static_assert(std::endian::native == std::endian::little, "lane order assumes a little-endian machine");

using U8x16 = std::uint8_t __attribute__((vector_size(16)));
using I8x16 = std::int8_t __attribute__((vector_size(16)));
using U16x8 = std::uint16_t __attribute__((vector_size(16)));
using I16x8 = std::int16_t __attribute__((vector_size(16)));
// Twice as wide: one instruction with AVX2, two without.
using U8x32 = std::uint8_t __attribute__((vector_size(32)));
using I8x32 = std::int8_t __attribute__((vector_size(32)));

template <int Bytes> struct ByteVector;
template <> struct ByteVector<16> { using Unsigned = U8x16; using Signed = I8x16; };
template <> struct ByteVector<32> { using Unsigned = U8x32; using Signed = I8x32; };

inline U8x16 Load(const std::uint8_t* p) {
    U8x16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store(std::uint8_t* p, U8x16 v) { std::memcpy(p, &v, sizeof v); }

inline U8x16 Splat(std::uint8_t b) { return U8x16{b, b, b, b, b, b, b, b, b, b, b, b, b, b, b, b}; }

inline I16x8 WidenLow(U8x16 v) {
    const U8x16 z{};
    return (I16x8)__builtin_shufflevector(v, z, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
}

inline I16x8 WidenHigh(U8x16 v) {
    const U8x16 z{};
    return (I16x8)__builtin_shufflevector(v, z, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15,
                                          31);
}

// Joins two vectors whose lanes already hold 0..255.
inline U8x16 Narrow(I16x8 lo, I16x8 hi) {
    return __builtin_shufflevector((U8x16)lo, (U8x16)hi, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26,
                                   28, 30);
}

// |a - b| per byte.
inline U8x16 AbsDiff(U8x16 a, U8x16 b) {
#if defined(__SSE2__)
    return (U8x16)_mm_or_si128(_mm_subs_epu8((__m128i)a, (__m128i)b), _mm_subs_epu8((__m128i)b, (__m128i)a));
#else
    return a > b ? a - b : b - a;
#endif
}

// a + b per byte, at most 255.
inline U8x16 AddSaturated(U8x16 a, U8x16 b) {
#if defined(__SSE2__)
    return (U8x16)_mm_adds_epu8((__m128i)a, (__m128i)b);
#else
    U8x16 s = a + b;
    return s < a ? U8x16{} - 1 : s;
#endif
}

inline U8x16 Max(U8x16 a, U8x16 b) {
#if defined(__SSE2__)
    return (U8x16)_mm_max_epu8((__m128i)a, (__m128i)b);
#else
    return a > b ? a : b;
#endif
}

// The high 16 bits of the 32-bit products.
inline U16x8 MulHigh(U16x8 a, U16x8 b) {
#if defined(__SSE2__)
    return (U16x8)_mm_mulhi_epu16((__m128i)a, (__m128i)b);
#else
    using U32x8 = std::uint32_t __attribute__((vector_size(32)));
    return __builtin_convertvector((__builtin_convertvector(a, U32x8) * __builtin_convertvector(b, U32x8)) >> 16, U16x8);
#endif
}

// Joins two vectors of signed 16-bit lanes, each clamped to 0 .. 255.
inline U8x16 NarrowClamped(I16x8 lo, I16x8 hi) {
#if defined(__SSE2__)
    return (U8x16)_mm_packus_epi16((__m128i)lo, (__m128i)hi);
#else
    const I16x8 zero{}, top = zero + 255;
    return Narrow(lo < zero ? zero : lo > top ? top : lo, hi < zero ? zero : hi > top ? top : hi);
#endif
}

// Bit k set when byte k has its top bit set.
inline unsigned MoveMask(U8x16 v) {
#if defined(__SSE2__)
    return unsigned(_mm_movemask_epi8((__m128i)v));
#else
    unsigned bits = 0;
    for (int k = 0; k < 16; ++k)
        bits |= unsigned(v[k] >> 7) << k;
    return bits;
#endif
}

inline I16x8 Min(I16x8 a, I16x8 b) { return a < b ? a : b; }
inline I16x8 Max(I16x8 a, I16x8 b) { return a > b ? a : b; }

} // namespace limner::simd
