#include "imaging/NeighbourhoodFilters.h"

#include "imaging/Bitmap.h"
#include "imaging/Parallel.h"
#include "imaging/PixelMath.h"
#include "imaging/RenderContext.h"
#include "imaging/Simd.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace limner {

namespace {

using simd::I16x8;
using simd::U8x16;

// Fewer rows than this per thread are not worth a band of their own.
constexpr int kRowsPerBand = 64;

inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }
using simd::Max;
using simd::Min;

// ---------------------------------------------------------------------------------------------
// 3 x 3 filters. Rows are walked top to bottom; the original of the row above and of the current
// row are kept aside, the row below is still untouched, so the picture is rewritten in place.
// A kernel maps (3 x 3 sum, centre) to the new value; it is written once for ints and vectors.

template <class Kernel>
void InteriorRow(const std::uint8_t* above, const std::uint8_t* mid, const std::uint8_t* below,
                 std::uint8_t* out, int width, Kernel kernel) {
    const int end = 3 * width - 3; // bytes of the columns 1 .. W - 2
    int i = 3;
    for (; i + 16 <= end; i += 16) {
        I16x8 lo{}, hi{};
        for (const std::uint8_t* r : {above, mid, below}) {
            for (int dx : {-3, 0, 3}) {
                const U8x16 v = simd::Load(r + i + dx);
                lo += simd::WidenLow(v);
                hi += simd::WidenHigh(v);
            }
        }
        const U8x16 c = simd::Load(mid + i);
        simd::Store(out + i, simd::Narrow(kernel(lo, simd::WidenLow(c)), kernel(hi, simd::WidenHigh(c))));
    }
    for (; i < end; ++i) {
        const int s = above[i - 3] + above[i] + above[i + 3] + mid[i - 3] + mid[i] + mid[i + 3] +
                      below[i - 3] + below[i] + below[i + 3];
        out[i] = std::uint8_t(kernel(s, int(mid[i])));
    }
}

// Runs `kernel` over the interior and calls edgeColumns(above, mid, below, out) for every
// interior row, with the originals of the three rows.
// The interior rows are cut into bands for the threads. A band's last row reads the original of
// the next band's first row, which that band rewrites: the originals of the rows around every
// band are copied before any band starts.
template <class Kernel, class EdgeColumns>
void Filter3x3(Bitmap& bmp, Kernel kernel, EdgeColumns edgeColumns) {
    const int w = bmp.width(), h = bmp.height();
    if (h < 3 || w < 1)
        return;
    const std::size_t stride = bmp.stride();
    const int rows = h - 2;
    const int bands = std::clamp(rows / kRowsPerBand, 1, ParallelThreads());
    // Band k covers interior rows first(k) .. first(k + 1) - 1.
    auto first = [&](int k) { return 1 + int(std::int64_t(rows) * k / bands); };
    std::vector<std::uint8_t> edges(2 * std::size_t(bands) * stride);
    for (int k = 0; k < bands; ++k) {
        std::memcpy(edges.data() + 2 * std::size_t(k) * stride, bmp.row(first(k) - 1), stride);
        std::memcpy(edges.data() + (2 * std::size_t(k) + 1) * stride, bmp.row(first(k + 1)), stride);
    }
    ParallelBands(bands, 1, [&](int k0, int k1) {
        std::vector<std::uint8_t> above(stride), mid(stride);
        for (int k = k0; k < k1; ++k) {
            const int y0 = first(k), y1 = first(k + 1);
            const std::uint8_t* after = edges.data() + (2 * std::size_t(k) + 1) * stride;
            std::memcpy(above.data(), edges.data() + 2 * std::size_t(k) * stride, stride);
            for (int y = y0; y < y1; ++y) {
                std::memcpy(mid.data(), bmp.row(y), stride);
                const std::uint8_t* below = y + 1 == y1 ? after : bmp.row(y + 1);
                if (w >= 3)
                    InteriorRow(above.data(), mid.data(), below, bmp.row(y), w, kernel);
                edgeColumns(above.data(), mid.data(), below, bmp.row(y));
                std::swap(above, mid);
            }
        }
    });
}

void NoEdges(const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, std::uint8_t*) {}

// ---------------------------------------------------------------------------------------------
// 9 x 9 windows over the padded copy P of a W x H picture: (W + 18) x (H + 18) pixels, white,
// with the picture drawn at (0, 0), (9, 0), (0, 9) and (9, 9) in that order. The rows of P are
// built when the window reaches them, from picture rows that are not yet rewritten, and the
// column sums of the nine rows under the window are kept up to date.

