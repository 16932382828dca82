/*
 * Converts between RGB and 240-step hue, lightness and saturation twice over: once in pure
 * integers, once in floating point. Both ways in take lightness from max + min, saturation from
 * the spread, and hue from how far each channel lies below the largest. Both ways back turn
 * lightness and saturation into a low and a high level, then read red, green and blue off one ramp
 * at hues a third of the circle apart. The two versions round at different points, so their
 * results can differ by one and should not be mixed.
 */
#include "imaging/ColourHls.h"

#include <algorithm>
#include <cmath>

namespace limner {

namespace {

constexpr int kHlsMax = 240;
constexpr int kRgbMax = 255;
// This is 160, which pure blue has as well; only a saturation of 0 marks a grey.
constexpr int kUndefinedHue = kHlsMax * 2 / 3;

// One channel of the inverse: the hue picks a point on the ramp from n1 to n2 and back.
int HueToChannel(int n1, int n2, int hue) {
    // Callers shift the hue by at most 80, so one turn is enough for hues of 0..240.
    if (hue < 0)
        hue += kHlsMax;
    if (hue > kHlsMax)
        hue -= kHlsMax;
    // The ramp climbs from n1 to n2 over 0..40, stays at n2 up to 120, falls back by 160 and then
    // stays at n1. The added 20 is half the divisor 40.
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
    // Greys must leave here: the spread divides below, and for black or white so would a zero sum.
    if (hi == lo) {
        out.hue = kUndefinedHue;
        return out;
    }
    const int spread = hi - lo;
    // For (200, 100, 50), max + min is 250 and the spread 150: lightness is 60255 / 510 = 118,
    // saturation 36125 / 250 = 144.
    if (out.lightness <= kHlsMax / 2)
        out.saturation = (spread * kHlsMax + (hi + lo) / 2) / (hi + lo);
    else
        out.saturation = (spread * kHlsMax + (2 * kRgbMax - hi - lo) / 2) / (2 * kRgbMax - hi - lo);
    // Each is a distance below the largest channel, scaled to 0..40. For (200, 100, 50) they are
    // 0, 27 and 40, so the hue is 40 - 27 = 13.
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
    // Reds that lean towards blue come out negative: (255, 0, 128) gives 20 - 40 = -20, hence 220.
    if (hue < 0)
        hue += kHlsMax;
    if (hue > kHlsMax)
        hue -= kHlsMax;
    out.hue = hue;
    return out;
}

Rgb HlsToRgb(int hue, int lightness, int saturation) {
    if (saturation == 0) {
        // Truncates, while the coloured path rounds: grey 128 has lightness 120 and comes back as
        // 127.
        const int v = lightness * kRgbMax / kHlsMax;
        return {v, v, v};
    }
    const int n2 = lightness <= kHlsMax / 2
                       ? (lightness * (kHlsMax + saturation) + kHlsMax / 2) / kHlsMax
                       : lightness + saturation - (lightness * saturation + kHlsMax / 2) / kHlsMax;
    // The two levels lie evenly around the lightness. Hue 13, lightness 118, saturation 144 give
    // 189 and 47, and so (201, 99, 50): a round trip may shift channels by one.
    const int n1 = 2 * lightness - n2;
    auto channel = [&](int h) {
        return std::clamp((HueToChannel(n1, n2, h) * kRgbMax + kHlsMax / 2) / kHlsMax, 0, kRgbMax);
    };
    return {channel(hue + kHlsMax / 3), channel(hue), channel(hue - kHlsMax / 3)};
}

namespace {

// Sums and quotients are formed in extended precision (long double) and rounded to double
// wherever the helpers keep a value, so that halves land where the helpers put them.
using Extended = long double;

constexpr Extended kHlsScale = 240;
constexpr Extended kRgbScale = 255;

int Round(double v) { return int(std::nearbyint(v)); }

// One channel from the two "magic" levels and a hue that may lie a third of the circle outside.
int HueToLevel(double low, double high, double hue) {
    if (hue < 0)
        hue = double(hue + kHlsScale);
    if (hue > kHlsScale)
        hue = double(hue - kHlsScale);
    double v;
    if (hue < kHlsScale / 6)
        v = double(low + ((Extended(high) - low) * hue + kHlsScale / 12) / (kHlsScale / 6));
    else if (hue < kHlsScale / 2)
        v = high;
    else if (hue < kHlsScale * 2 / 3)
        v = double(low + ((Extended(high) - low) * (kHlsScale * 2 / 3 - hue) + kHlsScale / 12) / (kHlsScale / 6));
    else
        v = low;
    return Round(v);
}

// The cap matters for ordinary colours too: a full level of 240 scales to 255.5 in HlsToColour,
// which would round to 256.
int ChannelByte(double v) { return v > 255 ? 255 : Round(v); }

} // namespace

Hls ColourToHls(Colour rgb) {
    const int r = RedOf(rgb), g = GreenOf(rgb), b = BlueOf(rgb);
    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    const double l = double((Extended(hi + lo) * kHlsScale + kRgbScale) / (2 * kRgbScale));
    if (hi == lo)
        return {160, Round(l), 0};
    const Extended spread = hi - lo;
    double s;
    // Tests the unrounded lightness: a max + min of 254 gives 120.03 and takes the second formula,
    // where RgbToHls has 120 and takes the first.
    if (l <= kHlsScale / 2)
        s = double((spread * kHlsScale + Extended(hi + lo) / 2) / Extended(hi + lo));
    else
        s = double((spread * kHlsScale + Extended(2 * 255 - hi - lo) / 2) / Extended(2 * 255 - hi - lo));
    // The added half cancels out in the differences below, so the hue is rounded once, at the
    // return, not per channel as in RgbToHls.
    const Extended rd = (Extended(hi - r) * (kHlsScale / 6) + spread / 2) / spread;
    const Extended gd = (Extended(hi - g) * (kHlsScale / 6) + spread / 2) / spread;
    const Extended bd = (Extended(hi - b) * (kHlsScale / 6) + spread / 2) / spread;
    double h;
    if (r == hi)
        h = double(bd - gd);
    else if (g == hi)
        h = double(kHlsScale / 3 + rd - bd);
    else
        h = double(kHlsScale * 2 / 3 + gd - rd);
    if (h < 0)
        h = double(h + kHlsScale);
    if (h > kHlsScale)
        h = double(h - kHlsScale);
    return {Round(h), Round(l), Round(s)};
}

Colour HlsToColour(Hls hls) {
    const int hue = hls.hue, lum = hls.lightness, sat = hls.saturation;
    double r, g, b;
    if (sat == 0) {
        r = g = b = double(Extended(lum * 255) / kHlsScale);
    } else {
        double high;
        if (lum <= kHlsScale / 2)
            high = double((Extended(lum * (240 + sat)) + kHlsScale / 2) / kHlsScale);
        else
            high = double(lum + sat - (Extended(lum * sat) + kHlsScale / 2) / kHlsScale);
        const double low = double(2 * lum - Extended(high));
        // HueToLevel has already rounded the level to a whole number before it is scaled to 0..255
        // here.
        r = double((Extended(HueToLevel(low, high, double(hue + kHlsScale / 3))) * kRgbScale + kHlsScale / 2) / kHlsScale);
        g = double((Extended(HueToLevel(low, high, hue)) * kRgbScale + kHlsScale / 2) / kHlsScale);
        b = double((Extended(HueToLevel(low, high, double(hue - kHlsScale / 3))) * kRgbScale + kHlsScale / 2) / kHlsScale);
    }
    return MakeColour(ChannelByte(r), ChannelByte(g), ChannelByte(b));
}

} // namespace limner
