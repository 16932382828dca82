/*
 * Processes images held as doubles: sampling, noise, blurring, resizing and tone matching, with
 * conversion to and from 8-bit bitmaps at the ends so that rounding happens once. Noise is summed
 * from octaves of lattice noise, and Gaussian blurs run a row pass into a buffer and then a column
 * pass out of it. Functions with a wrap flag either treat the image as a repeating tile or, in the
 * blurs, extend its edge pixels. The tone functions at the end change the image in place, while
 * noise, blur and resize return new ones.
 */
#include "Raster.h"

namespace picturegen {

double Gray::sample(double x, double y) const {
    x = std::clamp(x, 0.0, double(w - 1));
    y = std::clamp(y, 0.0, double(h - 1));
    const int x0 = int(x), y0 = int(y);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const double fx = x - x0, fy = y - y0;
    return Lerp(Lerp(at(x0, y0), at(x1, y0), fx), Lerp(at(x0, y1), at(x1, y1), fx), fy);
}

double Gray::sampleWrapped(double x, double y) const {
    // Floor, unlike a plain cast, also rounds negative positions down: x = -0.25 gives column -1
    // with fraction 0.75, so the blend across the seam stays continuous.
    const double fx0 = std::floor(x), fy0 = std::floor(y);
    const int x0 = int(fx0), y0 = int(fy0);
    const double fx = x - fx0, fy = y - fy0;
    return Lerp(Lerp(wrapped(x0, y0), wrapped(x0 + 1, y0), fx), Lerp(wrapped(x0, y0 + 1), wrapped(x0 + 1, y0 + 1), fx),
                fy);
}

double Gray::mean() const {
    double s = 0;
    for (double d : v) s += d;
    return v.empty() ? 0 : s / double(v.size());
}

double Gray::stddev() const {
    const double m = mean();
    double s = 0;
    for (double d : v) s += (d - m) * (d - m);
    return v.empty() ? 0 : std::sqrt(s / double(v.size()));
}

void Gray::normalise(double lo, double hi) {
    double mn = 1e300, mx = -1e300;
    for (double d : v) {
        mn = std::min(mn, d);
        mx = std::max(mx, d);
    }
    // A flat image has no range to stretch, so the factor 0 sets every pixel to lo.
    const double k = mx > mn ? (hi - lo) / (mx - mn) : 0;
    for (double& d : v) d = lo + (d - mn) * k;
}

// The scale must bring values to 0..255: 255 for an image in 0..1, 1 for one already in grey
// levels.
Bitmap ToBitmap(const Gray& g, double scale) {
    Bitmap b(g.w, g.h);
    for (int y = 0; y < g.h; ++y) {
        std::uint8_t* p = b.row(y);
        for (int x = 0; x < g.w; ++x) {
            const std::uint8_t c = ToByte(g.at(x, y) * scale);
            p[3 * x] = p[3 * x + 1] = p[3 * x + 2] = c;
        }
    }
    return b;
}

Bitmap ToBitmap(const Rgb& c) {
    Bitmap b(c.w, c.h);
    for (int y = 0; y < c.h; ++y) {
        std::uint8_t* p = b.row(y);
        for (int x = 0; x < c.w; ++x) {
            const std::size_t i = c.idx(x, y);
            // Bitmap pixels are stored blue, green, red.
            p[3 * x] = ToByte(c.b[i]);
            p[3 * x + 1] = ToByte(c.g[i]);
            p[3 * x + 2] = ToByte(c.r[i]);
        }
    }
    return b;
}

Gray GreyOf(const Bitmap& b) {
    Gray g(b.width(), b.height());
    for (int y = 0; y < b.height(); ++y) {
        const std::uint8_t* p = b.row(y);
        // A plain average without luminance weights, so grey pixels keep their value exactly.
        for (int x = 0; x < b.width(); ++x) g.at(x, y) = (p[3 * x] + p[3 * x + 1] + p[3 * x + 2]) / 3.0;
    }
    return g;
}

namespace {

// Runs from 0 to 1 with zero first and second derivatives at both ends, which hides creases where
// noise cells meet.
double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// The hash turns a lattice point into a unit vector, and the result is its dot product with the
// offset from that point. All cells touching the point get the same vector, which keeps the noise
// continuous.
double Grad(int ix, int iy, std::uint32_t seed, double dx, double dy) {
    const double a = HashUnit(ix, iy, seed) * 2 * kPi;
    return std::cos(a) * dx + std::sin(a) * dy;
}

} // namespace

double GradientNoise(double x, double y, std::uint32_t seed, int periodX, int periodY) {
    const double fx0 = std::floor(x), fy0 = std::floor(y);
    int x0 = int(fx0), y0 = int(fy0);
    const double dx = x - fx0, dy = y - fy0;
    int x1 = x0 + 1, y1 = y0 + 1;
    // Only the lattice indices wrap, not the offsets. With period 4, x = 3.5 lies between points 3
    // and 0, so the right edge joins the left. A period of 0 leaves that axis unwrapped.
    if (periodX > 0) {
        x0 = WrapIndex(x0, periodX);
        x1 = WrapIndex(x1, periodX);
    }
    if (periodY > 0) {
        y0 = WrapIndex(y0, periodY);
        y1 = WrapIndex(y1, periodY);
    }
    const double n00 = Grad(x0, y0, seed, dx, dy), n10 = Grad(x1, y0, seed, dx - 1, dy);
    const double n01 = Grad(x0, y1, seed, dx, dy - 1), n11 = Grad(x1, y1, seed, dx - 1, dy - 1);
    const double u = Fade(dx), v = Fade(dy);
    // Unit gradients reach at most about 0.707 in two dimensions, so the factor, the root of 2,
    // stretches the range to about -1..1.
    return 1.41421356 * Lerp(Lerp(n00, n10, u), Lerp(n01, n11, u), v);
}

Gray FractalNoise(int w, int h, double cellsX, double cellsY, int octaves, double gain, std::uint32_t seed,
                  bool wrap) {
    Gray out(w, h);
    double amp = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        const double cx = cellsX * double(1 << o), cy = cellsY * double(1 << o);
        // A tile repeats only over a whole number of cells, so wrapping rounds the count and sx
        // uses the rounded one: 2.4 cells become 2, and 4.8 in the next octave become 5.
        const int px = wrap ? int(std::lround(cx)) : 0, py = wrap ? int(std::lround(cy)) : 0;
        const double sx = (wrap ? px : cx) / w, sy = (wrap ? py : cy) / h;
        const std::uint32_t s = seed * 7919U + std::uint32_t(o) * 104729U;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.at(x, y) += amp * GradientNoise(x * sx, y * sy, s, px, py);
        total += amp;
        amp *= gain;
    }
    // Dividing by the summed amplitudes keeps the range independent of the octave count; three
    // octaves with gain 0.5 divide by 1.75.
    for (double& d : out.v) d /= total;
    return out;
}