constexpr int kPad = 9;

class PaddedWindows {
public:
    explicit PaddedWindows(const Bitmap& src)
        : src_(src), bytes_(std::size_t(src.width() + 2 * kPad) * 3), ring_(bytes_ * kPad),
          dropped_(bytes_), sums_(bytes_, 0) {
        // Output row 0 reads rows 5 .. 13 of P.
        const std::vector<std::uint8_t> none(bytes_, 0);
        for (int row = 5; row < 14; ++row) {
            std::uint8_t* r = slot(row);
            build(row, r);
            update(none.data(), r);
        }
    }

    // Column sums per byte of a P row for the window of output row y.
    const std::int16_t* sums() const { return sums_.data(); }

    // From the window of output row y to that of row y + 1: drop P row y + 5, take row y + 14.
    void advance(int y) {
        std::uint8_t* r = slot(y + 5);
        std::memcpy(dropped_.data(), r, bytes_);
        build(y + 14, r);
        update(dropped_.data(), r);
    }

private:
    // sums += added - dropped; nine rows of bytes fit in 16 bits.
    void update(const std::uint8_t* dropped, const std::uint8_t* added) {
        std::size_t i = 0;
        for (; i + 16 <= bytes_; i += 16) {
            const U8x16 a = simd::Load(added + i), d = simd::Load(dropped + i);
            I16x8 lo, hi;
            std::memcpy(&lo, sums_.data() + i, sizeof lo);
            std::memcpy(&hi, sums_.data() + i + 8, sizeof hi);
            lo += simd::WidenLow(a) - simd::WidenLow(d);
            hi += simd::WidenHigh(a) - simd::WidenHigh(d);
            std::memcpy(sums_.data() + i, &lo, sizeof lo);
            std::memcpy(sums_.data() + i + 8, &hi, sizeof hi);
        }
        for (; i < bytes_; ++i)
            sums_[i] = std::int16_t(sums_[i] + added[i] - dropped[i]);
    }

    std::uint8_t* slot(int row) { return ring_.data() + std::size_t(row % kPad) * bytes_; }

    // Later draws cover earlier ones: rows 9 .. H + 8 come from the draws at y = 9, the rows above
    // from those at y = 0; in both, columns 0 .. 8 repeat the first columns and columns from 9 on
    // hold the row itself.
    void build(int row, std::uint8_t* out) const {
        const int w = src_.width(), h = src_.height();
        std::memset(out, 255, bytes_);
        int from = -1;
        if (row >= kPad && row < h + kPad)
            from = row - kPad;
        else if (row < kPad && row < h)
            from = row;
        if (from < 0)
            return;
        const std::uint8_t* s = src_.row(from);
        std::memcpy(out, s, std::size_t(std::min(w, kPad)) * 3);
        std::memcpy(out + kPad * 3, s, std::size_t(w) * 3);
    }

    const Bitmap& src_;
    std::size_t bytes_;
    std::vector<std::uint8_t> ring_;
    std::vector<std::uint8_t> dropped_;
    std::vector<std::int16_t> sums_;
};

// Calls pixel(p, nb, ng, nr) for output rows 0 .. rows - 1 and columns 0 .. columns - 1, with p
// the pixel's bytes and n the neighbour means (window sum - centre) div 80, before the rows are
// rewritten. rowStart(y) runs before each row.
template <class Pixel, class RowStart>
void ForEachWindow(Bitmap& bmp, int rows, int columns, Pixel pixel, RowStart rowStart) {
    if (rows <= 0 || columns <= 0)
        return;
    PaddedWindows windows(bmp);
    for (int y = 0; y < rows; ++y) {
        if (y > 0)
            windows.advance(y - 1);
        rowStart(y);
        const std::int16_t* s = windows.sums();
        // Window sums over P columns x + 5 .. x + 13 (the centre is P column x + 9).
        int sb = 0, sg = 0, sr = 0;
        for (int col = 5; col < 14; ++col) {
            sb += s[3 * col];
            sg += s[3 * col + 1];
            sr += s[3 * col + 2];
        }
        std::uint8_t* p = bmp.row(y);
        for (int x = 0; x < columns; ++x, p += 3) {
            pixel(p, (sb - p[0]) / 80, (sg - p[1]) / 80, (sr - p[2]) / 80);
            const int in = 3 * (x + 14), out = 3 * (x + 5);
            sb += s[in] - s[out];
            sg += s[in + 1] - s[out + 1];
            sr += s[in + 2] - s[out + 2];
        }
    }
}

