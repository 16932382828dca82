/*
 * Draws a pencil sketch in one pass over the inner pixels, using a sliding window of three
 * luminance rows. Each pixel's gradient decides between a two-way stroke along an edge and a plain
 * stroke whose strength follows the tone. Soften and texture run at the end, on the finished
 * strokes only.
 */
#include "styles/SobelPencilSketch.h"

#include "imaging/Bitmap.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "imaging/StrokeAngleTable.h"
#include "parameters/SoftenAndTexture.h"
#include "parameters/StyleSettings.h"
#include "styles/GradientStrokes.h"
#include "styles/SketchSupport.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace limner {

void SobelPencilSketch(const Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    CheckSketchRows(src, "Pencil sketch 2");
    const int w = src.width(), h = src.height();
    dst = Bitmap(w, h, kWhite);

    const StyleSettings& st = ctx.settings;
    const int threshold = st.slot(0), intensity = st.slot(1), length = st.slot(2), lighten = st.slot(3);
    const int edgeOffset = (150 - intensity) / 4;
    const StrokeAngleTable& angles = StrokeAngleTable::instance();
    const PlainStrokeTable& plain = PlainStrokeTable::instance();
    StrokeSurface surface(dst);
    Rng& rng = ctx.rng;

    std::vector<int> lum(std::size_t(w) * 3);
    // The row pointers rotate after each line, so only row y + 1 has to be computed anew.
    int* rows[3] = {lum.data(), lum.data() + w, lum.data() + 2 * w};
    if (h >= 3) {
        LuminanceRow(src, 0, rows[0]);
        LuminanceRow(src, 1, rows[1]);
    }
    for (int y = 1; y <= h - 2; ++y) {
        LuminanceRow(src, y + 1, rows[2]);
        for (int x = 1; x <= w - 2; ++x) {
            const LuminanceGradient g = GradientAt(rows[0], rows[1], rows[2], x);
            const int ax = std::abs(g.gx), ay = std::abs(g.gy);
            const int mag = (ax + ay) >> 1;
            // Gradients whose two parts differ by at most 1 count as tone, not edge, however
            // strong they are.
            if (mag >= threshold && std::abs(ax - ay) > 1) {
                const long double a = angles.at(g.gx, g.gy);
                // With magnitude 100, length 50 and intensity 110 this gives 25 steps and darkness
                // 50 - 10 = 40.
                const int steps = ((mag >> 2) * length) / 50;
                surface.twoWayStroke(x, y, std::cos(a), std::sin(a), steps, (length * mag) / 100 - edgeOffset);
                continue;
            }
            const int grey = rows[1][x];
            // With lighten 0, grey 100 gives t = 182, hence arguments 5 and 15; from grey 191 up t
            // is 0.
            int t = 382 - lighten - 2 * grey;
            if (t < 0)
                t = 0;
            const int angle = rng.Random(3) + grey / 8;
            plain.stroke(surface, x, y, angle, t >> 5, t / 12);
        }
        ctx.ReportProgress(y * 100 / h, 99, 1, 1);
        if (y % 20 == 0 && !ctx.preview()) {
            ctx.Yield();
            ctx.ShowPartial(dst);
            if (ctx.CancelRequested())
                return;
        }
        // The oldest row's buffer becomes the target of the next LuminanceRow call.
        int* first = rows[0];
        rows[0] = rows[1];
        rows[1] = rows[2];
        rows[2] = first;
    }
    SoftenAndTexture(dst, dst, st);
}

} // namespace limner
