#pragma once

#include <cstdint>
#include <string>

namespace limner {

// How long a full-size render will take, from how long the style's live preview took on this
// machine just now. Each style has a cost model measured on a reference machine: the time of
// its preview, the time of a full-size render of one megapixel, and the exponent by which the
// time grows with the area. The preview's time here against the preview's time there is the
// machine's (and the moment's, and the sliders') factor:
//
//   estimate = megapixelSeconds * (pixels / 1e6) ^ exponent * (preview here / preview there)
struct StyleCost {
    double previewSeconds = 0;
    double megapixelSeconds = 0;
    double exponent = 1;
};

// The measured model of a style (0..26; others count as the nearest).
const StyleCost& StyleCostOf(int style);

// A full-size render of `pixels` pixels on the reference machine.
double ReferenceRenderSeconds(int style, double pixels);

// A full-size render of `pixels` pixels here, the style's last preview having taken
// `previewSeconds`. The machine factor is kept within 1/8 .. 16 so that one preview slowed
// by a first start or a busy moment cannot throw the figure off by more than that.
double EstimateRenderSeconds(int style, double previewSeconds, double pixels);

// "about N s" (whole seconds, at least 1), "about N min" from two minutes.
std::string EstimateText(double seconds);

} // namespace limner
