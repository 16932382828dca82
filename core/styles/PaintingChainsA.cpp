#include "styles/PaintingChainsA.h"

#include "imaging/Bitmap.h"
#include "imaging/RenderContext.h"
#include "parameters/SoftenAndTexture.h"
#include "parameters/StyleSettings.h"
#include "styles/ColouredCirclesFilter.h"
#include "styles/ColouredSquaresFilter.h"
#include "styles/ExpressivePaint.h"
#include "styles/RandomStrokesPaint.h"
#include "styles/RegionGrowingPaint.h"

#include <functional>
#include <string_view>
#include <utility>

namespace limner {

namespace {

// A manual-brush region is rendered off screen: whatever a renderer would paint onto the
// drawing pane meanwhile belongs to the whole drawing, not to the region.
class NoPaneRepaint {
public:
    explicit NoPaneRepaint(RenderContext& ctx) : ctx_(ctx), saved_(std::exchange(ctx.showPartial, nullptr)) {}
    ~NoPaneRepaint() { ctx_.showPartial = std::move(saved_); }
    NoPaneRepaint(const NoPaneRepaint&) = delete;
    NoPaneRepaint& operator=(const NoPaneRepaint&) = delete;

private:
    RenderContext& ctx_;
    std::function<void(const Bitmap&)> saved_;
};

// The region's finish: the rendered region laid over the source region, then softened and
// textured into P.
void FinishRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    R.draw(P, 0, 0);
    SoftenAndTexture(R, P, ctx.settings);
}

// ---- styles 8 and 9, region growing ----------------------------------------------------------

void RegionGrowingFullSize(const Bitmap& source, Bitmap& drawing, std::string_view name, RenderContext& ctx) {
    Bitmap b;
    ctx.state.busy = true;
    RegionGrowingPaint(source, b, name, ctx);
    SoftenAndTexture(b, drawing, ctx);
}

void RegionGrowingPreview(PreviewFrame& f, std::string_view name, RenderContext& ctx) {
    f.R.setBrush(kWhite);
    RegionGrowingPaint(f.S, f.R, name, ctx);
    SoftenAndTexture(f.R, f.R, ctx.settings);
}

void RegionGrowingRegion(Bitmap& R, Bitmap& P, std::string_view name, RenderContext& ctx) {
    NoPaneRepaint offScreen(ctx);
    RegionGrowingPaint(R, P, name, ctx);
    FinishRegion(R, P, ctx);
}

// ---- styles 10 and 11, squares and circles ----------------------------------------------------

template <void (*Filter)(const Bitmap&, Bitmap&, RenderContext&)>
void ShapesFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    Bitmap b(source.width(), source.height(), kBlack);
    Filter(source, b, ctx);
    SoftenAndTexture(b, drawing, ctx);
}

template <void (*Filter)(const Bitmap&, Bitmap&, RenderContext&)>
void ShapesPreview(PreviewFrame& f, RenderContext& ctx) {
    f.R.setBrush(kWhite);
    Filter(f.S, f.R, ctx);
    SoftenAndTexture(f.R, f.R, ctx.settings);
}

template <void (*Filter)(const Bitmap&, Bitmap&, RenderContext&)>
void ShapesRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    NoPaneRepaint offScreen(ctx);
    Filter(R, P, ctx);
    FinishRegion(R, P, ctx);
}

} // namespace

// ---- style 15, random brushstrokes ------------------------------------------------------------

// The stroke budget follows the drawing's area on entry. The renderer sharpens its photo, so it
// gets a copy: the source picture stays as it is.
void BrushstrokesFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    Bitmap photo = source;
    RandomStrokesPaint(photo, drawing, ctx);
    SoftenAndTexture(drawing, drawing, ctx);
}

void BrushstrokesPreview(PreviewFrame& f, RenderContext& ctx) {
    Bitmap a = f.S, b = f.S;
    f.R.setBrush(kWhite);
    RandomStrokesPaint(a, b, ctx);
    SoftenAndTexture(b, f.R, ctx.settings);
    ctx.state.busy = false;
}

void BrushstrokesRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    NoPaneRepaint offScreen(ctx);
    RandomStrokesPaint(R, P, ctx);
    FinishRegion(R, P, ctx);
}

// ---- style 20, expressive brushstrokes --------------------------------------------------------

// The painting is laid over the photo in the drawing pane, which shows it as it grows. The
// renderer sharpens its photo, so it gets a copy: the source picture stays as it is.
void ExpressiveFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    drawing = source;
    ctx.ShowPartial(drawing);
    ctx.Yield();
    Bitmap photo = source;
    ExpressivePaint(photo, drawing, ctx);
    SoftenAndTexture(drawing, drawing, ctx);
    ctx.state.busyStyle = 0;
}

void ExpressivePreview(PreviewFrame& f, RenderContext& ctx) {
    Bitmap a = f.S, b = f.S;
    f.R.setBrush(kWhite);
    ExpressivePaint(a, b, ctx);
    SoftenAndTexture(b, f.R, ctx.settings);
    ctx.state.busy = false;
    ctx.state.busyStyle = 0;
}

void ExpressiveRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    NoPaneRepaint offScreen(ctx);
    ExpressivePaint(R, P, ctx);
    FinishRegion(R, P, ctx);
}

// ---- styles 8 to 11 ---------------------------------------------------------------------------

void WatercolourFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    RegionGrowingFullSize(source, drawing, kWatercolourName, ctx);
}
void WatercolourPreview(PreviewFrame& f, RenderContext& ctx) { RegionGrowingPreview(f, kWatercolourName, ctx); }
void WatercolourRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) { RegionGrowingRegion(R, P, kWatercolourName, ctx); }

void OilPaintingFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    RegionGrowingFullSize(source, drawing, kImpastoName, ctx);
}
void OilPaintingPreview(PreviewFrame& f, RenderContext& ctx) { RegionGrowingPreview(f, kImpastoName, ctx); }
void OilPaintingRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) { RegionGrowingRegion(R, P, kImpastoName, ctx); }

void PixelationFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    ShapesFullSize<ColouredSquaresFilter>(source, drawing, ctx);
}
void PixelationPreview(PreviewFrame& f, RenderContext& ctx) { ShapesPreview<ColouredSquaresFilter>(f, ctx); }
void PixelationRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) { ShapesRegion<ColouredSquaresFilter>(R, P, ctx); }

void ColouredDotsFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    ShapesFullSize<ColouredCirclesFilter>(source, drawing, ctx);
}
void ColouredDotsPreview(PreviewFrame& f, RenderContext& ctx) { ShapesPreview<ColouredCirclesFilter>(f, ctx); }
void ColouredDotsRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) { ShapesRegion<ColouredCirclesFilter>(R, P, ctx); }

} // namespace limner
