#pragma once

#include <cstdint>

namespace limner {

class Bitmap;
struct RenderContext;

// "Vintage photo": a repeated weighted blur ("Blur strength"), stains from the old-paper picture
// ("Old paper defects"), a sepia tone ("Strength of effect") blended with the grey level
// ("Sepia coloring") and a brightness offset ("Darken/Lighten"). A full-size render (dialog
// hidden) first darkens src towards its corners with Vignette. src is changed (vignette and
// blur); dst takes src's size and is overwritten. Sets Busy at the start and clears it at the
// end; draws no random numbers and has no cancel point.
//
// Pictures one pixel high (wide) have no row (column) to pair their edge pixels with: their
// top and bottom (left and right) edge passes are skipped.
void VintagePhoto(Bitmap& src, Bitmap& dst, RenderContext& ctx);

// Darkens pic towards its corners: grey ellipse outlines (pen width 2) inscribed in the boxes
// (-i, -i)-(W + i, H + i), i = 0 .. max(W, H) div 2, from white inside the picture's own ellipse
// to black, multiplied into pic ((pic x V) shr 8 per channel).
void Vignette(Bitmap& pic);

// n div d by one multiplication, exact for 1 <= d <= 263 and 0 <= n < 2^16 + 2^12 (every sum
// the blur divides).
struct BlurDivisor {
    explicit BlurDivisor(std::uint32_t d) : magic((std::uint64_t(1) << 32) / d + 1) {}
    std::uint32_t operator()(std::uint32_t n) const { return std::uint32_t((n * magic) >> 32); }
    std::uint64_t magic;
};

} // namespace limner
