#pragma once

// Hand-drawn marks: graphite and ink strokes laid on a sheet whose paper tooth decides where
// light pressure leaves graphite. A stroke is a centre line with pressure and width along it.

#include "Raster.h"

#include <functional>
#include <vector>

namespace picturegen {

struct Pt {
    double x = 0, y = 0;
};

// Shape of one stroke along its length t in 0..1.
struct StrokeStyle {
    double width = 1.0;          // half width of the mark in pixels at full pressure
    double pressure = 1.0;       // peak pressure 0..1
    double attack = 0.06;        // share of the length over which pressure builds up
    double release = 0.45;       // share of the length over which it fades out
    double startWeight = 1.0;    // >1 gives the heavier, blunt start of a flicked stroke
    double widthFollowsPressure = 0.45;
    double streaks = 0.3;        // strength of the graphite streaks along the stroke
    double wobble = 0.0;         // amplitude (px) of the hand's small wobble
};

// A sheet of paper being drawn on. value = reflectance 0..1 (1 = white paper).
class Sheet {
public:
    Sheet(int w, int h, bool wrap, const Gray& tooth);
    Sheet(int w, int h, bool wrap);   // ink only, no tooth needed

    int width() const { return w_; }
    int height() const { return h_; }
    Gray& value() { return value_; }
    const Gray& value() const { return value_; }

    // Graphite: deposit depends on pressure and on the paper tooth; opacity = darkness of a
    // fully pressed single layer.
    void graphite(const std::vector<Pt>& line, const StrokeStyle& s, double opacity, std::uint32_t seed);
    // Ink: solid, anti-aliased, tooth ignored except for a slight dry-pen break-up.
    void ink(const std::vector<Pt>& line, const StrokeStyle& s, double opacity, std::uint32_t seed,
             double dryness = 0);

private:
    template <class Combine> void stamp(const std::vector<Pt>& line, const StrokeStyle& s, Combine combine);

    int w_, h_;
    bool wrap_;
    Gray value_;
    Gray tooth_;
    Gray buf_, lat_;
    std::vector<std::size_t> touched_;
};

// A slightly bowed, wobbling line from a along direction angle for length, sampled finely.
std::vector<Pt> HandLine(Pt a, double angle, double length, double bow, double wobble, Dice& dice);

// A curve through control points (Catmull-Rom), sampled about every step pixels.
std::vector<Pt> SmoothCurve(const std::vector<Pt>& ctrl, double step = 0.5);

// Adds amount x coverage of a soft line (half width in px) to g, each pixel once per line.
void PaintLine(Gray& g, const std::vector<Pt>& line, double halfWidth, double amount, bool wrap,
               double softness = 0.5);

// Visits every pixel within halfWidth of the line once, with u = signed offset across the line
// divided by halfWidth (-1..1) and t = position along it (0..1), taken at the nearest sample.
// Pixels beyond either end get t below 0 or above 1 (by their distance over the line's length);
// without caps they are left out.
void ForEachStrokePixel(int w, int h, bool wrap, const std::vector<Pt>& line, double halfWidth,
                        const std::function<void(std::size_t, double u, double t)>& visit, bool caps = true);

// Paper tooth: a fine, slightly directional relief in 0..1 (1 = peak).
Gray PaperTooth(int w, int h, std::uint32_t seed, bool wrap, double scale = 1.0);

} // namespace picturegen
