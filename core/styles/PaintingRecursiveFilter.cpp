#include "styles/PaintingRecursiveFilter.h"

#include "imaging/Bitmap.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelAdjust.h"
#include "imaging/PixelMath.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/SoftenAndTexture.h"
#include "parameters/StyleSettings.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace limner {

namespace {

// One smoothing pass over rows 2..H-2, columns 2..W-3: the mean of the 14 neighbours (the 5-wide
// rows above and below and the two pixels either side) replaces the pixel unless it differs by
// more than the limit in some channel, where the original comes back.
void SmoothingPass(const Bitmap& in, const Bitmap& orig, Bitmap& out, int limit) {
    const int w = in.width(), h = in.height();
    if (w < 5 || h < 4)
        return;
    std::vector<int> column(std::size_t(w) * 3);
    for (int y = 2; y <= h - 2; ++y) {
        const std::uint8_t* a = in.row(y - 1);
        const std::uint8_t* c = in.row(y);
        const std::uint8_t* b = in.row(y + 1);
        for (int i = 0; i < w * 3; ++i)
            column[std::size_t(i)] = a[i] + c[i] + b[i];
        const std::uint8_t* o = orig.row(y);
        std::uint8_t* d = out.row(y);
        const int* col = column.data();
        for (int x = 2; x <= w - 3; ++x) {
            const int i = x * 3;
            int mean[3];
            int diff = 0;
            for (int k = 0; k < 3; ++k) {
                const int sum = col[i - 6 + k] + col[i - 3 + k] + col[i + k] + col[i + 3 + k] + col[i + 6 + k] - c[i + k];
                mean[k] = sum / 14;
                diff = std::max(diff, std::abs(mean[k] - c[i + k]));
            }
            if (limit < diff) {
                d[i] = o[i];
                d[i + 1] = o[i + 1];
                d[i + 2] = o[i + 2];
            } else {
                d[i] = std::uint8_t(mean[0]);
                d[i + 1] = std::uint8_t(mean[1]);
                d[i + 2] = std::uint8_t(mean[2]);
            }
        }
    }
}

int ColourDistance(const std::uint8_t* p, const std::uint8_t* q) {
    return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
}

} // namespace

void PaintingRecursiveFilter(Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    const StyleSettings& st = ctx.settings;
    ctx.rng.setSeed(1969);
    SoftBlur(src);
    const Bitmap orig = src;
    dst = src;

    SoftBlur(src);
    AdjustSaturation(src, 15, &ctx);
    AdjustSaturation(src, 15, &ctx);
    LocalSharpen(src, 100, ctx.sourceMeans, &ctx);
    AdjustBrightness(src, 25);

    // After the first pass both pictures agree outside the smoothed window, so later passes can
    // swap buffers instead of copying.
    const int passes = st.slot(2);
    const int limit = st.slot(0) / 2;
    Bitmap* in = &src;
    Bitmap* out = &dst;
    for (int k = 0; k <= passes; ++k) {
        if (ctx.Checkpoint(k, passes, 1, 1)) {
            if (in != &dst)
                std::swap(src, dst);
            return;
        }
        SmoothingPass(*in, orig, *out, limit);
        if (k == 0)
            *in = *out;
        else
            std::swap(in, out);
    }
    if (in != &dst)
        std::swap(src, dst);

    src = orig;
    SoftBlur(src);
    const int threshold = 255 - st.slot(1);
    const int offset = st.slot(3) - 127;
    const int w = dst.width(), h = dst.height();
    for (int y = 1; y < h; ++y) {
        const std::uint8_t* s = src.row(y);
        const std::uint8_t* up = src.row(y - 1);
        std::uint8_t* d = dst.row(y);
        for (int x = 1; x < w; ++x) {
            const int i = x * 3;
            const bool edge = ColourDistance(s + i - 3, s + i) >= threshold || ColourDistance(up + i, s + i) >= threshold;
            for (int c = 0; c < 3; ++c)
                d[i + c] = edge ? std::uint8_t(s[i + c] * 98 / 100) : ClampByte(d[i + c] + offset);
        }
    }
    SoftBlur(dst);
    if (st.texture && !st.texturePicture.empty())
        ApplyPaperTexture(dst, st.texturePicture, TextureStrengthValue(st.textureStrength));
}

} // namespace limner
