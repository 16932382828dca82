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
    ChannelHistograms(bmp, counts[2], counts[1], counts[0]);
    std::uint8_t maps[3][256];
    for (int ch = 0; ch < 3; ++ch) {
        ChannelWeights weights, cumulative;
        float total = 0;
        for (std::size_t v = 0; v < 256; ++v) {
            const std::uint32_t n = counts[ch][v];
            // The power is taken in extended precision and stored as a single.
            weights[v] = n == 0 ? 0.0f : float(std::pow((long double)n, (long double)power));
            total += weights[v];
        }
        CumulateHistogram(weights, cumulative);
        const float scale = 255.0f / total;
        for (std::size_t v = 0; v < 256; ++v) {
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

void AdaptiveSharpen(const Bitmap& src, Bitmap& dst, int amount) {
    const int w = src.width(), h = src.height();
    if (h > 15001)
        throw Error("cannot sharpen a picture of " + std::to_string(h) +
                    " rows: adaptive sharpening handles at most 15001");
    if (amount == 256)
        throw Error("adaptive sharpening amount 256 would divide by zero");
    if (&src != &dst && (dst.width() != w || dst.height() != h))
        throw Error("adaptive sharpening needs a destination of the source's size");
    const std::int64_t divisor = 256 - std::int64_t(amount);

    // The 16 neighbours (dx, dy): the 5 x 5 block without column 0 and without dx = dy.
    struct Offset { int dx, dy; };
    Offset offsets[16];
    int count = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (dx != 0 && dy != dx)
                offsets[count++] = {dx, dy};

    for (int y = 2; y < h - 2; ++y) {
        // When src is dst these rows already hold the pixels rewritten so far.
        const std::uint8_t* rows[5];
        for (int k = 0; k < 5; ++k)
            rows[k] = src.row(y - 2 + k);
        std::uint8_t* out = dst.row(y);
        for (int x = 2; x < w - 2; ++x) {
            int sum[3] = {0, 0, 0};
            for (const Offset& o : offsets) {
                const std::uint8_t* p = rows[o.dy + 2] + std::size_t(x + o.dx) * 3;
                sum[0] += p[0];
                sum[1] += p[1];
                sum[2] += p[2];
            }
            const std::uint8_t* centre = rows[2] + std::size_t(x) * 3;
            int c[3], m[3];
            for (int ch = 0; ch < 3; ++ch) {
                c[ch] = centre[ch];
                m[ch] = sum[ch] / 24;
            }
            const int r = std::abs((c[2] - m[2]) + (c[1] - m[1]) + (c[0] - m[0])) / 3;
            std::uint8_t* o = out + std::size_t(x) * 3;
            for (int ch = 0; ch < 3; ++ch)
                o[ch] = ClampByte(c[ch] + (r * (c[ch] - m[ch])) / divisor);
        }
    }
}

} // namespace limner
