/*
 * Tests two pairs of conversions between RGB and a hue, lightness and saturation scale that runs
 * to 240. RgbToHls and HlsToRgb work on separate channels; ColourToHls and HlsToColour work on a
 * packed Colour and round differently. The pairs are not interchangeable: mid grey 128 has
 * lightness 120 in the first and 121 in the second.
 */
#include "imaging/ColourHls.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace limner;

TEST(ColourHls, KnownColours) {
    struct Case { int r, g, b; Hls hls; };
    // These colours survive both directions exactly. Grey 17, for instance, gives lightness 17 *
    // 240 / 255 = 16, and 16 * 255 / 240 is 17 again. Greys have no hue of their own and are
    // expected to report 160.
    const Case cases[] = {
        {255, 0, 0, {0, 120, 240}},     {0, 255, 0, {80, 120, 240}},   {0, 0, 255, {160, 120, 240}},
        {255, 255, 0, {40, 120, 240}},  {0, 255, 255, {120, 120, 240}}, {255, 0, 255, {200, 120, 240}},
        {255, 255, 255, {160, 240, 0}}, {0, 0, 0, {160, 0, 0}},        {17, 17, 17, {160, 16, 0}},
        {128, 0, 0, {0, 60, 240}},      {255, 128, 128, {0, 180, 240}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RgbToHls(c.r, c.g, c.b), c.hls) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(HlsToRgb(c.hls.hue, c.hls.lightness, c.hls.saturation), (Rgb{c.r, c.g, c.b}))
            << c.r << "," << c.g << "," << c.b;
    }
    // Greys come back as lightness * 255 div 240: 128 is lightness 120, which gives 127.
    EXPECT_EQ(RgbToHls(128, 128, 128), (Hls{160, 120, 0}));
    EXPECT_EQ(HlsToRgb(160, 120, 0), (Rgb{127, 127, 127}));
}

TEST(ColourHls, RoundTripStaysWithinTheScaleRounding) {
    // 240 steps cannot hold 256 levels: a colour comes back within a few levels, never further.
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 7)
            for (int b = 0; b < 256; b += 11) {
                const Hls h = RgbToHls(r, g, b);
                ASSERT_GE(h.hue, 0);
                ASSERT_LE(h.hue, 240);
                ASSERT_LE(h.lightness, 240);
                ASSERT_LE(h.saturation, 240);
                const Rgb back = HlsToRgb(h.hue, h.lightness, h.saturation);
                // The limit of 12 applies to the three channel errors added together, not to each
                // one.
                ASSERT_LE(std::abs(back.red - r) + std::abs(back.green - g) + std::abs(back.blue - b), 12)
                    << r << "," << g << "," << b;
            }
}

TEST(ColourHls, FloatingPointHelpersConvertLikeTheDesktop) {
    struct Case {
        Colour rgb;
        Hls hls;
    };
    // Half is added before rounding to the nearest whole number. Grey 128 gives 128 * 240 / 255 +
    // 0.5 = 120.97, hence 121.
    const Case cases[] = {
        {MakeColour(255, 0, 0), {0, 120, 240}},
        {MakeColour(0, 255, 0), {80, 120, 240}},
        {MakeColour(0, 0, 255), {160, 120, 240}},
        {kWhite, {160, 240, 0}},    // 240.5 rounds to even
        {kBlack, {160, 0, 0}},      // 0.5 rounds to even
        {MakeColour(128, 128, 128), {160, 121, 0}},
        // L = 60255 / 510 = 118.1, S = 36125 / 250 = 144.5 (to even), H = 40.5 - 27.17 = 13.3.
        {MakeColour(200, 100, 50), {13, 118, 144}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourToHls(c.rgb), c.hls) << std::hex << c.rgb;
}

TEST(ColourHls, FloatingPointHelpersConvertBackAndCapExtrapolatedLightness) {
    struct Case {
        Hls hls;
        Colour rgb;
    };
    // The way back is not always exact: {13, 118, 144} came from red 200 above and returns 201.
    // Lightness 121 gives 121 * 255 / 240 = 128.6, so 129.
    const Case cases[] = {
        {{0, 120, 240}, MakeColour(255, 0, 0)},
        {{80, 120, 240}, MakeColour(0, 255, 0)},
        {{160, 120, 240}, MakeColour(0, 0, 255)},
        {{13, 118, 144}, MakeColour(201, 100, 50)},
        {{160, 121, 0}, MakeColour(129, 129, 129)},
        // Lightness beyond 240 (the ink lift reaches 255): channels above 255 become 255.
        {{0, 255, 0}, kWhite},
        {{0, 250, 240}, kWhite},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HlsToColour(c.hls), c.rgb) << c.hls.hue << " " << c.hls.lightness << " " << c.hls.saturation;
}
