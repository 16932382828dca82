/*
 * Paints a strip of 38 brush tips, dark paint on white, and a separate 200 by 200 brush picture
 * from built-in levels. MakeBrushStrip takes one density tile at a time from MakeBrush, where 0 is
 * bare and 1 is full paint. MakeBrush picks a bristle stroke, sponge, knife or blot by tile
 * number, and bristle strokes follow a path from StrokePath. Seeds come from the tile number
 * alone, so a tile does not depend on those made before it. Density becomes tone only in
 * MakeBrushStrip.
 */
#include "Pictures.h"
#include "Strokes.h"

#include "resources/BuiltinPictures.h"

namespace picturegen {

namespace {

constexpr int kTile = 250;

// Paint left by one loaded bristle brush dragged along a path. Returns paint density 0..1.
struct BristleBrush {
    double width = 30;          // half width at full pressure
    int bristles = 40;
    double dryness = 0.3;       // how soon bristles run dry (0 = never)
    double raggedness = 0.15;   // edge noise
    double flare = 0;           // width growth along the stroke (fan brushes)
    double taperStart = 0.1, taperEnd = 0.25;
    double body = 0.6;          // share of solid paint between the bristle marks
    double density = 1.0;
};

// Works pixel by pixel: at t along and x across the stroke it takes the stronger of the best
// bristle mark and the solid body, then cuts that with a ragged outline. Earlier paint is kept, so
// a second call can overlay another stroke. b.bristles must be above zero because it is a divisor.
void PaintBristleStroke(Gray& paint, const std::vector<Pt>& path, const BristleBrush& b, std::uint32_t seed) {
    Dice dice(seed);
    std::vector<double> pos(b.bristles), load(b.bristles), end(b.bristles), thick(b.bristles);
    for (int i = 0; i < b.bristles; ++i) {
        // Each bristle gets its own slot with jitter inside it, so bristles stay in order and
        // cover the width evenly. With 40 bristles a slot is 0.05 wide and bristle 0 lands between
        // -0.99 and -0.96.
        pos[i] = -1 + 2 * (i + dice.range(0.2, 0.8)) / b.bristles;
        load[i] = dice.range(0.45, 1.0);
        // The t at which this bristle runs dry. A dryness of 0.85 spreads the ends from 0.15 to 1
        // and breaks the stroke into streaks, while 0.1 keeps them at 0.9 or later.
        end[i] = 1 - b.dryness * std::pow(dice.unit(), 0.7);
        thick[i] = dice.range(0.6, 1.4);
    }
    double len = 0;
    for (std::size_t i = 1; i < path.size(); ++i) len += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    // The stroke's widest reach: flare, edge noise and 2 pixels for the soft edge. u is a fraction
    // of this width, so leaving a term out would clip the outline.
    const double maxW = b.width * (1 + b.flare) * (1 + b.raggedness) + 2;
    const double phase = dice.unit() * 100;
    ForEachStrokePixel(paint.w, paint.h, false, path, maxW, [&](std::size_t i, double u, double t) {
        const double along = t * len;
        double wt = b.width * (1 + b.flare * std::clamp(t, 0.0, 1.0));
        wt *= Smoothstep(0, b.taperStart, t) * 0.25 + 0.75;
        wt *= 1 - 0.55 * Smoothstep(1 - b.taperEnd, 1.0, t);
        const double x = u * maxW;   // offset across in pixels
        const double side = x > 0 ? 1.3 : 7.1;
        double edge = wt * (1 + b.raggedness * (0.7 * GradientNoise(along / 11 + phase, side, seed) +
                                                0.3 * GradientNoise(along / 3.5 + phase, side + 3, seed)));
        if (t < 0) {   // a rounded start where the loaded brush first touched
            // back is 0 at the path's start and 1 at the tip of the rounded cap. With wt at 30 the
            // cap is 24 pixels long, and 12 pixels out the edge keeps 0.87 of its width.
            const double back = -along / std::max(1.0, 0.8 * wt);
            if (back >= 1) return;
            edge *= std::sqrt(1 - back * back);
            if (edge < 0.5) return;
        }
        if (std::abs(x) > edge + 1) return;
        const double inside = Smoothstep(edge + 0.8, edge - 0.8, std::abs(x));
        const double v = x / std::max(1.0, wt);   // -1..1 across the bristles
        // Bristle marks near this offset.
        double marks = 0;
        const double spread = 2.2 / b.bristles;
        for (int k = 0; k < b.bristles; ++k) {
            const double d = (v - pos[k]) / (spread * thick[k]);
            if (std::abs(d) > 3) continue;
            const double alive = t > 1 ? 0 : Smoothstep(end[k], end[k] - 0.12, t);
            marks = std::max(marks, load[k] * alive * std::exp(-d * d));
        }
        // Solid paint gives out along the stroke, sooner for a dry brush. With dryness 0.3 it is
        // whole up to t = 0.26 and gone at 0.73; with 0.85 it is gone by 0.235.
        const double bodyFade = Smoothstep(1 - b.dryness * 0.9, 0.35 - 0.3 * b.dryness, t);
        const double grain = 0.85 + 0.15 * GradientNoise(x / 2.5 + phase, along / 9, seed + 5);
        const double p = inside * std::max(marks, b.body * bodyFade * grain) * b.density;
        // Keeps the larger density instead of adding, so overlapping strokes do not build up a
        // dark patch.
        paint.v[i] = std::max(paint.v[i], p);
    }, true);
}

// Lays five control points around the tile's centre and smooths them. The bend is a parabola, zero
// at both ends and strongest in the middle: a length of 160 with bend 0.3 shifts the middle 12
// pixels sideways, before the small random shift.
std::vector<Pt> StrokePath(Dice& dice, double length, double curve, double angle) {
    const double c = 125;
    const double ca = std::cos(angle), sa = std::sin(angle);
    std::vector<Pt> ctrl;
    const int n = 4;
    const double bend = curve * dice.range(-1, 1);
    for (int k = 0; k <= n; ++k) {
        const double t = double(k) / n - 0.5;
        const double along = t * length;
        const double off = bend * length * (0.25 - t * t) + dice.normal() * 1.5;
        ctrl.push_back({c + ca * along - sa * off, c + sa * along + ca * off});
    }
    return SmoothCurve(ctrl, 0.5);
}

Gray SpongeBlob(Dice& dice, std::uint32_t seed, double radius, double porosity) {
    Gray g(kTile, kTile, 0);
    const double e = dice.range(1.0, 1.5), a = dice.range(0, kPi);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const double dx = x - 125.0, dy = y - 125.0;
            const double u = (dx * std::cos(a) + dy * std::sin(a)) / e, v = -dx * std::sin(a) + dy * std::cos(a);
            const double r = std::hypot(u, v) / radius;
            const double edge = 1 + 0.25 * GradientNoise(x / 18.0, y / 18.0, seed);
            if (r > edge * 1.1) continue;
            const double pores = GradientNoise(x / 3.2, y / 3.2, seed + 1) + 0.5 * GradientNoise(x / 1.6, y / 1.6, seed + 2);
            const double inside = Smoothstep(edge, edge * 0.85, r);
            // porosity is a threshold on the pore noise. At 0.4, paint starts where pores passes
            // -0.45 and is full from 0.05, so a higher value opens more holes.
            g.at(x, y) = inside * Smoothstep(porosity - 0.25, porosity + 0.25, pores + 0.6) *
                         (0.75 + 0.25 * GradientNoise(x / 9.0, y / 9.0, seed + 3));
        }
    return g;
}

Gray Splotch(Dice& dice, std::uint32_t seed, double radius) {
    Gray g(kTile, kTile, 0);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const double dx = x - 125.0, dy = y - 125.0;
            const double r = std::hypot(dx, dy) / radius;
            const double a = std::atan2(dy, dx);
            double wob = 0;
            // Samples noise on circles, through the cosine and sine of the angle, so the outline
            // closes without a seam where the angle jumps from pi to -pi. Later rounds use larger
            // circles for finer wobble at half the weight.
            for (int o = 0; o < 3; ++o)
                wob += GradientNoise(std::cos(a) * (2 + 2 * o), std::sin(a) * (2 + 2 * o), seed + o) / (1 << o);
            const double edge = 1 + 0.3 * wob + 0.06 * GradientNoise(x / 4.0, y / 4.0, seed + 7);
            const double inside = Smoothstep(edge, edge - 0.05, r);
            g.at(x, y) = inside * (0.85 + 0.15 * GradientNoise(x / 12.0, y / 12.0, seed + 8));
        }
    (void)dice;
    return g;
}

