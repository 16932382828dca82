#pragma once

#include "imaging/Bitmap.h"

namespace limner {

// The photo and the drawing made from it that the panes show before the user opens a picture.
struct SamplePictures {
    Bitmap photo;
    Bitmap drawing;
};

SamplePictures LoadSamplePictures();

} // namespace limner
