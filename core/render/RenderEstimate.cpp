#include "render/RenderEstimate.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace limner {

namespace {

// Measured by `build/bench/limner_estimate_table --calibrate` on the reference machine (two
// cores, or `taskset -c 0,1` on a larger one; the detailed table picture at 0.5, 2 and 8 MP,
// defaults, both cores): paste its output here after a change that makes a style faster or
// slower. Rows are styles 0..26:
// {previewSeconds, megapixelSeconds, exponent}. The Emergence styles (22, 25) grow slowly: most
// of their time goes on levels whose number does not depend on the size.
// clang-format off
constexpr std::array<StyleCost, 27> kCosts{{
    /*  0 */ {0.00191, 0.0477, 1.023},
    /*  1 */ {0.00124, 0.0507, 0.719},
    /*  2 */ {0.00145, 0.0568, 0.797},
    /*  3 */ {0.00036, 0.0059, 1.014},
    /*  4 */ {0.00259, 0.0325, 0.978},
    /*  5 */ {0.00126, 0.0146, 1.069},
    /*  6 */ {0.00286, 0.0366, 1.013},
    /*  7 */ {0.00165, 0.0211, 0.996},
    /*  8 */ {0.00136, 0.0497, 1.161},
    /*  9 */ {0.00135, 0.0494, 1.159},
    /* 10 */ {0.00418, 0.0796, 0.974},
    /* 11 */ {0.00417, 0.0794, 0.967},
    /* 12 */ {0.00054, 0.0077, 1.006},
    /* 13 */ {0.00029, 0.0071, 1.026},
    /* 14 */ {0.00004, 0.0005, 1.093},
    /* 15 */ {0.05439, 0.8508, 1.011},
    /* 16 */ {0.01516, 0.3508, 1.083},
    /* 17 */ {0.00189, 0.0476, 1.164},
    /* 18 */ {0.00250, 0.0420, 0.919},
    /* 19 */ {0.00197, 0.0470, 1.014},
    /* 20 */ {0.02176, 0.4508, 0.939},
    /* 21 */ {0.00092, 0.0612, 1.094},
    /* 22 */ {0.07789, 0.4270, 0.436},
    /* 23 */ {0.00083, 0.0120, 0.980},
    /* 24 */ {0.00365, 0.0853, 0.925},
    /* 25 */ {0.10535, 0.5581, 0.301},
    /* 26 */ {0.00109, 0.0210, 1.116},
}};
// clang-format on

} // namespace

const StyleCost& StyleCostOf(int style) { return kCosts[std::size_t(std::clamp(style, 0, int(kCosts.size()) - 1))]; }

double ReferenceRenderSeconds(int style, double pixels) {
    const StyleCost& c = StyleCostOf(style);
    return c.megapixelSeconds * std::pow(std::max(pixels, 1.0) / 1e6, c.exponent);
}

double EstimateRenderSeconds(int style, double factor, double pixels) { return ReferenceRenderSeconds(style, pixels) * factor; }

void PreviewSpeed::add(int style, double seconds) {
    const StyleCost& c = StyleCostOf(style);
    const double ratio = std::clamp(seconds / c.previewSeconds, kFastest, kSlowest);
    samples_.push_back({std::log(ratio), c.previewSeconds});
    if (samples_.size() > kKept)
        samples_.pop_front();
}

double PreviewSpeed::factor() const {
    if (samples_.empty())
        return 1;
    double sum = 0, weights = 0;
    for (const Sample& s : samples_) {
        sum += s.logRatio * s.weight;
        weights += s.weight;
    }
    const Sample& last = samples_.back();
    const double trust = last.weight / (last.weight + kTrusted);
    return std::clamp(std::exp(trust * last.logRatio + (1 - trust) * sum / weights), kFastest, kSlowest);
}

std::string EstimateText(double seconds, std::string_view secondsText, std::string_view minutesText) {
    if (!(seconds >= 0)) // not a number
        seconds = 0;
    const bool minutes = seconds >= 119.5;
    const std::string n = std::to_string(minutes ? std::llround(seconds / 60)
                                                 : std::max<long long>(1, std::llround(seconds)));
    std::string text(minutes ? minutesText : secondsText);
    if (const std::size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, n);
    return text;
}

} // namespace limner
