/*
 * Declares full-size, preview and region entry points for five styles, plus a lone region call for
 * a sixth. Full size leaves the source untouched, while the previews work directly on the frame's
 * own bitmaps.
 */
#pragma once

#include "styles/Chains.h"

namespace limner {

// The chains of the bilateral and median paintings, vivify and the two cartoons (styles 5, 6,
// 12, 17, 18), and the manual-brush region of style 7.

void Painting2FullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
// Stores the drawing's size in ctx, as the full-size call does, and uses f.S as a work buffer.
void Painting2Preview(PreviewFrame& f, RenderContext& ctx);
void Painting2Region(Bitmap& R, Bitmap& P, RenderContext& ctx);

void Painting3FullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void Painting3Preview(PreviewFrame& f, RenderContext& ctx);
void Painting3Region(Bitmap& R, Bitmap& P, RenderContext& ctx);

// R is adjusted and overwritten round by round; the finished region ends up in P.
void Painting4Region(Bitmap& R, Bitmap& P, RenderContext& ctx);

void VivifyFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void VivifyPreview(PreviewFrame& f, RenderContext& ctx);
void VivifyRegion(Bitmap& R, Bitmap& P, RenderContext& ctx);

void CartoonFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void CartoonPreview(PreviewFrame& f, RenderContext& ctx);
void CartoonRegion(Bitmap& R, Bitmap& P, RenderContext& ctx);

void ColourInkFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
void ColourInkPreview(PreviewFrame& f, RenderContext& ctx);
void ColourInkRegion(Bitmap& R, Bitmap& P, RenderContext& ctx);

} // namespace limner
