#pragma once

namespace limner {

class Bitmap;
struct RenderContext;
struct PreviewFrame;

// The full-size, preview and manual-brush region chains of the sketch styles 1, 2, 3, 16, 21,
// 23, 24 and 26 (see Chains.h for the three signatures). The region chains never repaint the
// drawing pane: the pane shows the drawing, not the region.

void SobelFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void SobelPreview(PreviewFrame& f, RenderContext& ctx);
void SobelRegion(Bitmap& R, Bitmap& P, RenderContext& ctx);

void ColourSobelFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void ColourSobelPreview(PreviewFrame& f, RenderContext& ctx);
void ColourSobelRegion(Bitmap& R, Bitmap& P, RenderContext& ctx);

void PenAndInkFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void PenAndInkPreview(PreviewFrame& f, RenderContext& ctx);
void PenAndInkRegion(Bitmap& R, Bitmap& P, RenderContext& ctx);

void OilPastelFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void OilPastelPreview(PreviewFrame& f, RenderContext& ctx);
void OilPastelRegion(Bitmap& R, Bitmap& P, RenderContext& ctx);

void PenAndInk2FullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void PenAndInk2Preview(PreviewFrame& f, RenderContext& ctx);
void PenAndInk2Region(Bitmap& R, Bitmap& P, RenderContext& ctx);

void PencilShadingFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void PencilShadingPreview(PreviewFrame& f, RenderContext& ctx);
void PencilShadingRegion(Bitmap& R, Bitmap& P, RenderContext& ctx);

void StrokePencilFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void StrokePencilPreview(PreviewFrame& f, RenderContext& ctx);
void StrokePencilRegion(Bitmap& R, Bitmap& P, RenderContext& ctx);

void HalftoneFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void HalftonePreview(PreviewFrame& f, RenderContext& ctx);
void HalftoneRegion(Bitmap& R, Bitmap& P, RenderContext& ctx);

// The picture padded by 25 pixels on every side, the bands filled by copying the neighbouring
// 25-pixel strips (the right and bottom ones squeezed into 24; the last row and column white),
// turned by the angle, drawn as half-tone lines, turned back and cropped to w x h.
Bitmap HalftoneTurned(const Bitmap& picture, int w, int h, RenderContext& ctx);

} // namespace limner
