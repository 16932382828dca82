#include "imaging/MedianFilter.h"

#include "imaging/Bitmap.h"
#include "imaging/Parallel.h"
#include "imaging/Error.h"
#include "imaging/Simd.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace limner {

namespace {

// The median rule over n sorted values.
int MedianOfSorted(const std::uint8_t* v, int n) {
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One pixel from scratch (windows up to 9 x 9): the border pixels of the vector kernel.
void MedianPixel(const Bitmap& src, int x, int y, int r, std::uint8_t* out) {
    const int x0 = std::max(0, x - r), x1 = std::min(src.width() - 1, x + r);
    const int y0 = std::max(0, y - r), y1 = std::min(src.height() - 1, y + r);
    std::uint8_t values[3][81];
    int n = 0;
    for (int yy = y0; yy <= y1; ++yy) {
        const std::uint8_t* p = src.row(yy) + std::size_t(x0) * 3;
        for (int xx = x0; xx <= x1; ++xx, p += 3, ++n)
            for (int ch = 0; ch < 3; ++ch)
                values[ch][n] = p[ch];
    }
    for (int ch = 0; ch < 3; ++ch) {
        std::sort(values[ch], values[ch] + n);
        out[ch] = std::uint8_t(MedianOfSorted(values[ch], n));
    }
}

// The value at index k (ascending) of full (2r + 1)^2 windows, one vector of bytes at a time: the
// result is built bit by bit, keeping a bit when at most k window values lie below the
// candidate. Values are compared with their top bit flipped, as signed bytes.
template <int R, int Bytes>
[[gnu::always_inline]] inline void MedianBlock(const std::uint8_t* const* rows, std::uint8_t* out, int i) {
    using U = typename simd::ByteVector<Bytes>::Unsigned;
    using I = typename simd::ByteVector<Bytes>::Signed;
    constexpr int kSide = 2 * R + 1, kCount = kSide * kSide, kIndex = kCount / 2;
    I flip;
    for (int k = 0; k < Bytes; ++k)
        flip[k] = std::int8_t(-128);
    I values[kCount];
    int n = 0;
    for (int k = 0; k < kSide; ++k)
        for (int dx = -R; dx <= R; ++dx) {
            U v;
            std::memcpy(&v, rows[k] + i + 3 * dx, Bytes);
            values[n++] = (I)v ^ flip;
        }
    I result{}; // unsigned bytes held in a signed vector
    for (int bit = 7; bit >= 0; --bit) {
        I candidate = result;
        for (int k = 0; k < Bytes; ++k)
            candidate[k] = std::int8_t(candidate[k] | (1 << bit));
        const I signedCandidate = candidate ^ flip;
        I below{};
        for (int v = 0; v < kCount; ++v)
            below += (I)(values[v] < signedCandidate); // -1 per smaller value
        result = (-below) <= std::int8_t(kIndex) ? candidate : result;
    }
    std::memcpy(out + i, &result, Bytes);
}

// The full-window columns of row y. Blocks of 32 bytes, then 16; the last block may overlap the
// one before (it writes the same values).
template <int R>
[[gnu::always_inline]] inline void MedianRowInterior(const Bitmap& src, Bitmap& dst, int y) {
    const int begin = 3 * R, end = 3 * (src.width() - R);
    const std::uint8_t* rows[2 * R + 1];
    for (int k = 0; k < 2 * R + 1; ++k)
        rows[k] = src.row(y - R + k);
    std::uint8_t* out = dst.row(y);
    if (end - begin < 16) {
        for (int x = R; x < src.width() - R; ++x)
            MedianPixel(src, x, y, R, out + std::size_t(x) * 3);
        return;
    }
    int i = begin;
    for (; i + 32 <= end; i += 32)
        MedianBlock<R, 32>(rows, out, i);
    for (; i + 16 <= end; i += 16)
        MedianBlock<R, 16>(rows, out, i);
    if (i < end)
        MedianBlock<R, 16>(rows, out, end - 16);
}

// With GCC on x86-64 Linux the row kernels are also built for AVX2 (twice the bytes per
// instruction) and the processor picks its version when the program starts. Not under
// ThreadSanitizer: the picking runs before its runtime is ready.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) && \
    !defined(__SANITIZE_THREAD__)
#define LIMNER_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define LIMNER_VECTOR_CLONES
#endif

LIMNER_VECTOR_CLONES void MedianRow3(const Bitmap& src, Bitmap& dst, int y) { MedianRowInterior<1>(src, dst, y); }
LIMNER_VECTOR_CLONES void MedianRow5(const Bitmap& src, Bitmap& dst, int y) { MedianRowInterior<2>(src, dst, y); }
LIMNER_VECTOR_CLONES void MedianRow7(const Bitmap& src, Bitmap& dst, int y) { MedianRowInterior<3>(src, dst, y); }
LIMNER_VECTOR_CLONES void MedianRow9(const Bitmap& src, Bitmap& dst, int y) { MedianRowInterior<4>(src, dst, y); }

// Each output row depends on src alone, so bands of rows go to the threads.
constexpr int kRowsPerBand = 32;

template <int R>
void SmallMedian(const Bitmap& src, Bitmap& dst) {
    const int w = src.width(), h = src.height();
    ParallelBands(h, kRowsPerBand, [&](int firstRow, int lastRow) {
    for (int y = firstRow; y < lastRow; ++y) {
        const bool fullRows = y >= R && y < h - R;
        if (fullRows && w > 2 * R) {
            if constexpr (R == 1)
                MedianRow3(src, dst, y);
            else if constexpr (R == 2)
                MedianRow5(src, dst, y);
            else if constexpr (R == 3)
                MedianRow7(src, dst, y);
            else
                MedianRow9(src, dst, y);
            for (int x = 0; x < R; ++x) {
                MedianPixel(src, x, y, R, dst.row(y) + std::size_t(x) * 3);
                MedianPixel(src, w - 1 - x, y, R, dst.row(y) + std::size_t(w - 1 - x) * 3);
            }
        } else {
            for (int x = 0; x < w; ++x)
                MedianPixel(src, x, y, R, dst.row(y) + std::size_t(x) * 3);
        }
    }
    });
}

// Larger windows: a histogram per channel slides along each row, and the selected value walks
// from its place at the previous pixel (below = how many window values are smaller than it).
class SlidingHistogram {
public:
    void clear() {
        counts_.fill(0);
        value_ = 0;
        below_ = 0;
    }
    void add(int v, int delta) {
        counts_[std::size_t(v)] += delta;
        below_ += v < value_ ? delta : 0; // no branch: noise makes it unpredictable
    }
    // The value at index k in ascending order.
    int select(int k) {
        while (below_ > k)
            below_ -= counts_[std::size_t(--value_)];
        while (below_ + counts_[std::size_t(value_)] <= k)
            below_ += counts_[std::size_t(value_++)];
        return value_;
    }
    // The median rule over the n values held.
    int median(int n) {
        const int upper = select(n / 2);
        if (n % 2 == 1)
            return upper;
        if (below_ <= n / 2 - 1)
            return upper; // the value below the middle is the same
        int lower = upper - 1;
        while (counts_[std::size_t(lower)] == 0)
            --lower;
        return (lower + upper) / 2;
    }

private:
    std::array<int, 256> counts_{};
    int value_ = 0;
    int below_ = 0;
};

void LargeMedian(const Bitmap& src, Bitmap& dst, int r) {
    const int w = src.width(), h = src.height();
    ParallelBands(h, kRowsPerBand, [&](int firstRow, int lastRow) {
    SlidingHistogram hist[3];
    for (int y = firstRow; y < lastRow; ++y) {
        const int y0 = std::max(0, y - r), y1 = std::min(h - 1, y + r);
        auto column = [&](int x, int delta) {
            for (int yy = y0; yy <= y1; ++yy) {
                const std::uint8_t* p = src.row(yy) + std::size_t(x) * 3;
                hist[0].add(p[0], delta);
                hist[1].add(p[1], delta);
                hist[2].add(p[2], delta);
            }
        };
        for (auto& hs : hist)
            hs.clear();
        for (int x = 0; x <= std::min(w - 1, r); ++x)
            column(x, 1);
        std::uint8_t* out = dst.row(y);
        for (int x = 0; x < w; ++x, out += 3) {
            if (x > 0) {
                if (x - r - 1 >= 0)
                    column(x - r - 1, -1);
                if (x + r < w)
                    column(x + r, 1);
            }
            const int n = (std::min(w - 1, x + r) - std::max(0, x - r) + 1) * (y1 - y0 + 1);
            for (int ch = 0; ch < 3; ++ch)
                out[ch] = std::uint8_t(hist[ch].median(n));
        }
    }
    });
}

} // namespace

Bitmap MedianFilter(const Bitmap& src, int size) {
    if (size < 0)
        throw Error("median filter size must not be negative (got " + std::to_string(size) + ")");
    Bitmap dst(src.width(), src.height());
    if (src.empty())
        return dst;
    // Windows wider than the picture are clipped to the same pixels. Up to 9 x 9 the vector
    // kernel is faster; larger windows slide histograms.
    const int r = std::min(size / 2, std::max(src.width(), src.height()));
    switch (r) {
    case 0:
        dst.draw(src, 0, 0);
        break;
    case 1:
        SmallMedian<1>(src, dst);
        break;
    case 2:
        SmallMedian<2>(src, dst);
        break;
    case 3:
        SmallMedian<3>(src, dst);
        break;
    case 4:
        SmallMedian<4>(src, dst);
        break;
    default:
        LargeMedian(src, dst, r);
        break;
    }
    return dst;
}

void SortBytes(std::span<std::uint8_t> list, int count, bool ascending) {
    if (count <= 0)
        return;
    if (std::size_t(count) > list.size())
        throw Error("cannot sort " + std::to_string(count) + " bytes of a list of " +
                    std::to_string(list.size()));
    std::array<int, 256> occurrences{};
    for (int i = 0; i < count; ++i)
        ++occurrences[list[std::size_t(i)]];
    std::size_t at = 0;
    for (int k = 0; k < 256; ++k) {
        const int v = ascending ? k : 255 - k;
        std::memset(list.data() + at, v, std::size_t(occurrences[std::size_t(v)]));
        at += std::size_t(occurrences[std::size_t(v)]);
    }
}

} // namespace limner