Gray WhiteNoise(int w, int h, std::uint32_t seed) {
    Gray g(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) g.at(x, y) = HashUnit(x, y, seed);
    return g;
}

namespace {

std::vector<double> GaussKernel(double sigma) {
    // Three sigmas hold nearly all of the bell: sigma 1.5 gives radius 5 and 11 weights. Sigma
    // must be above zero.
    const int r = std::max(1, int(std::ceil(sigma * 3)));
    std::vector<double> k(2 * r + 1);
    double s = 0;
    for (int i = -r; i <= r; ++i) s += (k[i + r] = std::exp(-(i * i) / (2 * sigma * sigma)));
    // Weights that sum to 1 leave flat areas and overall brightness unchanged.
    for (double& d : k) d /= s;
    return k;
}

// The input and output must be separate buffers, because neighbours are still read after a pixel
// is written.
void BlurRows(const std::vector<double>& in, std::vector<double>& out, int w, int h, const std::vector<double>& k,
              bool wrap) {
    const int r = int(k.size() / 2);
    for (int y = 0; y < h; ++y) {
        const double* src = &in[std::size_t(y) * w];
        double* dst = &out[std::size_t(y) * w];
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int i = -r; i <= r; ++i) {
                const int xx = wrap ? WrapIndex(x + i, w) : std::clamp(x + i, 0, w - 1);
                s += k[i + r] * src[xx];
            }
            dst[x] = s;
        }
    }
}

