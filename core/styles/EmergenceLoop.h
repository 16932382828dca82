#pragma once

// The level loop shared by the two Emergence styles: patches placed around random spots where
// the canvas still differs from the photograph (or the photograph has detail), shrinking as the
// level T runs down to 0. Each style supplies only the placing of one patch.

#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelAdjust.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"
#include "styles/EdgeMap.h"

#include <algorithm>
#include <cstdlib>

namespace limner::emergence {

// Where and how large the current patch is.
struct Spot {
    int x = 0, y = 0; // the spot, inside the picture
    int size = 0;     // S
    int half = 0;     // S shr 1
};

// What a placing step may use and report.
struct Run {
    Bitmap& src;
    Bitmap& dst;
    RenderContext& ctx;
    int abstraction = 0; // "Level of abstraction"
    int failures = 0;    // consecutive rejected patches

    void Accepted() { failures = 0; }
    // 800 rejections in a row end the run at its next check point and bring the dialog back.
    void Rejected() {
        if (++failures == 800) {
            ctx.state.cancelRequested = true;
            ctx.ShowDialog();
        }
    }
};

// The square window of a patch: [x0, xe) x [y0, ye) is where the error is measured; the patch
// picture itself is S x S from (x0, y0).
struct Window {
    int x0, y0, xe, ye;
};

inline Window WindowOf(const Spot& s, int width, int height) {
    return {std::max(s.x - s.half, 0), std::max(s.y - s.half, 0), std::min(s.x + s.half, width),
            std::min(s.y + s.half, height)};
}

// The preview's progress picture: the canvas inside the preview's outline and two lines along
// the bottom in the preview pen's colour, reaching `reach` pixels.
Bitmap PreviewProgressPicture(const Bitmap& dst, int reach);

// Runs the levels T0 = iterations * 128 + t0Base down to 0. `place(spot, run)` draws one patch
// (and tests it where the style does) for every spot found.
template <class Place>
void RunLevels(Bitmap& src, Bitmap& dst, RenderContext& ctx, int t0Base, Place&& place) {
    const StyleSettings& st = ctx.settings;
    const int abstraction = st.slot(0), iterations = st.slot(1), contrast = st.slot(2);
    const int minRadius = st.slot(3);
    // A minimum above the maximum lifts the maximum to it.
    const int maxRadius = std::max(st.slot(3), st.slot(4));

    if (dst.width() != src.width() || dst.height() != src.height())
        dst = Bitmap(src.width(), src.height());
    dst.fill(kBlack);
    ctx.state.busyStyle = 22;
    ctx.rng.setSeed(1969);
    int m0 = 1;

    const EdgeMap edges = BuildEdgeMap(src);
    LocalSharpen(src, 2 * contrast, ctx.sourceMeans, &ctx);
    AdjustBrightness(src, contrast / 8);

    const int w = src.width(), h = src.height();
    if (w == 0 || h == 0)
        return;
    const int m1 = ctx.preview() ? 0 : (dst.width() / 102 + dst.height() / 77) / 20 + 2;
    int m2 = 0;
    const int t0 = iterations * 128 + t0Base;
    ctx.ReportProgress(0, t0, 1, 1);
    if (st.iterationsMax)
        m0 = 3;
    Run run{src, dst, ctx, abstraction};

    auto cancelled = [&] {
        ctx.ReportProgress(110, 100, 1, 1);
    };
    for (int t = t0; t >= 0; --t) {
        if (t < 7000)
            m2 = (7000 - t) / (1315 - 5 * iterations);
        if (t % 300 == 0)
            ctx.Yield();
        if (t % 100 == 0) {
            if (t % 500 == 0)
                ctx.ReportProgress(t0 - t, t0, 1, 1);
            ctx.Yield();
            if (ctx.CancelRequested())
                return cancelled();
        }
        const int patches = m0 * m2 * m1;
        for (int j = 0; j <= patches; ++j) {
            Spot spot;
            spot.size = iterations * 128 + 2000 < t ? 1000 : std::min((t >> 7) + 2 * minRadius + 20, 2 * maxRadius + 20);
            spot.half = spot.size >> 1;

            int score = -100000, tries = 0;
            const int threshold = abstraction - (t >> 8);
            while (score <= threshold && tries <= 75) {
                const int x = ctx.rng.Random(w);
                const int y = ctx.rng.Random(h);
                const std::uint8_t* s = src.row(y) + x * 3;
                const std::uint8_t* d = dst.row(y) + x * 3;
                score = std::abs(s[0] - d[0]) + std::abs(s[1] - d[1]) + std::abs(s[2] - d[2]) + edges.at(x, y);
                spot.x = x;
                spot.y = y;
                ++tries;
            }
            const bool attempted = tries < 75;
            if (attempted)
                place(spot, run);

            if (j % 50 == 0) {
                if (attempted && t % 250 == 0) {
                    ctx.ReportProgress(t0 - t, t0, 1, 1);
                    if (!ctx.preview())
                        ctx.ShowPartial(dst);
                    else if (t % 1000 == 0 && ctx.PreviewLineDue())
                        ctx.ShowPreviewLine(PreviewProgressPicture(dst, int(std::int64_t(t0 - t) * 200 / t0)));
                }
                ctx.Yield();
                if (ctx.CancelRequested())
                    return cancelled();
            }
        }
    }
}

} // namespace limner::emergence
