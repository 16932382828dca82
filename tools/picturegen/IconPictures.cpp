/*
 * Builds small icons from distance functions and writes them as PNG files with transparency.
 * Factories such as Line, Ring and Polygon return closures giving the distance from a point to a
 * shape, and Union and Minus combine them. Icon turns that distance into pixel coverage and blends
 * it over what the canvas already holds, so the order of the calls is the stacking order. DrawIcon
 * maps a number to a picture; MakeIcons runs it for the numbered set and draws the remaining
 * pictures itself. Coordinates are canvas pixels with y down and are not scaled to the canvas
 * size.
 */
#include "Output.h"
#include "Pictures.h"
#include "Raster.h"

#include <array>
#include <functional>
#include <string>

namespace picturegen {

namespace {

// Icons are drawn from signed distance functions (negative inside), anti-aliased by distance.
using Sdf = std::function<double(double, double)>;

struct V2 {
    double x, y;
};

// Projects the point onto the line through a and b and clamps to the segment. When a and b
// coincide, the 1e-9 floor avoids dividing by zero and t becomes 0, which leaves the plain
// distance to a.
double SegDist(double px, double py, V2 a, V2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = Clamp01(((px - a.x) * dx + (py - a.y) * dy) / std::max(1e-9, dx * dx + dy * dy));
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Measuring to the nearest segment gives round ends and round joints. The points are captured by
// value because the closure outlives this call. With fewer than two points the distance stays huge
// and nothing gets painted.
Sdf Line(std::vector<V2> pts, double w) {
    return [pts, w](double x, double y) {
        double d = 1e9;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, SegDist(x, y, pts[i], pts[i + 1]));
        return d - w / 2;
    };
}

// The line straddles the radius: r 8 and w 2.2 are negative from 6.9 to 9.1 pixels off the centre.
Sdf Ring(V2 c, double r, double w) {
    return [=](double x, double y) { return std::abs(std::hypot(x - c.x, y - c.y) - r) - w / 2; };
}

Sdf Disc(V2 c, double r) {
    return [=](double x, double y) { return std::hypot(x - c.x, y - c.y) - r; };
}

// Arc from angle a0 to a1 (radians, y down, increasing clockwise on screen), round ends.
Sdf Arc(V2 c, double r, double a0, double a1, double w) {
    return [=](double x, double y) {
        // atan2 gives -pi..pi, so the angle is moved by whole turns into the turn that starts at
        // lo. For an arc from 0 to pi, a point straight above the centre goes from -pi/2 to 3pi/2,
        // falls past hi, and is measured to the nearer end cap instead of the ring.
        double a = std::atan2(y - c.y, x - c.x);
        double lo = std::min(a0, a1), hi = std::max(a0, a1);
        while (a < lo) a += 2 * kPi;
        while (a > lo + 2 * kPi) a -= 2 * kPi;
        if (a <= hi) return std::abs(std::hypot(x - c.x, y - c.y) - r) - w / 2;
        const V2 e0{c.x + r * std::cos(a0), c.y + r * std::sin(a0)}, e1{c.x + r * std::cos(a1), c.y + r * std::sin(a1)};
        return std::min(std::hypot(x - e0.x, y - e0.y), std::hypot(x - e1.x, y - e1.y)) - w / 2;
    };
}

// Shrinks the box by rad, measures to that inner box, then subtracts rad to round the corners. The
// hypot term counts outside, the min term inside. For a box 0..10 with rad 2, the centre gives -3
// - 2 = -5 and the point (12, 5) gives 4 - 2 = 2.
double RoundRectDist(double x, double y, double x0, double y0, double x1, double y1, double rad) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2 - rad, hy = (y1 - y0) / 2 - rad;
    const double qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - rad;
}

Sdf Box(double x0, double y0, double x1, double y1, double rad, double w) {
    return [=](double x, double y) { return std::abs(RoundRectDist(x, y, x0, y0, x1, y1, rad)) - w / 2; };
}

Sdf FilledBox(double x0, double y0, double x1, double y1, double rad) {
    return [=](double x, double y) { return RoundRectDist(x, y, x0, y0, x1, y1, rad); };
}

// Takes the distance to the nearest edge, with its sign from counting the edges crossed to the
// right of the point. The strict comparison on both ends counts a shared vertex once and skips
// horizontal edges, so the division never sees equal y values. Starting j at the last point closes
// the outline.
Sdf Polygon(std::vector<V2> p) {
    return [p](double x, double y) {
        double d = 1e9;
        bool inside = false;
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            d = std::min(d, SegDist(x, y, p[j], p[i]));
            if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                inside = !inside;
        }
        return inside ? -d : d;
    };
}

