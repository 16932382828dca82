/*
 * Declares three entry points for each of four styles. The full-size call takes a const source and
 * a mutable drawing, the preview works on one PreviewFrame, and the region call takes two bitmaps,
 * R and P, that it may change. The context is mutable too, so callers can see changes to it.
 */
#pragma once

#include "styles/Chains.h"

namespace limner {

// The chains of "Merge source and result images" (13), "Vintage photo" (19), "Emergence" (22)
// and "Emergence 2" (25).
void MergeFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void MergePreview(PreviewFrame& f, RenderContext& ctx);
void MergeRegion(Bitmap& R, Bitmap& P, RenderContext& ctx);

void VintageFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void VintagePreview(PreviewFrame& f, RenderContext& ctx);
void VintageRegion(Bitmap& R, Bitmap& P, RenderContext& ctx);

void EmergenceFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void EmergencePreview(PreviewFrame& f, RenderContext& ctx);
void EmergenceRegion(Bitmap& R, Bitmap& P, RenderContext& ctx);

void Emergence2FullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void Emergence2Preview(PreviewFrame& f, RenderContext& ctx);
void Emergence2Region(Bitmap& R, Bitmap& P, RenderContext& ctx);

} // namespace limner
