#include "render/RenderEstimate.h"

#include "parameters/StyleCatalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace limner;

TEST(RenderEstimate, EveryStyleHasAPlausibleModel) {
    for (int style = 0; style < kStyleCount; ++style) {
        const StyleCost& c = StyleCostOf(style);
        EXPECT_GT(c.previewSeconds, 0) << style;
        EXPECT_GT(c.megapixelSeconds, 0) << style;
        EXPECT_GE(c.exponent, 0.25) << style;
        EXPECT_LE(c.exponent, 2.5) << style;
    }
}

TEST(RenderEstimate, ScalesWithThePreviewAndTheAreaByTheStylesExponent) {
    for (int style : {0, 15, 22}) {
        const StyleCost& c = StyleCostOf(style);
        // A machine as fast as the reference one gives the reference figure.
        EXPECT_DOUBLE_EQ(EstimateRenderSeconds(style, c.previewSeconds, 1e6), c.megapixelSeconds);
        EXPECT_NEAR(EstimateRenderSeconds(style, 2 * c.previewSeconds, 3e6),
                    2 * c.megapixelSeconds * std::pow(3.0, c.exponent), 1e-9);
        EXPECT_NEAR(ReferenceRenderSeconds(style, 12e6) / ReferenceRenderSeconds(style, 1e6), std::pow(12.0, c.exponent),
                    1e-9);
        // One odd preview moves the figure at most 16 times up or 8 times down.
        EXPECT_DOUBLE_EQ(EstimateRenderSeconds(style, 1000 * c.previewSeconds, 1e6), 16 * c.megapixelSeconds);
        EXPECT_DOUBLE_EQ(EstimateRenderSeconds(style, 0, 1e6), c.megapixelSeconds / 8);
    }
}

TEST(RenderEstimate, TextInWholeSecondsThenMinutes) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "about 1 s"},     {0.3, "about 1 s"},    {1.6, "about 2 s"},
        {59.4, "about 59 s"},   {119.4, "about 119 s"}, {119.5, "about 2 min"},
        {1000, "about 17 min"}, {std::numeric_limits<double>::quiet_NaN(), "about 1 s"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(EstimateText(seconds), text) << seconds;
}
