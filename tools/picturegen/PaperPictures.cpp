/*
 * Synthesises paper and paint textures as fields of numbers and turns them into bitmaps. The usual
 * path builds a height field from noise, cells or a weave, lets Relief turn its slopes into light
 * and shade, brings the parts to a common spread, adds them with weights, and finally sets the
 * grey level and clamps it. PaperTile and FinishPaperTile supply the ten repeating tiles of
 * MakePaperTextures; the watercolour, impasto and old paper makers each produce one large sheet
 * that does not wrap. Seeds are fixed numbers, so a change in the order of the random draws alters
 * the pictures.
 */
#include "Pictures.h"
#include "Strokes.h"

namespace picturegen {

namespace {

// Light raking from the upper left: the slope of a height field seen by that light.
Gray Relief(const Gray& h, bool wrap, double angle = -2.35) {
    Gray out(h.w, h.h);
    // With y down, -2.35 radians points up and to the left, about (-0.70, -0.71). A height rising
    // by 1 per pixel to the right has gx = 2 and gives +0.70: that face looks towards the light
    // and comes out bright.
    const double lx = std::cos(angle), ly = std::sin(angle);
    for (int y = 0; y < h.h; ++y)
        for (int x = 0; x < h.w; ++x) {
            const double gx = wrap ? h.wrapped(x + 1, y) - h.wrapped(x - 1, y) : h.clamped(x + 1, y) - h.clamped(x - 1, y);
            const double gy = wrap ? h.wrapped(x, y + 1) - h.wrapped(x, y - 1) : h.clamped(x, y + 1) - h.clamped(x, y - 1);
            out.at(x, y) = -(gx * lx + gy * ly) * 0.5;
        }
    return out;
}

// Distances to the nearest and second nearest of jittered points, on a torus when wrap.
void Voronoi(int w, int h, int cells, std::uint32_t seed, bool wrap, Gray& f1, Gray& f2, Gray* id = nullptr) {
    // cells counts the columns; the rows follow the aspect ratio to keep cells nearly square. 130
    // cells on 1024 x 768 give 97.5, rounded to 98 rows.
    const int cx = cells, cy = std::max(1, int(std::lround(cells * double(h) / w)));
    const double sx = double(w) / cx, sy = double(h) / cy;
    std::vector<Pt> pts(std::size_t(cx) * cy);
    for (int j = 0; j < cy; ++j)
        for (int i = 0; i < cx; ++i)
            pts[std::size_t(j) * cx + i] = {(i + HashUnit(i, j, seed)) * sx, (j + HashUnit(i, j, seed + 1)) * sy};
    f1 = Gray(w, h);
    f2 = Gray(w, h);
    if (id) *id = Gray(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int ci = int(x / sx), cj = int(y / sy);
            double d1 = 1e9, d2 = 1e9;
            int best = 0;
            // Each cell holds one point, so the pixel's own cell has one at most a diagonal away,
            // about 1.41 cells. Points beyond this 5 x 5 block are at least two cells off, so the
            // nearest cannot be missed.
            for (int dj = -2; dj <= 2; ++dj)
                for (int di = -2; di <= 2; ++di) {
                    int ii = ci + di, jj = cj + dj;
                    double ox = 0, oy = 0;
                    if (wrap) {
                        // A neighbour past the border is taken from the opposite side and its
                        // point shifted by a whole sheet: with 34 columns, column -1 reads column
                        // 33 moved left by w. One lap is enough only with at least two cells each
                        // way.
                        if (ii < 0) { ii += cx; ox = -w; }
                        if (ii >= cx) { ii -= cx; ox = w; }
                        if (jj < 0) { jj += cy; oy = -h; }
                        if (jj >= cy) { jj -= cy; oy = h; }
                    } else if (ii < 0 || jj < 0 || ii >= cx || jj >= cy) {
                        continue;
                    }
                    const Pt p = pts[std::size_t(jj) * cx + ii];
                    const double d = std::hypot(x - (p.x + ox), y - (p.y + oy));
                    if (d < d1) {
                        // The former nearest becomes second nearest, so this must come before d1
                        // is overwritten.
                        d2 = d1;
                        d1 = d;
                        best = jj * cx + ii;
                    } else if (d < d2) {
                        d2 = d;
                    }
                }
            f1.at(x, y) = d1;
            f2.at(x, y) = d2;
            if (id) id->at(x, y) = HashUnit(best, 7, seed + 3);
        }
}

Gray Blurred(int w, int h, double sigma, std::uint32_t seed, bool wrap = true) {
    // Blurring flattens noise, more so for a larger sigma. Resetting the spread to 1 lets callers
    // weigh grains of different sizes on the same scale.
    Gray g = GaussianBlur(WhiteNoise(w, h, seed), sigma, wrap);
    SetMeanAndSpread(g, 0, 1);
    return g;
}

// Random fibres: short curved lines added to g (positive or negative amounts).
void Fibres(Gray& g, int count, double minLen, double maxLen, double width, double amount, std::uint32_t seed,
            bool wrap, double lightShare = 0.5) {
    Dice dice(seed);
    for (int i = 0; i < count; ++i) {
        const Pt a{dice.unit() * g.w, dice.unit() * g.h};
        const double len = dice.range(minLen, maxLen);
        const double ang = dice.range(0, 2 * kPi);
        std::vector<Pt> ctrl{a};
        double cang = ang;
        const int segs = 4;
        // The heading wanders a little at each of the four steps, and SmoothCurve then rounds the
        // five control points into a fibre.
        for (int k = 0; k < segs; ++k) {
            cang += dice.normal() * 0.5;
            ctrl.push_back({ctrl.back().x + std::cos(cang) * len / segs, ctrl.back().y + std::sin(cang) * len / segs});
        }
        // lightShare is the chance of a positive, lighter fibre: at 0.65 about two in three come
        // out light.
        const double amt = amount * dice.range(0.4, 1.0) * (dice.chance(lightShare) ? 1 : -1);
        PaintLine(g, SmoothCurve(ctrl, 0.5), width * dice.range(0.6, 1.3), amt, wrap, 0.6);
    }
}

// A 255-periodic paper tile widened to 256 x 256 (the last row and column repeat the first, so the
// tile tiles seamlessly both with period 255 and, nearly so, with period 256), mean 128.
Bitmap FinishPaperTile(Gray g, double spread) {
    SetMeanAndSpread(g, 128, spread);
    Gray t(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) t.at(x, y) = std::clamp(g.at(x % 255, y % 255), 0.0, 255.0);
    // Re-centre after clamping so that the tile neither lightens nor darkens a drawing.
    double m = 0;
    // Only the 255 x 255 period is averaged; the repeated row and column would otherwise count
    // twice. With a mean of 127.4, 0.6 is added to every pixel.
    for (int y = 0; y < 255; ++y)
        for (int x = 0; x < 255; ++x) m += t.at(x, y);
    m /= 255.0 * 255.0;
    for (double& v : t.v) v = std::clamp(v + 128 - m, 0.0, 255.0);
    return ToBitmap(t, 1);
}

// Builds the raw field for one paper. Its overall level and contrast do not matter, since
// FinishPaperTile resets both; only the weights between the parts do. Noise is asked to wrap, and
// line spacings have to divide 255, or a seam shows. Seeds start 100 apart, so the small offsets
// added to s do not run into another tile's.
Gray PaperTile(int k) {
    const int N = 255;
    const std::uint32_t s = 6000 + 100 * std::uint32_t(k);
    Gray g(N, N);
    switch (k) {
    case 0: {   // smooth drawing paper: fine tooth and a faint cloud
        Gray tooth = Blurred(N, N, 0.7, s);
        Gray cloud = FractalNoise(N, N, 3, 3, 4, 0.5, s + 1, true);
        SetMeanAndSpread(cloud, 0, 1);
        Gray rel = Relief(Blurred(N, N, 1.2, s + 2), true);
        SetMeanAndSpread(rel, 0, 1);
        for (int i = 0; i < N * N; ++i) g.v[i] = 0.5 * tooth.v[i] + 0.3 * cloud.v[i] + 0.6 * rel.v[i];
        break;
    }
    case 1: {   // cold-pressed watercolour paper: rounded bumps under raking light
        Gray f1, f2;
        Voronoi(N, N, 34, s, true, f1, f2);
        Gray bump(N, N);
        // The height is 0 at each cell's point and falls away from it. The square root leaves a
        // sharp peak there, which the blur rounds into a bump.
        for (int i = 0; i < N * N; ++i) bump.v[i] = -std::sqrt(f1.v[i]);
        bump = GaussianBlur(bump, 1.2, true);
        Gray rel = Relief(bump, true);
        SetMeanAndSpread(rel, 0, 1);
        Gray fine = Blurred(N, N, 0.6, s + 1);
        for (int i = 0; i < N * N; ++i) g.v[i] = rel.v[i] + 0.25 * fine.v[i];
        break;
    }
    case 2: {   // rough paper: large irregular hills
        Gray h = FractalNoise(N, N, 17, 17, 3, 0.55, s, true);
        Gray f1, f2;
        Voronoi(N, N, 15, s + 7, true, f1, f2);
        // Cells alone would look regular, so they only dent the larger hills of the fractal noise.
        for (int i = 0; i < N * N; ++i) h.v[i] = h.v[i] * 6 - std::sqrt(f1.v[i]) * 0.6;
        h = GaussianBlur(h, 1.5, true);
        Gray rel = Relief(h, true);
        SetMeanAndSpread(rel, 0, 1);
        Gray fine = Blurred(N, N, 0.7, s + 2);
        for (int i = 0; i < N * N; ++i) g.v[i] = rel.v[i] + 0.2 * fine.v[i];
        break;
    }
    case 3: {   // laid paper: close laid lines and sparse chain lines
        // Laid lines repeat every 3 pixels and chain lines every 51, so 85 and 5 whole periods fit
        // in 255 and the tile closes. A chain line is centred 25.5 pixels into its period and is
        // almost gone 3 pixels away, at exp(-3) = 0.05.
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const double laid = std::cos(2 * kPi * y / 3.0);
                const double chain = std::exp(-std::pow(std::fmod(x + 0.0, 51.0) - 25.5, 2) / 3.0);
                g.at(x, y) = 0.45 * laid - 0.9 * chain;
            }
        Gray wob = FractalNoise(N, N, 5, 5, 3, 0.5, s, true);
        Gray fine = Blurred(N, N, 0.8, s + 1);
        Gray cloud = FractalNoise(N, N, 3, 3, 4, 0.5, s + 2, true);
        SetMeanAndSpread(cloud, 0, 1);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // Replaces the straight laid lines of the first pass with bent ones of uneven
                // strength. Subtracting the same 0.45 * cos(...) leaves just the chain lines, so
                // both places have to change together.
                const double yy = y + 1.5 * wob.at(x, y);
                const double laid = std::cos(2 * kPi * yy / 3.0) * (0.6 + 0.4 * wob.wrapped(x * 3, y));
                g.at(x, y) = 0.5 * laid + (g.at(x, y) - 0.45 * std::cos(2 * kPi * y / 3.0)) + 0.45 * fine.at(x, y) +
                             0.35 * cloud.at(x, y);
            }
        break;
    }
    case 4: {   // canvas: plain weave under raking light
        // The pitch is 7.5 pixels. An even number of threads is needed: thread 34 then has the
        // parity of thread 0, and the over-and-under pattern carries on across the seam.
        const double P = 255.0 / 34.0;   // thread pitch, 34 threads across the tile
        Gray h(N, N);
        Gray jit = FractalNoise(N, N, 9, 9, 2, 0.5, s, true);
        Gray fibV = FractalNoise(N, N, 60, 6, 2, 0.5, s + 2, true);
        Gray fibH = FractalNoise(N, N, 6, 60, 2, 0.5, s + 3, true);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // Thread positions sway by 0.12 of a pitch per unit of noise. Reading the one
                // field with x and y swapped serves the other direction, which works because the
                // tile is square.
                const double u = x / P + 0.12 * jit.at(x, y), v = y / P + 0.12 * jit.at(y, x);
                // The sway can push u below zero. floor turns -0.05 into thread -1 with fraction
                // 0.95, where a plain cast would give thread 0 and a negative fraction, which pow
                // cannot take here.
                const int iu = int(std::floor(u)), iv = int(std::floor(v));
                const double fu = u - iu, fv = v - iv;
                // The first factor rounds the thread across its width, the second lifts it in the
                // middle of a crossing: 1 at the centre, 0.5 where fv is 0.
                const double warp = std::pow(std::sin(kPi * fu), 0.8) * (0.5 + 0.5 * std::sin(kPi * fv));
                const double weft = std::pow(std::sin(kPi * fv), 0.8) * (0.5 + 0.5 * std::sin(kPi * fu));
                const bool warpOver = ((iu + iv) & 1) == 0;
                h.at(x, y) = warpOver ? warp + 0.25 * fibV.at(x, y) : weft + 0.25 * fibH.at(x, y);
            }
        h = GaussianBlur(h, 0.5, true);
        Gray rel = Relief(h, true);
        SetMeanAndSpread(rel, 0, 1);
        Gray hh = h;
        SetMeanAndSpread(hh, 0, 1);
        Gray slub = FractalNoise(N, N, 8, 30, 3, 0.5, s + 1, true);
        SetMeanAndSpread(slub, 0, 1);
        for (int i = 0; i < N * N; ++i) g.v[i] = rel.v[i] + 0.45 * hh.v[i] + 0.2 * slub.v[i];
        break;
    }
    case 5: {   // recycled paper: fibres and dark flecks
        Gray base = Blurred(N, N, 0.9, s);
        Gray cloud = FractalNoise(N, N, 4, 4, 4, 0.55, s + 1, true);
        SetMeanAndSpread(cloud, 0, 1);
        for (int i = 0; i < N * N; ++i) g.v[i] = 0.4 * base.v[i] + 0.4 * cloud.v[i];
        Fibres(g, 260, 6, 22, 0.5, 0.9, s + 2, true, 0.5);
        Dice dice(s + 3);
        for (int i = 0; i < 45; ++i) {
            const Pt a{dice.unit() * N, dice.unit() * N};
            PaintLine(g, HandLine(a, dice.range(0, 6.28), dice.range(0.3, 2.5), 0, 0.3, dice), dice.range(0.4, 1.1),
                      -dice.range(1.5, 3.5), true, 0.5);
        }
        break;
    }
    case 6: {   // crumpled paper: sharp creases running in every direction
        Gray h(N, N);
        Gray wx = FractalNoise(N, N, 3, 3, 3, 0.5, s + 5, true), wy = FractalNoise(N, N, 3, 3, 3, 0.5, s + 6, true);
        double amp = 1;
        for (int o = 0; o < 4; ++o) {
            // Cells go 3, 6, 12, 24 while the weight falls by 0.45 each time. Whole cell counts,
            // passed on as the noise's period, let every octave close at the tile's edge.
            const int cells = 3 << o;
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) {
                    // Shifting the sample point by slow noise bends the creases. The shift itself
                    // repeats with the tile, so the seam stays closed.
                    const double px = (x + 14 * wx.at(x, y)) * cells / double(N);
                    const double py = (y + 14 * wy.at(x, y)) * cells / double(N);
                    const double n = GradientNoise(px, py, s + std::uint32_t(o), cells, cells);
                    // Folds the noise at zero, so ridges run where it changes sign: 0 gives 1,
                    // while 0.5 gives only 0.25.
                    h.at(x, y) += amp * (1 - std::abs(n)) * (1 - std::abs(n));
                }
            amp *= 0.45;
        }
        Gray rel = Relief(GaussianBlur(h, 0.7, true), true);
        SetMeanAndSpread(rel, 0, 1);
        Gray fine = Blurred(N, N, 0.7, s + 2);
        for (int i = 0; i < N * N; ++i) g.v[i] = rel.v[i] + 0.2 * fine.v[i];
        break;
    }
    case 7: {   // handmade paper: long fibres in a mottled sheet
        Gray cloud = FractalNoise(N, N, 5, 5, 5, 0.6, s, true);
        SetMeanAndSpread(cloud, 0, 1);
        Gray fine = Blurred(N, N, 0.8, s + 1);
        for (int i = 0; i < N * N; ++i) g.v[i] = 0.5 * cloud.v[i] + 0.3 * fine.v[i];
        Fibres(g, 140, 25, 70, 0.55, 0.8, s + 2, true, 0.65);
        break;
    }
    case 8: {   // fine linen: a close weave with uneven threads
        const double P = 255.0 / 85.0;
        Gray slubX = FractalNoise(N, N, 2, 40, 2, 0.5, s, true);
        Gray slubY = FractalNoise(N, N, 40, 2, 2, 0.5, s + 1, true);
        Gray h(N, N);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const double u = x / P, v = y / P;
                const int iu = int(u), iv = int(v);
                const double fu = u - iu, fv = v - iv;
                // At a pitch of 3 the samples fall on 0, 1/3 and 2/3 of a thread, so sin gives 0,
                // 0.87, 0.87: one dark pixel between threads, then two bright ones.
                const double warp = std::sin(kPi * fu) * (1 + 0.6 * slubX.at(x, y));
                const double weft = std::sin(kPi * fv) * (1 + 0.6 * slubY.at(x, y));
                h.at(x, y) = ((iu + iv) & 1) ? std::max(warp, 0.7 * weft) : std::max(weft, 0.7 * warp);
            }
        Gray rel = Relief(GaussianBlur(h, 0.5, true), true);
        SetMeanAndSpread(rel, 0, 1);
        for (int i = 0; i < N * N; ++i) g.v[i] = 0.8 * rel.v[i] + 0.5 * h.v[i] + 0.3 * slubX.v[i] + 0.3 * slubY.v[i];
        break;
    }
    default: {   // parchment: clouds, veins and a fine grain
        // Veins appear where their noise crosses zero, through a narrow bell subtracted from the
        // clouds: its strength is 1 at 0, 0.61 at 0.05 and 0.14 at 0.1.
        Gray cloud = FractalNoise(N, N, 3, 3, 6, 0.6, s, true);
        SetMeanAndSpread(cloud, 0, 1);
        Gray veins = FractalNoise(N, N, 4, 4, 5, 0.55, s + 1, true);
        Gray fine = Blurred(N, N, 0.7, s + 2);
        for (int i = 0; i < N * N; ++i)
            g.v[i] = 0.8 * cloud.v[i] - 0.7 * std::exp(-std::pow(veins.v[i] * 14, 2)) + 0.3 * fine.v[i];
        break;
    }
    }
    return g;
}

} // namespace

