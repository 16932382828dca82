/*
 * Averages each channel with integer division, dropping any fraction; an empty picture returns the
 * struct's default means rather than zeros, which also avoids a division by zero.
 */
#include "imaging/ChannelMeans.h"

#include "imaging/Bitmap.h"

namespace limner {

ChannelMeans ComputeChannelMeans(const Bitmap& picture) {
    if (picture.empty())
        return {};
    std::int64_t r = 0, g = 0, b = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* p = picture.row(y);
        std::uint32_t rr = 0, gg = 0, bb = 0; // a row of at most 65535 pixels fits
        for (int x = 0; x < picture.width(); ++x, p += 3) {
            // Pixels are stored blue first, then green, then red.
            bb += p[0];
            gg += p[1];
            rr += p[2];
        }
        r += rr;
        g += gg;
        b += bb;
    }
    const std::int64_t n = std::int64_t(picture.width()) * picture.height();
    return {r / n, g / n, b / n};
}

} // namespace limner
