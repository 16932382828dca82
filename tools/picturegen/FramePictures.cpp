/*
 * Renders picture frames as lit, textured mouldings around a pure white opening. Define describes
 * a numbered frame as bands listed from the outer edge inwards, with the materials they point to.
 * For each sample RenderFrame calls ShadePoint, which finds the nearest side, gets height and
 * slopes from Profile, colour and gloss from Albedo, and then applies light, shadow and mitre
 * lines. Positions on the moulding are given as u, pixels in from the outer edge, and s, pixels
 * along the side. The work is driven by the FrameDef and its seed, with no state kept between
 * samples.
 */
#include "Pictures.h"
#include "Raster.h"

#include "imaging/Error.h"

#include <array>

namespace picturegen {

namespace {

// ---- materials ----

enum class Mat { Wood, Gilt, Silver, Paint, Lacquer, Linen, Mat, Barn };

struct Material {
    Mat kind = Mat::Wood;
    // Colours run 0 to 255 in red, green, blue order. For most kinds dark is the far end of a
    // blend; for Paint it is the colour that shows where the paint has worn away.
    std::array<double, 3> light{0, 0, 0}, dark{0, 0, 0};   // two tones (grain, or paint and what shows through)
    double grainScale = 1;     // wood ring spacing factor
    double gloss = 0.2;        // specular strength
    double shininess = 30;
    double wear = 0;           // 0..1: paint or gilding rubbed off the high points
};

// ---- profile ----

enum class Shape { Flat, Round, Cove, RiseIn, FallIn, Ogee, Beads, Leaves, Rope, Steps };

// One strip of the moulding. Define fills it by position, so the order of these fields matters.
// width is a divisor and must not be zero, and material is an index into FrameDef::mats. depth
// scales the shape's height and base is added afterwards; a Cove goes down from base, so a base as
// large as its depth keeps its floor at 0. Only Beads, Rope and Leaves use period.
struct Band {
    double width;
    Shape shape;
    double depth;      // relief height (px)
    int material;
    double base = 0;   // height offset of the band
    double period = 24;   // ornament repeat along the moulding
};

struct FrameDef {
    int W = 1000, H = 750;
    std::vector<Band> bands;   // from the outer edge inwards
    std::vector<Material> mats;
    std::uint32_t seed = 1;
    bool joints = true;        // visible mitre joints
};

struct Surface {
    double h = 0, dhdu = 0, dhds = 0;   // height and slopes across (inwards) and along the moulding
    // Positive in hollows, negative on ridges.
    double curvature = 0;
    int material = 0;
    double bandPos = 0;                  // 0..1 across the band
    int band = 0;
};

double SafeSqrt(double v) { return std::sqrt(std::max(0.0, v)); }

// Height of the moulding at u (px in from the outer edge) and s (px along it).
double Height(const FrameDef& f, double u, double s, int* bandOut = nullptr, double* posOut = nullptr) {
    double start = 0;
    for (std::size_t i = 0; i < f.bands.size(); ++i) {
        const Band& b = f.bands[i];
        // The last band takes any u beyond the moulding and the first takes any u below zero, with
        // v clamped to 0..1. Profile relies on this, as it samples slightly past both edges.
        if (u >= start + b.width && i + 1 < f.bands.size()) {
            start += b.width;
            continue;
        }
        const double v = Clamp01((u - start) / b.width);
        const double x = 2 * v - 1;
        // Position within one ornament repeat. Adding 1000 whole repeats keeps the result positive
        // when s dips just below zero: with period 24, s = -0.35 gives about 0.985, not a negative
        // fraction.
        const double p = std::fmod(s / b.period + 1000, 1.0);
        double h = 0;
        switch (b.shape) {
        case Shape::Flat: h = 0; break;
        case Shape::Round: h = SafeSqrt(1 - x * x); break;
        case Shape::Cove: h = -std::sin(kPi * v); break;
        case Shape::RiseIn: h = v; break;
        case Shape::FallIn: h = 1 - v; break;
        // An S curve that rises from 0 to 1, steep at both edges and level halfway: about 0.40 at
        // v = 0.25, 0.5 in the middle and 0.60 at 0.75.
        case Shape::Ogee: h = 0.5 - 0.5 * std::cos(kPi * v) + 0.25 * std::sin(2 * kPi * v); break;
        case Shape::Beads: {
            const double y = 2 * p - 1;
            // The factor 1.3 makes a bead shorter than its repeat, leaving a gap before the next.
            // With period 16 a bead is about 14 pixels long.
            h = SafeSqrt(1 - x * x - 1.3 * y * y);
            break;
        }
        case Shape::Rope: {
            // Shifting s by the position across the band slants the strands, which gives the
            // twist.
            const double q = std::fmod((s + v * b.width * 0.9) / b.period + 1000, 1.0);
            const double y = 2 * q - 1;
            h = SafeSqrt(1 - x * x) * (0.55 + 0.45 * SafeSqrt(1 - y * y));
            break;
        }
        case Shape::Leaves: {   // egg and dart on a rounded band
            const double base = 0.35 * SafeSqrt(1 - x * x);
            // The egg spans 0.08 to 0.76 of the repeat and the dart 0.83 to 0.97, with a raised
            // rim around the egg at 1.12 times its radius. The highest of the three is used, so
            // they do not pile up where they come close.
            const double ey = (p - 0.42) / 0.34;
            const double egg = SafeSqrt(1 - (x / 0.8) * (x / 0.8) - ey * ey);
            const double dy = (p - 0.9) / 0.07;
            const double dart = std::max(0.0, 1 - std::abs(dy)) * std::max(0.0, 1 - std::abs(x) * 1.1) * 0.8;
            const double rim = 0.45 * std::exp(-std::pow((std::hypot(x / 0.8, ey) - 1.12) / 0.09, 2));
            h = base + std::max({egg, dart, rim});
            break;
        }
        case Shape::Steps: h = 1 - std::floor(v * 3) / 3; break;
        }
        if (bandOut) *bandOut = int(i);
        if (posOut) *posOut = v;
        return b.base + b.depth * h;
    }
    return 0;
}

// Measures slopes by central differences over 0.7 pixels, with the centre sample choosing the band
// and material. Where two bands meet at different heights, the samples straddle the step and give
// a steep slope, which is what draws that edge in the shading.
Surface Profile(const FrameDef& f, double u, double s) {
    Surface r;
    r.h = Height(f, u, s, &r.band, &r.bandPos);
    const double e = 0.35;
    const double hu0 = Height(f, u - e, s), hu1 = Height(f, u + e, s);
    const double hs0 = Height(f, u, s - e), hs1 = Height(f, u, s + e);
    r.dhdu = (hu1 - hu0) / (2 * e);
    r.dhds = (hs1 - hs0) / (2 * e);
    // Compares the four neighbours with the centre. The clamp stops a sharp step between bands
    // from swamping the shadow and wear effects that use this value.
    r.curvature = std::clamp((hu1 + hu0 + hs1 + hs0 - 4 * r.h) / (e * e) * 0.15, -2.0, 2.0);
    r.material = f.bands[std::size_t(r.band)].material;
    return r;
}

double Moulding(const FrameDef& f) {
    double m = 0;
    for (const Band& b : f.bands) m += b.width;
    return m;
}

// Colour of a material at a point of one side (s along, u across, side picks the timber piece).
std::array<double, 3> Albedo(const Material& m, const Surface& sf, double s, double u, int side, std::uint32_t seed,
                             double& gloss) {
    // Gives each side its own noise, so the grain does not repeat from one length of timber to the
    // next.
    const std::uint32_t sd = seed + std::uint32_t(side) * 101;
    gloss = m.gloss;
    auto mix = [&](double t) {
        t = Clamp01(t);
        return std::array<double, 3>{Lerp(m.light[0], m.dark[0], t), Lerp(m.light[1], m.dark[1], t),
                                     Lerp(m.light[2], m.dark[2], t)};
    };
    switch (m.kind) {
    case Mat::Wood:
    case Mat::Barn: {
        // Growth rings running along the moulding, bent by the log's irregularity; fine pores.
        const double g = m.grainScale;
        const double warp = 3.0 * GradientNoise(s / (260 * g), u / (60 * g), sd) + 1.2 * GradientNoise(s / (70 * g), u / 25.0, sd + 1);
        // Rings lie 9 pixels apart across the board, times the grain scale, and warp bends them.
        // Cubing the wave below narrows the dark part: a middle value of 0.5 falls to 0.125.
        const double ring = 0.5 + 0.5 * std::sin(2 * kPi * (u / (9 * g) + warp));
        const double late = std::pow(ring, 3);
        const double pores = GradientNoise(s / 14.0, u / 0.9, sd + 2);
        const double figure = 0.5 + 0.5 * GradientNoise(s / 120.0, u / 30.0, sd + 3);
        double t = 0.25 + 0.45 * late + 0.12 * pores + 0.2 * figure + 0.08 * (side % 2 ? 1 : -1);
        if (m.kind == Mat::Barn) {
            // Weathered boards: silvered, split along the grain, with dark streaks.
            const double crack = std::exp(-std::pow(GradientNoise(s / 90.0, u / 4.0, sd + 4) * 10, 2));
            t += 0.45 * crack + 0.15 * GradientNoise(s / 6.0, u / 0.7, sd + 5);
            gloss = 0.02;
        }
        return mix(t);
    }
    case Mat::Gilt: {
        // Gold leaf with its seams and the red bole showing where it has rubbed through.
        const double leaf = 0.5 + 0.5 * GradientNoise(s / 40.0, u / 40.0, sd);
        // A thin seam every 45 pixels, the first at s = 22.5. The added 45000 is a whole number of
        // leaves, so it keeps the value positive without moving the seams.
        const double seam = std::exp(-std::pow(std::fmod(s + 1000 * 45.0, 45.0) - 22.5, 2) / 0.8) * 0.06;
        // Rubbing follows height: with no noise it starts at 16.5 pixels and is complete at 28.5.
        // wear caps it, so 0.35 lets at most 35 percent of the bole through.
        const double rub = m.wear * Smoothstep(0.55, 0.95, sf.h / 30 + 0.4 * GradientNoise(s / 9.0, u / 9.0, sd + 1));
        std::array<double, 3> c = mix(0.3 * leaf + seam);
        const std::array<double, 3> bole{120, 48, 32};
        for (int k = 0; k < 3; ++k) c[k] = Lerp(c[k], bole[k], rub);
        gloss = m.gloss * (1 - 0.8 * rub);
        return c;
    }
    case Mat::Silver: {
        const double tarnish = Clamp01(0.3 + 0.7 * Smoothstep(0.4, -0.6, -sf.curvature) * 0 +
                                       0.35 * GradientNoise(s / 30.0, u / 30.0, sd));
        // Hollows go darker than ridges: a tarnish of 0.3 gives a blend of 0.45 in a hollow and
        // 0.29 elsewhere.
        return mix(0.2 + 0.6 * tarnish * (sf.curvature > 0 ? 1.4 : 0.5));
    }
    case Mat::Paint: {
        // Brushed paint; on worn frames the timber shows on the high edges.
        const double brush = GradientNoise(s / 60.0, u / 1.2, sd) * 0.5 + 0.5;
        // Wear needs a slope, in either direction, and convex spots get an extra 0.25. A slope of
        // 1 without noise or that extra gives 0.84 of the full wear, while flat faces stay almost
        // fully painted.
        const double wornAway = m.wear * Smoothstep(0.6, 1.0, std::abs(sf.dhdu) * 0.9 + 0.35 * GradientNoise(s / 12.0, u / 5.0, sd + 1) +
                                                                  (sf.curvature < 0 ? 0.25 : 0));
        std::array<double, 3> c{m.light[0] * (0.96 + 0.06 * brush), m.light[1] * (0.96 + 0.06 * brush),
                                m.light[2] * (0.96 + 0.06 * brush)};
        for (int k = 0; k < 3; ++k) c[k] = Lerp(c[k], m.dark[k], wornAway);
        gloss = m.gloss * (1 - wornAway);
        return c;
    }
    case Mat::Lacquer: {
        const double t = 0.5 + 0.5 * GradientNoise(s / 200.0, u / 50.0, sd);
        return mix(0.2 * t);
    }
    case Mat::Linen: {
        const double weave = 0.5 + 0.25 * std::sin(s * 2.1) * std::sin(u * 2.1 + 0.7) + 0.25 * GradientNoise(s / 1.3, u / 9.0, sd);
        return mix(0.5 * weave + 0.2 * GradientNoise(s / 3.0, u / 1.1, sd + 1));
    }
    case Mat::Mat: {
        return mix(0.5 + 0.5 * GradientNoise(s / 1.5, u / 1.5, sd));
    }
    }
    return m.light;
}

std::array<double, 3> ShadePoint(const FrameDef& f, double x, double y) {
    const double M = Moulding(f);
    const double dl = x, dr = f.W - x, dt = y, db = f.H - y;
    // Side by the nearest outer edge: 0 top, 1 left, 2 bottom, 3 right (mitred along the diagonals).
    int side = 0;
    double u = dt;
    // Strict comparisons settle ties on the diagonals in favour of the side tested first, so a
    // point belongs to exactly one side.
    if (dl < u) { u = dl; side = 1; }
    if (db < u) { u = db; side = 2; }
    if (dr < u) { u = dr; side = 3; }
    if (u >= M) return {255, 255, 255};
    double s = 0, ix = 0, iy = 0, ax = 0, ay = 0;   // along coordinate, inward and along unit vectors
    switch (side) {
    case 0: s = x; ix = 0; iy = 1; ax = 1; ay = 0; break;
    case 1: s = y; ix = 1; iy = 0; ax = 0; ay = 1; break;
    case 2: s = x; ix = 0; iy = -1; ax = 1; ay = 0; break;
    default: s = y; ix = -1; iy = 0; ax = 0; ay = 1; break;
    }
    const Surface sf = Profile(f, u, s);
    const Material& m = f.mats[std::size_t(sf.material)];
    double gloss = 0;
    std::array<double, 3> alb = Albedo(m, sf, s, u, side, f.seed + std::uint32_t(sf.band) * 7, gloss);
    // Normal from the slopes, light from the upper left and in front.
    const double gx = sf.dhdu * ix + sf.dhds * ax, gy = sf.dhdu * iy + sf.dhds * ay;
    double nx = -gx, ny = -gy, nz = 1;
    const double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= nl;
    ny /= nl;
    nz /= nl;
    const double lx = -0.55, ly = -0.62, lz = 0.56;
    const double diff = std::max(0.0, nx * lx + ny * ly + nz * lz);
    const double hx = lx, hy = ly, hz = lz + 1;
    const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    const double spec = std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / hl), m.shininess);
    const double flat = lz;
    const bool metal = m.kind == Mat::Gilt || m.kind == Mat::Silver;
    // Dividing by flat measures light against a level surface, which comes out at 0.92 for metal
    // and about 0.89 for the rest. Metal falls to 0.1 when turned away, other materials only to
    // 0.38, so metal shows stronger contrast. Faces turned to the light can pass 1; RenderFrame
    // clamps the result.
    double light = metal ? 0.1 + 0.82 * diff / flat : 0.38 + 0.62 * diff / flat * 0.82;
    light *= 1 - 0.22 * std::max(0.0, sf.curvature) * (1 - sf.h / std::max(1.0, M));   // hollows hold shadow
    // The sight edge casts a little shadow onto the inner bands; the outer edge is the frame's side.
    light *= 1 - 0.35 * std::exp(-u / 1.6);
    std::array<double, 3> c;
    const double specW = gloss * spec * 255;
    // Metal tints its highlight with its own colour; other materials reflect it white.
    for (int k = 0; k < 3; ++k) c[k] = alb[k] * light + specW * (metal ? alb[k] / 200.0 : 1.0);
    // Mitre joints.
    if (f.joints) {
        // The distances to the nearest vertical and horizontal edges are equal on a diagonal,
        // where the joint is darkest at 0.55. It blends out over 0.9 pixels, and the outermost 2
        // pixels are left alone.
        const double d1 = std::min({dl, dr}), d2 = std::min({dt, db});
        if (std::abs(d1 - d2) < 0.9 && u > 2) {
            const double k = 0.55 + 0.45 * std::abs(d1 - d2) / 0.9;
            for (double& v : c) v *= k;
        }
    }
    return c;
}