Sdf Union(std::vector<Sdf> parts) {
    return [parts](double x, double y) {
        double d = 1e9;
        for (const Sdf& s : parts) d = std::min(d, s(x, y));
        return d;
    };
}

// Cuts b out of a.
Sdf Minus(Sdf a, Sdf b, double gap) {
    // Where b is less than gap the second term is positive, so b is removed together with a margin
    // of gap pixels around it.
    return [=](double x, double y) { return std::max(a(x, y), -(b(x, y) - gap)); };
}

// Colour channels run 0..255 and are not multiplied by alpha; alpha runs 0..1.
struct Rgba {
    double r, g, b, a;
};

class Icon {
public:
    explicit Icon(int size) : n_(size), px_(std::size_t(size) * size, Rgba{0, 0, 0, 0}) {}

    // A layer with a soft dark rim, so that light lines also read on a light window.
    void layer(const Sdf& s, Rgba colour, bool rim = true) {
        if (rim) paint(s, {24, 27, 32, 0.78}, 1.1);
        paint(s, colour, 0);
    }
    void paint(const Sdf& s, Rgba c, double grow) {
        for (int y = 0; y < n_; ++y)
            for (int x = 0; x < n_; ++x) {
                // Sampled at the pixel's centre, coverage ramps over one pixel: full at d = -0.5,
                // half on the edge, none at 0.5. A positive grow widens the shape by that many
                // pixels.
                const double d = s(x + 0.5, y + 0.5) - grow;
                const double cov = Clamp01(0.5 - d) * c.a;
                // Besides saving work, this keeps a above zero for the divisions below.
                if (cov <= 0) continue;
                Rgba& p = px_[std::size_t(y) * n_ + x];
                // Blends straight colours, so they are weighted by alpha and divided by the
                // result. Coverage 0.5 of red 232 over red 24 at alpha 0.78 gives alpha 0.89 and
                // red (116 + 9.36) / 0.89, about 141.
                const double a = cov + p.a * (1 - cov);
                p.r = (c.r * cov + p.r * p.a * (1 - cov)) / a;
                p.g = (c.g * cov + p.g * p.a * (1 - cov)) / a;
                p.b = (c.b * cov + p.b * p.a * (1 - cov)) / a;
                p.a = a;
            }
    }
    void save(const std::string& path) const {
        std::vector<std::uint8_t> rgba;
        for (const Rgba& p : px_) {
            rgba.push_back(ToByte(p.r));
            rgba.push_back(ToByte(p.g));
            rgba.push_back(ToByte(p.b));
            rgba.push_back(ToByte(p.a * 255));
        }
        SavePngRgba(n_, n_, rgba, path);
    }

private:
    int n_;
    std::vector<Rgba> px_;
};

const Rgba kInk{232, 236, 241, 1};
const Rgba kOff{150, 154, 160, 0.75};
const Rgba kAccent{244, 166, 58, 1};
const Rgba kBlue{96, 168, 255, 1};
constexpr double kW = 2.2;   // line width at 32 pixels

// Marks placed in the lens are centred on (13.5, 13.5) and have to stay within its inner radius of
// 6.9.
Sdf Magnifier() {
    return Union({Ring({13.5, 13.5}, 8, kW), Line({{19.5, 19.5}, {26.5, 26.5}}, 3.6)});
}

Sdf UndoArrow(bool redo) {
    // A hook arrow: an arc coming back over the top, its head pointing left (undo) or right (redo).
    auto mirror = [redo](Sdf s) -> Sdf {
        // Redo flips the sampled x about the middle of a 32 pixel canvas, so the tip at 5.5 lands
        // at 26.5. On another canvas size the flip would be off centre.
        if (!redo) return s;
        return [s](double x, double y) { return s(32 - x, y); };
    };
    // Starts at the top, (17, 10), exactly where the tail begins, and runs clockwise to just past
    // the bottom.
    Sdf arc = Arc({17, 18}, 8, -kPi * 0.5, kPi * 0.55, kW);
    Sdf tail = Line({{17, 10}, {10, 10}}, kW);
    Sdf head = Polygon({{5.5, 10}, {11.5, 5}, {11.5, 15}});
    return mirror(Union({arc, tail, head}));
}

