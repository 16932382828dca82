#pragma once

#include "imaging/PixelBuffer.h"

#include <cstdint>
#include <functional>

namespace limner {

class Bitmap;

// The 2 x 2 block merging shared by the bilateral painting and the first cartoon: a sweep visits
// the blocks of the grid shifted by `offset` (block rows 0 .. H div 2 - 2, block columns
// 0 .. W div 2 - 2, top-left pixel (2 xx + offset, 2 yy + offset)). In a block P0 P1 / P2 P3,
// Pk joins P0 when base + (P0.R + P0.G + P0.B) div 30 > max(2 |dR|, |dG|, |dB|); P0 and the joined
// pixels take their mean, rounded half down. Blocks of one sweep never overlap.
//
// The picture is held as three colour planes while the merger lives; writeBack() puts it back.
class BlockMerger {
public:
    explicit BlockMerger(const Bitmap& picture);

    // One sweep. beforeRow, when given, runs before every block row.
    void sweep(int offset, int base, const std::function<void()>& beforeRow = {});
    // `count` sweeps of offsets 0, 1, 0, 1 ..., the same as count sweep() calls, run as a wave
    // down the picture so that the rows being merged stay in the cache. beforeStep, when
    // given, runs before every step of the wave.
    void sweeps(int count, int base, const std::function<void()>& beforeStep = {});

    // The merged picture into `picture` (of the size given at construction).
    void writeBack(Bitmap& picture) const;

private:
    void mergeRow(int offset, int blockRow, int base);
    std::uint8_t* plane(int channel, int y) { return planes_.data() + (std::size_t(channel) * h_ + std::size_t(y)) * stride_; }

    int w_ = 0, h_ = 0;
    std::size_t stride_ = 0;
    PixelBuffer planes_; // red, green and blue planes, each h_ rows of stride_ bytes
};

} // namespace limner
