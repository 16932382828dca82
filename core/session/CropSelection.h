#pragma once

#include "imaging/Bitmap.h"

namespace limner {

// The block a crop selection takes from a picture of width x height, from the picture
// coordinates of the press to those of the cursor. The block runs from the leftmost to the
// rightmost of the two columns, both included, whichever way the drag went (likewise for rows);
// it starts at 0 at the least and ends at width - 1 and height - 1 at the most, so the last row
// and column are never taken. Empty when nothing is left.
Rect CropSelectionRect(int startX, int startY, int cursorX, int cursorY, int width, int height);

// CropPicture: the picture becomes the block r of itself (an empty r leaves it alone).
void CropPicture(Bitmap& picture, const Rect& r);

} // namespace limner
