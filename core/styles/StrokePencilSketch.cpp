/*
 * Builds a pencil drawing in dst in layers while reading tones and edges from src: random
 * hatching, long edge strokes, shading tiles, a colour blend, shorter edge strokes, then the
 * finishing filters. The strokes only subtract from what is there, so dst has to start light and
 * the order of the layers shows in the result. The stroke passes return false on a cancel, which
 * ends the render before any later layer. Hatching draws from the caller's random sequence; the
 * tile layer reseeds the same generator.
 */
#include "styles/StrokePencilSketch.h"

#include "imaging/AutoContrast.h"
#include "imaging/Bitmap.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelAdjust.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"
#include "styles/GradientStrokes.h"
#include "styles/PencilShadingSketch.h"
#include "styles/SketchSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace limner {

namespace {

// A stroke point: every channel loses v, at the point clamped into the picture.
class ClampedSurface {
public:
    // Borrows the bitmap's pixels, so the picture must outlive this object, keep its size, and
    // have at least one pixel for the clamping to land on.
    explicit ClampedSurface(Bitmap& picture)
        : data_(picture.data()), stride_(picture.stride()), w_(picture.width()), h_(picture.height()) {}

    void darken(int x, int y, int v) {
        // Points beyond the border are moved onto it, not dropped: at width 100, x = 103 darkens
        // column 99. Strokes near the border therefore pile up there.
        x = x < 0 ? 0 : x > w_ - 1 ? w_ - 1 : x;
        y = y < 0 ? 0 : y > h_ - 1 ? h_ - 1 : y;
        std::uint8_t* p = data_ + std::size_t(y) * stride_ + std::size_t(x) * 3;
        // Stops at 0 instead of wrapping round. Both callers pass v of at least 1.
        p[2] = std::uint8_t(p[2] > v ? p[2] - v : 0);
        p[1] = std::uint8_t(p[1] > v ? p[1] - v : 0);
        p[0] = std::uint8_t(p[0] > v ? p[0] - v : 0);
    }

    // The two points of step h of a stroke at (x, y), offsets Floor(sin(a) h) and Floor(cos(a) h).
    void stamp(int x, int y, int ox, int oy, int v) {
        // At step 0 both offsets are 0, so the centre pixel is darkened twice.
        darken(x + ox, y + oy, v);
        darken(x - ox, y - oy, v);
    }

private:
    std::uint8_t* data_;
    std::size_t stride_;
    int w_, h_;
};

// The hatching turns by one of 201 angles: -(r + 700) / 1000 for r = 0..99, the same plus 1.8,
// and -0.65. Their step offsets are tabled once.
class HatchAngles {
public:
    static constexpr int kSteps = 8; // a hatching stroke has at most 255 div 35 + 1 steps
    static constexpr int kSteep = 100, kFlat = 200;

