/*
 * Builds grey stroke pictures by laying pseudo-random strokes and then correcting the result to
 * listed grey values, where 0 is black and 255 is white. The column ramp and the scribble draw
 * straight onto a Sheet and scale its values by 255, while the two tile pictures describe layers
 * in a HatchSpec and leave drawing and tone to HatchToTone. The ramp is corrected afterwards by
 * per-column exponents, the scribble by redrawing it at other sizes. All dice start from fixed
 * numbers, so adding, removing or reordering a draw changes every stroke after it.
 */
#include "Hatching.h"
#include "Pictures.h"

#include <cstdio>
#include <cstdlib>

namespace picturegen {

namespace {

// Wanted mean grey of each column of the pencil texture (monotone, smooth).
double PencilRamp(double c) {
    static const double xs[] = {0, 100, 200, 255, 350, 450, 511};
    static const double ys[] = {38, 73, 127, 180, 236, 251, 251};
    // Stopping at 5 keeps i + 1 inside the tables. Together with the clamp on t, columns outside
    // 0..511 get the end values 38 and 251. Column 150 lands in segment 1 with t = 0.5 and yields
    // about 96.7.
    int i = 0;
    while (i < 5 && c > xs[i + 1]) ++i;
    const double t = Clamp01((c - xs[i]) / (xs[i + 1] - xs[i]));
    // Monotone cubic (Fritsch-Carlson tangents) keeps the ramp smooth without overshoot.
    auto slope = [&](int k) {
        if (k <= 0) return (ys[1] - ys[0]) / (xs[1] - xs[0]);
        if (k >= 6) return (ys[6] - ys[5]) / (xs[6] - xs[5]);
        const double d0 = (ys[k] - ys[k - 1]) / (xs[k] - xs[k - 1]), d1 = (ys[k + 1] - ys[k]) / (xs[k + 1] - xs[k]);
        // A flat or turning neighbour gives a level tangent, which also avoids dividing by a zero
        // slope. This happens at knot 5, where the ramp reaches 251 and stays there.
        if (d0 * d1 <= 0) return 0.0;
        // The harmonic mean leans towards the gentler side: slopes 0.35 and 0.54 give about 0.42
        // at knot 1.
        return 2 / (1 / d0 + 1 / d1);
    };
    const double hgt = xs[i + 1] - xs[i];
    const double m0 = slope(i) * hgt, m1 = slope(i + 1) * hgt;
    const double t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * ys[i] + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * ys[i + 1] + (t3 - t2) * m1;
}

// Per-column tone curves, smoothed across columns so that no column stands out.
void CalibrateColumns(Gray& img, double (*target)(double)) {
    // All exponents of a pass are found before any pixel changes, so the smoothing below sees
    // columns in the same state.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<double> gam(img.w);
        for (int x = 0; x < img.w; ++x) {
            double lo = 0.05, hi = 20;
            for (int it = 0; it < 50; ++it) {
                // The geometric midpoint halves the range in ratio terms and starts at exponent 1,
                // which leaves the column as it is. Values lie in 0..1, so a larger exponent
                // darkens: a column that is too light raises the lower bound.
                const double mid = std::sqrt(lo * hi);
                double s = 0;
                for (int y = 0; y < img.h; ++y) s += 255 * std::pow(Clamp01(img.at(x, y) / 255), mid);
                if (s / img.h > target(x))
                    lo = mid;
                else
                    hi = mid;
            }
            // Logarithms make the averaging symmetric: exponents 0.5 and 2 average to 1 rather
            // than 1.25.
            gam[x] = std::log(std::sqrt(lo * hi));
        }
        // Three passes share exponents with six neighbours on either side. The last uses each
        // column's own exponent, so that column means end on the target.
        const int r = pass < 3 ? 6 : 0;
        for (int x = 0; x < img.w; ++x) {
            double s = 0, n = 0;
            for (int k = -r; k <= r; ++k) {
                const int xx = std::clamp(x + k, 0, img.w - 1);
                const double wgt = std::exp(-k * k / 18.0);
                s += wgt * gam[xx];
                n += wgt;
            }
            const double g = std::exp(s / n);
            for (int y = 0; y < img.h; ++y) img.at(x, y) = 255 * std::pow(Clamp01(img.at(x, y) / 255), g);
        }
    }
}

// Each call takes three draws from the shared dice, for attack, release and start weight.
StrokeStyle PencilStyle(Dice& dice, double pressure, double width) {
    StrokeStyle st;
    st.width = width;
    st.pressure = pressure;
    st.attack = dice.range(0.02, 0.08);
    st.release = dice.range(0.35, 0.7);
    st.startWeight = dice.range(1.0, 1.3);
    st.streaks = 0.35;
    return st;
}

} // namespace

