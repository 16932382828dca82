#pragma once

#include "imaging/Bitmap.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace limner::testing {

// A picture of random bytes; `levels` > 0 limits the values to that many evenly spread levels,
// which makes ties (and sums on the edge of a rounding step) frequent.
inline Bitmap RandomPicture(int w, int h, std::uint32_t seed, int levels = 0) {
    Bitmap b(w, h);
    Rng rng(seed);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = b.row(y);
        for (std::size_t i = 0; i < b.stride(); ++i)
            p[i] = levels > 1 ? std::uint8_t(rng.Random(levels) * 255 / (levels - 1)) : std::uint8_t(rng.Random(256));
    }
    return b;
}

// The small sizes where loops run empty or once, thin pictures, and a few that reach the
// vector paths of the filters.
inline const std::vector<std::pair<int, int>>& TrickySizes() {
    static const std::vector<std::pair<int, int>> sizes = {
        {1, 1}, {2, 2}, {3, 3}, {1, 7}, {7, 1}, {2, 9}, {9, 2}, {3, 11}, {4, 4}, {5, 5},
        {6, 7}, {8, 3}, {10, 10}, {13, 6}, {17, 17}, {23, 9}, {31, 26}, {64, 5}};
    return sizes;
}

inline std::string SizeName(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// A render context with its own settings, generator and state.
struct TestContext {
    StyleSettings settings;
    Rng rng{1};
    RenderState state;
    RenderContext ctx{settings, rng, state};
    int yields = 0;

    // A full-size render: dialog hidden, Busy set, every yield counted.
    TestContext() {
        state.busy = true;
        ctx.yield = [this] { ++yields; };
    }
};

} // namespace limner::testing