// Pixels with u of M or more become pure white, whatever the samples gave. The band widths in
// Define are whole numbers, so no sample of a moulding pixel reaches the opening and its edge
// stays hard. Bytes are written blue, green, red.
Bitmap RenderFrame(const FrameDef& f) {
    Bitmap b(f.W, f.H);
    const double M = Moulding(f);
    for (int y = 0; y < f.H; ++y) {
        std::uint8_t* p = b.row(y);
        for (int x = 0; x < f.W; ++x) {
            const double u = std::min({double(x), double(y), double(f.W - 1 - x), double(f.H - 1 - y)});
            if (u >= M + 1) {
                p[3 * x] = p[3 * x + 1] = p[3 * x + 2] = 255;
                continue;
            }
            // Four samples per pixel keep the band edges and joints clean.
            double acc[3] = {0, 0, 0};
            for (int sy = 0; sy < 2; ++sy)
                for (int sx = 0; sx < 2; ++sx) {
                    const auto c = ShadePoint(f, x + 0.25 + 0.5 * sx, y + 0.25 + 0.5 * sy);
                    for (int k = 0; k < 3; ++k) acc[k] += c[k] / 4;
                }
            const bool opening = u >= M;
            double r = acc[0], g = acc[1], bl = acc[2];
            if (opening) {
                r = g = bl = 255;
            } else {
                // The moulding must read dark to the opening finder: blue at most 0xD1.
                r = std::clamp(r, 0.0, 255.0);
                g = std::clamp(g, 0.0, 255.0);
                bl = std::clamp(bl, 0.0, 255.0);
                if (bl > 209) {
                    // Scales all three channels together so the hue holds: 250, 240, 230 becomes
                    // about 227, 218, 209. Clamping has to come first, or an overbright blue would
                    // drag the other two down too far.
                    const double k = 209 / bl;
                    r *= k;
                    g *= k;
                    bl = 209;
                }
            }
            p[3 * x] = ToByte(bl);
            p[3 * x + 1] = ToByte(g);
            p[3 * x + 2] = ToByte(r);
        }
    }
    return b;
}