// Expects a 32 pixel canvas. Parts of one colour are joined in a Union so that they share one rim;
// as separate layers, a later part's rim would darken the earlier one where they touch.
void DrawIcon(int k, Icon& ic) {
    switch (k) {
    case 1:   // open: a folder with its flap lifted
        ic.layer(Union({Line({{4, 25}, {4, 8}, {12, 8}, {14.5, 11}, {24, 11}, {24, 14}}, kW),
                        Line({{4, 25}, {8.5, 15}, {28, 15}, {23.5, 25}, {4, 25}}, kW)}),
                 kInk);
        break;
    case 2:   // save: an arrow down into a tray
        ic.layer(Union({Line({{16, 4}, {16, 18}}, kW), Polygon({{10, 14}, {22, 14}, {16, 21}}),
                        Line({{5, 18}, {5, 26}, {27, 26}, {27, 18}}, kW)}),
                 kInk);
        ic.layer(Line({{10, 22.5}, {22, 22.5}}, 1.6), kAccent, false);
        break;
    case 3:   // copy: two sheets
        ic.layer(Box(11, 10, 26, 28, 2, kW), kInk);
        // The rear sheet is cut 2.2 pixels clear of the front one. Its rim, grown by 1.1, then
        // ends where the front sheet's line begins, 1.1 outside that sheet's edge, and does not
        // darken it.
        ic.layer(Minus(Box(5, 4, 20, 22, 2, kW), FilledBox(11, 10, 26, 28, 2), 2.2), kInk);
        break;
    case 4:   // paste: a clipboard
        ic.layer(Minus(Box(6, 6, 26, 28, 2.5, kW), FilledBox(11, 3, 21, 9, 1.5), 1.6), kInk);
        ic.layer(Box(11.5, 3.5, 20.5, 8.5, 1.5, kW), kInk);
        ic.layer(Union({Line({{11, 15}, {21, 15}}, 1.6), Line({{11, 19.5}, {21, 19.5}}, 1.6), Line({{11, 24}, {17, 24}}, 1.6)}),
                 kAccent, false);
        break;
    case 5:
        ic.layer(UndoArrow(false), kInk);
        break;
    case 6:
        ic.layer(UndoArrow(true), kInk);
        break;
    case 7:   // crop: two crossed corners
        ic.layer(Union({Line({{9, 3}, {9, 23}, {29, 23}}, kW), Line({{3, 9}, {23, 9}, {23, 29}}, kW)}), kInk);
        break;
    case 8:   // modify the source: three sliders
        ic.layer(Union({Line({{4, 8}, {28, 8}}, 1.8), Line({{4, 16}, {28, 16}}, 1.8), Line({{4, 24}, {28, 24}}, 1.8)}), kInk);
        ic.layer(Union({Disc({20, 8}, 3.2), Disc({10, 16}, 3.2), Disc({23, 24}, 3.2)}), kAccent);
        break;
    case 9: {   // drawing parameters: a pencil
        Sdf body = Polygon({{22.5, 3.5}, {28.5, 9.5}, {11, 27}, {5, 21}});
        Sdf tip = Polygon({{5, 21}, {11, 27}, {3, 29}});
        ic.layer(body, kAccent);
        // Painted after the body, whose edge it shares, so the tip's rim leaves a dark line
        // between wood and barrel.
        ic.layer(tip, {226, 196, 150, 1});
        ic.layer(Polygon({{3.8, 25.5}, {6.5, 28.2}, {3, 29}}), {40, 40, 44, 1}, false);
        ic.layer(Line({{20.5, 5.5}, {26.5, 11.5}}, 1.4), kInk, false);
        break;
    }
    case 10:   // add text: a serif T
        ic.layer(Union({Line({{6, 6}, {26, 6}}, 3), Line({{16, 6}, {16, 26}}, 3), Line({{11.5, 26.5}, {20.5, 26.5}}, 2.2),
                        Line({{6, 6}, {6, 10}}, 2.2), Line({{26, 6}, {26, 10}}, 2.2)}),
                 kInk);
        break;
    case 11:   // print: a printer with its sheet
        // The cut opens the printer's lower edge from x 6.5 to 25.5, so the sheet seems to pass
        // through.
        ic.layer(Union({Minus(Box(3.5, 12, 28.5, 23, 2.5, kW), FilledBox(8, 19, 24, 30, 0), 1.5),
                        Box(9, 4, 23, 12, 0.5, kW), Box(9, 19, 23, 28, 0.5, kW)}),
                 kInk);
        ic.layer(Disc({24.5, 15.5}, 1.3), kAccent, false);
        break;
    case 12:   // about: i in a circle
        ic.layer(Union({Ring({16, 16}, 12, kW), Line({{16, 14}, {16, 22.5}}, 2.6), Disc({16, 9.5}, 1.7)}), kInk);
        break;
    case 13:   // online help: ? in a circle
        ic.layer(Union({Ring({16, 16}, 12, kW), Arc({16, 12.5}, 4, -kPi, kPi * 0.45, 2.4), Line({{17.2, 16.3}, {16, 18.5}}, 2.4),
                        Disc({16, 23}, 1.6)}),
                 kBlue);
        break;
    case 14:   // a coffee
        // With y down, 0 to pi is the lower half circle; centre 14 and radius 8 make it meet the
        // sides at x 6 and 22.
        ic.layer(Union({Line({{6, 14}, {6, 22}}, kW), Arc({14, 22}, 8, 0, kPi, kW), Line({{22, 14}, {22, 22}}, kW),
                        Line({{5, 14}, {23, 14}}, kW), Arc({24.5, 18}, 3.2, -kPi / 2, kPi / 2, 1.8)}),
                 kInk);
        ic.layer(Union({Arc({10.5, 8}, 2.5, -kPi / 2, kPi / 2, 1.5), Arc({15.5, 7}, 2.5, -kPi / 2, kPi / 2, 1.5)}), kAccent,
                 false);
        break;
    case 15:
        ic.layer(Union({Magnifier(), Line({{9.5, 13.5}, {17.5, 13.5}}, kW)}), kInk);
        break;
    case 16:   // actual size: a square in the lens
        ic.layer(Union({Magnifier(), Box(10, 10, 17, 17, 0.5, 1.7)}), kInk);
        break;
    default:   // 17
        ic.layer(Union({Magnifier(), Line({{9.5, 13.5}, {17.5, 13.5}}, kW), Line({{13.5, 9.5}, {13.5, 17.5}}, kW)}), kInk);
        break;
    }
}

} // namespace

