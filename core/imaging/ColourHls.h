#pragma once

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

} // namespace limner