// Palette knife: a flat smear with a sharp leading edge and scraped streaks.
Gray KnifeSmear(Dice& dice, std::uint32_t seed) {
    Gray g(kTile, kTile, 0);
    const double a = dice.range(-0.4, 0.4);
    const double len = dice.range(150, 190), wid = dice.range(50, 80);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const double dx = x - 125.0, dy = y - 125.0;
            const double u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
            const double t = (u + len / 2) / len;
            if (t < 0 || t > 1) continue;
            const double halfW = wid / 2 * (0.7 + 0.3 * std::sin(kPi * t)) * (1 + 0.06 * GradientNoise(t * 8, 1, seed));
            const double inside = Smoothstep(halfW + 1, halfW - 1, std::abs(v + 4 * std::sin(t * 3)));
            const double streak = 0.5 + 0.5 * GradientNoise(v / 2.0, t * 2, seed + 1);
            // Stays at 1.3 up to t = 0.55, where the clamp below flattens the stronger streaks,
            // then drops to 0.3. The smear stops dead at t = 1, while its start ramps up over the
            // first 5 percent.
            const double thin = Smoothstep(1.0, 0.55, t) + 0.3;
            g.at(x, y) = inside * Clamp01(thin * (0.55 + 0.45 * streak)) *
                         Smoothstep(0, 0.05, t);
        }
    return g;
}

