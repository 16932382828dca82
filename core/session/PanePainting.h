#pragma once

#include "imaging/Bitmap.h"

namespace limner {

// Colour of a pane where its background picture does not reach.
constexpr Colour kPaneBaseColour = 0x2A2A2A;

// Where a picture sits in its pane (pane coordinates; left and top may be negative).
struct PanePicture {
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
};

// Paints a pane's background into `pane` (already of the pane's size): the window style's
// background picture, stretched over the pane when it is narrower or lower than the pane, else
// centred; then, when `shadow` is set, a drop shadow below and to the right of the picture,
// darker near the picture and softened by two 3 x 3 blurs. No shadow is drawn for a hidden
// picture or one that reaches both the right and the bottom edge of the pane.
//
// Only the pane's own pixels are touched, whatever the picture's zoomed size.
void PaintPaneBackground(Bitmap& pane, const Bitmap& background, const PanePicture& picture, bool shadow);

} // namespace limner