// Lays the tiles out five across and two down, in the order of PaperTile's cases: tile 7 goes to
// (512, 256). The table gives each paper its own contrast, and its entries must stay in step with
// those cases.
Bitmap MakePaperTextures() {
    static const double spread[10] = {9, 12, 14, 10, 13, 11, 13, 11, 11, 11};
    Bitmap strip(1280, 512);
    for (int k = 0; k < 10; ++k) strip.draw(FinishPaperTile(PaperTile(k), spread[k]), (k % 5) * 256, (k / 5) * 256);
    return strip;
}

namespace {

// Signed distance (approximate, px) into an irregular wet area: positive inside.
double BlobField(double x, double y, double cx, double cy, double radius, double elong, double ang,
                 std::uint32_t seed, double frill) {
    const double dx = x - cx, dy = y - cy;
    const double ca = std::cos(ang), sa = std::sin(ang);
    // Turns the point into the blob's own axes and divides along the long one, so the blob reaches
    // elong times further that way.
    const double u = (dx * ca + dy * sa) / elong, v = -dx * sa + dy * ca;
    const double r = std::hypot(u, v);
    const double a = std::atan2(v, u);
    double wob = 0;
    // The outline's noise is sampled around a circle rather than along the angle, so it has no
    // jump where atan2 turns from pi to -pi. Later octaves use larger circles, for more lumps, at
    // half the weight of the one before.
    for (int o = 0; o < 4; ++o)
        wob += GradientNoise(std::cos(a) * (1.5 + 1.5 * o) + 10 * o, std::sin(a) * (1.5 + 1.5 * o), seed + o) /
               (1 << o);
    const double fine = frill * GradientNoise(x / 9.0, y / 9.0, seed + 9) + 0.5 * frill * GradientNoise(x / 4.0, y / 4.0, seed + 10);
    return radius * (1 + 0.3 * wob) - r + fine;
}

} // namespace

