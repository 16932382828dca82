#include "styles/OtherChains.h"

#include "imaging/Bitmap.h"
#include "imaging/RenderContext.h"
#include "parameters/SoftenAndTexture.h"
#include "parameters/StyleSettings.h"
#include "styles/EmergencePolygons.h"
#include "styles/EmergenceTriangles.h"
#include "styles/MergeSourceAndDrawing.h"
#include "styles/VintagePhoto.h"

namespace limner {

namespace {

// A manual-brush region is rendered out of sight: the drawing pane and the preview show nothing
// of the work, and a style that stops itself does not bring the dialog back.
RenderContext RegionContext(const RenderContext& ctx) {
    RenderContext region = ctx;
    region.showPartial = nullptr;
    region.showPreviewLine = nullptr;
    region.showDialog = nullptr;
    return region;
}

// The region's finish: the rendered region laid over R, then soften and texture into P.
void FinishRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    R.draw(P, 0, 0);
    SoftenAndTexture(R, P, ctx.settings);
}

using EmergenceRenderer = void (*)(Bitmap&, Bitmap&, RenderContext&);

void EmergenceFullSizeWith(EmergenceRenderer render, const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    // The source stays in the drawing pane while the canvas emerges.
    drawing = source;
    ctx.ShowPartial(drawing);
    Bitmap a = source, b = source;
    render(a, b, ctx);
    SoftenAndTexture(b, drawing, ctx);
}

void EmergencePreviewWith(EmergenceRenderer render, PreviewFrame& f, RenderContext& ctx) {
    Bitmap a = f.S, b = f.S;
    f.R.setBrush(kWhite);
    render(a, b, ctx);
    SoftenAndTexture(b, f.R, ctx.settings);
    ctx.state.busy = false;
}

void EmergenceRegionWith(EmergenceRenderer render, Bitmap& R, Bitmap& P, RenderContext& ctx) {
    RenderContext region = RegionContext(ctx);
    Bitmap a = R, b = R;
    render(a, b, region);
    SoftenAndTexture(b, P, ctx.settings);
}

} // namespace

// ---- style 13, "Merge source and result images" ---------------------------------------------

void MergeFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    const int sw = source.width(), sh = source.height(), dw = drawing.width(), dh = drawing.height();
    Bitmap a = source;
    Bitmap b(sw, sh);
    // The centred part of the drawing: inside a frame margin when the drawing has one.
    const int dx = (dw - sw) / 2, dy = (dh - sh) / 2;
    b.copyRect({0, 0, sw, sh}, drawing, {dx, dy, dw - dx, dh - dy});
    MergeSourceAndDrawing(a, b, ctx);
    SoftenAndTexture(b, drawing, ctx);
}

void MergePreview(PreviewFrame& f, RenderContext& ctx) {
    f.R.setBrush(kWhite);
    const Rect crop{f.originX + 1, f.originY + 1, f.originX + 198, f.originY + 198};
    f.S.copyRect({1, 1, 198, 198}, f.source, crop);
    f.R.copyRect({1, 1, 198, 198}, f.drawing, crop);
    MergeSourceAndDrawing(f.S, f.R, ctx);
    SoftenAndTexture(f.R, f.R, ctx.settings);
}

void MergeRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    MergeSourceAndDrawing(R, P, ctx);
    FinishRegion(R, P, ctx);
}

// ---- style 19, "Vintage photo" -----------------------------------------------------------------

void VintageFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    drawing = source;
    ctx.ShowPartial(drawing);
    Bitmap a = source;
    Bitmap b;
    VintagePhoto(a, b, ctx);
    SoftenAndTexture(b, drawing, ctx);
}

void VintagePreview(PreviewFrame& f, RenderContext& ctx) {
    ctx.state.busy = true;
    VintagePhoto(f.S, f.R, ctx);
    SoftenAndTexture(f.R, f.R, ctx.settings);
    ctx.state.busy = false;
}

void VintageRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    VintagePhoto(R, P, ctx);
    FinishRegion(R, P, ctx);
}

// ---- styles 22 and 25, "Emergence" and "Emergence 2" -------------------------------------------

void EmergenceFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    EmergenceFullSizeWith(EmergencePolygons, source, drawing, ctx);
}
void EmergencePreview(PreviewFrame& f, RenderContext& ctx) { EmergencePreviewWith(EmergencePolygons, f, ctx); }
void EmergenceRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) { EmergenceRegionWith(EmergencePolygons, R, P, ctx); }

void Emergence2FullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    EmergenceFullSizeWith(EmergenceTriangles, source, drawing, ctx);
}
void Emergence2Preview(PreviewFrame& f, RenderContext& ctx) { EmergencePreviewWith(EmergenceTriangles, f, ctx); }
void Emergence2Region(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    EmergenceRegionWith(EmergenceTriangles, R, P, ctx);
}

} // namespace limner
