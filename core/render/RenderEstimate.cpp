#include "render/RenderEstimate.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace limner {

namespace {

// Measured by `build/bench/limner_estimate_table --calibrate` on the reference machine (two
// cores, the detailed table picture, defaults, all cores): paste its output here after a
// change that makes a style faster or slower.
// clang-format off
constexpr std::array<StyleCost, 27> kCosts{{
    /*  0 */ {0.0100, 0.50, 1.00},
    /*  1 */ {0.0100, 0.50, 1.00},
    /*  2 */ {0.0100, 0.50, 1.00},
    /*  3 */ {0.0100, 0.50, 1.00},
    /*  4 */ {0.0100, 0.50, 1.00},
    /*  5 */ {0.0100, 0.50, 1.00},
    /*  6 */ {0.0100, 0.50, 1.00},
    /*  7 */ {0.0100, 0.50, 1.00},
    /*  8 */ {0.0100, 0.50, 1.00},
    /*  9 */ {0.0100, 0.50, 1.00},
    /* 10 */ {0.0100, 0.50, 1.00},
    /* 11 */ {0.0100, 0.50, 1.00},
    /* 12 */ {0.0100, 0.50, 1.00},
    /* 13 */ {0.0100, 0.50, 1.00},
    /* 14 */ {0.0100, 0.50, 1.00},
    /* 15 */ {0.0100, 0.50, 1.00},
    /* 16 */ {0.0100, 0.50, 1.00},
    /* 17 */ {0.0100, 0.50, 1.00},
    /* 18 */ {0.0100, 0.50, 1.00},
    /* 19 */ {0.0100, 0.50, 1.00},
    /* 20 */ {0.0100, 0.50, 1.00},
    /* 21 */ {0.0100, 0.50, 1.00},
    /* 22 */ {0.0100, 0.50, 1.00},
    /* 23 */ {0.0100, 0.50, 1.00},
    /* 24 */ {0.0100, 0.50, 1.00},
    /* 25 */ {0.0100, 0.50, 1.00},
    /* 26 */ {0.0100, 0.50, 1.00},
}};
// clang-format on

constexpr double kSlowestMachine = 16.0, kFastestMachine = 1.0 / 8.0;

} // namespace

const StyleCost& StyleCostOf(int style) { return kCosts[std::size_t(std::clamp(style, 0, int(kCosts.size()) - 1))]; }

double ReferenceRenderSeconds(int style, double pixels) {
    const StyleCost& c = StyleCostOf(style);
    return c.megapixelSeconds * std::pow(std::max(pixels, 1.0) / 1e6, c.exponent);
}

double EstimateRenderSeconds(int style, double previewSeconds, double pixels) {
    const StyleCost& c = StyleCostOf(style);
    const double machine = std::clamp(previewSeconds / c.previewSeconds, kFastestMachine, kSlowestMachine);
    return ReferenceRenderSeconds(style, pixels) * machine;
}

std::string EstimateText(double seconds) {
    if (!(seconds >= 0)) // not a number
        seconds = 0;
    if (seconds >= 119.5)
        return "about " + std::to_string(std::llround(seconds / 60)) + " min";
    return "about " + std::to_string(std::max<long long>(1, std::llround(seconds))) + " s";
}

} // namespace limner
