#include "styles/BlockMerging.h"

#include "imaging/Bitmap.h"
#include "imaging/Parallel.h"
#include "imaging/Simd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace limner {

namespace {

using simd::I16x8;
using U16x8 = simd::U16x8;

// The rows of a block row in the three planes: rows[0..2] the top row (red, green, blue),
// rows[3..5] the bottom row.
using BlockRows = std::uint8_t* [6];

// One block with its top-left pixel at column c.
void MergeBlock(const BlockRows rows, int c, int base) {
    std::uint8_t* px[4][3];
    for (int ch = 0; ch < 3; ++ch) {
        px[0][ch] = rows[ch] + c;
        px[1][ch] = rows[ch] + c + 1;
        px[2][ch] = rows[3 + ch] + c;
        px[3][ch] = rows[3 + ch] + c + 1;
    }
    const int r0 = *px[0][0], g0 = *px[0][1], b0 = *px[0][2];
    const int t = base + (r0 + g0 + b0) / 30;
    bool joined[4] = {true, false, false, false};
    int n = 1;
    int sum[3] = {r0, g0, b0};
    for (int k = 1; k < 4; ++k) {
        const int d = std::max({2 * std::abs(*px[k][0] - r0), std::abs(*px[k][1] - g0), std::abs(*px[k][2] - b0)});
        if (t > d) {
            joined[k] = true;
            ++n;
            for (int ch = 0; ch < 3; ++ch)
                sum[ch] += *px[k][ch];
        }
    }
    if (n == 1)
        return;
    for (int ch = 0; ch < 3; ++ch) {
        const int v = std::min(sum[ch] / n + (sum[ch] % n > n >> 1 ? 1 : 0), 255);
        for (int k = 0; k < 4; ++k)
            if (joined[k])
                *px[k][ch] = std::uint8_t(v);
    }
}

inline I16x8 Load16(const std::uint8_t* p) {
    I16x8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store16(std::uint8_t* p, I16x8 v) { std::memcpy(p, &v, sizeof v); }

inline I16x8 Abs(I16x8 v) { return v < 0 ? -v : v; }

// x div 3 for 0 <= x <= 766: (x * 21846) shr 16.
inline I16x8 DivideBy3(I16x8 x) {
#if defined(__SSE2__)
    return (I16x8)_mm_mulhi_epu16((__m128i)x, _mm_set1_epi16(21846));
#else
    using U32x8 = std::uint32_t __attribute__((vector_size(32)));
    return __builtin_convertvector((__builtin_convertvector((U16x8)x, U32x8) * 21846u) >> 16, I16x8);
#endif
}

// Eight neighbouring blocks, in 16-bit lanes: a lane holds a block's left pixel in its low byte
// and its right pixel in its high byte. "t > d" with t = base + s div 30 is s >= 30 (d - base + 1),
// compared here as s >= 30 d + lift.
void MergeEightBlocks(const BlockRows rows, int c, I16x8 lift) {
    I16x8 p[4][3];
    for (int ch = 0; ch < 3; ++ch) {
        const I16x8 top = Load16(rows[ch] + c), bottom = Load16(rows[3 + ch] + c);
        p[0][ch] = top & 0xFF;
        p[1][ch] = (I16x8)((U16x8)top >> 8);
        p[2][ch] = bottom & 0xFF;
        p[3][ch] = (I16x8)((U16x8)bottom >> 8);
    }
    const I16x8 s = p[0][0] + p[0][1] + p[0][2];
    I16x8 join[4];
    join[0] = I16x8{} - 1;
    I16x8 n = I16x8{} + 1;
    for (int k = 1; k < 4; ++k) {
        const I16x8 d = simd::Max(simd::Max(2 * Abs(p[k][0] - p[0][0]), Abs(p[k][1] - p[0][1])), Abs(p[k][2] - p[0][2]));
        join[k] = s >= 30 * d + lift;
        n -= join[k];
    }
    for (int ch = 0; ch < 3; ++ch) {
        const I16x8 sum = p[0][ch] + (p[1][ch] & join[1]) + (p[2][ch] & join[2]) + (p[3][ch] & join[3]);
        const I16x8 up = sum + 1;
        // A remainder above n shr 1 rounds up: nothing for n = 2, r = 2 for n = 3, r = 3 for n = 4.
        const I16x8 v = n == 1 ? sum : n == 2 ? sum >> 1 : n == 3 ? DivideBy3(up) : up >> 2;
        I16x8 q[4];
        for (int k = 0; k < 4; ++k)
            q[k] = (v & join[k]) | (p[k][ch] & ~join[k]);
        Store16(rows[ch] + c, q[0] | (q[1] << 8));
        Store16(rows[3 + ch] + c, q[2] | (q[3] << 8));
    }
}

// Sixteen neighbouring blocks in byte lanes, for bases whose threshold t = base + s div 30
// stays below 256: a threshold of 0 or less joins nothing, as does 0 itself.
void MergeSixteenBlocks(const BlockRows rows, int c, I16x8 base) {
    using simd::U8x16;
    // p[k][ch]: pixel k of each block (top left, top right, bottom left, bottom right).
    U8x16 p[4][3];
    for (int ch = 0; ch < 3; ++ch)
        for (int half = 0; half < 2; ++half) {
            const U8x16 a = simd::Load(rows[3 * half + ch] + c), b = simd::Load(rows[3 * half + ch] + c + 16);
            p[2 * half][ch] = __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
            p[2 * half + 1][ch] = __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
        }
    const I16x8 sLo = simd::WidenLow(p[0][0]) + simd::WidenLow(p[0][1]) + simd::WidenLow(p[0][2]);
    const I16x8 sHi = simd::WidenHigh(p[0][0]) + simd::WidenHigh(p[0][1]) + simd::WidenHigh(p[0][2]);
    const U16x8 by30 = U16x8{} + 2185; // (s * 2185) shr 16 = s div 30 for s <= 765
    const U8x16 t = simd::NarrowClamped(base + (I16x8)simd::MulHigh((U16x8)sLo, by30),
                                        base + (I16x8)simd::MulHigh((U16x8)sHi, by30));
    U8x16 join[4];
    join[0] = U8x16{} - 1;
    U8x16 n = U8x16{} + 1;
    for (int k = 1; k < 4; ++k) {
        const U8x16 red = simd::AbsDiff(p[k][0], p[0][0]);
        const U8x16 d = simd::Max(simd::Max(simd::AddSaturated(red, red), simd::AbsDiff(p[k][1], p[0][1])),
                                  simd::AbsDiff(p[k][2], p[0][2]));
        join[k] = (U8x16)(t > d);
        n -= join[k];
    }
    // The mean rounded half down: s for n = 1, s div 2, (s + 1) div 3, (s + 1) div 4.
    const I16x8 nLo = simd::WidenLow(n), nHi = simd::WidenHigh(n);
    auto divisor = [](I16x8 m) {
        return ((U16x8)(m == 2) & 32768) | ((U16x8)(m == 3) & 21846) | ((U16x8)(m == 4) & 16384);
    };
    const U16x8 mulLo = divisor(nLo), mulHi = divisor(nHi);
    const I16x8 upLo = (nLo >= 3) & 1, upHi = (nHi >= 3) & 1;
    const I16x8 oneLo = (I16x8)(nLo == 1), oneHi = (I16x8)(nHi == 1);
    for (int ch = 0; ch < 3; ++ch) {
        const U8x16 q1 = p[1][ch] & join[1], q2 = p[2][ch] & join[2], q3 = p[3][ch] & join[3];
        const I16x8 lo = simd::WidenLow(p[0][ch]) + simd::WidenLow(q1) + simd::WidenLow(q2) + simd::WidenLow(q3);
        const I16x8 hi = simd::WidenHigh(p[0][ch]) + simd::WidenHigh(q1) + simd::WidenHigh(q2) + simd::WidenHigh(q3);
        const I16x8 vLo = (lo & oneLo) | (I16x8)simd::MulHigh((U16x8)(lo + upLo), mulLo);
        const I16x8 vHi = (hi & oneHi) | (I16x8)simd::MulHigh((U16x8)(hi + upHi), mulHi);
        const U8x16 v = simd::Narrow(vLo, vHi);
        U8x16 out[4];
        for (int k = 0; k < 4; ++k)
            out[k] = (v & join[k]) | (p[k][ch] & ~join[k]);
        for (int half = 0; half < 2; ++half) {
            const U8x16 left = out[2 * half], right = out[2 * half + 1];
            simd::Store(rows[3 * half + ch] + c, __builtin_shufflevector(left, right, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20,
                                                                         5, 21, 6, 22, 7, 23));
            simd::Store(rows[3 * half + ch] + c + 16, __builtin_shufflevector(left, right, 8, 24, 9, 25, 10, 26, 11, 27,
                                                                              12, 28, 13, 29, 14, 30, 15, 31));
        }
    }
}

} // namespace

BlockMerger::BlockMerger(const Bitmap& picture)
    : w_(picture.width()), h_(picture.height()), stride_(std::size_t(picture.width())),
      planes_(3 * std::size_t(picture.width()) * std::size_t(picture.height())) {
    for (int y = 0; y < h_; ++y) {
        const std::uint8_t* s = picture.row(y);
        std::uint8_t* r = plane(0, y);
        std::uint8_t* g = plane(1, y);
        std::uint8_t* b = plane(2, y);
        for (int x = 0; x < w_; ++x, s += 3) {
            b[x] = s[0];
            g[x] = s[1];
            r[x] = s[2];
        }
    }
}

void BlockMerger::mergeRow(int offset, int yy, int base) {
    const int blocks = (w_ >> 1) - 1;
    const I16x8 lift = I16x8{} + std::int16_t(30 * (1 - base));
    // Thresholds of up to 255 fit in bytes.
    const bool bytes = base >= -255 && base <= 230;
    const std::int16_t b16 = std::int16_t(bytes ? base : 0);
    const I16x8 base16 = {b16, b16, b16, b16, b16, b16, b16, b16};
    const int r0 = 2 * yy + offset;
    BlockRows rows = {plane(0, r0), plane(1, r0), plane(2, r0), plane(0, r0 + 1), plane(1, r0 + 1), plane(2, r0 + 1)};
    int j = 0;
    if (bytes)
        for (; j + 16 <= blocks; j += 16)
            MergeSixteenBlocks(rows, offset + 2 * j, base16);
    for (; j + 8 <= blocks; j += 8)
        MergeEightBlocks(rows, offset + 2 * j, lift);
    for (; j < blocks; ++j)
        MergeBlock(rows, offset + 2 * j, base);
}

void BlockMerger::sweep(int offset, int base, const std::function<void()>& beforeRow) {
    const int blockRows = (h_ >> 1) - 1;
    if (!beforeRow) {
        // The blocks of a row touch only its two pixel rows: bands of block rows are independent.
        ParallelBands(blockRows, 32, [&](int first, int last) {
            for (int yy = first; yy < last; ++yy)
                mergeRow(offset, yy, base);
        });
        return;
    }
    for (int yy = 0; yy < blockRows; ++yy) {
        beforeRow();
        mergeRow(offset, yy, base);
    }
}

// Sweep k reads and writes the block rows of sweep k - 1 from one row above to one below its
// own, so two rows behind it has all it needs and disturbs nothing sweep k - 1 still reads.
void BlockMerger::sweeps(int count, int base, const std::function<void()>& beforeStep) {
    const int blockRows = (h_ >> 1) - 1;
    if (blockRows <= 0)
        return;
    for (int t = 0; t < blockRows + 2 * (count - 1); ++t) {
        if (beforeStep)
            beforeStep();
        for (int k = 0; k < count && t - 2 * k >= 0; ++k)
            if (t - 2 * k < blockRows)
                mergeRow(k % 2, t - 2 * k, base);
    }
}

void BlockMerger::writeBack(Bitmap& picture) const {
    for (int y = 0; y < h_; ++y) {
        std::uint8_t* d = picture.row(y);
        const std::uint8_t* r = planes_.data() + std::size_t(y) * stride_;
        const std::uint8_t* g = r + std::size_t(h_) * stride_;
        const std::uint8_t* b = g + std::size_t(h_) * stride_;
        for (int x = 0; x < w_; ++x, d += 3) {
            d[0] = b[x];
            d[1] = g[x];
            d[2] = r[x];
        }
    }
}

} // namespace limner