void BlurCols(const std::vector<double>& in, std::vector<double>& out, int w, int h, const std::vector<double>& k,
              bool wrap) {
    const int r = int(k.size() / 2);
    for (int y = 0; y < h; ++y) {
        double* dst = &out[std::size_t(y) * w];
        for (int x = 0; x < w; ++x) dst[x] = 0;
        // Adds whole weighted rows instead of walking down each column, so memory is read in
        // order. That is why dst is cleared first.
        for (int i = -r; i <= r; ++i) {
            const int yy = wrap ? WrapIndex(y + i, h) : std::clamp(y + i, 0, h - 1);
            const double* src = &in[std::size_t(yy) * w];
            const double kk = k[i + r];
            for (int x = 0; x < w; ++x) dst[x] += kk * src[x];
        }
    }
}

} // namespace

Gray GaussianBlur(const Gray& src, double sigma, bool wrap) {
    if (sigma <= 0) return src;
    const auto k = GaussKernel(sigma);
    Gray tmp(src.w, src.h), out(src.w, src.h);
    // Two one-dimensional passes equal the full two-dimensional blur at far less cost: sigma 2
    // reads 26 values per pixel instead of 169.
    BlurRows(src.v, tmp.v, src.w, src.h, k, wrap);
    BlurCols(tmp.v, out.v, src.w, src.h, k, wrap);
    return out;
}

Rgb GaussianBlur(const Rgb& src, double sigma, bool wrap) {
    Rgb out = src;
    if (sigma <= 0) return out;
    const auto k = GaussKernel(sigma);
    std::vector<double> tmp(src.r.size());
    for (auto* ch : {&out.r, &out.g, &out.b}) {
        // Rows go into tmp and columns come back into the channel, so each channel is replaced
        // without breaking the separate-buffer rule.
        BlurRows(*ch, tmp, src.w, src.h, k, wrap);
        BlurCols(tmp, *ch, src.w, src.h, k, wrap);
    }
    return out;
}

Gray DirectionalBlur(const Gray& src, double angle, double length, bool wrap) {
    Gray out(src.w, src.h);
    const int n = std::max(1, int(std::ceil(length)));
    const double ca = std::cos(angle), sa = std::sin(angle);
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            double s = 0;
            for (int i = -n; i <= n; ++i) {
                // The factors 0.5 and 2 cancel, so samples reach a full length to either side.
                // Length 2.5 takes 7 equally weighted samples about 0.83 apart.
                const double px = x + ca * i * 0.5 * length / n * 2, py = y + sa * i * 0.5 * length / n * 2;
                s += wrap ? src.sampleWrapped(px, py) : src.sample(px, py);
            }
            out.at(x, y) = s / (2 * n + 1);
        }
    return out;
}

Gray ResizeBilinear(const Gray& src, int w, int h) {
    Gray out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.at(x, y) = src.sample((x + 0.5) * src.w / w - 0.5, (y + 0.5) * src.h / h - 0.5);
    return out;
}

namespace {

// Mean the region would have after applying the exponent, without changing the image. x1 and y1
// are exclusive, and the region must not be empty.
double GammaMean(const Gray& img, int x0, int y0, int x1, int y1, double gamma) {
    double s = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) s += 255 * std::pow(Clamp01(img.at(x, y) / 255), gamma);
    return s / (double(x1 - x0) * (y1 - y0));
}

} // namespace

// Bisects for the exponent that brings the region's mean to the target. Black and white stay fixed
// and the order of tones is kept, so a region of only pure black and white cannot move. A uniform
// 128 with target 64 ends near exponent 2.
void MatchMeanRegion(Gray& img, int x0, int y0, int x1, int y1, double target) {
    double lo = 0.05, hi = 20;
    for (int it = 0; it < 60; ++it) {
        const double mid = std::sqrt(lo * hi);
        if (GammaMean(img, x0, y0, x1, y1, mid) > target)
            lo = mid;
        else
            hi = mid;
    }
    const double g = std::sqrt(lo * hi);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) img.at(x, y) = 255 * std::pow(Clamp01(img.at(x, y) / 255), g);
}

void MatchMean(Gray& img, double target) { MatchMeanRegion(img, 0, 0, img.w, img.h, target); }

void SetMeanAndSpread(Gray& img, double m, double sd) {
    const double m0 = img.mean(), s0 = img.stddev();
    // A flat image has no spread to scale and becomes m throughout. Otherwise the change is linear
    // and unclamped, so values may leave 0..255: going from mean 100, spread 20 to mean 128,
    // spread 10 turns 140 into 148.
    const double k = s0 > 0 ? sd / s0 : 0;
    for (double& d : img.v) d = m + (d - m0) * k;
}

} // namespace picturegen
