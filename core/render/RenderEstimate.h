#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace limner {

// How long a full-size render will take, from how long the live preview took on this machine.
// Each style has a cost model measured on a reference machine: the time of its preview, the
// time of a full-size render of one megapixel, and the exponent by which the time grows with the
// area. Previews here against previews there give the machine's factor (which also takes in the
// sliders and how busy the machine is just now):
//
//   estimate = megapixelSeconds * (pixels / 1e6) ^ exponent * factor
struct StyleCost {
    double previewSeconds = 0;
    double megapixelSeconds = 0;
    double exponent = 1;
};

// The measured model of a style (0..26; others count as the nearest).
const StyleCost& StyleCostOf(int style);

// A full-size render of `pixels` pixels on the reference machine.
double ReferenceRenderSeconds(int style, double pixels);

// The same here, `factor` times slower (see PreviewSpeed).
double EstimateRenderSeconds(int style, double factor, double pixels);

// The factor from the previews that finished lately. A preview of a few milliseconds says
// little (a moment's wait for the processor doubles it), one of a tenth of a second says much,
// sliders included: the last preview's own ratio counts in proportion to its reference time,
// the rest comes from the recent previews of every style, each weighted by its reference time.
class PreviewSpeed {
public:
    static constexpr std::size_t kKept = 8;     // previews remembered
    static constexpr double kTrusted = 0.010;   // reference seconds at which the last preview counts half
    static constexpr double kSlowest = 16.0, kFastest = 1.0 / 8.0;

    // A finished (not cancelled) preview of `style` that took `seconds` here.
    void add(int style, double seconds);
    // 1 before any preview; always within kFastest .. kSlowest.
    double factor() const;
    bool empty() const { return samples_.empty(); }

private:
    struct Sample {
        double logRatio; // log(seconds here / seconds there)
        double weight;   // the reference preview's seconds
    };
    std::deque<Sample> samples_;
};

// "about N s" (whole seconds, at least 1), "about N min" from two minutes; a language gives its
// own forms of the two, "%1" standing for N.
std::string EstimateText(double seconds, std::string_view secondsText = "about %1 s",
                         std::string_view minutesText = "about %1 min");

} // namespace limner
