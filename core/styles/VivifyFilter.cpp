#include "styles/VivifyFilter.h"

#include "imaging/Bitmap.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelAdjust.h"
#include "imaging/PixelMath.h"
#include "imaging/RenderContext.h"
#include "parameters/StyleSettings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace limner {

namespace {

// Columns are reported in strips of 20; each strip is filtered row by row so that the rows stay
// in cache, which gives the same pixels as the column-by-column order.
constexpr int kStrip = 20;

} // namespace

void VivifyFilter(Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    const StyleSettings& st = ctx.settings;
    const int w = src.width(), h = src.height();
    // The pane goes white while the photo is worked on (not during a manual-brush stroke, which
    // renders without a pane hook).
    const bool paintsPane = ctx.state.busy;
    dst = Bitmap(w, h);
    if (paintsPane)
        ctx.ShowPartial(dst);
    ctx.ReportProgress(0, w, 1, 1);
    if (st.slot(4) > 1)
        LocalSharpen(src, st.slot(4) / 2, ctx.sourceMeans, &ctx);

    const int threshold = st.slot(0);
    const int divisor = 256 - st.slot(1);
    std::uint8_t shift[256];
    for (int c = 0; c < 256; ++c)
        shift[c] = ClampByte(c + st.slot(3) - 127);

    // Columns 0 .. W-2, rows 0 .. H-2; progress after every column x with x mod 20 = 0.
    for (int x0 = 0; x0 <= w - 2;) {
        const int x1 = std::min(x0 == 0 ? 0 : x0 + kStrip - 1, w - 2); // strips end on a reported column
        for (int y = 0; y <= h - 2; ++y) {
            const std::uint8_t* s = src.row(y);
            const std::uint8_t* below = src.row(y + 1);
            std::uint8_t* d = dst.row(y);
            for (int x = x0; x <= x1; ++x) {
                const int i = 3 * x;
                const int e = (std::abs(s[i] - s[i + 3]) + std::abs(s[i] - below[i]) + std::abs(s[i + 1] - s[i + 4]) +
                               std::abs(s[i + 1] - below[i + 1]) + std::abs(s[i + 2] - s[i + 5]) +
                               std::abs(s[i + 2] - below[i + 2])) /
                              4;
                const int lum = (s[i] + s[i + 1] + s[i + 2]) / 3;
                const int darkening = ((256 - lum) * e) / divisor;
                if (darkening >= threshold) {
                    const int t = std::max(255 - darkening, 0);
                    d[i + 2] = std::uint8_t((s[i + 2] * t) / 255);
                    d[i + 1] = std::uint8_t((s[i + 1] * t) / 255);
                    d[i] = std::uint8_t((s[i] * t) / 255);
                } else {
                    d[i + 2] = shift[s[i + 2]];
                    d[i + 1] = shift[s[i + 1]];
                    d[i] = shift[s[i]];
                }
            }
        }
        for (int x = x0; x <= x1; ++x)
            if (x % 20 == 0)
                ctx.ReportProgress(x, w, 1, 1);
        x0 = x1 + 1;
    }

    // The last column, then the last row, take the brightness offset.
    for (int y = 0; y < h && w > 0; ++y) {
        const std::uint8_t* s = src.row(y) + 3 * (w - 1);
        std::uint8_t* d = dst.row(y) + 3 * (w - 1);
        for (int c = 0; c < 3; ++c)
            d[c] = shift[s[c]];
    }
    if (h > 0) {
        const std::uint8_t* s = src.row(h - 1);
        std::uint8_t* d = dst.row(h - 1);
        for (int i = 0; i < 3 * w; ++i)
            d[i] = shift[s[i]];
    }

    AdjustSaturation(dst, (st.slot(2) - 50) * 2, &ctx);
    ctx.ReportProgress(100, 100, 1, 1);
    if (paintsPane)
        ctx.ShowPartial(dst);
    ctx.state.busy = false;
}

} // namespace limner
