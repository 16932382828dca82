#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// Style 2, "Pencil sketch 3 (color)": the strokes of "Pencil sketch 2" (darker edge strokes,
// pixels already black skipped) coloured by the photograph, a mix of a multiply blend (colour
// everywhere) and a screen blend (colour only in the strokes), then saturation 25. dst becomes
// src's size. A cancel (full-size render, every 20th row) keeps the grey strokes drawn so far,
// uncoloured. Pictures taller than 15001 rows raise limner::Error.
void ColourPencilSketch(const Bitmap& src, Bitmap& dst, RenderContext& ctx);

} // namespace limner
