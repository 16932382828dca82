#include "styles/ColourInkFilter.h"

#include "imaging/Bitmap.h"
#include "imaging/ColourHls.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelAdjust.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/SoftenAndTexture.h"
#include "parameters/StyleSettings.h"
#include "styles/PaintingRecursiveFilter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace limner {

namespace {

// The lift of a painted pixel: lightness + 25 - saturation div 10, within 10..255.
Colour Lifted(Colour c) {
    Hls hls = ColourToHls(c);
    hls.lightness = std::max(std::min(hls.lightness + 25 - hls.saturation / 10, 255), 10);
    return HlsToColour(hls);
}

// Remembers the last lifts: painted areas repeat their colours.
class LiftCache {
public:
    LiftCache() : keys_(kSize, kEmpty), values_(kSize) {}
    Colour operator()(Colour c) {
        const std::size_t slot = (c * 0x9E3779B1u) >> (32 - kBits);
        if (keys_[slot] != c) {
            keys_[slot] = c;
            values_[slot] = Lifted(c);
        }
        return values_[slot];
    }

private:
    static constexpr int kBits = 16;
    static constexpr std::size_t kSize = std::size_t(1) << kBits;
    static constexpr Colour kEmpty = 0xFFFFFFFF;
    std::vector<Colour> keys_, values_;
};

// Ink and lift over rows and columns 2 .. size - 3. The kernel (30 at the centre, -5 two rows
// below, -1 elsewhere) is linear, so it runs on the channel sums g = R + G + B:
// v = (31 g(0, 0) - 4 g(0, +2) - (5 x 5 sum of g)) div 3.
void InkAndLift(const Bitmap& brightened, Bitmap& dst, int inkLimit) {
    const int w = dst.width(), h = dst.height();
    if (w < 5 || h < 5)
        return;
    auto channelSums = [&](int y, int* out) {
        const std::uint8_t* s = brightened.row(y);
        for (int x = 0; x < w; ++x)
            out[x] = s[3 * x] + s[3 * x + 1] + s[3 * x + 2];
    };
    // Horizontal 5-sums of g for the five rows around the current one, in a ring.
    std::vector<int> g(std::size_t(w), 0), g2(std::size_t(w), 0), ring(std::size_t(w) * 5, 0);
    auto across = [&](int y) {
        channelSums(y, g.data());
        int* a = ring.data() + std::size_t(y % 5) * w;
        for (int x = 2; x <= w - 3; ++x)
            a[x] = g[std::size_t(x - 2)] + g[std::size_t(x - 1)] + g[std::size_t(x)] + g[std::size_t(x + 1)] + g[std::size_t(x + 2)];
    };
    for (int y = 0; y < 4; ++y)
        across(y);
    LiftCache lift;
    for (int y = 2; y <= h - 3; ++y) {
        across(y + 2);
        channelSums(y + 2, g2.data());
        channelSums(y, g.data());
        const int* rows[5];
        for (int k = 0; k < 5; ++k)
            rows[k] = ring.data() + std::size_t((y - 2 + k) % 5) * w;
        std::uint8_t* d = dst.row(y);
        for (int x = 2; x <= w - 3; ++x) {
            const int box = rows[0][x] + rows[1][x] + rows[2][x] + rows[3][x] + rows[4][x];
            const int v = (31 * g[std::size_t(x)] - 4 * g2[std::size_t(x)] - box) / 3;
            std::uint8_t* p = d + 3 * x;
            if (inkLimit > v) {
                p[0] = p[1] = p[2] = 0;
            } else {
                const Colour c = lift(MakeColour(p[2], p[1], p[0]));
                p[2] = std::uint8_t(RedOf(c));
                p[1] = std::uint8_t(GreenOf(c));
                p[0] = std::uint8_t(BlueOf(c));
            }
        }
    }
}

} // namespace

void ColourInkFilter(Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    const StyleSettings& st = ctx.settings;
    ctx.rng.setSeed(1969);
    SoftBlur(src);
    {
        Bitmap work = src;
        dst = src;
        PaintingRecursiveFilter(work, dst, ctx);
    }
    src = dst;
    AdjustBrightness(src, st.slot(3) - 127);
    InkAndLift(src, dst, st.slot(1) - 64);
    if (st.texture && !st.texturePicture.empty())
        ApplyPaperTexture(dst, st.texturePicture, TextureStrengthValue(st.textureStrength));
}

} // namespace limner
