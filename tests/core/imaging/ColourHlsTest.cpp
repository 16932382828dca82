#include "imaging/ColourHls.h"

#include <gtest/gtest.h>

using namespace limner;

TEST(ColourHls, ConvertsLikeTheDesktopHelpers) {
    struct Case {
        Colour rgb;
        Hls hls;
    };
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

TEST(ColourHls, ConvertsBackAndCapsExtrapolatedLightness) {
    struct Case {
        Hls hls;
        Colour rgb;
    };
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
