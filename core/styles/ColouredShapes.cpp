/*
 * Paints a picture from random flat shapes, working from the largest size down to the smallest.
 * For each try, TestWindow compares photo and drawing around a random centre and returns both the
 * mean colour and the verdict; accepted shapes go straight into dst through the canvas, so later
 * tries are judged against them. Saturation is changed only once the sizes are done.
 */
#include "styles/ColouredShapes.h"

#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"
#include "imaging/PixelAdjust.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace limner {

namespace {

// Upper bound on the tries for one size, which keeps large pictures from running without limit.
constexpr std::int64_t kMaxShapesPerSize = 100000;

struct WindowTest {
    int mr = 0, mg = 0, mb = 0; // mean photo colour, the shape's colour
    bool paint = false;
};

// The photo's mean over the window and the two errors that decide whether a flat patch of that
// mean would beat the drawing. Column 0 and row 0 never count.
WindowTest TestWindow(const Bitmap& src, const Bitmap& dst, int x, int y, int h, int abstraction) {
    const int w = src.width(), ht = src.height();
    const int c0 = std::max(x - h, 1), c1 = std::min(x + h, w - 1);
    const int r0 = std::max(y - h, 1), r1 = std::min(y + h, ht - 1);
    WindowTest t;
    if (c0 > c1 || r0 > r1)
        return t; // no point counts: mean black, both errors 0, never painted
    // Counts only the points left after clipping, so means at the edges are not darkened. At x = 0
    // with h = 4, columns 1 to 4 count.
    const int n = (c1 - c0 + 1) * (r1 - r0 + 1);
    int sr = 0, sg = 0, sb = 0;
    for (int r = r0; r <= r1; ++r) {
        const std::uint8_t* s = src.row(r) + c0 * 3;
        for (int i = 0; i < (c1 - c0 + 1) * 3; i += 3) {
            sb += s[i];
            sg += s[i + 1];
            sr += s[i + 2];
        }
    }
    t.mr = sr / n;
    t.mg = sg / n;
    t.mb = sb / n;
    // A second pass is needed because e1 measures the distance from the means just found.
    int dr = 0, dg = 0, db = 0, e1 = 0, e2 = 0;
    for (int r = r0; r <= r1; ++r) {
        const std::uint8_t* s = src.row(r) + c0 * 3;
        const std::uint8_t* d = dst.row(r) + c0 * 3;
        for (int i = 0; i < (c1 - c0 + 1) * 3; i += 3) {
            db += d[i];
            dg += d[i + 1];
            dr += d[i + 2];
            e1 += std::abs(s[i + 2] - t.mr) + std::abs(s[i + 1] - t.mg) + std::abs(s[i] - t.mb);
            e2 += std::abs(s[i + 2] - d[i + 2]) + std::abs(s[i + 1] - d[i + 1]) + std::abs(s[i] - d[i]);
        }
    }
    // The 15 favours what is already drawn: over a perfectly flat photo window with abstraction
    // 10, e2 must exceed 25 before a shape is painted.
    e1 = e1 / n + 15;
    e2 = e2 / n;
    const bool blank = dr / n > 250 && dg / n > 250 && db / n > 250;
    t.paint = abstraction + e1 < e2 || blank;
    return t;
}

} // namespace

void ColouredShapesFilter(const Bitmap& src, Bitmap& dst, ColouredShape shape, RenderContext& ctx) {
    const StyleSettings& st = ctx.settings;
    const bool fullSize = ctx.state.busy && !ctx.preview();
    if (fullSize)
        ctx.ShowPartial(src);

    const int w = src.width(), h = src.height();
    dst = Bitmap(w, h, kWhite);
    if (src.empty()) {
        ctx.state.busy = false;
        return;
    }
    Canvas canvas(dst);
    canvas.setBrush(kWhite);
    canvas.setPen(kWhite, 1);
    ctx.ReportProgress(0, 50, 1, 1);

    // A minimum above the maximum is pulled down to it.
    const int minSlot = std::min(st.slot(3), st.slot(4));
    // Slots 10 and 50 give sizes 13 down to 4. Since minSlot never exceeds slot 4, smax is at
    // least smin + 1, and the divisors below stay above zero.
    const int smin = minSlot / 5 + 2, smax = st.slot(4) / 5 + 3;
    const std::int64_t area = std::int64_t(w) * h;

    for (int s = smax; s >= smin; --s) {
        ctx.ReportProgress(smax - s, smax - smin, 1, 1);
        // Smaller sizes get more tries. For 600 x 400 pixels, slot 1 at 128 and sizes 4 to 13,
        // size 13 gives 21301 and size 10 gives 36001.
        std::int64_t n = ((st.slot(1) * ((area / (s * s)) / (smax - smin + 1))) / 255) * 300 + 1;
        if (!ctx.state.busy && n < 5000)
            n *= 3;
        n = std::min(n, kMaxShapesPerSize);
        const int half = s / 2;
        for (std::int64_t k = 0; k <= n; ++k) {
            // A cancel leaves before the saturation step and does not touch busy.
            if (ctx.CancelRequested()) {
                // Only a full-size render shows the partial drawing: a preview or a manual-brush
                // region must not replace the drawing in the pane.
                if (fullSize)
                    ctx.ShowPartial(dst);
                return;
            }
            // Both numbers are drawn for rejected tries too, x first; another order would change
            // the picture for the same generator state.
            const int x = ctx.rng.Random(w - 1);
            const int y = ctx.rng.Random(h - 1);
            if (ctx.state.busy)
                ctx.Yield();
            const WindowTest t = TestWindow(src, dst, x, y, half, st.slot(0));
            if (!t.paint)
                continue;
            const Colour colour = MakeColour(t.mr, t.mg, t.mb);
            if (shape == ColouredShape::Square) {
                canvas.FillRect({x - s, y - s, x + s, y + s}, colour);
            } else {
                canvas.setBrush(colour);
                // The outline is 10 darker per channel, held at 0 so that a mean of 4 does not go
                // negative.
                canvas.setPenColour(MakeColour(std::max(t.mr - 10, 0), std::max(t.mg - 10, 0), std::max(t.mb - 10, 0)));
                canvas.Ellipse(x - s, y - s, x + s, y + s);
            }
        }
        if (fullSize)
            ctx.ShowPartial(dst);
    }

    // Has to wait until the last shape, since TestWindow compares the drawing with the unsaturated
    // photo.
    AdjustSaturation(dst, (st.slot(2) - 50) * 2, &ctx);
    ctx.ReportProgress(100, 100, 1, 1);
    if (fullSize)
        ctx.ShowPartial(dst);
    ctx.state.busy = false;
}

} // namespace limner
