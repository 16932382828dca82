#include "imaging/ColourHls.h"

#include <algorithm>
#include <cmath>

namespace limner {

namespace {

// Sums and quotients are formed in extended precision (long double) and rounded to double
// wherever the helpers keep a value, so that halves land where the helpers put them.
using Extended = long double;

constexpr Extended kHlsMax = 240;
constexpr Extended kRgbMax = 255;

int Round(double v) { return int(std::nearbyint(v)); }

// One channel from the two "magic" levels and a hue that may lie a third of the circle outside.
int HueToChannel(double low, double high, double hue) {
    if (hue < 0)
        hue = double(hue + kHlsMax);
    if (hue > kHlsMax)
        hue = double(hue - kHlsMax);
    double v;
    if (hue < kHlsMax / 6)
        v = double(low + ((Extended(high) - low) * hue + kHlsMax / 12) / (kHlsMax / 6));
    else if (hue < kHlsMax / 2)
        v = high;
    else if (hue < kHlsMax * 2 / 3)
        v = double(low + ((Extended(high) - low) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6));
    else
        v = low;
    return Round(v);
}

int ChannelByte(double v) { return v > 255 ? 255 : Round(v); }

} // namespace

Hls ColourToHls(Colour rgb) {
    const int r = RedOf(rgb), g = GreenOf(rgb), b = BlueOf(rgb);
    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    const double l = double((Extended(hi + lo) * kHlsMax + kRgbMax) / (2 * kRgbMax));
    if (hi == lo)
        return {160, Round(l), 0};
    const Extended spread = hi - lo;
    double s;
    if (l <= kHlsMax / 2)
        s = double((spread * kHlsMax + Extended(hi + lo) / 2) / Extended(hi + lo));
    else
        s = double((spread * kHlsMax + Extended(2 * 255 - hi - lo) / 2) / Extended(2 * 255 - hi - lo));
    const Extended rd = (Extended(hi - r) * (kHlsMax / 6) + spread / 2) / spread;
    const Extended gd = (Extended(hi - g) * (kHlsMax / 6) + spread / 2) / spread;
    const Extended bd = (Extended(hi - b) * (kHlsMax / 6) + spread / 2) / spread;
    double h;
    if (r == hi)
        h = double(bd - gd);
    else if (g == hi)
        h = double(kHlsMax / 3 + rd - bd);
    else
        h = double(kHlsMax * 2 / 3 + gd - rd);
    if (h < 0)
        h = double(h + kHlsMax);
    if (h > kHlsMax)
        h = double(h - kHlsMax);
    return {Round(h), Round(l), Round(s)};
}

Colour HlsToColour(Hls hls) {
    const int hue = hls.hue, lum = hls.lightness, sat = hls.saturation;
    double r, g, b;
    if (sat == 0) {
        r = g = b = double(Extended(lum * 255) / kHlsMax);
    } else {
        double high;
        if (lum <= kHlsMax / 2)
            high = double((Extended(lum * (240 + sat)) + kHlsMax / 2) / kHlsMax);
        else
            high = double(lum + sat - (Extended(lum * sat) + kHlsMax / 2) / kHlsMax);
        const double low = double(2 * lum - Extended(high));
        r = double((Extended(HueToChannel(low, high, double(hue + kHlsMax / 3))) * kRgbMax + kHlsMax / 2) / kHlsMax);
        g = double((Extended(HueToChannel(low, high, hue)) * kRgbMax + kHlsMax / 2) / kHlsMax);
        b = double((Extended(HueToChannel(low, high, double(hue - kHlsMax / 3))) * kRgbMax + kHlsMax / 2) / kHlsMax);
    }
    return MakeColour(ChannelByte(r), ChannelByte(g), ChannelByte(b));
}

} // namespace limner
