#pragma once

// Fields of hand-drawn hatching: groups of parallel strokes, as a hand lays them.

#include "Strokes.h"

#include <vector>

namespace picturegen {

struct HatchLayer {
    double angle = -0.6;        // radians
    double spacing = 4;         // distance between neighbouring strokes of a group (px)
    double minLength = 25, maxLength = 60;
    double pressure = 0.7;
    double width = 1.0;
    double bow = 1.0;           // sideways bow of a stroke (px)
    int groupMin = 4, groupMax = 9;
    double coverage = 1.0;      // how many times the layer's groups cover the area
    double angleJitter = 0.05;  // spread of the group angles (radians)
    double wobble = 0.35;       // the hand's wobble along a stroke (px)
    double spacingJitter = 0.25;
    double placeJitter = 0.4;   // how far a group strays from its grid cell (share of a cell)
};

enum class Medium { Graphite, Ink };

struct HatchSpec {
    Medium medium = Medium::Graphite;
    double opacity = 0.65;
    std::vector<HatchLayer> layers;
    double dots = 0;            // stipple dots per 1000 pixels (ink)
    bool densityBySpacing = false;  // density closes the strokes up instead of adding groups
};

// Draws the hatching on a w x h sheet (wrapped: seamless when tiled) and returns grey 0..255.
// density scales the number of groups.
Gray DrawHatching(int w, int h, const HatchSpec& spec, double density, std::uint32_t seed, bool wrap,
                  const Gray& tooth);

// Finds the density that gives the wanted mean grey, then trims the exact mean with a tone curve.
Gray HatchToTone(int w, int h, const HatchSpec& spec, double targetMean, std::uint32_t seed, const Gray& tooth);

} // namespace picturegen
