#include "styles/PaintingRecursiveFilter.h"

#include "imaging/Bitmap.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/Parallel.h"
#include "imaging/PixelAdjust.h"
#include "imaging/PixelMath.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/SoftenAndTexture.h"
#include "parameters/StyleSettings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace limner {

namespace {

using U8x8 = std::uint8_t __attribute__((vector_size(8)));
using U16x8 = std::uint16_t __attribute__((vector_size(16)));

// Sixteen-bit lanes keep the sums from wrapping: 15 bytes add up to at most 3825. The memcpy
// allows any alignment, but 8 bytes must be readable at p.
U16x8 Widen(const std::uint8_t* p) {
    U8x8 v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_convertvector(v, U16x8);
}

// Rows [first, last) of one smoothing pass: the mean of the 14 neighbours (the 5-wide rows above
// and below and the two pixels either side) replaces the pixel unless it differs by more than
// the limit in some channel, where the original comes back.
void SmoothRows(const Bitmap& in, const Bitmap& orig, Bitmap& out, int limit, int first, int last) {
    const int w = in.width();
    const int n = w * 3;
    // Column sums of three rows, then the byte means of the 14 neighbours, lane by lane.
    std::vector<std::uint16_t> column(std::size_t(n) + 8);
    std::vector<std::uint8_t> mean(std::size_t(n) + 8);
    for (int y = first; y < last; ++y) {
        const std::uint8_t* a = in.row(y - 1);
        const std::uint8_t* c = in.row(y);
        const std::uint8_t* b = in.row(y + 1);
        std::uint16_t* col = column.data();
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            const U16x8 sum = Widen(a + i) + Widen(c + i) + Widen(b + i);
            std::memcpy(col + i, &sum, sizeof sum);
        }
        for (; i < n; ++i)
            col[i] = std::uint16_t(a[i] + c[i] + b[i]);
        std::uint8_t* m = mean.data();
        i = 6;
        for (; i + 8 <= n - 6; i += 8) {
            U16x8 s0, s1, s2, s3, s4;
            std::memcpy(&s0, col + i - 6, sizeof s0);
            std::memcpy(&s1, col + i - 3, sizeof s1);
            std::memcpy(&s2, col + i, sizeof s2);
            std::memcpy(&s3, col + i + 3, sizeof s3);
            std::memcpy(&s4, col + i + 6, sizeof s4);
            const U16x8 sum = s0 + s1 + s2 + s3 + s4 - Widen(c + i);
            const U8x8 q = __builtin_convertvector(sum / 14, U8x8);
            std::memcpy(m + i, &q, sizeof q);
        }
        for (; i < n - 6; ++i)
            m[i] = std::uint8_t((col[i - 6] + col[i - 3] + col[i] + col[i + 3] + col[i + 6] - c[i]) / 14);

        const std::uint8_t* o = orig.row(y);
        std::uint8_t* d = out.row(y);
        for (int x = 2; x <= w - 3; ++x) {
            const int k = x * 3;
            const int d0 = std::abs(m[k] - c[k]), d1 = std::abs(m[k + 1] - c[k + 1]), d2 = std::abs(m[k + 2] - c[k + 2]);
            const std::uint8_t* from = limit < std::max({d0, d1, d2}) ? o + k : m + k;
            d[k] = from[0];
            d[k + 1] = from[1];
            d[k + 2] = from[2];
        }
    }
}

// One smoothing pass over rows 2..H-2, columns 2..W-3. Each output row reads three input rows
// and writes only itself, so bands of rows are independent.
void SmoothingPass(const Bitmap& in, const Bitmap& orig, Bitmap& out, int limit) {
    const int w = in.width(), h = in.height();
    if (w < 5 || h < 4)
        return;
    ParallelBands(h - 3, 16, [&](int first, int last) { SmoothRows(in, orig, out, limit, first + 2, last + 2); });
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
    ParallelBands(h - 1, 16, [&](int first, int last) {
        for (int y = first + 1; y < last + 1; ++y) {
            const std::uint8_t* s = src.row(y);
            const std::uint8_t* up = src.row(y - 1);
            std::uint8_t* d = dst.row(y);
            for (int x = 1; x < w; ++x) {
                const int i = x * 3;
                const bool edge =
                    ColourDistance(s + i - 3, s + i) >= threshold || ColourDistance(up + i, s + i) >= threshold;
                for (int c = 0; c < 3; ++c)
                    d[i + c] = edge ? std::uint8_t(s[i + c] * 98 / 100) : ClampByte(d[i + c] + offset);
            }
        }
    });
    SoftBlur(dst);
    if (st.texture && !st.texturePicture.empty())
        ApplyPaperTexture(dst, st.texturePicture, TextureStrengthValue(st.textureStrength));
}

} // namespace limner