// The dice choose sizes and angles, and the separate noise seed drives the texture. Fields that a
// case leaves unset keep the BristleBrush defaults, so changing a default alters several kinds of
// tile.
Gray MakeBrush(int k) {
    Dice dice(12000 + std::uint64_t(k) * 17);
    const std::uint32_t seed = 12100 + std::uint32_t(k) * 31;
    Gray paint(kTile, kTile, 0);
    const int kind = k % 9;
    BristleBrush b;
    switch (kind) {
    case 0:   // round brush dab: short and full
    case 5: {
        b.width = dice.range(40, 58);
        b.bristles = 40;
        b.dryness = dice.range(0.1, 0.35);
        b.body = 0.75;
        b.taperEnd = 0.45;
        PaintBristleStroke(paint, StrokePath(dice, dice.range(90, 140), 0.25, dice.range(-0.5, 0.5)), b, seed);
        break;
    }
    case 1: {   // flat brush: a broad band with ragged, streaky ends
        b.width = dice.range(36, 52);
        b.bristles = 70;
        b.dryness = dice.range(0.3, 0.55);
        b.taperStart = 0.02;
        b.taperEnd = 0.1;
        b.body = 0.55;
        b.raggedness = 0.06;
        PaintBristleStroke(paint, StrokePath(dice, dice.range(150, 185), 0.15, dice.range(-0.6, 0.6)), b, seed);
        break;
    }
    case 2: {   // dry brush: broken streaks
        b.width = dice.range(38, 52);
        b.bristles = 55;
        b.dryness = 0.85;
        b.body = 0.1;
        b.raggedness = 0.2;
        b.density = 0.9;
        PaintBristleStroke(paint, StrokePath(dice, dice.range(160, 190), 0.3, dice.range(-0.7, 0.7)), b, seed);
        break;
    }
    case 3: {   // filbert: oval, well loaded, curved
        b.width = dice.range(34, 46);
        b.bristles = 46;
        b.dryness = 0.25;
        b.body = 0.8;
        b.taperStart = 0.25;
        b.taperEnd = 0.5;
        PaintBristleStroke(paint, StrokePath(dice, dice.range(140, 175), 0.45, dice.range(-1, 1)), b, seed);
        break;
    }
    case 4: {   // fan brush: streaks spreading out
        b.width = dice.range(15, 22);
        b.flare = dice.range(2, 3);
        b.bristles = 30;
        b.dryness = 0.5;
        b.body = 0.15;
        b.taperEnd = 0.15;
        PaintBristleStroke(paint, StrokePath(dice, dice.range(150, 180), 0.2, dice.range(-0.5, 0.5)), b, seed);
        break;
    }
    case 6: {   // sponge
        paint = SpongeBlob(dice, seed, dice.range(70, 95), dice.range(0.2, 0.6));
        break;
    }
    case 7: {   // two overlapping short strokes, a quick double touch
        b.width = dice.range(26, 34);
        b.bristles = 36;
        b.dryness = 0.4;
        b.body = 0.6;
        const double ang = dice.range(-0.6, 0.6);
        auto p1 = StrokePath(dice, dice.range(110, 150), 0.3, ang);
        // Sets the two paths 44 pixels apart. Half widths of 26 to 34 still let the strokes meet
        // in the middle at full width.
        for (Pt& p : p1) p.y -= 22;
        auto p2 = StrokePath(dice, dice.range(110, 150), 0.3, ang + dice.range(-0.2, 0.2));
        for (Pt& p : p2) p.y += 22;
        PaintBristleStroke(paint, p1, b, seed);
        PaintBristleStroke(paint, p2, b, seed + 1);
        break;
    }
    default: {   // palette knife or a blot, in turn
        if ((k / 9) % 2 == 0)
            paint = KnifeSmear(dice, seed);
        else
            paint = Splotch(dice, seed, dice.range(70, 90));
        break;
    }
    }
    return paint;
}

} // namespace

