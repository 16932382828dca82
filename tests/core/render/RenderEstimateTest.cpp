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

TEST(RenderEstimate, ScalesWithTheFactorAndTheAreaByTheStylesExponent) {
    for (int style : {0, 15, 22}) {
        const StyleCost& c = StyleCostOf(style);
        EXPECT_DOUBLE_EQ(EstimateRenderSeconds(style, 1, 1e6), c.megapixelSeconds);
        EXPECT_NEAR(EstimateRenderSeconds(style, 2, 3e6), 2 * c.megapixelSeconds * std::pow(3.0, c.exponent), 1e-9);
        EXPECT_NEAR(ReferenceRenderSeconds(style, 12e6) / ReferenceRenderSeconds(style, 1e6), std::pow(12.0, c.exponent),
                    1e-9);
    }
}

TEST(RenderEstimate, LongPreviewsSpeakForThemselvesShortOnesLeanOnTheRecentOnes) {
    PreviewSpeed speed;
    EXPECT_DOUBLE_EQ(speed.factor(), 1);
    const double brushes = StyleCostOf(15).previewSeconds, plain = StyleCostOf(14).previewSeconds;
    ASSERT_GT(brushes, 5 * PreviewSpeed::kTrusted);
    ASSERT_LT(plain, PreviewSpeed::kTrusted / 20);

    speed.add(15, 2 * brushes); // twice the brushstrokes, or a machine half as fast
    EXPECT_NEAR(speed.factor(), 2, 0.1);
    // A preview of a tenth of a millisecond ten times slower than there is mostly a hiccup.
    speed.add(14, 10 * plain);
    EXPECT_NEAR(speed.factor(), 2, 0.2);
    // Only short previews, all three times slower: the machine is.
    PreviewSpeed slow;
    for (int k = 0; k < 4; ++k)
        slow.add(k % 2 ? 3 : 13, 3 * StyleCostOf(k % 2 ? 3 : 13).previewSeconds);
    EXPECT_NEAR(slow.factor(), 3, 1e-9);
    // Absurd times stay within bounds, and old previews are forgotten.
    PreviewSpeed odd;
    odd.add(15, 1e6);
    EXPECT_DOUBLE_EQ(odd.factor(), PreviewSpeed::kSlowest);
    odd.add(15, 0);
    EXPECT_GE(odd.factor(), PreviewSpeed::kFastest);
    EXPECT_LT(odd.factor(), 0.2);
    for (std::size_t k = 0; k < PreviewSpeed::kKept; ++k)
        odd.add(0, StyleCostOf(0).previewSeconds);
    EXPECT_NEAR(odd.factor(), 1, 1e-9);
}

TEST(RenderEstimate, TextInWholeSecondsThenMinutes) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "about 1 s"},     {0.3, "about 1 s"},    {1.6, "about 2 s"},
        {59.4, "about 59 s"},   {119.4, "about 119 s"}, {119.5, "about 2 min"},
        {1000, "about 17 min"}, {std::numeric_limits<double>::quiet_NaN(), "about 1 s"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(EstimateText(seconds), text) << seconds;
    // In a language's own words, the number where its "%1" stands.
    EXPECT_EQ(EstimateText(1.6, "约 %1 秒", "约 %1 分钟"), "约 2 秒");
    EXPECT_EQ(EstimateText(1000, "kb. %1 mp", "kb. %1 perc"), "kb. 17 perc");
}
