/*
 * Draws fields of strokes by laying jittered groups over a sheet, layer upon layer, then
 * sprinkling short ink dots if the spec asks for them. DrawHatching makes one picture at a given
 * density; HatchToTone calls it repeatedly, changing the density until the mean grey comes close,
 * and leaves the remainder to MatchMean. One Dice feeds the random choices of a drawing, so
 * adding, dropping or moving a draw changes what follows for the same seed.
 */
#include "Hatching.h"

namespace picturegen {

Gray DrawHatching(int w, int h, const HatchSpec& spec, double density, std::uint32_t seed, bool wrap,
                  const Gray& tooth) {
    Sheet sheet(w, h, wrap, tooth);
    Dice dice(seed);
    std::uint32_t strokeSeed = seed * 31U + 7U;
    for (HatchLayer L : spec.layers) {
        double groupsDensity = density;
        // Density 2 turns a spacing of 4 into 2. That halves groupArea, so about twice as many
        // groups are laid on either path, but here each is also half as wide. L is a copy, so the
        // spec keeps its own spacing. Density must not be zero here.
        if (spec.densityBySpacing) {
            L.spacing /= density;
            groupsDensity = 1;
        }
        const double meanLen = 0.5 * (L.minLength + L.maxLength);
        const double meanGroup = 0.5 * (L.groupMin + L.groupMax);
        // Groups sit on a jittered grid (so the tone is even) and overlap a little.
        const double groupArea = meanLen * meanGroup * L.spacing;
        // With the default layer at density 1 a group covers 42.5 * 6.5 * 4 = 1105 square pixels.
        // A 256 x 256 sheet then gets 8 columns, and the rows follow from the rounded columns:
        // 65536 / 1105 / 8 gives 7.
        const double cellArea = groupArea / std::max(1e-3, L.coverage * groupsDensity);
        const int cols = std::max(1, int(std::lround(w / std::sqrt(cellArea))));
        const int rows = std::max(1, int(std::lround(double(w) * h / cellArea / cols)));
        const double cw = double(w) / cols, ch = double(h) / rows;
        std::vector<std::pair<double, double>> centres;
        for (int gy = 0; gy < rows; ++gy)
            for (int gx = 0; gx < cols; ++gx)
                centres.push_back({(gx + 0.5 + dice.range(-L.placeJitter, L.placeJitter)) * cw + (gy % 2) * 0.5 * cw,
                                   (gy + 0.5 + dice.range(-L.placeJitter, L.placeJitter)) * ch});
        if (!wrap) {   // without wrapping the edges need groups reaching in from outside
            for (auto& c : centres) {
                c.first = -0.1 * w + c.first * 1.2;
                c.second = -0.1 * h + c.second * 1.2;
            }
        }
        for (std::size_t gi = 0; gi < centres.size(); ++gi) {
            // Swaps in one of the centres not yet drawn, so each is used once.
            const std::size_t pick = gi + std::size_t(dice.below(int(centres.size() - gi)));
            std::swap(centres[gi], centres[pick]);   // draw order random, so overlaps vary
            const double cx = centres[gi].first, cy = centres[gi].second;
            const double ang = L.angle + dice.normal() * L.angleJitter;
            const int count = L.groupMin + dice.below(L.groupMax - L.groupMin + 1);
            const double len0 = dice.range(L.minLength, L.maxLength);
            const double ca = std::cos(ang), sa = std::sin(ang);
            const double nx = -sa, ny = ca;
            // u steps before each stroke, so without jitter a count of 4 at spacing 4 puts the
            // strokes at -4, 0, 4 and 8.
            double u = -0.5 * count * L.spacing;
            const double drift = dice.normal() * 0.12 * len0 / std::max(1, count);
            for (int k = 0; k < count; ++k) {
                u += L.spacing * dice.range(1 - L.spacingJitter, 1 + L.spacingJitter);
                const double len = len0 * dice.range(0.8, 1.15);
                const double along = -0.5 * len + drift * k + dice.normal() * 0.06 * len;
                const Pt a{cx + nx * u + ca * along, cy + ny * u + sa * along};
                const double a2 = ang + dice.normal() * 0.4 * L.angleJitter;
                auto line = HandLine(a, a2, len, L.bow * dice.range(-1, 1.6), L.wobble, dice);
                StrokeStyle st;
                st.width = L.width * dice.range(0.85, 1.15);
                st.pressure = std::min(1.0, L.pressure * dice.range(0.8, 1.15));
                st.attack = dice.range(0.03, 0.1);
                st.release = dice.range(0.3, 0.6);
                st.startWeight = dice.range(1.0, 1.25);
                if (spec.medium == Medium::Graphite) {
                    st.streaks = 0.35;
                    sheet.graphite(line, st, spec.opacity, ++strokeSeed);
                } else {
                    st.widthFollowsPressure = 0.6;
                    st.attack = dice.range(0.02, 0.06);
                    st.release = dice.range(0.15, 0.35);
                    sheet.ink(line, st, spec.opacity, ++strokeSeed, 0.25);
                }
            }
        }
    }
    if (spec.dots > 0) {
        const int n = int(spec.dots * density * w * h / 1000);
        for (int i = 0; i < n; ++i) {
            const Pt a{dice.unit() * w, dice.unit() * h};
            const double len = dice.range(0.3, 2.2);
            StrokeStyle st;
            st.width = dice.range(0.45, 0.8);
            st.attack = 0.2;
            st.release = 0.3;
            auto line = HandLine(a, dice.range(0, 2 * kPi), len, 0, 0, dice);
            sheet.ink(line, st, spec.opacity * dice.range(0.7, 1), ++strokeSeed);
        }
    }
    Gray out = sheet.value();
    for (double& v : out.v) v *= 255;
    return out;
}

Gray HatchToTone(int w, int h, const HatchSpec& spec, double targetMean, std::uint32_t seed, const Gray& tooth) {
    double lo = 0.02, hi = 8;
    Gray best;
    for (int it = 0; it < 14; ++it) {
        // Density acts as a ratio, so the bracket is split at its geometric mean: first 0.4, then
        // 1.79 if that came out too light. This relies on the grey falling as density rises; the
        // unchanged seed keeps the trials comparable.
        const double mid = std::sqrt(lo * hi);
        best = DrawHatching(w, h, spec, mid, seed, true, tooth);
        const double m = best.mean();
        if (std::abs(m - targetMean) < 1.5) break;
        if (m > targetMean)
            lo = mid;
        else
            hi = mid;
    }
    MatchMean(best, targetMean);
    return best;
}

} // namespace picturegen