// Tiles fill 5 columns row by row, so tile 7 lands at x 500, y 250. The grid has 40 cells, and the
// last two keep the white ground.
Bitmap MakeBrushStrip() {
    Bitmap strip(kTile * 5, kTile * 8, limner::kWhite);
    for (int k = 0; k < 38; ++k) {
        Gray paint = MakeBrush(k);
        // Dark means paint. Keep the ground pure white so no faint halo is ever painted, and keep
        // the paint inside the tile's circle so a turned stamp is never cut by the tile's edge.
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x) {
                const double r = std::hypot(x - 124.5, y - 124.5);
                // Full paint gives tone 17. The paint fades out between 110 and 123 pixels from
                // the centre, just inside the tile's half width of 125. A density under about 0.05
                // gives a tone above 243 and becomes white.
                const double tone = 255 - 238 * Clamp01(paint.at(x, y)) * Smoothstep(123, 110, r);
                paint.at(x, y) = tone > 243 ? 255 : tone;
            }
        strip.draw(ToBitmap(paint, 1), (k % 5) * kTile, (k / 5) * kTile);
    }
    return strip;
}

Bitmap MakeManualBrush() {
    Bitmap b(200, 200);
    for (int y = 0; y < 200; ++y) {
        std::uint8_t* p = b.row(y);
        for (int x = 0; x < 200; ++x) {
            const int v = limner::BuiltinPictures::manualBrushLevel(x, y);
            p[3 * x] = p[3 * x + 1] = p[3 * x + 2] = std::uint8_t(v);
        }
    }
    return b;
}

} // namespace picturegen
