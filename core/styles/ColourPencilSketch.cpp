/*
 * Draws grey strokes on white paper, then colours them from the photograph. The scan visits
 * interior pixels row by row with a sliding window of three luminance rows: clear edges get a
 * two-way stroke whose angle is looked up from the gradient, other pixels a stroke set by their
 * darkness. Only after the whole scan do the blend, saturation and texture steps run.
 */
#include "styles/ColourPencilSketch.h"

#include "imaging/Bitmap.h"
#include "imaging/PixelAdjust.h"
#include "imaging/PixelMath.h"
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

namespace {

// Multiply (k = 255) against screen (k = 0) of the grey strokes d and the photograph o.
void ColourStrokes(const Bitmap& photo, Bitmap& dst, int k) {
    const int w = dst.width(), h = dst.height();
    for (int y = 1; y <= h - 2; ++y) {
        std::uint8_t* d = dst.row(y) + 3;
        const std::uint8_t* o = photo.row(y) + 3;
        for (int x = 1; x <= w - 2; ++x, d += 3, o += 3) {
            int screen[3];
            // Both blends need the old d[c], so screen is worked out before d is overwritten. With
            // o = 200 and k = 128, a black stroke becomes 99 and white paper 226.
            for (int c = 0; c < 3; ++c)
                screen[c] = ((255 - o[c]) * (255 - d[c])) / 256;
            for (int c = 2; c >= 0; --c)
                d[c] = ClampByte((((d[c] * o[c]) >> 8) * k + (255 - k) * (255 - screen[c])) / 256);
        }
    }
}

} // namespace

void ColourPencilSketch(const Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    CheckSketchRows(src, "Pencil sketch 3");
    const int w = src.width(), h = src.height();
    // dst turns white before src is read, so the two must be different bitmaps. The row check
    // above comes first, so a refused picture leaves dst untouched.
    dst = Bitmap(w, h, kWhite);

    const StyleSettings& st = ctx.settings;
    const int threshold = st.slot(0), intensity = st.slot(1), length = st.slot(2), lighten = st.slot(3);
    const int edgeOffset = (130 - intensity) / 4;
    const StrokeAngleTable& angles = StrokeAngleTable::instance();
    const PlainStrokeTable& plain = PlainStrokeTable::instance();
    StrokeSurface surface(dst);
    Rng& rng = ctx.rng;

    std::vector<int> lum(std::size_t(w) * 3);
    int* rows[3] = {lum.data(), lum.data() + w, lum.data() + 2 * w};
    // Row 1 may not exist in a lower picture, and the scan below then has no rows to visit.
    if (h >= 3) {
        LuminanceRow(src, 0, rows[0]);
        LuminanceRow(src, 1, rows[1]);
    }
    for (int y = 1; y <= h - 2; ++y) {
        LuminanceRow(src, y + 1, rows[2]);
        const std::uint8_t* drawn = dst.row(y);
        for (int x = 1; x <= w - 2; ++x) {
            const std::uint8_t* p = drawn + x * 3;
            if (p[0] + p[1] + p[2] == 0)
                continue;
            const LuminanceGradient g = GradientAt(rows[0], rows[1], rows[2], x);
            const int ax = std::abs(g.gx), ay = std::abs(g.gy);
            const int mag = (ax + ay) >> 1;
            // Gradients of nearly equal |gx| and |gy| take the darkness branch even when mag
            // reaches the threshold.
            if (mag >= threshold && std::abs(ax - ay) > 1) {
                const long double a = angles.at(g.gx, g.gy);
                const int steps = ((mag >> 2) * length) / 50;
                surface.twoWayStroke(x, y, std::cos(a), std::sin(a), steps, ((mag >> 1) * length) / 50 - edgeOffset);
                continue;
            }
            const int grey = rows[1][x];
            // With lighten 32, grey 50 gives t = 250, hence 7 and 20 in the call below; from grey
            // 175 up t is 0.
            int t = 382 - lighten - 2 * grey;
            if (t < 0)
                t = 0;
            const int angle = rng.Random(3) + grey / 8;
            plain.stroke(surface, x, y, angle, t >> 5, t / 12);
        }
        if (!ctx.preview()) {
            ctx.ReportProgress(y * 100 / h, 99, 1, 1);
            if (y % 20 == 0) {
                ctx.Yield();
                ctx.ShowPartial(dst);
                if (ctx.CancelRequested())
                    return;
            }
        }
        // The oldest buffer moves to the end, where the next turn overwrites it with a new row.
        int* first = rows[0];
        rows[0] = rows[1];
        rows[1] = rows[2];
        rows[2] = first;
    }

    // The photograph is read from src, which nothing here changes.
    ColourStrokes(src, dst, st.slot(4));
    AdjustSaturation(dst, 25, &ctx);
    SoftenAndTexture(dst, dst, st);
}

} // namespace limner
