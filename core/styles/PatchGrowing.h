#pragma once

// Bookkeeping shared by the styles that grow flat patches from random seeds in square rings
// (watercolour, oil painting, cartoon 1). Their cost must follow the painted area, not the
// square window of every seed: painted pixels are skipped by bit sets kept by rows and by
// columns, and the scratch mask remembers per row which stretch holds anything but white.

#include "imaging/Bitmap.h"
#include "imaging/PixelBuffer.h"
#include "imaging/Simd.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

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
        unsigned bits = simd::MoveMask(simd::Load(p + i) == simd::Splat(127));
        for (; bits != 0; bits &= bits - 1)
            check(i + std::size_t(std::countr_zero(bits)));
    }
    for (; i < n; ++i)
        if (p[i] == 127)
            check(i);
}

// The picture's pixels in chunks of 16: sixteen blue bytes, then sixteen green, then sixteen
// red, so that a ring side is compared with its seed 16 pixels at a time. Line i is row i of
// the picture, or column i in the transposed form, where the rings' left and right sides then
// read consecutive bytes too.
class ChunkedLines {
public:
    ChunkedLines(const Bitmap& src, bool transposed)
        : length_(transposed ? src.height() : src.width()), chunks_((length_ + 15) / 16),
          stride_(48 * std::size_t(chunks_)), data_(stride_ * std::size_t(transposed ? src.width() : src.height())) {
        const int lines = transposed ? src.width() : src.height();
        // The tail of the last chunk lies outside the picture: zero, though never counted.
        if (length_ % 16 != 0)
            for (int i = 0; i < lines; ++i)
                std::memset(line(i) + stride_ - 48, 0, 48);
        if (!transposed) {
            for (int y = 0; y < src.height(); ++y) {
                const std::uint8_t* s = src.row(y);
                std::uint8_t* d = line(y);
                for (int x = 0; x < src.width(); ++x, s += 3) {
                    std::uint8_t* c = d + 48 * std::size_t(x / 16) + x % 16;
                    c[0] = s[0];
                    c[16] = s[1];
                    c[32] = s[2];
                }
            }
            return;
        }
        // Sixteen rows at a time fill one chunk of every column.
        for (int y0 = 0; y0 < src.height(); y0 += 16) {
            const int y1 = std::min(y0 + 16, src.height());
            for (int x = 0; x < src.width(); ++x) {
                std::uint8_t* c = line(x) + 48 * std::size_t(y0 / 16);
                for (int y = y0; y < y1; ++y) {
                    const std::uint8_t* s = src.row(y) + 3 * std::size_t(x);
                    c[y - y0] = s[0];
                    c[16 + y - y0] = s[1];
                    c[32 + y - y0] = s[2];
                }
            }
        }
    }

    // The chunk holding pixels 16 k .. 16 k + 15 of line i.
    const std::uint8_t* chunk(int i, int k) const { return data_.data() + std::size_t(i) * stride_ + 48 * std::size_t(k); }

private:
    std::uint8_t* line(int i) { return data_.data() + std::size_t(i) * stride_; }

    int length_, chunks_;
    std::size_t stride_;
    PixelBuffer data_;
};

// A seed colour and the tolerance of the current ring: which pixels of a chunk differ from the
// seed by less than the tolerance (the sum of the three channel differences).
class SeedTest {
public:
    explicit SeedTest(const std::uint8_t* seed)
        : b_(simd::Splat(seed[0])), g_(simd::Splat(seed[1])), r_(simd::Splat(seed[2])) {}

    void setTolerance(int tol) {
        // Differences never exceed 765: a larger tolerance admits every pixel alike.
        const std::int16_t t = std::int16_t(std::min(tol, 1000));
        tol_ = simd::I16x8{t, t, t, t, t, t, t, t};
    }

    // Bit k set when pixel k of the chunk is close enough.
    unsigned near(const std::uint8_t* chunk) const {
        const simd::U8x16 db = simd::AbsDiff(simd::Load(chunk), b_);
        const simd::U8x16 dg = simd::AbsDiff(simd::Load(chunk + 16), g_);
        const simd::U8x16 dr = simd::AbsDiff(simd::Load(chunk + 32), r_);
        const simd::I16x8 lo = simd::WidenLow(db) + simd::WidenLow(dg) + simd::WidenLow(dr);
        const simd::I16x8 hi = simd::WidenHigh(db) + simd::WidenHigh(dg) + simd::WidenHigh(dr);
        return simd::MoveMask(simd::Narrow((simd::I16x8)(lo < tol_), (simd::I16x8)(hi < tol_)));
    }

private:
    simd::U8x16 b_, g_, r_;
    simd::I16x8 tol_{};
};

// One side of a ring: the unpainted pixels a .. b of a line (a row or a column), in order, whose
// bits `unpainted` holds 64 to a word. Those close to the seed are passed to mark(i); returns the
// longest run of them, where painted pixels neither lengthen nor break a run.
template <class Mark>
int VisitSide(const std::uint64_t* unpainted, const ChunkedLines& lines, int line, int a, int b, const SeedTest& seed,
              Mark mark) {
    int current = 0, longest = 0;
    if (a > b)
        return 0;
    const int first = a / 64, last = b / 64;
    for (int k = first; k <= last; ++k) {
        std::uint64_t open = unpainted[k];
        if (k == first)
            open &= ~std::uint64_t(0) << (a % 64);
        if (k == last && b % 64 != 63)
            open &= (std::uint64_t(1) << (b % 64 + 1)) - 1;
        if (open == 0)
            continue;
        std::uint64_t near = 0;
        for (int j = 0; j < 4; ++j)
            if ((open >> (16 * j)) & 0xFFFF)
                near |= std::uint64_t(seed.near(lines.chunk(line, 4 * k + j))) << (16 * j);
        const std::uint64_t hits = open & near, breaks = open & ~near;
        if (hits == 0) {
            if (breaks != 0)
                current = 0;
            continue;
        }
        int previous = -1; // the last hit of this word
        for (std::uint64_t bits = hits; bits != 0; bits &= bits - 1) {
            const int q = std::countr_zero(bits);
            // A miss since the previous hit ends the run.
            if (breaks & ((std::uint64_t(1) << q) - 1) & (~std::uint64_t(0) << (previous + 1)))
                current = 0;
            longest = std::max(longest, ++current);
            mark(64 * k + q);
            previous = q;
        }
        if (previous < 63 && (breaks >> (previous + 1)) != 0)
            current = 0;
    }
    return longest;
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
    // Row y (column x) as bits, 64 pixels to a word.
    const std::uint64_t* rowBits(int y) const { return rows_.data() + std::size_t(y) * rowWords_; }
    const std::uint64_t* columnBits(int x) const { return columns_.data() + std::size_t(x) * columnWords_; }

private:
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