// table[n * 256 + c] for LocalSharpen: m = (2n + mean) div 3, c' = c + (percent * (c - m)) div 100.
std::vector<std::uint8_t> LocalSharpenTable(int percent, std::int64_t mean) {
    std::vector<std::uint8_t> t(256 * 256);
    for (int n = 0; n < 256; ++n) {
        const std::int64_t m = (2 * n + mean) / 3;
        for (int c = 0; c < 256; ++c)
            t[std::size_t(n) * 256 + c] = ClampByte(c + (percent * (c - m)) / 100);
    }
    return t;
}

} // namespace

void LocalSharpen(Bitmap& bmp, int percent, const ChannelMeans& means, RenderContext* ctx) {
    if (bmp.width() < 2 || bmp.height() < 2)
        return;
    const auto tb = LocalSharpenTable(percent, means.blue), tg = LocalSharpenTable(percent, means.green),
               tr = LocalSharpenTable(percent, means.red);
    ForEachWindow(
        bmp, bmp.height() - 1, bmp.width() - 1,
        [&](std::uint8_t* p, int nb, int ng, int nr) {
            p[0] = tb[std::size_t(nb) * 256 + p[0]];
            p[1] = tg[std::size_t(ng) * 256 + p[1]];
            p[2] = tr[std::size_t(nr) * 256 + p[2]];
        },
        [&](int y) {
            // The loop runs over the window's top row in P, which starts at 5.
            if (ctx && ctx->state.busy && (y + 5) % 25 == 0)
                ctx->Yield();
        });
}

void SelectiveContrast(Bitmap& bmp, int percent, const ChannelMeans& means) {
    // smooth[d + 255] = -(percent * d) div 100 and boost[d + 255] = (percent * d) div 100, held
    // within -256 .. 256, which clamps the same.
    std::int16_t smooth[511], boost[511];
    for (int d = -255; d <= 255; ++d) {
        const std::int64_t change = (std::int64_t(percent) * d) / 100;
        boost[d + 255] = std::int16_t(std::clamp<std::int64_t>(change, -256, 256));
        smooth[d + 255] = std::int16_t(std::clamp<std::int64_t>(-change, -256, 256));
    }
    const std::int64_t limitB = means.blue / 2, limitG = means.green / 2, limitR = means.red / 2;
    ForEachWindow(
        bmp, bmp.height(), bmp.width(),
        [&](std::uint8_t* p, int nb, int ng, int nr) {
            const int db = p[0] - nb, dg = p[1] - ng, dr = p[2] - nr;
            const bool calm = std::abs(dr) <= limitR && std::abs(dg) <= limitG && std::abs(db) <= limitB;
            const std::int16_t* change = calm ? smooth : boost;
            p[0] = ClampByte(p[0] + change[db + 255]);
            p[1] = ClampByte(p[1] + change[dg + 255]);
            p[2] = ClampByte(p[2] + change[dr + 255]);
        },
        [](int) {});
}

void Sharpen3x3(Bitmap& bmp) {
    Filter3x3(
        bmp,
        [](auto s, auto c) {
            using T = decltype(s);
            const T v = 5 * c - ((s - c) >> 3);
            return Min(Max(v, T{}) >> 2, T{} + 255);
        },
        NoEdges);
}

void BoxBlur3x3(Bitmap& bmp) {
    Filter3x3(bmp, [](auto s, auto) { return s / 9; }, NoEdges);
}

void SoftBlur(Bitmap& bmp) {
    const int w = bmp.width(), h = bmp.height();
    if (w == 0 || h == 0)
        return;
    const std::size_t last = std::size_t(w - 1) * 3;
    Filter3x3(
        bmp, [](auto s, auto c) { return (c + 2 * (s / 9)) / 3; },
        [last](const std::uint8_t* above, const std::uint8_t* mid, const std::uint8_t* below,
               std::uint8_t* out) {
            for (std::size_t i : {std::size_t(0), std::size_t(1), std::size_t(2), last, last + 1, last + 2})
                out[i] = std::uint8_t((above[i] + mid[i] + below[i]) / 3);
        });
    // The top and bottom rows are not touched above, so they still hold their originals.
    std::vector<std::uint8_t> original(bmp.stride());
    for (int y = 0; y < h; y += std::max(1, h - 1)) {
        std::memcpy(original.data(), bmp.row(y), bmp.stride());
        std::uint8_t* out = bmp.row(y);
        for (std::size_t i = 3; i + 3 < bmp.stride(); ++i)
            out[i] = std::uint8_t((original[i - 3] + original[i] + original[i + 3]) / 3);
    }
}

} // namespace limner