void MakeIcons(const std::string& dir) {
    for (int k = 1; k <= 17; ++k) {
        Icon ic(32);
        DrawIcon(k, ic);
        ic.save(dir + "/icon" + std::to_string(k) + ".png");
    }
    for (int k : {5, 6}) {   // the greyed twins shown while undo or redo is unavailable
        Icon ic(32);
        ic.layer(UndoArrow(k == 6), kOff, false);
        ic.save(dir + "/icon" + std::to_string(k) + "off.png");
    }
    {   // the brush window's size label: a small and a large dab
        Icon ic(24);
        ic.layer(Disc({6, 17.5}, 2.8), kInk);
        ic.layer(Ring({15, 10.5}, 6.2, 1.8), kInk);
        ic.layer(Disc({15, 10.5}, 3.2), kAccent, false);
        ic.save(dir + "/brush_size.png");
    }
    {   // its strength label: a drop, filled to its lower half
        Icon ic(24);
        // The triangle's base corners lie 6.44 from the disc's centre, just inside its radius of
        // 6.5, so the two outlines join without a step.
        Sdf drop = Union({Disc({12, 15}, 6.5), Polygon({{12, 2.5}, {6.2, 12.2}, {17.8, 12.2}})});
        // Everything above y 14.5 is cut away. The fill goes down first so that the outline covers
        // its edge.
        ic.paint(Minus(drop, FilledBox(0, 0, 24, 14.5, 0), 0), kAccent, 0);
        ic.layer([drop](double x, double y) { return std::abs(drop(x, y)) - 0.9; }, kInk);
        ic.save(dir + "/brush_strength.png");
    }
    {   // highlight under the icon beneath the mouse
        Icon ic(48);
        ic.paint(FilledBox(2, 2, 46, 46, 9), {96, 168, 255, 0.22}, 0);
        ic.paint(Box(2.5, 2.5, 45.5, 45.5, 9, 1.4), {120, 182, 255, 0.75}, 0);
        ic.save(dir + "/highlight.png");
    }
    {   // the hand over the pictures: an open hand, white with a dark outline; hot spot (15, 15)
        Icon ic(32);
        Sdf palm = FilledBox(8.5, 13, 23.5, 27.5, 5.5);
        Sdf fingers = Union({Line({{11, 8}, {11, 17}}, 3.6), Line({{15, 5.5}, {15, 16}}, 3.6), Line({{19, 6}, {19, 16}}, 3.6),
                             Line({{23, 9}, {23, 18}}, 3.4), Line({{6.5, 16}, {10, 21.5}}, 3.6)});
        Sdf hand = Union({palm, fingers});
        // An opaque black copy grown by 1.2 pixels shows as an outline once the white hand is
        // painted over it.
        ic.paint(hand, {0, 0, 0, 1}, 1.2);
        ic.paint(hand, {255, 255, 255, 1}, 0);
        ic.paint(Union({Line({{13, 14.5}, {13, 18}}, 0.9), Line({{17, 14}, {17, 18}}, 0.9), Line({{21, 15}, {21, 19}}, 0.9)}),
                 {120, 120, 120, 1}, 0);
        ic.save(dir + "/hand.png");
    }
}

} // namespace picturegen
