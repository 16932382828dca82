#pragma once

#include "imaging/Bitmap.h"

#include <QImage>

namespace limner::app {

// A QImage over the bitmap's own rows, no copy: valid while the bitmap keeps its size and data.
QImage WrapBitmap(const Bitmap& bitmap);
// A QImage holding a copy of the pixels.
QImage CopyToQImage(const Bitmap& bitmap);
// A 24-bit picture from any QImage; alpha is dropped, the colour channels are kept.
Bitmap FromQImage(const QImage& image);

// Lets painting and timers go on for `ms` milliseconds, as a command's fixed wait. Input from
// the user is held back until the wait is over, so the command's steps keep their order.
void WaitWhilePainting(int ms);
// Processes pending events other than user input.
void ProcessPendingEvents();

} // namespace limner::app