Material Wood(std::array<double, 3> light, std::array<double, 3> dark, double gloss = 0.18, double scale = 1) {
    Material m;
    m.kind = Mat::Wood;
    m.light = light;
    m.dark = dark;
    m.gloss = gloss;
    m.shininess = 25;
    m.grainScale = scale;
    return m;
}

Material Gilt(double wear, std::array<double, 3> light = {222, 172, 84}, std::array<double, 3> dark = {128, 84, 30}) {
    Material m;
    m.kind = Mat::Gilt;
    m.light = light;
    m.dark = dark;
    m.gloss = 0.9;
    m.shininess = 18;
    m.wear = wear;
    return m;
}

Material Silver() {
    Material m;
    m.kind = Mat::Silver;
    m.light = {200, 202, 204};
    m.dark = {70, 66, 60};
    m.gloss = 0.8;
    m.shininess = 22;
    return m;
}

Material Paint(std::array<double, 3> colour, std::array<double, 3> under, double wear, double gloss = 0.12) {
    Material m;
    m.kind = Mat::Paint;
    m.light = colour;
    m.dark = under;
    m.wear = wear;
    m.gloss = gloss;
    m.shininess = 20;
    return m;
}

Material Plain(Mat kind, std::array<double, 3> light, std::array<double, 3> dark, double gloss = 0.05) {
    Material m;
    m.kind = kind;
    m.light = light;
    m.dark = dark;
    m.gloss = gloss;
    m.shininess = 40;
    return m;
}