    static const HatchAngles& instance() {
        static const HatchAngles table;
        return table;
    }
    struct Offset {
        int ox, oy;
    };
    // The index is not checked: 0..99 is the first family, 100..199 the same angles plus 1.8, and
    // 200 the single flat angle.
    const Offset* steps(int angle) const { return offsets_[angle]; }

private:
    HatchAngles() {
        for (int r = 0; r < 100; ++r) {
            // For example r = 50 gives -0.75 here and 1.05 in the steep family.
            const double a = -double(r + 700) / 1000;
            fill(r, a);
            fill(kSteep + r, a + 1.8);
        }
        fill(kFlat, -0.65);
    }
    void fill(int index, double a) {
        // The sine moves x and the cosine y, so angles count from the vertical axis. Angle -0.65
        // at step 7 gives -4.24 and 5.57, floored to (-5, 5).
        const long double s = std::sin(static_cast<long double>(a)), c = std::cos(static_cast<long double>(a));
        for (int h = 0; h < kSteps; ++h)
            offsets_[index][h] = {StrokeSurface::FloorToInt(s * h), StrokeSurface::FloorToInt(c * h)};
    }
    Offset offsets_[201][kSteps];
};

// Check point after a row of a stroke pass; true when the render must stop.
bool StrokeRowDone(Bitmap& dst, int y, int h, int pass, RenderContext& ctx) {
    // Repainting and progress happen every 200th row, starting with row 0, but the cancel test
    // below runs after each row.
    if (y % 200 == 0) {
        ctx.Yield();
        if (!ctx.preview())
            ctx.ShowPartial(dst);
        ctx.ReportProgress(y, h - 1, pass, 3);
    }
    return ctx.CancelRequested();
}

// Random hatching: two strokes per pixel at most, more and darker where the photograph is dark.
bool Hatch(const Bitmap& src, Bitmap& dst, int lighten, RenderContext& ctx) {
    const int w = src.width(), h = src.height();
    const HatchAngles& angles = HatchAngles::instance();
    ClampedSurface surface(dst);
    Rng& rng = ctx.rng;
    const int lift = lighten / 8;
    auto stroke = [&](int x, int y, int f, int angle) {
        // Darkness f is 255 for black. A white pixel gives j <= 0 and no stroke; f = 240 starts at
        // 40 before the random part and the lift. The second draw happens only when j is positive,
        // so reordering these tests would change the random sequence and every later stroke. At f
        // = 240 that draw is Random(136), which cannot exceed 150, so dark pixels are not rejected
        // by it.
        int j = f / 6 - rng.Random(10) - lift;
        if (j <= 0 || rng.Random(256 - f / 2) > 150)
            return;
        const int n = rng.Random(f / 35) + 1;
        const HatchAngles::Offset* o = angles.steps(angle);
        for (int step = 0; step < n; ++step) {
            // The stroke fades by 1 a step but keeps at least 1: j = 4 draws 3, 2, 1, 1.
            j = j - 1 <= 0 ? 1 : j - 1;
            surface.stamp(x, y, o[step].ox, o[step].oy, j);
        }
    };
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* p = src.row(y);
        for (int x = 0; x < w; ++x, p += 3) {
            const int f = 255 - (p[0] + p[1] + p[2]) / 3;
            int angle = rng.Random(100);
            // The range grows with darkness while the limit stays at 95, so dark pixels switch to
            // the steep family more often, which crosses the hatching there.
            if (rng.Random(f / 20 + 100) >= 95)
                angle += HatchAngles::kSteep;
            stroke(x, y, f, angle);
            // The second stroke keeps the first one's angle unless this rarer draw selects the
            // flat one.
            if (rng.Random(f / 20 + 100) >= 99)
                angle = HatchAngles::kFlat;
            stroke(x, y, f, angle);
        }
        if (StrokeRowDone(dst, y, h, 1, ctx))
            return false;
    }
    return true;
}

