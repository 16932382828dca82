/*
 * Draws the icon twice from shared constants: as SVG elements, and as pixels sampled from a
 * function that gives the colour of a point. For the PNG files, SavePngIcon asks PointColour about
 * many points per pixel and averages the answers; PointColour combines the shape tests above it.
 * SaveSvgIcon writes the same shapes as text. Some measures, such as the tile's bounds and the
 * curve of the near hill, are plain numbers in both paths, so a change to one has to be made in
 * the other.
 */
#include "Output.h"
#include "Pictures.h"
#include "Raster.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// The application's icon for the desktop: a paper tile holding a little landscape whose left half
// is already a pencil hatching and whose right half is still the coloured photo. One description
// in a 256-unit square gives both the scalable SVG and the PNG sizes, so they always agree.
namespace picturegen {

namespace {

// A point in icon units, with y growing downwards as in SVG and in the pixel rows.
struct P {
    double x, y;
};

constexpr double kUnits = 256;
const P kSun{176, 86};
constexpr double kSunRadius = 32;
// The first seven points are the ridge from left to right, and the last two close the shape along
// the bottom. OnRidge stops at the first point with y = 240 and SaveSvgIcon drops the last two, so
// new ridge points belong before those and above 240.
const std::vector<P> kHills = {{16, 196}, {58, 150}, {96, 132}, {134, 164}, {168, 136}, {198, 116},
                               {240, 150}, {240, 240}, {16, 240}};
constexpr double kSplit = 124;           // left of it: hatching; right of it: colour
constexpr double kHatchSpacing = 14, kHatchWidth = 5;

// Components must stay within 0 to 255, since Hex prints each as two digits.
struct Colour {
    int r, g, b;
};
const Colour kPaper{246, 241, 230}, kRim{58, 63, 71}, kGraphite{82, 86, 92}, kSunColour{236, 138, 56},
    kHillColour{70, 138, 206}, kNearHill{52, 112, 84};

bool InRoundRect(double x, double y) {
    const double x0 = 16, y0 = 16, x1 = 240, y1 = 240, r = 44;
    // The centre is the nearest point of the inner square from 60 to 196, so one distance test
    // serves both corners and straight sides. For (16, 128) it is (60, 128), 44 away and just
    // inside; for (16, 16) it is (60, 60), about 62 away and outside.
    const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r && x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

// Counts the edges crossed to the right of the point; an odd number means inside. j trails i and
// starts at the last point, which adds the closing edge. Testing both ends with the same > counts
// a shared corner once and skips level edges, so the division never meets a zero height.
bool InPolygon(const std::vector<P>& p, double x, double y) {
    bool inside = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            inside = !inside;
    return inside;
}

// A second, nearer hill: the lower band of the landscape.
bool InNearHill(double x, double y) { return y > 206 - 18 * std::sin((x - 16) / 224 * kPi); }

// Clamping t makes points beyond an end measure to that end, which gives the ridge round ends and
// joins. a and b must differ, or the division is by zero.
double SegmentDistance(P p, P a, P b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = Clamp01(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The ridge of the far hills, drawn as a pencil line on the left.
constexpr double kRidgeWidth = 6;
bool OnRidge(double x, double y) {
    for (std::size_t i = 0; i + 1 < kHills.size() && kHills[i + 1].y < 240; ++i)
        if (SegmentDistance({x, y}, kHills[i], kHills[i + 1]) <= kRidgeWidth / 2)
            return true;
    // This measures straight up and down and not at right angles to the curve. The slope is at
    // most about 0.25, so the line comes out no more than some 3 percent thinner than kRidgeWidth.
    return std::abs(y - (206 - 18 * std::sin((x - 16) / 224 * kPi))) <= kRidgeWidth / 2;
}

bool OnHatch(double x, double y) {
    // (x + y) / sqrt(2) is the distance along the diagonal, so the stripes run across it. At (30,
    // 30) it is 42.4, leaving 0.4 and a painted point; at (28, 28) it is 39.6, leaving 11.6 and a
    // gap.
    const double u = std::fmod((x + y) / std::sqrt(2.0), kHatchSpacing);
    return u >= 0 && u < kHatchWidth;
}

// The colour of one point of the icon, with its coverage (0 outside the tile).
bool PointColour(double x, double y, Colour& c) {
    const double rimWidth = 7;
    if (!InRoundRect(x, y))
        return false;
    // A point is on the rim if a step of 7 units in one of four directions leaves the tile: from
    // (20, 128) the step left reaches 13, outside, while from (24, 128) it reaches 17, still
    // inside.
    const bool rim = !InRoundRect(x - rimWidth, y) || !InRoundRect(x + rimWidth, y) || !InRoundRect(x, y - rimWidth) ||
                     !InRoundRect(x, y + rimWidth);
    c = kPaper;
    const bool sun = (x - kSun.x) * (x - kSun.x) + (y - kSun.y) * (y - kSun.y) <= kSunRadius * kSunRadius;
    const bool hill = InPolygon(kHills, x, y), near = hill && InNearHill(x, y);
    if (x < kSplit) {
        // Reflecting y turns the stripes the other way for the near hill, and adding two tile
        // heights keeps the sum positive as fmod needs. The ridge is tested without hill, so its
        // line can spread to both sides of the outline.
        if ((hill && OnHatch(x, y)) || (near && OnHatch(x, 2 * kUnits - y)) || OnRidge(x, y))
            c = kGraphite;
    } else {
        if (sun)
            c = kSunColour;
        // Tested after the sun so that the hills cover its lower part; the rim follows last and
        // covers everything.
        if (hill)
            c = near ? kNearHill : kHillColour;
    }
    if (rim)
        c = kRim;
    return true;
}

void SavePngIcon(int size, const std::string& path) {
    constexpr int kSub = 6; // samples per pixel side
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    Colour c;
                    // Samples sit in the middle of a 6 x 6 grid inside the pixel and are scaled to
                    // icon units. At size 16 a pixel spans 16 units and its first sample lies at
                    // 1.33.
                    const double ux = (x + (sx + 0.5) / kSub) * kUnits / size, uy = (y + (sy + 0.5) / kSub) * kUnits / size;
                    if (!PointColour(ux, uy, c))
                        continue;
                    r += c.r, g += c.g, b += c.b, a += 1;
                }
            const double n = kSub * kSub;
            // Colour is averaged over the samples that hit the tile, and coverage goes into alpha
            // alone, so border pixels do not darken. With 9 of 36 hits the colour is the mean of
            // those 9 and alpha is 63.75 before ToByte. Without hits the test avoids dividing by
            // zero.
            rgba.push_back(a ? ToByte(r / a) : 0);
            rgba.push_back(a ? ToByte(g / a) : 0);
            rgba.push_back(a ? ToByte(b / a) : 0);
            rgba.push_back(ToByte(a / n * 255));
        }
    SavePngRgba(size, size, rgba, path);
}

std::string Hex(Colour c) {
    // Room for the hash sign, six digits and the closing zero; kPaper becomes #f6f1e6.
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
    return s;
}

std::string Points(const std::vector<P>& p) {
    std::string s;
    for (const P& q : p)
        s += std::to_string(int(q.x)) + "," + std::to_string(int(q.y)) + " ";
    // Removes the space after the last pair, so p must not be empty. Coordinates lose any fraction
    // in the conversion above.
    s.pop_back();
    return s;
}

// The nearer hill's top edge sampled along x.
std::string NearHillRidge() {
    std::string d;
    // Steps of 8 land exactly on 240, giving 29 points. The straight pieces stay within about 0.03
    // units of the true curve.
    for (int x = 16; x <= 240; x += 8) {
        const double y = 206 - 18 * std::sin((x - 16) / 224.0 * kPi);
        d += (x == 16 ? "M" : " L") + std::to_string(x) + "," + std::to_string(int(std::lround(y * 10)) / 10.0);
    }
    return d;
}

// The nearer hill's area: its ridge closed along the bottom.
std::string NearHillPath() { return NearHillRidge() + " L240,240 L16,240 Z"; }

void SaveSvgIcon(const std::string& path) {
    std::ofstream out(path);
    // SVG paints in document order, so the elements follow the layering in PointColour: paper,
    // then hatching and ridges on the left, sun before hills on the right, and the rim at the end.
    // The rim's stroke is centred on its outline, so that rectangle is inset by half of 7: 16 +
    // 3.5 = 19.5, with a radius of 44 - 3.5 = 40.5.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        << "  <title>Limnerhaven</title>\n"
        << "  <defs>\n"
        << "    <clipPath id=\"tile\"><rect x=\"16\" y=\"16\" width=\"224\" height=\"224\" rx=\"44\"/></clipPath>\n"
        << "    <clipPath id=\"left\"><rect x=\"0\" y=\"0\" width=\"" << kSplit << "\" height=\"256\"/></clipPath>\n"
        << "    <clipPath id=\"right\"><rect x=\"" << kSplit << "\" y=\"0\" width=\"" << 256 - kSplit
        << "\" height=\"256\"/></clipPath>\n"
        << "    <clipPath id=\"hills\"><polygon points=\"" << Points(kHills) << "\"/></clipPath>\n"
        << "    <pattern id=\"hatch\" patternUnits=\"userSpaceOnUse\" width=\"" << kHatchSpacing << "\" height=\""
        << kHatchSpacing << "\" patternTransform=\"rotate(45)\"><rect width=\"" << kHatchWidth << "\" height=\""
        << kHatchSpacing << "\" fill=\"" << Hex(kGraphite) << "\"/></pattern>\n"
        << "    <pattern id=\"crosshatch\" patternUnits=\"userSpaceOnUse\" width=\"" << kHatchSpacing
        << "\" height=\"" << kHatchSpacing << "\" patternTransform=\"rotate(-45)\"><rect width=\"" << kHatchWidth
        << "\" height=\"" << kHatchSpacing << "\" fill=\"" << Hex(kGraphite) << "\"/></pattern>\n"
        << "  </defs>\n"
        << "  <g clip-path=\"url(#tile)\">\n"
        << "    <rect x=\"16\" y=\"16\" width=\"224\" height=\"224\" fill=\"" << Hex(kPaper) << "\"/>\n"
        << "    <g clip-path=\"url(#left)\">\n"
        << "      <polygon points=\"" << Points(kHills) << "\" fill=\"url(#hatch)\"/>\n"
        << "      <path clip-path=\"url(#hills)\" d=\"" << NearHillPath() << "\" fill=\"url(#crosshatch)\"/>\n"
        << "      <polyline points=\"" << Points({kHills.begin(), kHills.end() - 2}) << "\" fill=\"none\" stroke=\""
        << Hex(kGraphite) << "\" stroke-width=\"" << kRidgeWidth << "\" stroke-linejoin=\"round\"/>\n"
        << "      <path d=\"" << NearHillRidge() << "\" fill=\"none\" stroke=\"" << Hex(kGraphite)
        << "\" stroke-width=\"" << kRidgeWidth << "\"/>\n"
        << "    </g>\n"
        << "    <g clip-path=\"url(#right)\">\n"
        << "      <circle cx=\"" << kSun.x << "\" cy=\"" << kSun.y << "\" r=\"" << kSunRadius << "\" fill=\""
        << Hex(kSunColour) << "\"/>\n"
        << "      <polygon points=\"" << Points(kHills) << "\" fill=\"" << Hex(kHillColour) << "\"/>\n"
        << "      <path clip-path=\"url(#hills)\" d=\"" << NearHillPath() << "\" fill=\"" << Hex(kNearHill)
        << "\"/>\n"
        << "    </g>\n"
        << "  </g>\n"
        << "  <rect x=\"19.5\" y=\"19.5\" width=\"217\" height=\"217\" rx=\"40.5\" fill=\"none\" stroke=\"" << Hex(kRim)
        << "\" stroke-width=\"7\"/>\n"
        << "</svg>\n";
}

} // namespace

// Each PNG size is sampled anew from the shapes and not scaled from a larger one; the 512 size
// alone takes over nine million calls of PointColour. The directory has to exist, because opening
// the SVG stream does not create it.
void MakeAppIcon(const std::string& dir) {
    SaveSvgIcon(dir + "/limnerhaven.svg");
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512})
        SavePngIcon(size, dir + "/limnerhaven-" + std::to_string(size) + ".png");
}

} // namespace picturegen