Bitmap MakePencilTexture() {
    const int W = 512, H = 166;
    const Gray tooth = PaperTooth(W, H, 4101, false);
    Sheet sheet(W, H, false, tooth);
    Dice dice(4102);
    std::uint32_t s = 1;
    // The ramp never falls below 38, so this stays under 1 and the logarithm in density is finite.
    auto dark = [](double c) { return 1 - PencilRamp(std::clamp(c, 0.0, 511.0)) / 255; };
    // Long horizontal strokes: where a stroke lies is drawn in proportion to the darkness wanted.
    // Optical density adds up over layers, so strokes are placed in proportion to it.
    auto density = [&](double c) { return std::pow(-std::log(1 - dark(c)) / 1.9, 0.75); };
    for (int i = 0; i < 850; ++i) {
        double cx;
        // Rejection sampling: a centre is redrawn until a random number falls within its density.
        // The extra 0.01 keeps a few strokes in the lightest columns, and centres beyond both
        // edges let strokes run in from outside.
        do cx = dice.range(-60, 520);
        while (dice.unit() > density(cx) + 0.01);
        const double len = dice.range(70, 230);
        const double y = dice.range(-2, H + 2);
        const double ang = dice.normal() * 0.02;
        // Starting half a length to the left centres the stroke on cx, the column whose darkness
        // also sets its pressure.
        auto line = HandLine({cx - len * 0.5, y}, ang, len, dice.range(-1.5, 1.5), 0.4, dice);
        sheet.graphite(line, PencilStyle(dice, std::min(1.0, 0.35 + 0.7 * dark(cx) + dice.range(-0.1, 0.1)),
                                         dice.range(0.9, 1.5)),
                       0.6, ++s);
    }
    // Cross-hatching in the darker half: shorter strokes at two slants.
    for (int i = 0; i < 400; ++i) {
        double cx;
        // The chance drops to zero at density 0.3, about grey 174, so crossing strokes thin out
        // gradually before the light half.
        do cx = dice.range(-20, 330);
        while (dice.unit() > Clamp01((density(cx) - 0.3) * 1.4));
        const double len = dice.range(25, 70);
        const double ang = (dice.chance(0.5) ? 0.45 : -0.5) + dice.normal() * 0.06;
        const Pt a{cx - std::cos(ang) * len * 0.5, dice.range(-10, H + 10) - std::sin(ang) * len * 0.5};
        auto line = HandLine(a, ang, len, dice.range(-1, 1), 0.3, dice);
        sheet.graphite(line, PencilStyle(dice, 0.4 + 0.5 * dark(cx), dice.range(0.9, 1.3)), 0.5, ++s);
    }
    // The target ramp, the calibration and ToBitmap with scale 1 all work in 0..255, so the
    // scaling has to come first.
    Gray img = sheet.value();
    for (double& v : img.v) v *= 255;
    // With PG_DEBUG set, every fiftieth column reports its mean before calibration, showing how
    // far the strokes alone are from the ramp. The picture is unaffected.
    if (std::getenv("PG_DEBUG"))
        for (int x = 0; x < W; x += 50) {
            double m = 0;
            for (int y = 0; y < H; ++y) m += img.at(x, y);
            std::fprintf(stderr, "col %d raw %.1f want %.1f\n", x, m / H, PencilRamp(x));
        }
    CalibrateColumns(img, [](double c) { return PencilRamp(c); });
    return ToBitmap(img, 1);
}

