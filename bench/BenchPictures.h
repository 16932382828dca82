#pragma once

#include "imaging/Bitmap.h"

// Pictures for the benchmarks, made once and shared: a 4000 x 3000 (12 megapixel) and a
// 1152 x 864 (1 megapixel) photo, enlarged from the test photo with fine grain added. Without
// the photo file a procedural picture (gradients, edges, noise) stands in.
const limner::Bitmap& BenchPhoto12MP();
const limner::Bitmap& BenchPhoto1MP();
