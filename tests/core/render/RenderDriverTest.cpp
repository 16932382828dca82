#include "render/RenderDriver.h"

#include "imaging/Bitmap.h"
#include "imaging/Error.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/SoftenAndTexture.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"
#include "parameters/Textures.h"
#include "styles/Chains.h"

#include <gtest/gtest.h>

using namespace limner;

namespace {

struct Fixture {
    StyleSettings settings;
    Rng rng{1};
    RenderState state;
    RenderContext ctx{settings, rng, state};
};

constexpr Colour kFill = 0x102030;
constexpr Colour kLine = 0xA0B0C0;

Bitmap Ramp(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, MakeColour(x * 10 % 256, y * 10 % 256, 77));
    return b;
}

} // namespace

TEST(Finalize, WithoutFrameTheDrawingKeepsTheSourceSize) {
    Fixture f;
    const Bitmap source = Ramp(20, 10);
    Bitmap drawing = source;
    Finalize(source, drawing, f.ctx);
    EXPECT_EQ(drawing, source);
}

TEST(Finalize, MarginZeroAddsNothing) {
    Fixture f;
    f.settings.addFrame = true;
    f.settings.frame.margin = 0;
    f.settings.frame.fillColour = kFill;
    const Bitmap source = Ramp(20, 10);
    Bitmap drawing = source;
    Finalize(source, drawing, f.ctx);
    EXPECT_EQ(drawing, source);
}

TEST(Finalize, SimpleFrameCentresTheDrawingWithTwoOutlines) {
    Fixture f;
    f.settings.addFrame = true;
    f.settings.frame = {.style = 0, .margin = 10, .fillColour = kFill, .lineColour = kLine};
    const Bitmap source = Ramp(20, 12);
    Bitmap drawing = source;
    Finalize(source, drawing, f.ctx);
    ASSERT_EQ(drawing.width(), 30);
    ASSERT_EQ(drawing.height(), 22);
    EXPECT_EQ(drawing.pixel(4, 4), kFill);
    // Outlines at 5 and 6 (left, top) and at 30 - 5 - 2 = 23 and 22 (right), in the fill colour.
    for (int x : {5, 6, 22, 23})
        EXPECT_EQ(drawing.pixel(x, 11), kFill) << x;
    EXPECT_EQ(drawing.pixel(7, 7), source.pixel(2, 2));
    EXPECT_EQ(drawing.pixel(21, 16), source.pixel(16, 11)) << "the outlines end one pixel early";
    EXPECT_EQ(drawing.pixel(21, 15), kFill);
    EXPECT_EQ(drawing.pixel(24, 11), source.pixel(19, 6)) << "last column keeps the picture";
}

TEST(Finalize, LinedFrameWithMarginThreeDrawsItsLineJustOutside) {
    Fixture f;
    f.settings.addFrame = true;
    f.settings.frame = {.style = 1, .margin = 3, .fillColour = kFill, .lineColour = kLine};
    const Bitmap source = Ramp(10, 8);
    Bitmap drawing = source;
    Finalize(source, drawing, f.ctx);
    ASSERT_EQ(drawing.width(), 13);
    ASSERT_EQ(drawing.height(), 11);
    // c = (3 - 5) div 2 = -1: the outline (-1, -1)-(13, 11) shows only on its right and bottom
    // edges (x = 12, y = 10), as those lie inside the picture.
    EXPECT_EQ(drawing.pixel(12, 5), kLine);
    EXPECT_EQ(drawing.pixel(6, 10), kLine);
    EXPECT_NE(drawing.pixel(0, 5), kLine);
    EXPECT_NE(drawing.pixel(6, 0), kLine);
    // Fill-colour outlines at o = 1 and 2.
    EXPECT_EQ(drawing.pixel(1, 5), kFill);
    EXPECT_EQ(drawing.pixel(2, 5), kFill);
}

TEST(Finalize, OddSourceWidthStretchesTheCentredCopy) {
    Fixture f;
    f.settings.addFrame = true;
    f.settings.frame = {.style = 0, .margin = 4, .fillColour = kFill};
    const Bitmap source = Ramp(11, 6);
    Bitmap drawing = source;
    Finalize(source, drawing, f.ctx);
    ASSERT_EQ(drawing.width(), 15);
    // The source rectangle is 10 columns wide (11 div 2 * 2) stretched over 11 columns: the last
    // picture column shows source column 9 and source column 10 is lost.
    EXPECT_EQ(drawing.pixel(12, 4), source.pixel(9, 2));
    EXPECT_EQ(drawing.pixel(4, 4), source.pixel(2, 2));
}

