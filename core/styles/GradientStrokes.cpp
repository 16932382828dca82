/*
 * Turns brightness edges into strokes on a white picture. Luminance rows pass through a three-row
 * window sliding down the picture; the gradient taken from it sets each stroke's direction, length
 * and depth. StrokeSurface subtracts that depth from the pixels, so overlapping strokes add up.
 * PlainStrokeTable serves strokes at whole-radian angles from offsets computed once.
 */
#include "styles/GradientStrokes.h"

#include "imaging/Bitmap.h"
#include "imaging/RenderContext.h"
#include "imaging/StrokeAngleTable.h"
#include "parameters/SoftenAndTexture.h"
#include "styles/SketchSupport.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace limner {

StrokeSurface::StrokeSurface(Bitmap& picture)
    : data_(picture.data()), stride_(picture.stride()), columns_(picture.width() - 1), rows_(picture.height() - 1) {}

PlainStrokeTable::PlainStrokeTable() {
    for (int a = 0; a <= kMaxAngle; ++a) {
        const long double c = std::cos(static_cast<long double>(a)), s = std::sin(static_cast<long double>(a));
        // Flooring matters for negative offsets: angle 2 at step 3 gives cos(2) * 3 = -1.25,
        // stored as -2.
        for (int k = 0; k <= kMaxStep; ++k)
            offsets_[a][k] = {StrokeSurface::FloorToInt(c * k), StrokeSurface::FloorToInt(s * k)};
    }
}

const PlainStrokeTable& PlainStrokeTable::instance() {
    static const PlainStrokeTable table;
    return table;
}

void LuminanceRow(const Bitmap& picture, int y, int* out) {
    const std::uint8_t* p = picture.row(y);
    for (int x = 0; x < picture.width(); ++x, p += 3)
        out[x] = StrokeGrey(p);
}

void DrawGradientStrokes(const Bitmap& source, Bitmap& destination, int threshold, int lengthFactor, int darkness,
                         RenderContext& ctx) {
    CheckSketchRows(source, "gradient strokes");
    const int w = source.width(), h = source.height();
    destination = Bitmap(w, h, kWhite);
    // Must follow the assignment above, because the surface keeps a raw pointer into destination's
    // pixels.
    StrokeSurface surface(destination);
    const StrokeAngleTable& angles = StrokeAngleTable::instance();
    const int k = (150 - darkness) / 4;

    std::vector<int> lum(std::size_t(w) * 3);
    int* rows[3] = {lum.data(), lum.data() + w, lum.data() + 2 * w};
    if (h >= 3) {
        LuminanceRow(source, 0, rows[0]);
        LuminanceRow(source, 1, rows[1]);
    }
    for (int y = 1; y <= h - 2; ++y) {
        LuminanceRow(source, y + 1, rows[2]);
        for (int x = 1; x <= w - 2; ++x) {
            const LuminanceGradient g = GradientAt(rows[0], rows[1], rows[2], x);
            const int ax = std::abs(g.gx), ay = std::abs(g.gy);
            const int e = (ax + ay) >> 1;
            // The second test drops flat spots and gradients within 1 of a diagonal, however
            // strong.
            if (e < threshold || std::abs(ax - ay) <= 1)
                continue;
            const long double a = angles.at(g.gx, g.gy);
            // With e = 100, lengthFactor 20 and darkness 180, k is -7, steps is 25 * 20 / 50 = 10
            // and the middle depth is 50 * 20 / 50 + 7 = 27, fading to 17 at the tips.
            const int steps = ((e >> 2) * lengthFactor) / 50;
            surface.twoWayStroke(x, y, std::cos(a), std::sin(a), steps, ((e >> 1) * lengthFactor) / 50 - k);
        }
        if (!ctx.preview()) {
            ctx.ReportProgress(y * 100 / h, 99, 1, 2);
            if (y % 20 == 0) {
                ctx.Yield();
                ctx.ShowPartial(destination);
                if (ctx.CancelRequested())
                    return;
            }
        }
        // Rotates the buffers without copying; the oldest row is overwritten on the next pass.
        int* first = rows[0];
        rows[0] = rows[1];
        rows[1] = rows[2];
        rows[2] = first;
    }
    SoftenAndTexture(destination, destination, ctx.settings);
}

} // namespace limner