// The pigment is summed first, then darkens the paper by its amount and by how it settles in the
// grain. The bumps serve twice: as relief, for the light on them, and as plain height, to find the
// hollows.
Bitmap MakeWatercolourTexture() {
    const int W = 1024, H = 768;
    // Paper: cold-pressed bumps and the slow waves of paper that cockled when wet.
    Gray f1, f2;
    Voronoi(W, H, 130, 7001, false, f1, f2);
    Gray bump(W, H);
    for (std::size_t i = 0; i < bump.v.size(); ++i) bump.v[i] = -std::sqrt(f1.v[i]);
    bump = GaussianBlur(bump, 1.1, false);
    Gray paperRel = Relief(bump, false);
    SetMeanAndSpread(paperRel, 0, 1);
    Gray bumpN = bump;
    SetMeanAndSpread(bumpN, 0, 1);
    Gray cockle = FractalNoise(W, H, 2.5, 2, 3, 0.45, 7002, false);
    Gray cockleRel = Relief(GaussianBlur(cockle, 6, false), false);
    SetMeanAndSpread(cockleRel, 0, 1);

    // Pigment: overlapping washes, each with a darker drying edge, and a few cauliflower blooms.
    Gray pigment(W, H, 0);
    Dice dice(7003);
    for (int k = 0; k < 26; ++k) {
        // The first 18 are broad washes, the last 8 blooms. A bloom has a negative body, so it
        // lifts pigment from its middle and pushes up a strong, frilly rim.
        const bool bloom = k >= 18;
        const double cx = dice.range(-80, W + 80), cy = dice.range(-80, H + 80);
        const double rad = bloom ? dice.range(40, 110) : dice.range(120, 330);
        const double elong = dice.range(1.0, 1.8), ang = dice.range(0, kPi);
        const double frill = bloom ? dice.range(6, 12) : dice.range(2, 5);
        const double body = bloom ? -dice.range(0.15, 0.3) : dice.range(0.15, 0.45);
        const double rim = bloom ? dice.range(0.6, 0.9) : dice.range(0.35, 0.7);
        const double rimW = bloom ? dice.range(5, 9) : dice.range(4, 10);
        const std::uint32_t sd = 7100 + std::uint32_t(k) * 13;
        // Pixels outside this box are not visited. 2.6 radii leave room for the largest stretch,
        // 1.8, with about 44% of lumps on top.
        const int x0 = std::max(0, int(cx - rad * 2.6)), x1 = std::min(W, int(cx + rad * 2.6));
        const int y0 = std::max(0, int(cy - rad * 2.6)), y1 = std::min(H, int(cy + rad * 2.6));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const double f = BlobField(x, y, cx, cy, rad, elong, ang, sd, frill);
                // Saves time only: inside is already 0 from -1.5 outwards.
                if (f < -4) continue;
                double p = 0;
                // The drying edge: pigment piles up at the rim and fades inwards; outside it stops short.
                const double inside = Smoothstep(-1.5, 1.0, f);
                if (f > 0) p += body * (0.8 + 0.2 * GradientNoise(x / 40.0, y / 40.0, sd + 20));
                // The rim is strongest at the edge and falls to 0.37 after rimW pixels inwards.
                p += inside * rim * std::exp(-std::max(0.0, f) / rimW);
                p *= inside;
                pigment.at(x, y) += p;
            }
    }
    // Granulation: pigment settles in the hollows of the paper.
    Gray gran = GaussianBlur(WhiteNoise(W, H, 7004), 0.8, false);
    SetMeanAndSpread(gran, 0, 1);
    Gray tone(W, H);
    for (std::size_t i = 0; i < tone.v.size(); ++i) {
        // The 0.35 gives bare paper a thin tint of its own; overlapping blooms can drive the sum
        // below zero, hence the floor.
        const double p = std::max(0.0, 0.35 + pigment.v[i]);
        // Only hollows gain from the height term: a bump height of -1 gives 1.35 before grain, any
        // raised spot just 1.
        const double settle = 1 + 0.35 * Clamp01(-bumpN.v[i]) + 0.25 * gran.v[i];
        tone.v[i] = -p * settle * 1.6 + 0.45 * paperRel.v[i] + 0.4 * cockleRel.v[i];
    }
    SetMeanAndSpread(tone, 168, 22);
    for (double& v : tone.v) v = std::clamp(v, 0.0, 255.0);
    return ToBitmap(tone, 1);
}

