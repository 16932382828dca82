/*
 * Equalises histograms through lookup tables and sharpens by distance from a local mean, on packed
 * blue, green, red pictures. Equalisation turns pixel counts into weights, weights into running
 * sums and those into one map per channel; pixels change only after all three maps exist, so an
 * error leaves the picture whole. Sharpening goes in raster order, and when source and destination
 * are one picture that order is part of the result.
 */
#include "imaging/AutoContrast.h"

#include "imaging/Bitmap.h"
#include "imaging/Error.h"
#include "imaging/PixelMath.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace limner {

void ChannelHistograms(const Bitmap& bmp, ChannelHistogram& red, ChannelHistogram& green,
                       ChannelHistogram& blue) {
    red.fill(0);
    green.fill(0);
    blue.fill(0);
    for (int y = 0; y < bmp.height(); ++y) {
        const std::uint8_t* p = bmp.row(y);
        for (int x = 0; x < bmp.width(); ++x, p += 3) {
            ++blue[p[0]];
            ++green[p[1]];
            ++red[p[2]];
        }
    }
}

void CumulateHistogram(const ChannelWeights& weights, ChannelWeights& result) {
    result[0] = weights[0];
    for (std::size_t i = 1; i < 256; ++i)
        result[i] = result[i - 1] + weights[i];
}

void EqualizeHistogram(Bitmap& bmp, float power) {
    if (bmp.empty())
        return;
    ChannelHistogram counts[3]; // blue, green, red: the byte order of a pixel
    // The arguments run backwards so that counts[ch] belongs to byte ch of a pixel, as the maps
    // below expect.
    ChannelHistograms(bmp, counts[2], counts[1], counts[0]);
    std::uint8_t maps[3][256];
    for (int ch = 0; ch < 3; ++ch) {
        ChannelWeights weights, cumulative;
        float total = 0;
        for (std::size_t v = 0; v < 256; ++v) {
            const std::uint32_t n = counts[ch][v];
            // The power is taken in extended precision and stored as a single.
            weights[v] = n == 0 ? 0.0f : float(std::pow((long double)n, (long double)power));
            // Added in the same order as CumulateHistogram adds, so the last running sum matches
            // the total and the top value maps to about 255.
            total += weights[v];
        }
        CumulateHistogram(weights, cumulative);
        const float scale = 255.0f / total;
        // Vanished weights give a total of 0 and an infinite scale; overflowing ones give an
        // infinite total but a scale of 0, so both are tested.
        if (!std::isfinite(total) || !std::isfinite(scale))
            throw Error("cannot equalise the histogram with power " + std::to_string(power) +
                        ": the weights leave the range of numbers");
        for (std::size_t v = 0; v < 256; ++v) {
            // With power 1, one pixel of value 0 and three of value 200 give scale 63.75, so 0
            // becomes 63 and 200 becomes 255.
            const float mapped = scale * cumulative[v];
            maps[ch][v] = ClampByte(std::int64_t(mapped));
        }
    }
    for (int y = 0; y < bmp.height(); ++y) {
        std::uint8_t* p = bmp.row(y);
        for (int x = 0; x < bmp.width(); ++x, p += 3) {
            p[0] = maps[0][p[0]];
            p[1] = maps[1][p[1]];
            p[2] = maps[2][p[2]];
        }
    }
}

namespace {

// t div d (truncating) for |t| < 2^16, by a multiplication: with l = ceil(log2 |d|) and
// M = ceil(2^(16 + l) / |d|), (|t| * M) >> (16 + l) is exactly |t| div |d| for every such t.
class Divider {
public:
    // For d = 100, l is 7, the shift 23 and the multiplier 83887, so t = 250 gives 20971750 >> 23
    // = 2.
    explicit Divider(std::int64_t d) : negative_(d < 0) {
        const std::uint64_t magnitude = std::uint64_t(d < 0 ? -d : d);
        if (magnitude >= (1u << 16)) {
            multiplier_ = 0; // every quotient is 0
            return;
        }
        int l = 0;
        while ((std::uint64_t(1) << l) < magnitude)
            ++l;
        shift_ = 16 + l;
        multiplier_ = ((std::uint64_t(1) << shift_) + magnitude - 1) / magnitude;
    }
    int operator()(int t) const {
        // The sign is put back after dividing magnitudes, so -250 by 100 gives -2, truncated
        // toward zero.
        const std::uint64_t q = (std::uint64_t(t < 0 ? -t : t) * multiplier_) >> shift_;
        return (t < 0) != negative_ ? -int(q) : int(q);
    }

private:
    bool negative_;
    std::uint64_t multiplier_ = 0;
    int shift_ = 0;
};

} // namespace

void AdaptiveSharpen(const Bitmap& src, Bitmap& dst, int amount) {
    const int w = src.width(), h = src.height();
    if (h > 15001)
        throw Error("cannot sharpen a picture of " + std::to_string(h) +
                    " rows: adaptive sharpening handles at most 15001");
    if (amount == 256)
        throw Error("adaptive sharpening amount 256 would divide by zero");
    if (&src != &dst && (dst.width() != w || dst.height() != h))
        throw Error("adaptive sharpening needs a destination of the source's size");
    // An amount above 256 makes the divisor negative and pulls pixels toward the mean. The
    // products divided below stay within 255 * 255 = 65025, inside Divider's range.
    const Divider divide(256 - std::int64_t(amount));

    for (int y = 2; y < h - 2; ++y) {
        // When src is dst these rows already hold the pixels rewritten so far.
        const std::uint8_t* r0 = src.row(y - 2);
        const std::uint8_t* r1 = src.row(y - 1);
        const std::uint8_t* r2 = src.row(y);
        const std::uint8_t* r3 = src.row(y + 1);
        const std::uint8_t* r4 = src.row(y + 2);
        std::uint8_t* out = dst.row(y);
        for (int x = 2; x < w - 2; ++x) {
            const std::size_t b = std::size_t(x) * 3;
            // The 5 x 5 block without column 0 and without the diagonal dx = dy, row by row:
            // dy = -2: dx -1, 1, 2; dy = -1: -2, 1, 2; dy = 0: -2, -1, 1, 2; dy = 1: -2, -1, 2;
            // dy = 2: -2, -1, 1.
            auto mean = [&](std::size_t ch) {
                const std::size_t i = b + ch;
                const int s = r0[i - 3] + r0[i + 3] + r0[i + 6] + r1[i - 6] + r1[i + 3] + r1[i + 6] +
                              r2[i - 6] + r2[i - 3] + r2[i + 3] + r2[i + 6] + r3[i - 6] + r3[i - 3] +
                              r3[i + 6] + r4[i - 6] + r4[i - 3] + r4[i + 3];
                return s / 24;
            };
            // Means and centre bytes are all read before any output byte is written, because out
            // may be the same row as r2.
            const int m0 = mean(0), m1 = mean(1), m2 = mean(2);
            const int c0 = r2[b], c1 = r2[b + 1], c2 = r2[b + 2];
            // A flat grey of 120 has mean 16 * 120 / 24 = 80, so r is 40; with amount 156 each
            // channel gains 40 * 40 / 100 = 16.
            const int r = std::abs((c2 - m2) + (c1 - m1) + (c0 - m0)) / 3;
            out[b] = ClampByte(c0 + divide(r * (c0 - m0)));
            out[b + 1] = ClampByte(c1 + divide(r * (c1 - m1)));
            out[b + 2] = ClampByte(c2 + divide(r * (c2 - m2)));
        }
    }
}

} // namespace limner