// Strokes along the edges: per channel a weighted 3 x 3 gradient, the largest of the channels,
// strength (|gx| + |gy|) div divisor, strokes of strength div lengthDivisor + 1 steps.
bool EdgeStrokes(const Bitmap& src, Bitmap& dst, int threshold, int intensity, int divisor, int lengthDivisor,
                 int pass, RenderContext& ctx) {
    const int w = src.width(), h = src.height();
    ClampedSurface surface(dst);
    // Intensity 135 gives 0 and 55 gives 10, which lightens the strokes; above 142 the value turns
    // negative and darkens them.
    const int lighter = ((255 - intensity) - 120) / 8;
    for (int y = 1; y <= h - 2; ++y) {
        const std::uint8_t* up = src.row(y - 1);
        const std::uint8_t* mid = src.row(y);
        const std::uint8_t* down = src.row(y + 1);
        for (int x = 1; x <= w - 2; ++x) {
            const std::size_t l = std::size_t(x - 1) * 3, c = std::size_t(x) * 3, r = std::size_t(x + 1) * 3;
            int gyMax = 0, gxMax = 0;
            // The maximum is taken over signed values and starts from channel 0, so a gradient
            // that is negative in all three channels keeps its sign. gx and gy may come from
            // different channels.
            for (int ch = 0; ch < 3; ++ch) {
                const int gy = 3 * up[l + ch] + 10 * up[c + ch] + 3 * up[r + ch] - 3 * down[l + ch] -
                               10 * down[c + ch] - 3 * down[r + ch];
                const int gx = 3 * up[l + ch] + 10 * mid[l + ch] + 3 * down[l + ch] - 3 * up[r + ch] -
                               10 * mid[r + ch] - 3 * down[r + ch];
                gyMax = ch == 0 ? gy : std::max(gyMax, gy);
                gxMax = ch == 0 ? gx : std::max(gxMax, gx);
            }
            // A sharp black-to-white vertical edge has gx = 16 * 255 / 4 = 1020. Divisors 5 and 12
            // make that strength 204 and length 17; 8 and 14 make it 127 and 9, so the later pass
            // draws shorter strokes and passes the threshold less often.
            const int gy = gyMax / 4, gx = gxMax / 4;
            const int m = (std::abs(gx) + std::abs(gy)) / divisor;
            if (m < threshold)
                continue;
            // atan2 gives the direction across the edge; the added quarter turn lays the stroke
            // along it. With gx = 1 and gy = 0 the angle is about pi, so the stroke runs
            // vertically.
            const double a = std::atan2(double(gx), double(gy)) + 1.5707;
            const long double sn = std::sin(static_cast<long double>(a)), cs = std::cos(static_cast<long double>(a));
            const int f = 255 - (mid[c] + mid[c + 1] + mid[c + 2]) / 3;
            const int length = m / lengthDivisor;
            for (int step = 0; step <= length; ++step) {
                // Strokes taper towards their ends: f = 200 and length 17 give 12 at the centre
                // and 10 at the tip, before the intensity offset.
                const int k = std::min(f / 20 + (length - step) / 8, 255);
                const int v = std::max(k - lighter, 1);
                surface.stamp(x, y, StrokeSurface::FloorToInt(sn * step), StrokeSurface::FloorToInt(cs * step), v);
            }
        }
        if (StrokeRowDone(dst, y, h, pass, ctx))
            return false;
    }
    return true;
}

// Screen blend of the photograph over the drawing, weighed in by k.
void ScreenColour(const Bitmap& src, Bitmap& dst, int k) {
    for (int y = 0; y < dst.height(); ++y) {
        const std::uint8_t* p = src.row(y);
        std::uint8_t* d = dst.row(y);
        // Runs over whole rows, padding bytes included, so src must have the same row size as dst.
        const std::size_t n = dst.stride();
        for (std::size_t i = 0; i < n; ++i) {
            // White paper stays white, and dark strokes take on the photograph's colour: d = 0 and
            // p = 200 give 201, which k = 100 weighs down to 78.
            const int screen = 255 - ((255 - p[i]) * (255 - d[i])) / 256;
            d[i] = std::uint8_t(((255 - k) * d[i] + k * screen) / 255);
        }
    }
}

} // namespace

