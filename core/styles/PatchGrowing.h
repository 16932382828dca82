#pragma once

// Bookkeeping shared by the styles that grow flat patches from random seeds in square rings
// (watercolour, oil painting, cartoon 1). Their cost must follow the painted area, not the
// square window of every seed: painted pixels are skipped by bit sets kept by rows and by
// columns, and the scratch mask remembers per row which stretch holds anything but white.

#include "imaging/Bitmap.h"
#include "imaging/Simd.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace limner {

// Calls f(x) for the pixels of row between columns x0 and x1, left to right, whose bytes are
// blue 0, green 127, red 255 (the patch marker). The mask is mostly white, so the row is
// searched 16 bytes at a time for the marker's green byte.
template <class F>
void ForEachMarker(const std::uint8_t* row, int x0, int x1, F f) {
    if (x0 > x1)
        return;
    const std::uint8_t* p = row + 3 * std::size_t(x0);
    const std::size_t n = 3 * std::size_t(x1 - x0 + 1);
    auto check = [&](std::size_t k) {
        if (k % 3 == 1 && p[k - 1] == 0 && p[k + 1] == 255)
            f(x0 + int(k / 3));
    };
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const simd::U8x16 hit = simd::Load(p + i) == simd::Splat(127);
#if defined(__SSE2__)
        unsigned bits = unsigned(_mm_movemask_epi8((__m128i)hit));
#else
        unsigned bits = 0;
        for (int j = 0; j < 16; ++j)
            bits |= unsigned(hit[j] != 0) << j;
#endif
        for (; bits != 0; bits &= bits - 1)
            check(i + std::size_t(std::countr_zero(bits)));
    }
    for (; i < n; ++i)
        if (p[i] == 127)
            check(i);
}

// Column x of the picture as row x: the rings' left and right sides then read consecutive bytes.
inline Bitmap TransposedPicture(const Bitmap& src) {
    Bitmap t(src.height(), src.width());
    constexpr int kTile = 32;
    for (int y0 = 0; y0 < src.height(); y0 += kTile)
        for (int x0 = 0; x0 < src.width(); x0 += kTile)
            for (int y = y0; y < std::min(y0 + kTile, src.height()); ++y) {
                const std::uint8_t* s = src.row(y);
                for (int x = x0; x < std::min(x0 + kTile, src.width()); ++x) {
                    std::uint8_t* d = t.row(x) + 3 * std::size_t(y);
                    d[0] = s[3 * x];
                    d[1] = s[3 * x + 1];
                    d[2] = s[3 * x + 2];
                }
            }
    return t;
}

// Which pixels of the drawing are still unpainted, kept by rows and by columns (64 to a word),
// so that the rings of a seed step over painted stretches at once and read columns as
// consecutive words.
class Unpainted {
public:
    Unpainted(int w, int h)
        : rowWords_((std::size_t(w) + 63) / 64), columnWords_((std::size_t(h) + 63) / 64),
          rows_(rowWords_ * std::size_t(h), ~std::uint64_t(0)), columns_(columnWords_ * std::size_t(w), ~std::uint64_t(0)) {}

    void paint(int x, int y) {
        rows_[std::size_t(y) * rowWords_ + std::size_t(x) / 64] &= ~(std::uint64_t(1) << (x % 64));
        columns_[std::size_t(x) * columnWords_ + std::size_t(y) / 64] &= ~(std::uint64_t(1) << (y % 64));
    }
    // f(x) for the unpainted pixels of row y, columns a .. b, left to right.
    template <class F>
    void inRow(int y, int a, int b, F f) const { Each(rows_.data() + std::size_t(y) * rowWords_, a, b, f); }
    // f(y) for the unpainted pixels of column x, rows a .. b, top to bottom.
    template <class F>
    void inColumn(int x, int a, int b, F f) const { Each(columns_.data() + std::size_t(x) * columnWords_, a, b, f); }

private:
    template <class F>
    static void Each(const std::uint64_t* words, int a, int b, F f) {
        if (a > b)
            return;
        const int first = a / 64, last = b / 64;
        for (int k = first; k <= last; ++k) {
            std::uint64_t bits = words[k];
            if (k == first)
                bits &= ~std::uint64_t(0) << (a % 64);
            if (k == last && b % 64 != 63)
                bits &= (std::uint64_t(1) << (b % 64 + 1)) - 1;
            for (; bits != 0; bits &= bits - 1)
                f(k * 64 + std::countr_zero(bits));
        }
    }

    std::size_t rowWords_, columnWords_;
    std::vector<std::uint64_t> rows_, columns_;
};

// Per row of a white scratch mask, the columns lo .. hi outside which every pixel is white
// (empty when lo > hi). Whoever writes a colour into the mask widens the row's stretch; a
// flood fill only recolours pixels that are not white and needs nothing. Scans then cover the
// stretch instead of the whole window, and whitening a window touches only what was written.
class MaskRows {
public:
    MaskRows(int w, int h) : w_(w), lo_(std::size_t(h), w), hi_(std::size_t(h), -1) {}

    void mark(int x, int y) {
        lo_[std::size_t(y)] = std::min(lo_[std::size_t(y)], x);
        hi_[std::size_t(y)] = std::max(hi_[std::size_t(y)], x);
    }
    // The part of a .. b that may hold colour, as a, b narrowed (a > b when none).
    void clip(int y, int& a, int& b) const {
        a = std::max(a, lo_[std::size_t(y)]);
        b = std::min(b, hi_[std::size_t(y)]);
    }
    // Whitens columns a .. b of row y of the mask (clipped to the picture).
    void whiten(std::uint8_t* row, int y, int a, int b) {
        a = std::max(a, 0);
        b = std::min(b, w_ - 1);
        int& lo = lo_[std::size_t(y)];
        int& hi = hi_[std::size_t(y)];
        const int c0 = std::max(a, lo), c1 = std::min(b, hi);
        if (c0 > c1)
            return;
        std::memset(row + 3 * std::size_t(c0), 255, 3 * std::size_t(c1 - c0 + 1));
        if (a <= lo && b >= hi) {
            lo = w_;
            hi = -1;
        } else if (a <= lo) {
            lo = b + 1;
        } else if (b >= hi) {
            hi = a - 1;
        }
    }

private:
    int w_;
    std::vector<int> lo_, hi_;
};

} // namespace limner
