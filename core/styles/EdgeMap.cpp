/*
 * Measures how far each interior pixel lies from the mean of its eight neighbours, and returns the
 * result by value without changing the picture.
 */
#include "styles/EdgeMap.h"

#include "imaging/Bitmap.h"

#include <cstdlib>

namespace limner {

EdgeMap BuildEdgeMap(const Bitmap& picture) {
    EdgeMap map;
    map.width = picture.width();
    map.height = picture.height();
    map.values.assign(std::size_t(map.width) * std::size_t(map.height), 0);
    // Pictures under three pixels wide or high have no interior, so their map stays all zero.
    for (int y = 1; y + 1 < map.height; ++y) {
        const std::uint8_t* up = picture.row(y - 1);
        const std::uint8_t* mid = picture.row(y);
        const std::uint8_t* down = picture.row(y + 1);
        std::uint8_t* out = map.values.data() + std::size_t(y) * std::size_t(map.width);
        for (int x = 1; x + 1 < map.width; ++x) {
            int e = 0;
            for (int k = 0; k < 3; ++k) {
                const int o = x * 3 + k;
                const int n = (up[o - 3] + up[o] + up[o + 3] + mid[o - 3] + mid[o + 3] + down[o - 3] + down[o] +
                               down[o + 3]) >> 3;
                e += std::abs(mid[o] - n);
            }
            // Each channel adds at most 255, so the average fits a byte.
            out[x] = std::uint8_t(e / 3);
        }
    }
    return map;
}

} // namespace limner
