#pragma once

#include "imaging/Bitmap.h"

// Pictures for the benchmarks, made once and shared: a 4000 x 3000 (12 megapixel) and a
// 1152 x 864 (1 megapixel) photo-like picture with smooth areas, edges and sensor-like noise.
const limner::Bitmap& BenchPhoto12MP();
const limner::Bitmap& BenchPhoto1MP();