void TileShadingOverlay(const Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    const StyleSettings& st = ctx.settings;
    const int lighten = st.slot(3), blend = st.slot(2);
    // The fixed seed comes before the tiles are cut, so random numbers drawn from here on start
    // from the same point in each run. Whoever uses ctx.rng afterwards continues from this
    // sequence.
    ctx.rng.setSeed(1969);
    dst.setBrush(kWhite);
    const ShadingTiles tiles = CutShadingTiles(ctx);
    // The first tile's size is used to step through all ten, so they must share it.
    const int tw = tiles[0].width(), th = tiles[0].height();
    const std::vector<std::uint8_t> white(std::size_t(tw) * 3, 255);
    const int w = src.width(), h = src.height();
    const int weight = 2 * blend;

    for (int y = 0; y < h; ++y) {
        const std::uint8_t* tileRow[12];
        for (int k = 0; k < 10; ++k)
            tileRow[k] = tiles[std::size_t(k)].row(y % th);
        // Two white rows follow the ten tiles because the largest tone, 255, gives n = 10, and the
        // blend also reads n + 1 = 11.
        tileRow[10] = tileRow[11] = white.data();
        const std::uint8_t* s = src.row(y);
        std::uint8_t* d = dst.row(y);
        for (int x = 0, tx = 0; x < w; ++x, s += 3, d += 3) {
            // Blue counts twice but the sum is divided by 3, so greys from 192 up reach the full
            // 255. Black strokes give 0 and take no tile at all.
            const int drawn = std::min((d[2] + d[1] + 2 * d[0]) / 3, 255);
            const int R = s[2], G = s[1], B = s[0];
            // Grey 180 with lighten 40 gives q = 80, so n = 3 and t = 8: two thirds of tile 3 and
            // one third of tile 4.
            int q = (R + G + B) / 3 + lighten / 2 - 120;
            if (B >= R && B >= G)
                q -= ((B - R) + (B - G)) / 3;
            q = std::clamp(q, 0, 255);
            const int n = q / 24, t = q - 24 * n;
            const std::uint8_t* first = tileRow[n] + tx * 3;
            const std::uint8_t* second = tileRow[n + 1] + tx * 3;
            for (int c = 2; c >= 0; --c) {
                const int tone = (second[c] * t) / 24 + ((24 - t) * first[c]) / 24;
                const int u = ((255 - drawn) * d[c] + drawn * tone) / 255;
                // The weight is twice the blend setting, so this remains a mix of old and new only
                // while that setting is at most 127.
                d[c] = std::uint8_t(((255 - weight) * d[c] + weight * u) / 255);
            }
            if (++tx == tw)
                tx = 0;
        }
    }
}

void StrokePencilSketch(const Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    CheckSketchRows(src, "Pencil sketch 5");
    const StyleSettings& st = ctx.settings;
    const int threshold = st.slot(0), intensity = st.slot(1), lighten = st.slot(3), colour = st.slot(4);
    const int w = src.width(), h = src.height();
    // The callers give dst src's size; it is filled with its own brush colour.
    if (dst.width() != w || dst.height() != h)
        dst.setSize(w, h);
    // The strokes can only darken, so the brush colour must be light for them to show.
    dst.fill(dst.brush());
    ctx.ReportProgress(0, h - 1, 1, 3);

    // The photograph is read from src throughout: nothing here changes it.
    if (!Hatch(src, dst, lighten, ctx))
        return;
    if (!EdgeStrokes(src, dst, threshold, intensity, 5, 12, 2, ctx))
        return;
    if (!ctx.preview())
        ctx.ShowPartial(dst);
    // Must follow the hatching, which would otherwise draw its random numbers from the fixed seed.
    TileShadingOverlay(src, dst, ctx);
    ScreenColour(src, dst, colour);
    if (!EdgeStrokes(src, dst, threshold, intensity, 8, 14, 3, ctx))
        return;

    // Colour settings up to 50 skip both the saturation boost and the later equalizing; above that
    // the boost is half the setting.
    if (colour > 50)
        AdjustSaturation(dst, colour / 2, &ctx);
    AdaptiveSharpen(dst, dst, 15);
    if (colour > 50)
        EqualizeHistogram(dst, 0.2f);
    if (st.soften)
        SoftBlur(dst);
    // Paper goes on last, so that neither the sharpening nor the blur alters its grain.
    if (st.texture)
        ApplyTiledPaper(dst, st.texturePicture, ShadingPaperStrength(st.textureStrength));
    ctx.ReportProgress(101, 100, 3, 3);
}

} // namespace limner
