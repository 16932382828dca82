#pragma once

#include "imaging/Bitmap.h"

namespace limner {

struct FrameSettings;

// A soft inner shadow along the top and left edges of the rectangle [left, right) x [top, bottom):
// with dy = y - top, dx = x - left, a pixel with dy <= 10 and dy < dx is lowered by (10 - dy) * 8,
// else one with dx <= 10 and dy >= dx by (10 - dx) * 8 (never below 0).
void ShadePanelEdges(Bitmap& picture, int left, int top, int bottom, int right);

// The light opening of a frame picture, measured along its middle lines from a quarter of the
// way in: a pixel is light when its packed value 0xBBGGRR exceeds 0xD2EFFF. left (a) and top (d)
// are the last light column and row going outwards; right (c) and bottom (f) are the width
// (height) minus the last light column (row) minus 3. Each is 0 when its start pixel is dark.
// The opening is (width - (left + right)) x (height - (top + bottom)).
struct FrameOpening {
    int left = 0, right = 0, top = 0, bottom = 0;
};
FrameOpening MeasureFrameOpening(const Bitmap& framePicture);

// Realistic frame (style 2) around the drawing, from frame picture `number` (1..12; others give
// the first). The picture is turned a quarter clockwise for a portrait drawing when it is
// landscape, scaled (in units of 1/20000) so that its opening matches the drawing, and the
// drawing is laid into the opening. The result is one pixel shorter than the scaled picture.
void AddFrame(Bitmap& drawing, int number, const FrameSettings& frame);
// Coloured frame (style 3), frame picture `number` (1..5) with the red, green and blue offsets
// added to the picture after its opening is measured.
void AddColorFrame(Bitmap& drawing, int number, const FrameSettings& frame);
// Either of the two with a given frame picture (the offsets are added when `coloured`).
void AddFramePicture(Bitmap& drawing, const Bitmap& framePicture, bool coloured, const FrameSettings& frame);

// Horizontal triptych (style 4): three panels of width W div 3 (the drawing's last row and its
// last W mod 3 columns are left out) on a (W + 2 s + margin - 1) x (H + margin) canvas in the
// fill colour, s the panel spacing, each panel shaded along its top and left edges.
void MakeTriptych(Bitmap& drawing, int margin, const FrameSettings& frame);

// The frame dialog's 200 x 200 schematic of the chosen frame's top-left corner, with the
// drawing-parameters dialog's preview picture standing in for the drawing.
Bitmap FrameSchematic(const FrameSettings& frame, const Bitmap& previewPicture);

} // namespace limner
