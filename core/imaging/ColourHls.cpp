#include "imaging/ColourHls.h"

#include <algorithm>

namespace limner {

namespace {

constexpr int kHlsMax = 240;
constexpr int kRgbMax = 255;
constexpr int kUndefinedHue = kHlsMax * 2 / 3;

// One channel of the inverse: the hue picks a point on the ramp from n1 to n2 and back.
int HueToChannel(int n1, int n2, int hue) {
    if (hue < 0)
        hue += kHlsMax;
    if (hue > kHlsMax)
        hue -= kHlsMax;
    if (hue < kHlsMax / 6)
        return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
    if (hue < kHlsMax / 2)
        return n2;
    if (hue < kHlsMax * 2 / 3)
        return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
    return n1;
}

} // namespace

Hls RgbToHls(int r, int g, int b) {
    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    Hls out;
    out.lightness = ((hi + lo) * kHlsMax + kRgbMax) / (2 * kRgbMax);
    if (hi == lo) {
        out.hue = kUndefinedHue;
        return out;
    }
    const int spread = hi - lo;
    if (out.lightness <= kHlsMax / 2)
        out.saturation = (spread * kHlsMax + (hi + lo) / 2) / (hi + lo);
    else
        out.saturation = (spread * kHlsMax + (2 * kRgbMax - hi - lo) / 2) / (2 * kRgbMax - hi - lo);
    const int dr = ((hi - r) * (kHlsMax / 6) + spread / 2) / spread;
    const int dg = ((hi - g) * (kHlsMax / 6) + spread / 2) / spread;
    const int db = ((hi - b) * (kHlsMax / 6) + spread / 2) / spread;
    int hue;
    if (r == hi)
        hue = db - dg;
    else if (g == hi)
        hue = kHlsMax / 3 + dr - db;
    else
        hue = kHlsMax * 2 / 3 + dg - dr;
    if (hue < 0)
        hue += kHlsMax;
    if (hue > kHlsMax)
        hue -= kHlsMax;
    out.hue = hue;
    return out;
}

Rgb HlsToRgb(int hue, int lightness, int saturation) {
    if (saturation == 0) {
        const int v = lightness * kRgbMax / kHlsMax;
        return {v, v, v};
    }
    const int n2 = lightness <= kHlsMax / 2
                       ? (lightness * (kHlsMax + saturation) + kHlsMax / 2) / kHlsMax
                       : lightness + saturation - (lightness * saturation + kHlsMax / 2) / kHlsMax;
    const int n1 = 2 * lightness - n2;
    auto channel = [&](int h) {
        return std::clamp((HueToChannel(n1, n2, h) * kRgbMax + kHlsMax / 2) / kHlsMax, 0, kRgbMax);
    };
    return {channel(hue + kHlsMax / 3), channel(hue), channel(hue - kHlsMax / 3)};
}

} // namespace limner
