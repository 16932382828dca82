#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace limner {

class Bitmap;
struct RenderContext;

// Short dark pencil strokes along the edges of a picture: every interior pixel whose luminance
// gradient reaches the threshold starts a stroke both ways along the stroke-angle table's
// direction, darkest at its middle. The destination becomes white of the source's size carrying
// the strokes (the last row and column stay white), then "Soften edges" and "Texture" as the
// settings say. A cancel (full-size render, every 20th row) keeps the strokes drawn so far and
// skips soften and texture. Pictures taller than 15001 rows raise limner::Error.
void DrawGradientStrokes(const Bitmap& source, Bitmap& destination, int threshold, int lengthFactor, int darkness,
                         RenderContext& ctx);

// The 3 x 3 luminance gradient of the stroke renderers: left minus right and top minus bottom,
// each divided by 4 toward zero and clamped to -255..255. The three rows are luminance rows.
struct LuminanceGradient {
    int gx, gy;
};
inline LuminanceGradient GradientAt(const int* up, const int* mid, const int* down, int x) {
    auto clamp = [](int v) { return v < -255 ? -255 : v > 255 ? 255 : v; };
    const int gx = (up[x - 1] - up[x + 1] + 2 * mid[x - 1] - 2 * mid[x + 1] + down[x - 1] - down[x + 1]) / 4;
    const int gy = (up[x - 1] + 2 * up[x] + up[x + 1] - down[x - 1] - 2 * down[x] - down[x + 1]) / 4;
    return {clamp(gx), clamp(gy)};
}

// Fills `out` with the stroke luminance of every pixel of row y.
void LuminanceRow(const Bitmap& picture, int y, int* out);

// A white picture that only ever darkens: every channel of a point loses the same amount, and
// only points in columns 0..W-2 and rows 0..H-2 are touched.
class StrokeSurface {
public:
    explicit StrokeSurface(Bitmap& picture);

    void darken(int x, int y, int d) {
        if (unsigned(x) < unsigned(columns_) && unsigned(y) < unsigned(rows_)) {
            std::uint8_t* p = data_ + std::size_t(y) * stride_ + std::size_t(x) * 3;
            p[0] = std::uint8_t(p[0] > d ? p[0] - d : 0);
            p[1] = std::uint8_t(p[1] > d ? p[1] - d : 0);
            p[2] = std::uint8_t(p[2] > d ? p[2] - d : 0);
        }
    }

    // A stroke both ways from (x, y): for k = 0, 1, .. steps while d = first - k stays positive,
    // the points (x - Floor(c k), y - Floor(s k)) and (x + Floor(c k), y + Floor(s k)) lose d
    // (at k = 0 both are (x, y), darkened twice). c and s are the cosine and sine of the angle.
    void twoWayStroke(int x, int y, long double c, long double s, int steps, int first) {
        for (int k = 0; k <= steps; ++k) {
            const int d = first - k;
            if (d <= 0)
                return;
            const int dx = FloorToInt(c * k), dy = FloorToInt(s * k);
            darken(x - dx, y - dy, d);
            darken(x + dx, y + dy, d);
        }
    }

    static int FloorToInt(long double v) {
        const int i = int(v);
        return static_cast<long double>(i) > v ? i - 1 : i;
    }

private:
    std::uint8_t* data_;
    std::size_t stride_;
    int columns_, rows_;
};

// The plain strokes of the pencil sketches turn by whole radians (0 .. kMaxAngle), so their
// offsets Floor(cos(angle) k) and Floor(sin(angle) k) are tabled once.
class PlainStrokeTable {
public:
    static constexpr int kMaxAngle = 40;
    static constexpr int kMaxStep = 15;
    static const PlainStrokeTable& instance();

    // The stroke of StrokeSurface::twoWayStroke for an angle of 0 .. kMaxAngle radians and at
    // most kMaxStep steps.
    void stroke(StrokeSurface& surface, int x, int y, int angle, int steps, int first) const {
        if (angle < 0 || angle > kMaxAngle || steps > kMaxStep) {
            // Only sliders outside their ranges get here.
            const long double a = angle;
            surface.twoWayStroke(x, y, std::cos(a), std::sin(a), steps, first);
            return;
        }
        const Offset* o = offsets_[angle];
        for (int k = 0; k <= steps; ++k) {
            const int d = first - k;
            if (d <= 0)
                return;
            surface.darken(x - o[k].dx, y - o[k].dy, d);
            surface.darken(x + o[k].dx, y + o[k].dy, d);
        }
    }

private:
    PlainStrokeTable();
    struct Offset {
        int dx, dy;
    };
    Offset offsets_[kMaxAngle + 1][kMaxStep + 1];
};

} // namespace limner