TEST(Finalize, PicturesOnePixelWideOrHighKeepTheirDrawing) {
    // The centred part of a drawing one pixel across is the whole of it, not nothing.
    for (auto [w, h] : {std::pair{1, 8}, std::pair{8, 1}, std::pair{1, 1}}) {
        const Bitmap source = Ramp(w, h);
        Fixture f;
        f.settings.style = 14; // the drawing is the source itself
        Bitmap drawing;
        EXPECT_TRUE(RenderFullSize(source, drawing, f.ctx));
        EXPECT_EQ(drawing, source) << w << "x" << h;
    }
}

TEST(Finalize, CancelledRenderKeepsThePartialDrawingAndEndsProgress) {
    Fixture f;
    f.settings.addFrame = true;
    f.state.busy = true;
    f.state.cancelRequested = true;
    int ended = 0;
    f.ctx.progress.ended = [&] { ++ended; };
    const Bitmap source = Ramp(20, 10);
    Bitmap drawing = Ramp(30, 30);
    Finalize(source, drawing, f.ctx);
    EXPECT_EQ(drawing, Ramp(30, 30));
    EXPECT_EQ(ended, 1);
}

TEST(RenderFullSize, NoEffectStyleCopiesAndClearsBusy) {
    Fixture f;
    f.settings.style = 14;
    const Bitmap source = Ramp(10, 8);
    Bitmap drawing;
    EXPECT_TRUE(RenderFullSize(source, drawing, f.ctx));
    EXPECT_EQ(drawing, source);
    EXPECT_FALSE(f.state.busy);
}

TEST(Chains, UnknownStylesAreRefusedClearly) {
    EXPECT_THROW(ChainOf(27), Error);
    EXPECT_THROW(ChainOf(-1), Error);
    for (int style : {0, 4, 7, 14}) {
        EXPECT_NE(ChainOf(style).fullSize, nullptr) << style;
        EXPECT_NE(ChainOf(style).preview, nullptr) << style;
    }
}

TEST(RenderFullSize, EveryFinishingStepSeesTheEventsAndTheStop) {
    // Soften, texture and frame: each step is a check point, and a stop asked for at any of them
    // ends the render there.
    auto settings = [] {
        StyleSettings s;
        s.style = 14;
        s.soften = true;
        s.texture = true;
        s.texturePicture = PaperTextureTile(0);
        s.addFrame = true;
        s.frame = {.style = 0, .margin = 6, .fillColour = kFill};
        return s;
    };
    const Bitmap source = Ramp(40, 30);
    int checkPoints = 0;
    {
        Fixture f;
        f.settings = settings();
        f.ctx.yield = [&] { ++checkPoints; };
        Bitmap drawing;
        EXPECT_TRUE(RenderFullSize(source, drawing, f.ctx));
        EXPECT_EQ(drawing.width(), 46);
    }
    EXPECT_GE(checkPoints, 4); // before soften, before texture, after it, before the frame
    for (int stopAt = 1; stopAt <= checkPoints; ++stopAt) {
        Fixture f;
        f.settings = settings();
        int seen = 0, after = 0;
        f.ctx.yield = [&] {
            if (f.state.cancelRequested)
                ++after;
            if (++seen == stopAt)
                f.state.cancelRequested = true; // Esc answered with OK
        };
        Bitmap drawing;
        EXPECT_FALSE(RenderFullSize(source, drawing, f.ctx)) << stopAt;
        EXPECT_EQ(after, 0) << stopAt; // nothing went on after the stop
        EXPECT_EQ(drawing.width(), 40) << stopAt; // no frame
    }
}

TEST(RenderFullSize, AStyleThatStopsItselfStillGetsItsSoftenAndTexture) {
    // Emergence 2 ends itself by raising the stop after 800 rejected triangles, which a small
    // picture reaches; the finish that follows must still soften and texture its canvas.
    const Bitmap source = Ramp(60, 40);
    auto render = [&](bool finish, Bitmap& drawing) {
        Fixture f;
        f.settings = DefaultStyleSettings(25);
        f.settings.soften = f.settings.texture = finish;
        f.settings.texturePicture = PaperTextureTile(3);
        return RenderFullSize(source, drawing, f.ctx);
    };
    Bitmap plain, finished;
    ASSERT_FALSE(render(false, plain)); // it stopped itself
    ASSERT_FALSE(render(true, finished));
    StyleSettings finish;
    finish.soften = finish.texture = true;
    finish.texturePicture = PaperTextureTile(3);
    Bitmap expected;
    SoftenAndTexture(plain, expected, finish);
    EXPECT_NE(expected, plain);
    EXPECT_EQ(finished, expected);
}
