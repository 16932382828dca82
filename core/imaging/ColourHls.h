#pragma once

#include "imaging/Bitmap.h"

namespace limner {

// Hue, lightness and saturation on the 0..240 scale of the classic colour dialog.
struct Hls {
    int hue = 0, lightness = 0, saturation = 0;
    friend constexpr bool operator==(const Hls&, const Hls&) = default;
};

// Integer conversion of the colour dialog's model: lightness = ((max + min) * 240 + 255) div 510;
// a grey has saturation 0 and the undefined hue 160; otherwise saturation and hue are rounded
// integer ratios of the channel spread, hue 0..239 starting at red.
Hls RgbToHls(int red, int green, int blue);

// The inverse; a saturation of 0 gives the grey lightness * 255 div 240. Channels are 0..255.
struct Rgb {
    int red = 0, green = 0, blue = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};
Rgb HlsToRgb(int hue, int lightness, int saturation);

// The same model as the desktop helpers compute it in floating point: intermediate steps in
// extended precision, results held as doubles and rounded half to even (so grey 128 has
// lightness 121 here and 120 above). A grey gets hue 160 and saturation 0.
Hls ColourToHls(Colour rgb);

// The way back. Lightness above 240 extrapolates; channels above 255 become 255.
Colour HlsToColour(Hls hls);

} // namespace limner
