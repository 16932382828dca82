#pragma once

#include "imaging/Bitmap.h"

namespace limner {

// Hue, lightness and saturation on the 0..240 scale of the classic desktop colour helpers.
struct Hls {
    int hue = 0, lightness = 0, saturation = 0;
    friend constexpr bool operator==(const Hls&, const Hls&) = default;
};

// The helpers' floating-point conversions: intermediate steps in extended precision, results
// held as doubles and rounded half to even. A grey gets hue 160 and saturation 0.
Hls ColourToHls(Colour rgb);

// The way back. Lightness above 240 extrapolates; channels above 255 become 255.
Colour HlsToColour(Hls hls);

} // namespace limner
