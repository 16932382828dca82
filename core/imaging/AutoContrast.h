#pragma once

#include <array>
#include <cstdint>

namespace limner {

class Bitmap;

// Number of pixels per channel value.
using ChannelHistogram = std::array<std::uint32_t, 256>;
// Single-precision weights per channel value.
using ChannelWeights = std::array<float, 256>;

// Clears the three histograms and counts every pixel's red, green and blue value.
void ChannelHistograms(const Bitmap& bmp, ChannelHistogram& red, ChannelHistogram& green,
                       ChannelHistogram& blue);

// result[0] = weights[0], result[i] = result[i - 1] + weights[i], in single precision.
void CumulateHistogram(const ChannelWeights& weights, ChannelWeights& result);

// Softened histogram equalisation, in place: per channel, weight[v] = count[v] ^ power (0 for no
// pixels), total = their sum, and v becomes Trunc((255 / total) * cumulative[v]), all in single
// precision. A picture with no pixels is left alone; a power whose weights overflow (or vanish)
// in single precision raises limner::Error before any pixel changes.
void EqualizeHistogram(Bitmap& bmp, float power);

// Deviation-dependent 5 x 5 sharpening of rows and columns 2 .. size - 3, in raster order; the two
// outer rows and columns of dst are not written. Per channel, m = (sum of the 16 pixels of the
// 5 x 5 block without its centre column and main diagonal) div 24, r = |sum over the channels of
// (c - m)| div 3, c' = c + (r * (c - m)) div (256 - amount).
// With src and dst the same picture (as every caller passes) the blocks read the pixels already
// rewritten above and to the left. A distinct dst must have src's size. Pictures taller than
// 15001 rows and amount 256 raise limner::Error before any pixel changes.
void AdaptiveSharpen(const Bitmap& src, Bitmap& dst, int amount);

} // namespace limner
