#pragma once

// The patch growth shared by watercolour, oil painting and cartoon 1: from a seed, square rings
// of growing radius mark the unpainted pixels close to the seed's colour in a scratch mask,
// until the rings' sides hold only short runs of them; the marked pixels joined to the seed
// become the patch, and white pixels hemmed in by it bleed into it.
//
// Large pictures grow rings of thousands of pixels, so the cost per ring pixel decides: ring
// sides are compared with the seed 16 pixels at a time, and the marks of the seed being grown
// are kept as bits. The scratch mask itself only holds what stays behind between seeds (the
// marks of seeds that stopped too early to paint) and serves the rare patch that meets them.

#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"
#include "imaging/PixelBuffer.h"

#include <cstdint>
#include <vector>

namespace limner {

// Columns a .. b of a row.
struct RowSpan {
    int row, a, b;
};

// Lines of bits, 64 pixels to a word (bits past the line's end stay 0 unless `set`).
class BitLines {
public:
    BitLines(int length, int lines, bool set)
        : words_((std::size_t(length) + 63) / 64), bits_(words_ * std::size_t(lines), set ? ~std::uint64_t(0) : 0) {}

    std::uint64_t* line(int i) { return bits_.data() + std::size_t(i) * words_; }
    const std::uint64_t* line(int i) const { return bits_.data() + std::size_t(i) * words_; }
    void set(int i, int x) { line(i)[x / 64] |= std::uint64_t(1) << (x % 64); }
    void clear(int i, int x) { line(i)[x / 64] &= ~(std::uint64_t(1) << (x % 64)); }

private:
    std::size_t words_;
    std::vector<std::uint64_t> bits_;
};

// The picture's pixels in chunks of 16: sixteen blue bytes, then sixteen green, then sixteen
// red, so that a ring side is compared with its seed 16 pixels at a time. Line i is row i of
// the picture, or column i in the transposed form, where the rings' left and right sides then
// read consecutive bytes too.
class ChunkedLines {
public:
    ChunkedLines(const Bitmap& src, bool transposed);
    // The chunk holding pixels 16 k .. 16 k + 15 of line i.
    const std::uint8_t* chunk(int i, int k) const { return data_.data() + std::size_t(i) * stride_ + 48 * std::size_t(k); }

private:
    std::uint8_t* line(int i) { return data_.data() + std::size_t(i) * stride_; }

    std::size_t stride_;
    PixelBuffer data_;
};

// The pixels of a patch and what its colour is made of.
struct GrownPatch {
    std::int64_t sumR = 0, sumG = 0, sumB = 0;
    std::int64_t count = 1; // the marked pixels of the window, plus one
    std::vector<RowSpan> interior, bleed;
};

class PatchGrowth {
public:
    // `simplification` is the style's image-simplification slot: the ring tolerance starts
    // from it.
    PatchGrowth(const Bitmap& src, int simplification);
    PatchGrowth(const PatchGrowth&) = delete;
    PatchGrowth& operator=(const PatchGrowth&) = delete;

    // Rings around (x, y) with the tolerance raised by `bonus`; returns the radius at which
    // growth stopped (rmax + 1 when it never did).
    int grow(int x, int y, int rmax, std::int64_t bonus);
    // A seed that stopped below radius 4 paints nothing: its marks stay in the mask.
    void keepMarks();
    // The patch of the seed just grown (at (x, y), stopped at radius r). Its pixels count as
    // painted from now on: the style paints the interior and the bleed with its colour.
    const GrownPatch& patch(int x, int y, int r);

    // Pixels painted as patch interiors so far.
    std::int64_t painted() const { return painted_; }

private:
    void materialize();
    bool needsMask(int x, int y, int r) const;
    void fastFill(int x, int y);
    void slowFill(int x, int y, int r);
    void finish(int x, int y, int r, const BitLines& green);
    void boundingBox(int bx0, int bx1, int& minX, int& maxX, int& minY, int& maxY) const;
    void addInterior(int row, int a, int b);
    void addBleed(int row, int c);
    void whitenLeft(int row, int a, int b);

    const Bitmap& src_;
    const int w_, h_, words_, simplification_;
    std::uint8_t seed_[3] = {0, 0, 0};
    // The source by rows and by columns, for the rings' sides.
    const ChunkedLines rows_, columns_;
    BitLines unpaintedRows_, unpaintedColumns_; // pixels no patch has painted
    BitLines hits_;                             // marks of the seed being grown
    int hx0_, hx1_, hy0_, hy1_;                 // the box of the marks
    BitLines fill_;                             // the patch: marks joined to the seed
    BitLines green_;                            // mask pixels of green 127, when read from the mask
    // The scratch mask: white but for the marks left behind, which `left_` holds as bits.
    Bitmap mask_;
    Canvas canvas_;
    BitLines left_;
    std::int64_t leftCount_ = 0;
    // Per column of a patch window: first and last patch row and the number of patch pixels.
    std::vector<int> top_, bottom_, count_;
    std::vector<RowSpan> stack_, spans_;
    GrownPatch patch_;
    std::int64_t painted_ = 0;
};

} // namespace limner
