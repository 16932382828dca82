/*
 * Redraws a picture as strips of vertical segments that are longer where it is darker. Each cell
 * yields a mean luminance, which sets a target length, and a colour; its columns are then drawn
 * one by one while the running length amp chases the target. amp and its step carry over from cell
 * to cell, so lengths swell and shrink smoothly along a strip, and both restart with the next
 * strip.
 */
#include "styles/HalftoneLines.h"

#include "imaging/Bitmap.h"
#include "imaging/RenderContext.h"
#include "parameters/StyleSettings.h"
#include "styles/SketchSupport.h"

#include <cmath>
#include <cstdint>

namespace limner {

namespace {

struct Colour3 {
    int r, g, b;
};

// Sets one pixel of dst where it lies inside.
inline void Put(Bitmap& dst, int x, int y, const Colour3& c) {
    // The unsigned casts turn negative coordinates into huge values, so one comparison per axis
    // rejects both sides.
    if (unsigned(x) < unsigned(dst.width()) && unsigned(y) < unsigned(dst.height())) {
        std::uint8_t* p = dst.row(y) + std::size_t(x) * 3;
        p[0] = std::uint8_t(c.b);
        p[1] = std::uint8_t(c.g);
        p[2] = std::uint8_t(c.r);
    }
}

} // namespace

void HalftoneLines(const Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    CheckSketchRows(src, "Linear halftoning");
    const StyleSettings& st = ctx.settings;
    const int b = st.slot(0) / 2 + 4, k = st.slot(2);
    const int half = b / 2;
    const int w = src.width(), h = src.height();
    const int stepTarget = 255 / b;

    int x = 0, y = 0;
    double amp = 0, step = 0.2;
    Colour3 previous{255, 255, 255};
    if (!ctx.preview())
        ctx.ReportProgress(0, h, 2, 3);

    // The margin keeps the averaged square, which starts half a cell in, and the sampled pixel
    // inside src.
    while (y < h - b - half - 1) {
        // A strip narrower than one and a half cells has no room for a cell.
        if (x <= w - b - half) {
            long long sum = 0;
            for (int j = 0; j < b; ++j) {
                const std::uint8_t* p = src.row(y + half + j) + std::size_t(x + half) * 3;
                for (int i = 0; i < b; ++i, p += 3)
                    sum += 2 * p[2] + p[1] + p[0];
            }
            const int lum = int(sum / (4LL * b * b));
            const int dark = 255 - lum;
            const std::uint8_t* sample = src.row(y + b) + std::size_t(x + b) * 3;
            const Colour3 c{(sample[2] * k) / 100 + ((100 - k) * lum) / 165,
                            (sample[1] * k) / 100 + ((100 - k) * lum) / 165,
                            (sample[0] * k) / 100 + ((100 - k) * lum) / 165};
            const int yc = y + b + half;
            // With b = 10, stepTarget is 25, so a mean luminance of 130 gives dark 125 and a
            // target length of 5.
            const int target = dark / stepTarget;

            for (int i = 0; i < b; ++i) {
                const int column = x + i;
                // The segment, its end point excluded.
                const int reach = int(std::floor(amp / 2));
                for (int r = yc - reach; r < yc + reach; ++r)
                    Put(dst, column, r, c);
                // Its two end pixels fade toward white by the fraction of the length.
                const int a = int(std::floor(amp * 255 - std::floor(amp) * 255));
                const Colour3 e{(a * c.r + (255 - a) * 255) / 255, (a * c.g + (255 - a) * 255) / 255,
                                (a * c.b + (255 - a) * 255) / 255};
                const Colour3 q{(c.r + e.r + previous.r) / 3, (c.g + e.g + previous.g) / 3,
                                (c.b + e.b + previous.b) / 3};
                const int outer = int(std::ceil(amp / 2));
                Put(dst, column, yc - outer, q);
                Put(dst, column, yc + outer - 1, q);
                // Keeps the faded colour before averaging, so the next column's ends blend with
                // it; it is not reset between strips.
                previous = e;

                const int f = int(std::floor(amp));
                // The step grows by 0.07 per column while amp is more than a step away from the
                // target, so long changes accelerate. Once within reach it falls back to 0.2.
                if (target - step > f) {
                    amp += step;
                    step += 0.07;
                } else if (target + step < f) {
                    amp -= step;
                    step += 0.07;
                } else {
                    step = 0.2;
                }
                if (step > 2.5)
                    step = 2.5;
                // Integer division can push the target past the cell height: b = 54 gives
                // stepTarget 4 and targets up to 63. This cap keeps larger cells from running into
                // the neighbouring strips.
                if (b > 15 && amp > b - 1.5)
                    amp = b - 1.5;
                if (amp < 1.1)
                    amp = 1.1;
            }
        }
        x += b;
        if (x > w - b - half) {
            x = 0;
            y += b;
            amp = 0;
            step = 0.2;
        }
        if (y % 50 == 0 && !ctx.preview())
            ctx.ReportProgress(y, h, 2, 3);
        if (y % 100 == 0)
            ctx.Yield();
    }
}

} // namespace limner
