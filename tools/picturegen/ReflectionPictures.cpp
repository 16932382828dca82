#include "Output.h"
#include "Pictures.h"
#include "Raster.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace picturegen {

namespace {

struct Light {
    double r, g, b;
};

// A straight-alpha RGBA picture built from an alpha function and one colour.
void SaveGlow(int w, int h, Light colour, const std::function<double(double, double)>& alpha, const std::string& path) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Four samples per pixel, so the slanted edges are smooth.
            double a = 0;
            for (double dy : {0.25, 0.75})
                for (double dx : {0.25, 0.75})
                    a += alpha(x + dx, y + dy) / 4;
            rgba.push_back(ToByte(colour.r));
            rgba.push_back(ToByte(colour.g));
            rgba.push_back(ToByte(colour.b));
            rgba.push_back(ToByte(Clamp01(a) * 255));
        }
    SavePngRgba(w, h, rgba, path);
}

// The gloss over the left part of the tool bar: a band along the top (or, fromBottom, along the
// bottom) whose inner edge curves slowly, fading out to the right, crossed by two slanted streaks
// of light.
void Gloss(double strength, Light colour, bool fromBottom, const std::string& path) {
    const int w = 720, h = 50;
    SaveGlow(w, h, colour,
             [=](double x, double y) {
                 const double yy = fromBottom ? h - y : y;                // distance from the band's side
                 const double edge = 20 + 6 * (x / w);                    // the band's inner edge
                 const double band = (1 - Smoothstep(edge - 8, edge, yy)) * (0.55 + 0.45 * (1 - yy / edge));
                 const double fade = 1 - Smoothstep(w * 0.35, w, x);      // gone at the right end
                 const double u = x - 0.55 * (h - y);                     // along the slant
                 const double streak =
                     std::exp(-std::pow((u - 150) / 11, 2)) + 0.6 * std::exp(-std::pow((u - 182) / 5, 2));
                 const double edgeLine = yy < 1 ? 0.6 : 0;                // a bright first row
                 return strength * (band * fade + 0.9 * streak * fade + edgeLine * fade);
             },
             path);
}

// The glow behind the zoom controls at the right end: light coming up from below the tool bar.
void Glow(double strength, Light colour, const std::string& path) {
    const int w = 320, h = 50;
    SaveGlow(w, h, colour,
             [=](double x, double y) {
                 const double dx = (x - w * 0.62) / (w * 0.55), dy = (y - h * 1.15) / (h * 0.95);
                 const double d = std::sqrt(dx * dx + dy * dy);
                 const double fromLeft = Smoothstep(0, w * 0.25, x);
                 return strength * std::pow(Clamp01(1 - d), 1.6) * fromLeft;
             },
             path);
}

} // namespace

void MakeReflections(const std::string& dir) {
    Gloss(0.15, {255, 255, 255}, false, dir + "/reflection1.png");  // Charcoal: white light from above
    Glow(0.34, {76, 155, 232}, dir + "/reflection2.png");
    Gloss(0.13, {59, 115, 185}, true, dir + "/reflection3.png");    // Slate: a cool tint from below
    Glow(0.26, {59, 115, 185}, dir + "/reflection4.png");
}

} // namespace picturegen