// Fills in the bands, materials and joints for one frame; size stays at the FrameDef default. Band
// widths add up to the moulding: frame 1 totals 110 pixels, leaving an opening of 780 by 530. The
// widest, frame 11, takes 172 a side. Materials are referred to by index, so reordering mats means
// updating the bands.
FrameDef Define(int n) {
    FrameDef f;
    f.seed = 15000 + std::uint32_t(n) * 97;
    switch (n) {
    case 1:   // dark walnut, classic ogee with a bead at the sight edge
        f.mats = {Wood({118, 78, 48}, {52, 30, 18})};
        f.bands = {{6, Shape::Round, 4, 0}, {14, Shape::Flat, 0, 0, 4}, {46, Shape::Ogee, 16, 0, 4},
                   {12, Shape::Cove, 5, 0, 8}, {10, Shape::Round, 6, 0, 8}, {14, Shape::FallIn, 8, 0, 2},
                   {8, Shape::Round, 4, 0}};
        break;
    case 2:   // ornate gilt: bead and leaf runs, a deep cove, a fine sight bead
        f.mats = {Gilt(0.35)};
        f.bands = {{8, Shape::Round, 5, 0}, {16, Shape::Beads, 8, 0, 6, 16}, {34, Shape::Cove, 14, 0, 14},
                   {34, Shape::Leaves, 14, 0, 10, 34}, {10, Shape::Flat, 0, 0, 8}, {22, Shape::Ogee, 10, 0, 4},
                   {10, Shape::Rope, 6, 0, 4, 12}, {10, Shape::FallIn, 6, 0, 0}};
        f.joints = false;
        break;
    case 3:   // light oak, flat face with a bevelled sight edge
        f.mats = {Wood({206, 168, 118}, {150, 110, 66}, 0.1, 1.4)};
        f.bands = {{5, Shape::Round, 3, 0}, {62, Shape::Flat, 0, 0, 4}, {16, Shape::FallIn, 8, 0, 0},
                   {4, Shape::Flat, 0, 0}};
        break;
    case 4:   // black lacquer with a silver fillet
        f.mats = {Plain(Mat::Lacquer, {42, 42, 46}, {12, 12, 14}, 0.55), Silver()};
        f.mats[0].shininess = 60;
        f.bands = {{6, Shape::Round, 4, 0}, {30, Shape::Flat, 0, 0, 4}, {8, Shape::Round, 5, 0, 4},
                   {10, Shape::Round, 5, 1, 0}};
        break;
    case 5:   // mahogany scoop with a gilt lip
        f.mats = {Wood({128, 62, 40}, {66, 26, 16}, 0.25), Gilt(0.15)};
        f.bands = {{8, Shape::Round, 6, 0}, {18, Shape::Flat, 0, 0, 6}, {62, Shape::Cove, 22, 0, 6},
                   {8, Shape::Round, 5, 0, 2}, {16, Shape::FallIn, 6, 1, 0}, {8, Shape::Round, 4, 1}};
        break;
    case 6: {   // antique silver, rounded with beads
        f.mats = {Silver()};
        f.bands = {{8, Shape::Round, 5, 0}, {14, Shape::Beads, 7, 0, 4, 14}, {50, Shape::Round, 22, 0, 4},
                   {14, Shape::Cove, 6, 0, 6}, {12, Shape::Rope, 6, 0, 4, 10}, {10, Shape::FallIn, 5, 0}};
        f.joints = false;
        break;
    }
    case 7:   // distressed white paint over pine
        f.mats = {Paint({232, 226, 206}, {150, 112, 70}, 0.6)};
        f.bands = {{8, Shape::Round, 6, 0}, {20, Shape::Flat, 0, 0, 6}, {34, Shape::Round, 12, 0, 4},
                   {14, Shape::Cove, 6, 0, 6}, {14, Shape::FallIn, 8, 0}, {6, Shape::Round, 3, 0}};
        break;
    case 8:   // plain grey painted stepped frame
        f.mats = {Paint({150, 152, 156}, {96, 98, 102}, 0.05, 0.08)};
        f.bands = {{10, Shape::Round, 6, 0}, {30, Shape::Flat, 0, 0, 8}, {24, Shape::Steps, 8, 0, 2},
                   {16, Shape::FallIn, 6, 0, 0}, {5, Shape::Flat, 0, 0}};
        break;
    case 10:   // rustic barn boards
        f.mats = {Wood({150, 140, 126}, {70, 58, 46}, 0.02, 1.8)};
        // Only the kind changes, so the boards keep the grain scale and colours given to Wood,
        // while Albedo adds the cracks and sets its own gloss.
        f.mats[0].kind = Mat::Barn;
        f.bands = {{118, Shape::Flat, 0, 0}, {12, Shape::FallIn, 6, 0}};
        break;
    case 11:   // wide baroque gilt with a linen liner
        f.mats = {Gilt(0.45, {228, 186, 90}, {138, 96, 36}), Plain(Mat::Linen, {226, 218, 196}, {196, 186, 160})};
        f.bands = {{10, Shape::Round, 6, 0}, {22, Shape::Leaves, 12, 0, 6, 26}, {30, Shape::Cove, 14, 0, 16},
                   {40, Shape::Leaves, 18, 0, 10, 44}, {14, Shape::Beads, 6, 0, 6, 12}, {10, Shape::FallIn, 5, 0},
                   {40, Shape::Flat, 0, 1}, {6, Shape::Round, 3, 0}};
        f.joints = false;
        break;
    case 12:   // ebony with a gold fillet
        f.mats = {Wood({58, 46, 40}, {18, 14, 12}, 0.35, 0.7), Gilt(0.1)};
        f.bands = {{8, Shape::Round, 5, 0}, {56, Shape::Round, 18, 0, 2}, {14, Shape::Cove, 5, 0, 4},
                   {8, Shape::Round, 4, 1, 4}, {10, Shape::FallIn, 5, 0}};
        break;
    case 13:   // cherry cushion
        f.mats = {Wood({170, 92, 58}, {98, 46, 28}, 0.22)};
        f.bands = {{6, Shape::Round, 4, 0}, {80, Shape::Round, 20, 0, 3}, {12, Shape::FallIn, 6, 0},
                   {6, Shape::Round, 3, 0}};
        break;
    default:   // 14: thin black frame with a wide cream mat and its bevelled core
        f.mats = {Plain(Mat::Lacquer, {40, 38, 36}, {14, 13, 12}, 0.3), Plain(Mat::Mat, {234, 226, 200}, {222, 214, 188}),
                  Plain(Mat::Mat, {244, 238, 204}, {236, 228, 196})};
        f.bands = {{6, Shape::Round, 4, 0}, {30, Shape::Flat, 0, 0, 4}, {6, Shape::FallIn, 4, 0},
                   {112, Shape::Flat, 0, 1, 0}, {7, Shape::FallIn, 4, 2, 0}};
        f.joints = false;
        break;
    }
    return f;
}

} // namespace

Bitmap MakeFrame(int number) {
    // This check must come before Define, whose default case would otherwise draw the layout of 14
    // for 9 or for a number out of range.
    if (!((number >= 1 && number <= 8) || (number >= 10 && number <= 14)))
        throw limner::Error("no frame picture " + std::to_string(number));
    return RenderFrame(Define(number));
}

} // namespace picturegen
