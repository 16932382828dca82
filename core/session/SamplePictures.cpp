/*
 * Computes the two start-up pictures pixel by pixel, so no image files are needed. The landscape
 * is made first because the sketch is derived from its brightness changes. Colours are worked out
 * in plain ints that may leave the byte range, and Put clamps them when they are stored. There is
 * no randomness, so each call gives the same pictures.
 */
#include "session/SamplePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace limner {
namespace {

constexpr int kWidth = 440;
constexpr int kHeight = 300;

// Linear blend in integers: Mix(92, 250, 80, 160) is 92 + 158 * 80 / 160 = 171. A t above scale
// runs on past b, which the clamp in Put absorbs.
int Mix(int a, int b, int t, int scale) { return a + (b - a) * t / scale; }

// Pixels are stored blue first, although the arguments come red first.
void Put(std::uint8_t* p, int r, int g, int b) {
    p[0] = std::uint8_t(std::clamp(b, 0, 255));
    p[1] = std::uint8_t(std::clamp(g, 0, 255));
    p[2] = std::uint8_t(std::clamp(r, 0, 255));
}

// Ridge heights of the far and near hills at column x.
int FarRidge(int x) { return 140 + int(18 * std::sin(x * 0.021) + 9 * std::sin(x * 0.057 + 1.3)); }
int NearRidge(int x) { return 182 + int(14 * std::sin(x * 0.013 + 2.1) + 6 * std::sin(x * 0.049)); }
constexpr int kShore = 222;

// A small landscape in code: sky, sun, two ranges of hills and a lake that mirrors them.
Bitmap MakeLandscape() {
    Bitmap b(kWidth, kHeight);
    const int sunX = 310, sunY = 88, sunR = 24;
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = b.row(y);
        for (int x = 0; x < kWidth; ++x) {
            // Row 230 shows row 214. The last row, 299, maps to 145, so the mirrored row never
            // becomes negative.
            const int sy = y < kShore ? y : 2 * kShore - y; // mirrored row in the lake
            int r, g, bl;
            if (sy < FarRidge(x)) {
                r = Mix(92, 250, sy, 160);
                g = Mix(142, 214, sy, 160);
                bl = Mix(212, 170, sy, 160);
                const int dx = x - sunX, dy = sy - sunY;
                // Squared distances decide between disc and halo, so the square root is taken only
                // inside the halo. There the glow fades from 66 at the rim of the disc to 0 at
                // distance 90; at distance 50 it is 40 and adds 20 to red.
                const int d2 = dx * dx + dy * dy;
                if (d2 < sunR * sunR) {
                    r = 255, g = 246, bl = 214;
                } else if (d2 < 90 * 90) {
                    const int glow = 90 - int(std::sqrt(double(d2)));
                    r += glow / 2, g += glow / 3, bl += glow / 8;
                }
            } else if (sy < NearRidge(x)) {
                const int t = sy - FarRidge(x);
                r = 86 + t / 3, g = 104 + t / 3, bl = 136 + t / 4;
            } else {
                const int t = std::min(sy - NearRidge(x), 60);
                r = 70 + t, g = 118 + t / 2, bl = 52 + t / 4;
                // A row of dark pines along the near ridge.
                const int tx = x % 23, depth = sy - NearRidge(x);
                // Each tree sits in a 23-pixel cell and widens downwards: at depth 0 only the
                // centre column passes, at depth 25 eight columns on either side do. The middle
                // cell of each three stays empty.
                if (depth < 26 && std::abs(tx - 11) * 3 < depth + 2 && (x / 23) % 3 != 1)
                    r = 38, g = 70, bl = 40;
            }
            if (y >= kShore) { // water: darker, bluer, with ripples
                // Dashes 13 pixels wide on each sixth row, one in four lit. Adding y shifts the
                // pattern by two dashes from one such row to the next.
                const int ripple = ((y % 6) == 0 && (x / 13 + y) % 4 == 0) ? 14 : 0;
                r = r * 6 / 10 + 10 + ripple;
                g = g * 7 / 10 + 20 + ripple;
                bl = bl * 8 / 10 + 40 + ripple;
            }
            Put(row + 3 * x, r, g, bl);
        }
    }
    return b;
}

// The weights add up to 256, so the shift by 8 keeps the result within 0 to 255. They follow the
// blue, green, red byte order.
int Luma(const std::uint8_t* p) { return (p[0] * 29 + p[1] * 150 + p[2] * 77) >> 8; }

// A light pencil rendering of the photo: pale paper tone plus dark lines where the photo changes.
Bitmap MakeSketch(const Bitmap& photo) {
    Bitmap b(photo.width(), photo.height());
    for (int y = 0; y < photo.height(); ++y) {
        const std::uint8_t* above = photo.row(std::max(y - 1, 0));
        const std::uint8_t* here = photo.row(y);
        const std::uint8_t* below = photo.row(std::min(y + 1, photo.height() - 1));
        std::uint8_t* out = b.row(y);
        for (int x = 0; x < photo.width(); ++x) {
            // Neighbours are held inside the picture, so at a border the pixel itself stands in
            // for the missing one.
            const int l = std::max(x - 1, 0) * 3, r = std::min(x + 1, photo.width() - 1) * 3;
            const int gx = Luma(here + r) - Luma(here + l);
            const int gy = Luma(below + 3 * x) - Luma(above + 3 * x);
            const int edge = std::min(255, (std::abs(gx) + std::abs(gy)) * 3);
            // Flat areas lie between 200 for black and 251 for white; a strong edge can push the
            // tone below zero, which Put clamps to black.
            const int tone = 200 + Luma(here + 3 * x) / 5 - edge;
            const int grain = ((x * 13 + y * 7) % 17 == 0) ? 8 : 0;
            const int v = tone - grain;
            Put(out + 3 * x, v, v, v - 6);
        }
    }
    return b;
}

} // namespace

SamplePictures LoadSamplePictures() {
    SamplePictures s;
    s.photo = MakeLandscape();
    s.drawing = MakeSketch(s.photo);
    return s;
}

} // namespace limner
