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
    /*  0 */ {0.00253, 0.2228, 0.962},
    /*  1 */ {0.00146, 0.1333, 0.643},
    /*  2 */ {0.00159, 0.1044, 0.993},
    /*  3 */ {0.00048, 0.0423, 0.815},
    /*  4 */ {0.00351, 0.2873, 0.860},
    /*  5 */ {0.00195, 0.1876, 0.819},
    /*  6 */ {0.00819, 0.3862, 0.868},
    /*  7 */ {0.00226, 0.3018, 0.554},
    /*  8 */ {0.00235, 0.2534, 1.472},
    /*  9 */ {0.00241, 0.3021, 1.374},
    /* 10 */ {0.03527, 1.6874, 1.403},
    /* 11 */ {0.02489, 1.2942, 1.304},
    /* 12 */ {0.00070, 0.0146, 1.222},
    /* 13 */ {0.00039, 0.0168, 0.957},
    /* 14 */ {0.00007, 0.0014, 1.371},
    /* 15 */ {0.10922, 3.3143, 1.059},
    /* 16 */ {0.03966, 1.2268, 1.028},
    /* 17 */ {0.00301, 0.1354, 1.408},
    /* 18 */ {0.00320, 0.1719, 0.733},
    /* 19 */ {0.00339, 0.0775, 1.033},
    /* 20 */ {0.03348, 0.8519, 1.071},
    /* 21 */ {0.00132, 0.1680, 1.073},
    /* 22 */ {0.13359, 0.9552, 0.324},
    /* 23 */ {0.00118, 0.0640, 0.426},
    /* 24 */ {0.00457, 0.1604, 0.896},
    /* 25 */ {0.14757, 0.9592, 0.408},
    /* 26 */ {0.00149, 0.0768, 0.916},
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
