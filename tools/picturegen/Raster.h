#pragma once

// Float rasters, hash noise and filters shared by every picture of the generator.
// Everything here is deterministic: the same seed gives the same bytes on every machine
// that has IEEE doubles (no library random generator, no threads).

#include "imaging/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace picturegen {

using limner::Bitmap;

constexpr double kPi = 3.14159265358979323846;

inline double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline double Smoothstep(double a, double b, double x) {
    const double t = Clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}
inline double Lerp(double a, double b, double t) { return a + (b - a) * t; }
inline int WrapIndex(int i, int n) {
    const int m = i % n;
    return m < 0 ? m + n : m;
}
inline std::uint8_t ToByte(double v) {
    return std::uint8_t(std::clamp(int(std::lround(v)), 0, 255));
}

// A grey raster, one double per pixel.
struct Gray {
    int w = 0, h = 0;
    std::vector<double> v;
    Gray() = default;
    Gray(int width, int height, double fill = 0) : w(width), h(height), v(std::size_t(width) * height, fill) {}
    double& at(int x, int y) { return v[std::size_t(y) * w + x]; }
    double at(int x, int y) const { return v[std::size_t(y) * w + x]; }
    double wrapped(int x, int y) const { return at(WrapIndex(x, w), WrapIndex(y, h)); }
    double clamped(int x, int y) const { return at(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)); }
    // Bilinear sample with clamped edges.
    double sample(double x, double y) const;
    double sampleWrapped(double x, double y) const;
    double mean() const;
    void add(const Gray& o, double k = 1) {
        for (std::size_t i = 0; i < v.size(); ++i) v[i] += k * o.v[i];
    }
    void normalise(double lo = 0, double hi = 1);
    double stddev() const;
};

// A colour raster (red, green, blue in 0..255 as doubles).
struct Rgb {
    int w = 0, h = 0;
    std::vector<double> r, g, b;
    Rgb() = default;
    Rgb(int width, int height, double rr = 255, double gg = 255, double bb = 255)
        : w(width), h(height), r(std::size_t(width) * height, rr), g(std::size_t(width) * height, gg),
          b(std::size_t(width) * height, bb) {}
    std::size_t idx(int x, int y) const { return std::size_t(y) * w + x; }
    void set(int x, int y, double rr, double gg, double bb) {
        const std::size_t i = idx(x, y);
        r[i] = rr;
        g[i] = gg;
        b[i] = bb;
    }
};

Bitmap ToBitmap(const Gray& g, double scale = 255);   // grey 0..1 (or 0..255 with scale 1)
Bitmap ToBitmap(const Rgb& c);
Gray GreyOf(const Bitmap& b);                          // 0..255

// ---- hashing and noise ----

inline std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
inline std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    return Hash(std::uint32_t(x) * 0x9E3779B1U ^ Hash(std::uint32_t(y) + 0x85EBCA77U * seed + seed));
}
inline double HashUnit(int x, int y, std::uint32_t seed) { return Hash(x, y, seed) / 4294967296.0; }

// A small deterministic generator for the generator's own choices (not the program's Rng).
class Dice {
public:
    explicit Dice(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {}
    std::uint64_t next() {
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double unit() { return double(next() >> 11) / 9007199254740992.0; }
    double range(double a, double b) { return a + (b - a) * unit(); }
    int below(int n) { return int(unit() * n); }
    double normal() {   // Box-Muller, one value
        const double u1 = std::max(unit(), 1e-12), u2 = unit();
        return std::sqrt(-2 * std::log(u1)) * std::cos(2 * kPi * u2);
    }
    bool chance(double p) { return unit() < p; }

private:
    std::uint64_t s_;
};

// Gradient noise on a lattice that repeats every periodX by periodY cells (0 = no repeat).
// Returns about -1..1.
double GradientNoise(double x, double y, std::uint32_t seed, int periodX = 0, int periodY = 0);

// Fractal sum over octaves. cells = lattice cells across the raster at the first octave; with
// wrap the result tiles seamlessly over the raster.
Gray FractalNoise(int w, int h, double cellsX, double cellsY, int octaves, double gain, std::uint32_t seed,
                  bool wrap);

// Per-pixel white noise in 0..1.
Gray WhiteNoise(int w, int h, std::uint32_t seed);

// ---- filters ----

Gray GaussianBlur(const Gray& src, double sigma, bool wrap);
// Anisotropic blur along a direction (a line kernel), useful for fibres and streaks.
Gray DirectionalBlur(const Gray& src, double angle, double length, bool wrap);
Gray ResizeBilinear(const Gray& src, int w, int h);
Rgb GaussianBlur(const Rgb& src, double sigma, bool wrap);

// Adjusts a grey raster (0..255) with v' = 255 (v / 255)^gamma so that its mean becomes target.
void MatchMean(Gray& img, double target);
void MatchMeanRegion(Gray& img, int x0, int y0, int x1, int y1, double target);

// Linear rescale around the mean so that the standard deviation becomes sd and the mean m.
void SetMeanAndSpread(Gray& img, double m, double sd);

} // namespace picturegen
