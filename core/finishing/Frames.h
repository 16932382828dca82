#pragma once

namespace limner {

class Bitmap;
struct FrameSettings;

// A soft inner shadow along the top and left edges of the rectangle [left, right) x [top, bottom):
// with dy = y - top, dx = x - left, a pixel with dy <= 10 and dy < dx is lowered by (10 - dy) * 8,
// else one with dx <= 10 and dy >= dx by (10 - dx) * 8 (never below 0).
void ShadePanelEdges(Bitmap& picture, int left, int top, int bottom, int right);

// Realistic frame (style 2) around the drawing, from frame picture `number` (1..12).
void AddFrame(Bitmap& drawing, int number, const FrameSettings& frame);
// Coloured frame (style 3), frame picture `number` (1..5) with the colour offsets.
void AddColorFrame(Bitmap& drawing, int number, const FrameSettings& frame);
// Horizontal triptych (style 4): three panels with the margin and the panel spacing.
void MakeTriptych(Bitmap& drawing, int margin, const FrameSettings& frame);

} // namespace limner
