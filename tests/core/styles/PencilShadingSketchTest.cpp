#include "styles/PencilShadingSketch.h"

#include "SketchTestSupport.h"
#include "imaging/ColourHls.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace limner;
using namespace limner::testing;

namespace {

// The tone blend of grey q at (x, y): tile q div 24 and the next one (white past tile 9).
Colour Tone(const ShadingTiles& tiles, int q, int x, int y) {
    const int n = q / 24, r = q - 24 * n;
    auto at = [&](int k, int shift) {
        return k <= 9 ? int((tiles[std::size_t(k)].pixel(x % 256, y % 205) >> shift) & 0xFF) : 255;
    };
    auto channel = [&](int shift) { return ((24 - r) * at(n, shift)) / 24 + (at(n + 1, shift) * r) / 24; };
    return MakeColour(channel(0), channel(8), channel(16));
}

} // namespace

TEST(PencilShadingSketch, FlatGreysTakeTheirToneBlend) {
    // No gradient, no tile contrast: q = grey + "Darken/Lighten" - 128. 255 is white (n = 10),
    // 228 blends tile 9 into white, 100 tiles 4 and 5, 300 - 128 - 128 = 44 tiles 1 and 2.
    SketchContext probe;
    const ShadingTiles tiles = CutShadingTiles(probe.ctx);
    struct Case { int grey, lighten, q; };
    for (const Case c : {Case{255, 128, 255}, Case{228, 128, 228}, Case{100, 128, 100}, Case{60, 112, 44}}) {
        SketchContext f({30, 50, 0, c.lighten, 0});
        Bitmap photo = Grey(300, 210, c.grey), out;
        PencilShadingSketch(photo, out, f.ctx);
        for (int y = 0; y < 210; y += 7)
            for (int x = 0; x < 300; x += 3)
                ASSERT_EQ(out.pixel(x, y), Tone(tiles, c.q, x, y)) << c.grey << " at " << x << "," << y;
        EXPECT_EQ(f.rng.seed(), 1969u);
    }
    // Past the lightest tile both halves of the blend are white, but each is truncated on its
    // own: q = 240 and 248 give 255, q = 250 and 255 give 254.
    for (auto [q, v] : {std::pair{240, 255}, {248, 255}, {250, 254}, {255, 254}})
        EXPECT_EQ(Tone(tiles, q, 3, 3), MakeColour(v, v, v)) << q;
}

TEST(PencilShadingSketch, GradientDarkensExceptInRowAndColumnZero) {
    // A horizontal edge between rows 4 and 5: rows 0..4 grey 200, below 80. Row 5 sees its upper
    // neighbour differ by 3 * 120: g = 180, q = 80 - 50 * 180 div 128 = 10. Column 0 has no gradient.
    SketchContext probe;
    const ShadingTiles tiles = CutShadingTiles(probe.ctx);
    SketchContext f({30, 50, 0, 128, 0});
    Bitmap photo = Grey(12, 10, 200), out;
    photo.fillRect({0, 5, 12, 10}, MakeColour(80, 80, 80));
    PencilShadingSketch(photo, out, f.ctx);
    EXPECT_EQ(out.pixel(0, 5), Tone(tiles, 80, 0, 5));
    EXPECT_EQ(out.pixel(6, 5), Tone(tiles, 10, 6, 5));
    EXPECT_EQ(out.pixel(6, 6), Tone(tiles, 80, 6, 6));
    EXPECT_EQ(out.pixel(6, 0), Tone(tiles, 200, 6, 0));
}

TEST(PencilShadingSketch, ColourIntensityTintsWithThePhotosHue) {
    SketchContext grey({30, 50, 0, 128, 0}), tinted({30, 50, 0, 128, 255});
    const Bitmap red(20, 10, MakeColour(200, 40, 40));
    Bitmap a = red, b = red, outA, outB;
    PencilShadingSketch(a, outA, grey.ctx);
    PencilShadingSketch(b, outB, tinted.ctx);
    // At full intensity every pixel is the photo's hue and saturation at the drawing's lightness
    // raised by a tenth of the saturation.
    const Hls photo = RgbToHls(200, 40, 40);
    const int sat = (photo.saturation * 9) / 10;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const Colour d = outA.pixel(x, y);
            const int light = std::min(240, sat / 10 + RgbToHls(RedOf(d), GreenOf(d), BlueOf(d)).lightness);
            const Rgb e = HlsToRgb(photo.hue, light, sat);
            ASSERT_EQ(outB.pixel(x, y), MakeColour(e.red, e.green, e.blue)) << x << "," << y;
        }
}

TEST(PencilShadingSketch, PaperStrengthsAndCancel) {
    struct Case { int strength, expected; };
    // A white photo draws 254 (q = 255, see above) under a flat paper of 200.
    for (const Case c : {Case{0, 254 + 128 - 200}, Case{1, 254 + 200 - 300}, Case{2, 254 + 400 - 620}}) {
        SketchContext f({30, 50, 0, 128, 0});
        f.settings.texture = true;
        f.settings.textureStrength = c.strength;
        f.settings.texturePicture = Grey(4, 4, 200);
        Bitmap photo = Grey(6, 6, 255), out;
        PencilShadingSketch(photo, out, f.ctx);
        EXPECT_EQ(out.pixel(0, 2), MakeColour(254, 254, 254));
        EXPECT_EQ(out.pixel(3, 3), MakeColour(c.expected, c.expected, c.expected)) << c.strength;
    }
    SketchContext f({30, 50, 20, 128, 200});
    f.state.cancelRequested = true;
    Bitmap photo = Noise(30, 20, 3), out;
    PencilShadingSketch(photo, out, f.ctx);
    EXPECT_EQ(out, Bitmap(30, 20, kWhite));
}

TEST(PencilShadingSketch, SmallPictures) {
    for (auto [w, h] : SmallSizes()) {
        SketchContext f({30, 50, 20, 155, 100});
        Bitmap photo = Noise(w, h, 6), out;
        PencilShadingSketch(photo, out, f.ctx);
        EXPECT_EQ(out.width(), w);
        EXPECT_EQ(out.height(), h);
    }
}