Bitmap MakeShadingTiles() {
    const int TW = 256, TH = 205;
    static const double means[10] = {48, 58, 73, 112, 144, 198, 209, 231, 245, 251};
    Bitmap strip(TW * 5, TH * 2);
    // One tooth serves all ten tiles, so the paper grain sits in the same place in each tone.
    const Gray tooth = PaperTooth(TW, TH, 5201, true);
    for (int k = 0; k < 10; ++k) {
        // Darkness from 0 to 1 drives pressure and the number of layers: mean 48 gives 0.81 and
        // three layers, mean 144 gives 0.44 and two, mean 198 gives 0.22 and one.
        const double d = 1 - means[k] / 255;
        HatchSpec spec;
        spec.medium = Medium::Graphite;
        spec.opacity = 0.55;
        // Every tone starts from the same slant so that neighbouring tones blend into one another.
        HatchLayer main;
        main.angle = -0.62;
        main.spacing = 3.2;
        main.minLength = 35;
        main.maxLength = 80;
        main.pressure = 0.35 + 0.55 * d;
        main.width = 1.25;
        main.groupMin = 5;
        main.groupMax = 11;
        spec.layers.push_back(main);
        if (d > 0.3) {
            HatchLayer cross = main;
            cross.angle = 0.55;
            // Coverage grows from zero at the threshold, so a new layer fades in instead of
            // appearing at full strength. Mean 144 gets about 0.34, mean 48 is capped at 1.
            cross.coverage = std::min(1.0, (d - 0.3) * 2.5);
            spec.layers.push_back(cross);
        }
        if (d > 0.6) {
            HatchLayer third = main;
            third.angle = -0.05;
            third.coverage = (d - 0.6) * 3;
            third.pressure = std::min(1.0, main.pressure + 0.1);
            spec.layers.push_back(third);
        }
        Gray tile = HatchToTone(TW, TH, spec, means[k], 5210 + k, tooth);
        const Bitmap b = ToBitmap(tile, 1);
        // Five tiles to a row: k = 7 goes to x = 512, y = 205.
        strip.draw(b, (k % 5) * TW, (k / 5) * TH);
    }
    return strip;
}

Bitmap MakeHatchingPicture() {
    const int TW = 100, TH = 200;
    static const double means[9] = {31, 56, 86, 159, 185, 203, 225, 243, 253};
    Bitmap pic(TW * 3, TH * 3);
    const Gray tooth = PaperTooth(TW, TH, 4401, true);
    for (int k = 0; k < 9; ++k) {
        HatchSpec spec;
        spec.medium = Medium::Ink;
        spec.opacity = 0.94;
        HatchLayer l1;
        l1.angle = -0.8;
        l1.spacing = 4.2;
        l1.minLength = 60;
        l1.maxLength = 100;
        l1.placeJitter = 0.2;
        l1.pressure = 1.0;
        l1.width = 0.6;
        l1.bow = 0.8;
        l1.groupMin = 7;
        l1.groupMax = 13;
        l1.angleJitter = 0.03;
        l1.wobble = 0.25;
        l1.spacingJitter = 0.18;
        // These are the shared settings; the branches below change l1 before pushing it, because
        // the layer list receives its state at that moment. The tests for 8 and 7 must come before
        // k >= 4, which would also accept them.
        l1.coverage = 2.0;
        if (k == 8) {   // almost blank: a scatter of specks and short ticks
            l1.minLength = 5;
            l1.maxLength = 11;
            l1.groupMin = 1;
            l1.groupMax = 3;
            l1.width = 0.5;
            l1.coverage = 1;
            spec.dots = 1.2;
            spec.layers.push_back(l1);
        } else if (k == 7) {   // loose short strokes
            l1.minLength = 12;
            l1.maxLength = 26;
            l1.groupMin = 3;
            l1.groupMax = 6;
            l1.spacing = 5;
            l1.coverage = 1;
            spec.layers.push_back(l1);
        } else if (k >= 4) {   // single direction hatching, closer as the tone darkens
            // Spacing runs from 4.8 at k = 4 through 5.7 to 6.6 at k = 6.
            l1.spacing = 7.5 - 0.9 * (7 - k);
            spec.layers.push_back(l1);
        } else {
            l1.spacing = k == 3 ? 6 : 4.5;
            spec.layers.push_back(l1);
            // Further directions build up the dark tones: two layers at k = 3, three at k = 2, and
            // four at k = 0 and 1. Each copies l1 after its spacing is set.
            HatchLayer l2 = l1;
            l2.angle = 0.78;
            spec.layers.push_back(l2);
            if (k <= 2) {
                HatchLayer l3 = l1;
                l3.angle = -0.02;
                l3.spacing = 4.5;
                spec.layers.push_back(l3);
            }
            if (k <= 1) {
                HatchLayer l4 = l1;
                l4.angle = 1.57;
                l4.spacing = 4;
                l4.width = 0.7;
                spec.layers.push_back(l4);
            }
        }
        spec.densityBySpacing = k < 7;
        Gray tile = HatchToTone(TW, TH, spec, means[k], 4410 + k, tooth);
        pic.draw(ToBitmap(tile, 1), (k % 3) * TW, (k / 3) * TH);
    }
    return pic;
}

