/*
 * Turns a mouse drag into a half-open block and cuts that block out of a picture, where an empty
 * block changes nothing.
 */
#include "session/CropSelection.h"

#include <algorithm>

namespace limner {

namespace {

// [first, last + 1) of the two picture coordinates, within 0 .. size - 1.
void Axis(int start, int cursor, int size, int& lo, int& hi) {
    lo = std::max(std::min(start, cursor), 0);
    // With size 100, a drag from 120 back to 90 gives lo 90 and hi min(121, 99) = 99, so 90 to 98
    // are taken.
    hi = std::min(std::max(start, cursor) + 1, size - 1);
}

} // namespace

Rect CropSelectionRect(int startX, int startY, int cursorX, int cursorY, int width, int height) {
    Rect r;
    Axis(startX, cursorX, width, r.left, r.right);
    Axis(startY, cursorY, height, r.top, r.bottom);
    if (r.right <= r.left || r.bottom <= r.top)
        return {};
    return r;
}

void CropPicture(Bitmap& picture, const Rect& r) {
    if (r.width() <= 0 || r.height() <= 0)
        return;
    Bitmap block(r.width(), r.height());
    block.copyRect({0, 0, r.width(), r.height()}, picture, r);
    picture = std::move(block);
}

} // namespace limner
