/*
 * Declares three entry points for each of six styles. Full size renders a const source into
 * drawing, and the preview reads f.S and leaves its result in f.R. The region call renders R into
 * P, then lays P back on R to finish it, so R does not keep its source pixels.
 */
#pragma once

#include "styles/Chains.h"

namespace limner {

// The three chains of the watercolour, oil, pixelation, coloured-dots, brushstroke and
// expressive styles (8, 9, 10, 11, 15, 20).

void WatercolourFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void WatercolourPreview(PreviewFrame& f, RenderContext& ctx);
// The region calls clear ctx.showPartial while they work and restore it on return.
void WatercolourRegion(Bitmap& R, Bitmap& P, RenderContext& ctx);

void OilPaintingFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void OilPaintingPreview(PreviewFrame& f, RenderContext& ctx);
void OilPaintingRegion(Bitmap& R, Bitmap& P, RenderContext& ctx);

void PixelationFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void PixelationPreview(PreviewFrame& f, RenderContext& ctx);
void PixelationRegion(Bitmap& R, Bitmap& P, RenderContext& ctx);

void ColouredDotsFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void ColouredDotsPreview(PreviewFrame& f, RenderContext& ctx);
void ColouredDotsRegion(Bitmap& R, Bitmap& P, RenderContext& ctx);

void BrushstrokesFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
// This preview and ExpressivePreview set ctx.state.busy to false when they end.
void BrushstrokesPreview(PreviewFrame& f, RenderContext& ctx);
void BrushstrokesRegion(Bitmap& R, Bitmap& P, RenderContext& ctx);

void ExpressiveFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void ExpressivePreview(PreviewFrame& f, RenderContext& ctx);
void ExpressiveRegion(Bitmap& R, Bitmap& P, RenderContext& ctx);

} // namespace limner