Bitmap MakePencilStamp() {
    const int W = 500;
    const Gray tooth = PaperTooth(W, W, 4501, false, 1.3);
    // Draws the whole scribble at one size. The dice restart on each call, so the same scale
    // always gives the same picture and the search below can compare sizes.
    auto render = [&](double scale) {
        Sheet sheet(W, W, false, tooth);
        Dice dice(4502);
        // A zig-zag scribble advancing along the diagonal from lower left to upper right.
        const double major = 200 * scale, minor = 78 * scale;
        const double ax = std::cos(-kPi / 4), ay = std::sin(-kPi / 4);   // along the patch
        const double bx = -ay, by = ax;                                    // across it
        std::uint32_t s = 9;
        for (int pass = 0; pass < 3; ++pass) {
            std::vector<Pt> ctrl;
            double u = -major;
            int side = 1;
            const double jitter = pass == 0 ? 0 : dice.range(-6, 6);
            while (u < major) {
                // The half width follows an ellipse, widest in the middle and zero at both tips.
                // The max keeps rounding from putting a negative number under the root.
                const double half = minor * std::sqrt(std::max(0.0, 1 - (u / major) * (u / major)));
                const double reach = half * dice.range(0.75, 1.05) * side;
                const double uu = u + jitter;
                ctrl.push_back({250 + ax * uu + bx * reach, 250 + ay * uu + by * reach});
                // Later passes advance 1.7 times as far per swing, so they lie looser over the
                // first one.
                u += dice.range(3.5, 7) * (pass == 0 ? 1.0 : 1.7);
                side = -side;
            }
            const auto curve = SmoothCurve(ctrl, 0.6);
            // Lay the scribble in a handful of pieces: the hand lifts now and then.
            std::size_t i = 0;
            // The test adds to i rather than subtracting from the unsigned size, which could wrap
            // on a short curve. A remainder of one or two points is dropped.
            while (i + 2 < curve.size()) {
                const std::size_t n = std::min(curve.size() - i, std::size_t(dice.range(200, 900)));
                std::vector<Pt> piece(curve.begin() + long(i), curve.begin() + long(i + n));
                StrokeStyle st;
                st.width = dice.range(1.6, 2.3);
                st.pressure = pass == 0 ? dice.range(0.75, 0.95) : dice.range(0.5, 0.75);
                st.attack = 0.02;
                st.release = 0.08;
                st.streaks = 0.4;
                sheet.graphite(piece, st, 0.72, ++s);
                i += n;
            }
        }
        Gray img = sheet.value();
        for (double& v : img.v) v *= 255;
        return img;
    };
    // Fraction of pixels that are visibly marked, meaning their rounded grey is below 250.
    auto share = [](const Gray& g) {
        std::size_t n = 0;
        for (double v : g.v) n += std::lround(v) < 250 ? 1 : 0;
        return double(n) / double(g.v.size());
    };
    // Bisects the scale until about 16 percent of the patch is marked, taking a larger scribble to
    // cover more. A share of 0.12 at the first scale, 0.925, would lead to 1.0875 next. If no try
    // comes within 0.002, the last one drawn is kept.
    double lo = 0.6, hi = 1.25;
    Gray best;
    for (int it = 0; it < 14; ++it) {
        const double mid = 0.5 * (lo + hi);
        best = render(mid);
        const double sh = share(best);
        if (std::abs(sh - 0.16) < 0.002) break;
        if (sh < 0.16)
            lo = mid;
        else
            hi = mid;
    }
    return ToBitmap(best, 1);
}

} // namespace picturegen
