/*
 * Runs the full-size, preview and region functions of eight styles through the table that ChainOf
 * returns, with default slots and small synthetic pictures. Defaults builds the context for a
 * style, and FullSize wraps one seeded render in a context of its own, so no generator or Busy
 * state passes from one render to the next. The tests look at sizes, repeatability, the number of
 * partial repaints and the Busy flag; only the region of style 21 is compared with a drawing built
 * step by step.
 */
#include "styles/SketchChains.h"

#include "SketchTestSupport.h"
#include "parameters/StyleCatalogue.h"
#include "styles/Chains.h"
#include "styles/PenAndInkSketch2.h"

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::testing;

namespace {

constexpr int kSketchStyles[] = {1, 2, 3, 16, 21, 23, 24, 26};

SketchContext Defaults(int style) {
    SketchContext f;
    f.settings.style = style;
    for (int k = 0; k < kSlotCount; ++k)
        f.settings.slots[std::size_t(k)] = StyleDefault(style, k);
    return f;
}

// The seed is set before the chain draws, so two calls with equal arguments start from the same
// generator state and must give equal drawings.
Bitmap FullSize(int style, const Bitmap& source, std::uint32_t seed = 4242) {
    SketchContext f = Defaults(style);
    f.rng.setSeed(seed);
    Bitmap drawing = source;
    ChainOf(style).fullSize(source, drawing, f.ctx);
    return drawing;
}

} // namespace

TEST(SketchChains, EveryStyleHasItsThreeRows) {
    for (int style : kSketchStyles) {
        const StyleChain& c = ChainOf(style);
        EXPECT_NE(c.fullSize, nullptr) << style;
        EXPECT_NE(c.preview, nullptr) << style;
        EXPECT_NE(c.region, nullptr) << style;
    }
    // Styles 1, 2 and 16 leave the centring of the panes to the finishing step.
    for (int style : {1, 2, 16})
        EXPECT_FALSE(ChainOf(style).centreFirst) << style;
    // With the list above, this names each of the eight styles once; a style added to
    // kSketchStyles needs an entry in one of the two.
    for (int style : {3, 21, 23, 24, 26})
        EXPECT_TRUE(ChainOf(style).centreFirst) << style;
}

TEST(SketchChains, FullSizeGivesTheSourcesSizeAndRepeatsWithTheSeed) {
    const Bitmap photo = Scene(64, 48);
    for (int style : kSketchStyles) {
        const Bitmap a = FullSize(style, photo), b = FullSize(style, photo);
        EXPECT_EQ(a.width(), 64) << style;
        EXPECT_EQ(a.height(), 48) << style;
        EXPECT_EQ(a, b) << style;
        EXPECT_NE(a, photo) << style;
    }
}

TEST(SketchChains, SmallAndThinPicturesDoNotBreakAnyChain) {
    for (int style : kSketchStyles)
        for (auto [w, h] : SmallSizes()) {
            const Bitmap photo = Noise(w, h, 5);
            const Bitmap drawing = FullSize(style, photo);
            EXPECT_EQ(drawing.width(), w) << style << " " << SizeName(w, h);
            EXPECT_EQ(drawing.height(), h) << style << " " << SizeName(w, h);

            SketchContext f = Defaults(style);
            Bitmap R = photo, P = photo;
            // The result is read from P, which starts here as a copy of the photo; the style 21
            // test below passes an empty one.
            ChainOf(style).region(R, P, f.ctx);
            EXPECT_EQ(P.width(), w) << style << " " << SizeName(w, h);
            EXPECT_EQ(P.height(), h) << style << " " << SizeName(w, h);
        }
}

TEST(SketchChains, PreviewRendersThe200PixelSquare) {
    const Bitmap photo = Scene(300, 250);
    for (int style : kSketchStyles) {
        SketchContext f = Defaults(style);
        f.preview();
        Bitmap S(200, 200), R(200, 200);
        S.copyRect({1, 1, 199, 199}, photo, {50, 25, 249, 224});
        // The closing 50, 25 repeat the left and top of the photo rectangle copied into S, so the
        // two have to change together.
        PreviewFrame frame{S, R, photo, photo, 50, 25};
        ChainOf(style).preview(frame, f.ctx);
        EXPECT_EQ(R.width(), 200) << style;
        EXPECT_EQ(R.height(), 200) << style;
        EXPECT_NE(R, Bitmap(200, 200, kWhite)) << style;
        EXPECT_EQ(f.partials, 0) << style;
        EXPECT_FALSE(f.state.busy) << style;
    }
}

TEST(SketchChains, RegionsNeverRepaintTheDrawingPane) {
    const Bitmap photo = Noise(50, 230, 7);
    for (int style : kSketchStyles) {
        SketchContext f = Defaults(style);
        Bitmap R = photo, P = photo;
        // The context is in its full-size state, Busy set and dialog hidden, so the silence has to
        // come from the region chain and not from preview mode.
        ChainOf(style).region(R, P, f.ctx);
        EXPECT_EQ(f.partials, 0) << style;
    }
    SketchContext f = Defaults(1);
    Bitmap drawing;
    ChainOf(1).fullSize(photo, drawing, f.ctx);
    // Rows 20, 40 and so on up to 220 each cause a repaint, which makes 11 for a picture of 230
    // rows.
    EXPECT_EQ(f.partials, 11) << "every 20th row of a full-size render";
}

TEST(SketchChains, PenAndInk2RegionsAreCleanedThreeTimes) {
    // The full-size render cleans once, a manual-brush region three times over.
    const Bitmap photo = Noise(60, 40, 12);
    SketchContext f = Defaults(21), g = Defaults(21);
    Bitmap R = photo, P;
    ChainOf(21).region(R, P, f.ctx);
    // Threshold first, then cleanup: the expected drawing repeats the region's steps by hand, and
    // the comparison is exact.
    Bitmap once = photo;
    InkThreshold(once, 100, g.ctx);
    InkCleanup(once, g.ctx);
    Bitmap thrice = once;
    InkCleanup(thrice, g.ctx);
    InkCleanup(thrice, g.ctx);
    EXPECT_EQ(P, thrice);
}

TEST(SketchChains, HalftoneSurvivesACancelAndOilPastelKeepsTheSource) {
    const Bitmap photo = Scene(80, 60);
    SketchContext f = Defaults(26);
    // The request is already set when the render starts, yet the drawing must still come back at
    // full width.
    f.state.cancelRequested = true;
    Bitmap drawing;
    ChainOf(26).fullSize(photo, drawing, f.ctx);
    EXPECT_EQ(drawing.width(), 80);

    SketchContext g = Defaults(16);
    Bitmap pastel;
    const Bitmap before = photo;
    ChainOf(16).fullSize(photo, pastel, g.ctx);
    EXPECT_EQ(photo, before);
    // SketchContext starts with Busy set, so a clear flag here means that the chain itself reset
    // it.
    EXPECT_FALSE(g.state.busy);
}
