/*
 * Blends two equally sized pictures channel by channel, first by weighted average and then with
 * their scaled product, writing over the second picture as it goes.
 */
#include "styles/MergeSourceAndDrawing.h"

#include "imaging/Bitmap.h"
#include "imaging/RenderContext.h"
#include "parameters/StyleSettings.h"

#include <algorithm>
#include <array>

namespace limner {

void MergeSourceAndDrawing(const Bitmap& a, Bitmap& b, RenderContext& ctx) {
    if (a.width() != b.width() || a.height() != b.height())
        return;
    ctx.ReportProgress(0, 100, 1, 1);
    const StyleSettings& st = ctx.settings;
    // q divides below, so it must not reach zero; slot 2 at 50 gives 255, a plain multiply, and
    // higher values brighten the product.
    const int t = st.slot(0), u = st.slot(1), q = 455 - 4 * st.slot(2);

    // The two alpha-blend terms depend on one value each.
    std::array<int, 256> keepA{}, takeB{};
    for (int v = 0; v < 256; ++v) {
        keepA[std::size_t(v)] = ((255 - t) * v) / 255;
        takeB[std::size_t(v)] = (v * t) / 255;
    }
    const int w = a.width();
    for (int y = 0; y < a.height(); ++y) {
        const std::uint8_t* pa = a.row(y);
        std::uint8_t* pb = b.row(y);
        for (int i = 0; i < w * 3; ++i) {
            const int av = pa[i], bv = pb[i];
            // With av = 200, bv = 100, t = 128, u = 51 and q = 255, c is 99 + 50 = 149, m is 78
            // and the result is 119 + 15 = 134.
            const int c = keepA[std::size_t(av)] + takeB[std::size_t(bv)];
            const int m = std::min((av * bv) / q, 255);
            pb[i] = std::uint8_t(((255 - u) * c) / 255 + (u * m) / 255);
        }
    }
    ctx.ReportProgress(100, 100, 1, 1);
    ctx.state.busy = false;
}

} // namespace limner
