#include "render/RenderDriver.h"

#include "finishing/Frames.h"
#include "finishing/TextOverlay.h"
#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/Parallel.h"
#include "imaging/RenderContext.h"
#include "parameters/StyleSettings.h"
#include "styles/Chains.h"

namespace limner {

namespace {

bool PictureFrame(const StyleSettings& st) { return st.addFrame && (st.frame.style == 2 || st.frame.style == 3); }

// Bevel shading of the drawing's top-left corner before a picture frame, the corner blurred.
void ShadeCorner(Bitmap& drawing) {
    ShadePanelEdges(drawing, 0, 0, drawing.height(), drawing.width());
    Bitmap corner(10, 10);
    corner.copyRect({0, 0, 10, 10}, drawing, {0, 0, 10, 10});
    BoxBlur3x3(corner);
    drawing.draw(corner, 0, 0);
}

} // namespace

Bitmap FramedCanvas(const Bitmap& source, const Bitmap& drawing, RenderContext& ctx) {
    const StyleSettings& st = ctx.settings;
    const int a = st.addFrame && st.frame.style != 4 ? st.frame.margin : 0;
    const int sw = source.width(), sh = source.height(), dw = drawing.width(), dh = drawing.height();
    Bitmap c(sw + a, sh + a, st.frame.fillColour);
    c.setBrush(st.frame.fillColour);
    // Odd sizes make the source rectangle one pixel short, which stretches it by one pixel.
    Rect from{dw / 2 - sw / 2, dh / 2 - sh / 2, sw / 2 + dw / 2, sh / 2 + dh / 2};
    // One pixel wide or high, that rectangle is empty: the whole drawing is copied instead of
    // leaving the canvas to its fill colour.
    if (from.width() <= 0) {
        from.left = 0;
        from.right = dw;
    }
    if (from.height() <= 0) {
        from.top = 0;
        from.bottom = dh;
    }
    c.copyRect({a / 2, a / 2, sw + a / 2, sh + a / 2}, drawing, from);
    if (st.addFrame && a > 0 && st.frame.style != 4) {
        const int o = a / 2, w = c.width(), h = c.height();
        Canvas canvas(c);
        canvas.setBrushClear();
        canvas.setPen(st.frame.fillColour, 1);
        canvas.Rectangle(o, o, w - o - 1, h - o - 1);
        canvas.Rectangle(o + 1, o + 1, w - o - 2, h - o - 2);
        if (st.frame.style == 1) {
            const int k = (a - 5) / 2;
            canvas.setPen(st.frame.lineColour, 1);
            canvas.Rectangle(k, k, w - k - 1, h - k - 1);
        }
    }
    return c;
}

void Finalize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    const StyleSettings& st = ctx.settings;
    // A check point before each step, so that Esc is seen while the frame and text are added.
    auto stopped = [&ctx] {
        if (!ctx.CancelRequested() && !ctx.Poll())
            return false;
        ctx.ReportProgress(100, 100, 1, 1);
        return true;
    };
    if (stopped())
        return;
    if (PictureFrame(st))
        ShadeCorner(drawing);
    drawing = FramedCanvas(source, drawing, ctx);
    if (PictureFrame(st))
        ShadeCorner(drawing);
    if (st.addFrame) {
        if (st.frame.style >= 2 && st.frame.style <= 4 && stopped())
            return;
        switch (st.frame.style) {
        case 2: AddFrame(drawing, st.frame.realisticPicture, st.frame); break;
        case 3: AddColorFrame(drawing, st.frame.colouredPicture, st.frame); break;
        case 4: MakeTriptych(drawing, st.frame.margin, st.frame); break;
        default: break;
        }
    }
    if (st.addText) {
        if (stopped())
            return;
        StampText(drawing, source, st);
    }
}

bool RenderFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    const FullSizeMethod method = FullSizeMethodOf(ctx.settings.style);
    struct BusyScope {
        RenderState& state;
        ~BusyScope() { state.busy = false; }
    } busy{ctx.state};
    const ParallelScope threads(ctx.threads);
    ctx.state.busy = true;
    const auto started = std::chrono::steady_clock::now();
    method(source, drawing, ctx);
    ctx.styleTime = std::chrono::steady_clock::now() - started;
    Finalize(source, drawing, ctx);
    // A stop asked for while the frame or text was added counts too.
    const bool cancelled = ctx.CancelRequested();
    // Ends the progress display whatever the renderer's last check point reported.
    ctx.ReportProgress(1, 1, 1, 1);
    return !cancelled;
}

} // namespace limner
