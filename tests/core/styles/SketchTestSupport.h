#pragma once

#include "core/imaging/PictureFixtures.h"
#include "imaging/Bitmap.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace limner::testing {

// A render context with its own settings, generator and state. Full size by default (Busy set,
// dialog hidden); preview() turns it into a preview render (dialog visible, Busy clear).
struct SketchContext {
    StyleSettings settings;
    Rng rng{4242};
    RenderState state;
    RenderContext ctx{settings, rng, state};
    int yields = 0, partials = 0;

    explicit SketchContext(std::array<int, 5> slots = {}) {
        settings.slots = slots;
        state.busy = true;
        ctx.yield = [this] { ++yields; };
        ctx.showPartial = [this](const Bitmap&) { ++partials; };
    }
    SketchContext& preview() {
        state.busy = false;
        state.dialogVisible = true;
        return *this;
    }
};

inline Bitmap Grey(int w, int h, int v) { return Bitmap(w, h, MakeColour(v, v, v)); }

// A picture of random bytes from its own generator.
inline Bitmap Noise(int w, int h, std::uint32_t seed) {
    Rng r(seed);
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (std::size_t i = 0; i < b.stride(); ++i)
            b.row(y)[i] = std::uint8_t(r.Random(256));
    return b;
}

// A smooth picture with a few hard edges, closer to a photograph than noise.
inline Bitmap Scene(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool disc = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < (w * w) / 9;
            const int v = disc ? 60 + (x * 40) / (w + 1) : 180 + (y * 60) / (h + 1);
            b.setPixel(x, y, MakeColour(v, disc ? v / 2 : v, disc ? 30 : v - 20));
        }
    return b;
}

// Every pixel one grey value (all channels equal)?
inline bool AllGrey(const Bitmap& b) {
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const std::uint8_t* p = b.row(y) + x * 3;
            if (p[0] != p[1] || p[1] != p[2])
                return false;
        }
    return true;
}

// The generator after n more draws.
inline std::uint32_t SeedAfter(std::uint32_t seed, long long draws) {
    Rng r(seed);
    for (long long i = 0; i < draws; ++i)
        r.Random(1);
    return r.seed();
}

inline const std::vector<std::pair<int, int>>& SmallSizes() {
    static const std::vector<std::pair<int, int>> sizes = {{1, 1}, {2, 2}, {3, 3}, {1, 40}, {40, 1}, {2, 30},
                                                           {30, 2}, {3, 200}, {300, 3}, {4, 5}};
    return sizes;
}

} // namespace limner::testing