// Strokes are laid one after another into a shared height field and a shared shade field. Only the
// finished heights are lit, so overlaps show as real edges between layers of paint.
Bitmap MakeImpastoTexture() {
    const int W = 1024, H = 768;
    // Canvas weave below the paint.
    const double P = 8.5;
    Gray height(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double u = x / P, v = y / P;
            const int iu = int(u), iv = int(v);
            const double fu = u - iu, fv = v - iv;
            const double warp = std::pow(std::sin(kPi * fu), 0.8) * (0.5 + 0.5 * std::sin(kPi * fv));
            const double weft = std::pow(std::sin(kPi * fv), 0.8) * (0.5 + 0.5 * std::sin(kPi * fu));
            height.at(x, y) = 0.25 * (((iu + iv) & 1) ? warp : weft);
        }
    Gray albedo(W, H, 0);
    // Brushwork following a slowly turning flow, laid stroke after stroke.
    Gray flow = FractalNoise(W, H, 2, 1.5, 2, 0.5, 8001, false);
    Dice dice(8002);
    for (int k = 0; k < 560; ++k) {
        double x = dice.range(-60, W + 60), y = dice.range(-60, H + 60);
        const double len = dice.range(40, 190);
        const double hw = dice.range(8, 22);
        // The slow flow sets the main direction, so neighbouring strokes run alike, with a little
        // scatter for each.
        const double base = flow.sample(x, y) * 3.2 + dice.normal() * 0.35;
        std::vector<Pt> path;
        double ang = base;
        const double bend = dice.normal() * 0.004;
        // Points lie 2 pixels apart, so a length of 40 gives 21 of them. The heading turns by a
        // constant amount per step, which makes a gentle arc.
        for (double d = 0; d <= len; d += 2) {
            path.push_back({x, y});
            ang += bend * 2;
            x += std::cos(ang) * 2;
            y += std::sin(ang) * 2;
        }
        const double load = dice.range(0.6, 1.0);
        const double shade = dice.normal() * 0.45;
        const std::uint32_t sd = 8100 + std::uint32_t(k);
        const double phase = dice.unit() * 100;
        // The callback uses u as the position across the stroke, from the middle outwards to
        // either side, and t as the way along it. It works on what earlier strokes left in height
        // and albedo.
        ForEachStrokePixel(W, H, false, path, hw, [&](std::size_t i, double u, double t) {
            const double au = std::abs(u);
            // Bristle grooves along the stroke; paint thins towards the end and breaks up.
            const double grooves = 0.22 * GradientNoise(u * hw * 0.55 + phase, t * 3, sd);
            // Along the middle the paint thins from 1.1 of the load at the start to 0.35 at the
            // end.
            const double thick = load * (1.1 - 0.75 * t) * (1 - 0.2 * au * au);
            // Paint squeezed aside forms a raised line near both borders, at 0.86 of the half
            // width.
            const double ridge = 0.35 * std::exp(-std::pow((au - 0.86) / 0.1, 2)) * (1.1 - t);
            const double breakup = Smoothstep(0.55, 1.0, t) * (0.5 + 0.5 * GradientNoise(u * hw * 0.3 + phase, t * 5, sd + 1));
            // A round, loaded start (the nearest-sample rule gives the cap) and a dry, ragged end.
            const double lim = 1 - 0.35 * Smoothstep(0.7, 1.0, t);
            // The edges run downwards, so cover is full up to 0.82 of lim and zero at lim. lim
            // shrinks from 1 to 0.65 towards the end, and the breakup noise opens gaps after t =
            // 0.55.
            double cover = Smoothstep(lim, lim * 0.82, au) * (1 - Smoothstep(0.15, 0.7, breakup));
            const std::size_t yy = i / W, xx = i % W;
            const double under = height.v[i];
            const double top = 0.25 * under + thick + grooves + ridge;
            // New paint follows the surface below faintly. The 0.6 floor stops a thin stroke from
            // cutting deep into thick paint: under 1 and top 0.3 give 0.6.
            height.v[i] = Lerp(under, std::max(top, under * 0.6), cover);
            albedo.v[i] = Lerp(albedo.v[i], shade + 0.1 * GradientNoise(xx / 30.0, yy / 30.0, sd + 2), cover * 0.8);
        });
    }
    Gray rel = Relief(GaussianBlur(height, 0.8, false), false);
    SetMeanAndSpread(rel, 0, 1);
    Gray img(W, H);
    for (std::size_t i = 0; i < img.v.size(); ++i) img.v[i] = rel.v[i] + 0.5 * albedo.v[i];
    SetMeanAndSpread(img, 150, 24);
    for (double& v : img.v) v = std::clamp(v, 0.0, 255.0);
    return ToBitmap(img, 1);
}

