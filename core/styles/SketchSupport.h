#pragma once

#include <cstdint>

namespace limner {

class Bitmap;

// Row tables of the sketch renderers hold this many rows; taller pictures are refused.
constexpr int kSketchMaxRows = 15001;

// Throws limner::Error naming the renderer when the picture is taller than kSketchMaxRows.
void CheckSketchRows(const Bitmap& picture, const char* renderer);

// Paper texture of the tone-tile sketches: the paper is tiled over its full size (x mod PW,
// y mod PH), rows and columns 1.. of the picture, c' = clamp(c + s - (p * f) div 10) with
// f = (s * 10) div 128. The strength s differs per style; an empty paper changes nothing.
void ApplyTiledPaper(Bitmap& picture, const Bitmap& paper, int strength);

// Luminance of the stroke renderers: (30 R + 59 G + 11 B) div 100 of a blue-green-red pixel.
inline int StrokeGrey(const std::uint8_t* p) { return (30 * p[2] + 59 * p[1] + 11 * p[0]) / 100; }

} // namespace limner
