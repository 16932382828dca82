#pragma once

#include <cstdint>
#include <vector>

namespace limner {

class Bitmap;

// Local detail of a picture, one byte per pixel: for interior pixels
// e = (|R - nR| + |G - nG| + |B - nB|) div 3 with n = (sum of the 8 neighbours) shr 3; the border
// rows and columns are 0.
struct EdgeMap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> values;

    int at(int x, int y) const { return values[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

EdgeMap BuildEdgeMap(const Bitmap& picture);

} // namespace limner