// g holds differences from the sheet's base grey, in grey levels, until the last step adds 194.
// The marks are therefore plain additions, negative for darker, and they build up where they
// overlap.
Bitmap MakeOldPaper() {
    const int W = 1452, H = 1032;
    Gray g(W, H, 0);
    // Uneven sheet: broad clouds and blotches, fibre grain.
    Gray cloud = FractalNoise(W, H, 3, 2, 6, 0.55, 9001, false);
    SetMeanAndSpread(cloud, 0, 1);
    Gray grain = GaussianBlur(WhiteNoise(W, H, 9002), 0.7, false);
    SetMeanAndSpread(grain, 0, 1);
    for (std::size_t i = 0; i < g.v.size(); ++i) g.v[i] = 7 * cloud.v[i] + 2.2 * grain.v[i];
    Fibres(g, 2500, 8, 40, 0.5, 5, 9003, false, 0.55);
    Dice dice(9004);
    // Tide-marked water stains: a paler wash with a brown drying line.
    for (int k = 0; k < 6; ++k) {
        const double cx = dice.range(0, W), cy = dice.range(0, H), rad = dice.range(60, 260);
        const double elong = dice.range(1, 1.6), ang = dice.range(0, kPi);
        const std::uint32_t sd = 9100 + std::uint32_t(k) * 7;
        const double depth = dice.range(10, 22);
        for (int y = std::max(0, int(cy - rad * 2.5)); y < std::min(H, int(cy + rad * 2.5)); ++y)
            for (int x = std::max(0, int(cx - rad * 2.5)); x < std::min(W, int(cx + rad * 2.5)); ++x) {
                const double f = BlobField(x, y, cx, cy, rad, elong, ang, sd, 5);
                // At 12 pixels outside, the drying line is down to exp(-8) of its depth, too
                // little to see.
                if (f < -12) continue;
                double d = 0;
                // Both terms darken. With depth 20 the stain is 7 levels down from 30 pixels
                // inwards, but about 20 just inside its edge, which makes the drying line stand
                // out; just outside it starts at 8.
                if (f > 0) d -= 0.35 * depth * Smoothstep(0, 30, f);
                d -= depth * std::exp(-f * f / 18) * (f > 0 ? 1 : 0.4);
                g.at(x, y) += d;
            }
    }
    // Foxing: clusters of small rust spots.
    for (int c = 0; c < 40; ++c) {
        const double cx = dice.range(0, W), cy = dice.range(0, H);
        const int n = 1 + dice.below(12);
        for (int k = 0; k < n; ++k) {
            const double x = cx + dice.normal() * 25, y = cy + dice.normal() * 25;
            const double r = dice.range(1.2, 7), depth = dice.range(12, 45);
            for (int yy = int(y - r * 3); yy <= int(y + r * 3); ++yy)
                for (int xx = int(x - r * 3); xx <= int(x + r * 3); ++xx) {
                    if (xx < 0 || yy < 0 || xx >= W || yy >= H) continue;
                    const double d = std::hypot(xx - x, yy - y) / r * (1 + 0.3 * GradientNoise(xx / 3.0, yy / 3.0, 9200 + c));
                    // A dense core with a wide, faint halo. The box ends three radii out, where
                    // the halo is down to about 4% of the depth, so its cut edge hardly shows.
                    g.at(xx, yy) -= depth * std::exp(-d * d * 1.5) + 0.25 * depth * std::exp(-d * d * 0.2);
                }
        }
    }
    // A fold across and one down the sheet: a dark crease with a light shoulder.
    for (int k = 0; k < 2; ++k) {
        const bool across = k == 0;
        const double pos = across ? H * dice.range(0.42, 0.58) : W * dice.range(0.3, 0.4);
        const double tilt = dice.normal() * 0.01;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const double d = across ? y - (pos + tilt * x + 2 * GradientNoise(x / 80.0, 3, 9300))
                                        : x - (pos + tilt * y + 2 * GradientNoise(y / 80.0, 5, 9301));
                // The crease is 16 levels dark at d = 0; 3 pixels beyond it the light shoulder
                // wins, for about +4.5 in all, and a broad soft shade lies on the near side.
                g.at(x, y) += -16 * std::exp(-d * d / 2.5) + 6 * std::exp(-(d - 3) * (d - 3) / 8) -
                              4 * std::exp(-(d + 6) * (d + 6) / 60);
            }
    }
    // Scratches and dust.
    for (int k = 0; k < 40; ++k) {
        const Pt a{dice.range(0, W), dice.range(0, H)};
        const double len = dice.range(20, 260);
        PaintLine(g, HandLine(a, dice.range(0, kPi * 2), len, dice.range(-8, 8), 1.5, dice), dice.range(0.3, 0.8),
                  -dice.range(10, 30), false, 0.5);
    }
    for (int k = 0; k < 400; ++k) {
        // Uses the same stroke tools as the scratches, but at 3 pixels or less the lines come out
        // as specks.
        const Pt a{dice.range(0, W), dice.range(0, H)};
        PaintLine(g, HandLine(a, dice.range(0, kPi * 2), dice.range(0.2, 3), 0, 0, dice), dice.range(0.4, 1.2),
                  -dice.range(15, 60), false, 0.5);
    }
    // Worn edges, as a sheet handled for decades.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Noise shifts the distance to the nearest border, so the wear is ragged. It costs 14
            // levels at the border and about 5 at 40 pixels in.
            const double e = std::min({x, y, W - 1 - x, H - 1 - y}) + 25 * GradientNoise(x / 60.0, y / 60.0, 9400);
            g.at(x, y) -= 14 * std::exp(-std::max(0.0, e) / 40);
        }
    for (double& v : g.v) v = std::clamp(194 + v, 0.0, 255.0);
    return ToBitmap(g, 1);
}

} // namespace picturegen
