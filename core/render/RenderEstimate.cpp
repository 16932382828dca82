#include "render/RenderEstimate.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace limner {

namespace {

// Measured by `build/bench/limner_estimate_table --calibrate` on the reference machine (two
// cores, the detailed table picture at 0.5, 2 and 8 MP, defaults, all cores): paste its output
// here after a change that makes a style faster or slower. Rows are styles 0..26:
// {previewSeconds, megapixelSeconds, exponent}. The Emergence styles (22, 25) grow slowly: most
// of their time goes on levels whose number does not depend on the size.
// clang-format off
constexpr std::array<StyleCost, 27> kCosts{{
    /*  0 */ {0.00661, 0.1700, 1.190},
    /*  1 */ {0.00138, 0.1014, 0.781},
    /*  2 */ {0.00165, 0.1239, 0.911},
    /*  3 */ {0.00109, 0.0548, 0.942},
    /*  4 */ {0.00762, 0.2506, 0.917},
    /*  5 */ {0.00599, 0.1439, 0.887},
    /*  6 */ {0.00829, 0.3148, 0.911},
    /*  7 */ {0.00641, 0.3253, 0.495},
    /*  8 */ {0.00660, 0.2940, 1.403},
    /*  9 */ {0.00655, 0.3213, 1.373},
    /* 10 */ {0.02823, 1.5860, 1.446},
    /* 11 */ {0.04584, 1.8833, 1.426},
    /* 12 */ {0.00078, 0.0274, 1.516},
    /* 13 */ {0.00039, 0.0293, 1.250},
    /* 14 */ {0.00009, 0.0015, 1.604},
    /* 15 */ {0.28813, 8.8582, 1.228},
    /* 16 */ {0.06427, 1.9977, 1.261},
    /* 17 */ {0.00715, 0.2229, 1.390},
    /* 18 */ {0.00833, 0.3110, 0.910},
    /* 19 */ {0.00769, 0.1867, 1.050},
    /* 20 */ {0.10345, 2.3338, 0.938},
    /* 21 */ {0.00148, 0.3605, 0.977},
    /* 22 */ {0.36095, 2.3121, 0.554},
    /* 23 */ {0.00250, 0.2159, 0.736},
    /* 24 */ {0.00912, 0.4455, 0.748},
    /* 25 */ {0.39119, 2.4989, 0.416},
    /* 26 */ {0.00593, 0.1520, 1.231},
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

std::string EstimateText(double seconds) {
    if (!(seconds >= 0)) // not a number
        seconds = 0;
    if (seconds >= 119.5)
        return "about " + std::to_string(std::llround(seconds / 60)) + " min";
    return "about " + std::to_string(std::max<long long>(1, std::llround(seconds))) + " s";
}

} // namespace limner
