#include "styles/GradientStrokes.h"

#include "SketchTestSupport.h"
#include "imaging/Error.h"
#include "imaging/NeighbourhoodFilters.h"

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::testing;

namespace {

// Grey 100 with one row holding 200, 80, 40 in a three-pixel-wide picture: only (1, row) has a
// gradient of 80 (E = 40) across, its neighbours above and below have E = 20, and no pixel has a
// vertical gradient.
Bitmap OneStrongPixel(int h, int row) {
    Bitmap b = Grey(3, h, 100);
    b.setPixel(0, row, MakeColour(200, 200, 200));
    b.setPixel(1, row, MakeColour(80, 80, 80));
    b.setPixel(2, row, MakeColour(40, 40, 40));
    return b;
}

} // namespace

TEST(DrawGradientStrokes, StrokeOfStrengthFortyFadesFromFifteenToEleven) {
    // G = 10 * 20 div 50 = 4 and D = 15 - t. The table's angle for (80, 0) is 1.5707, a hair short
    // of a right angle, so the steps land Floor(0.99999999 t) = 0, 0, 1, 2, 3 rows away: the pixel
    // itself takes 15 and 14 twice each, the rows 1, 2, 3 above and below 13, 12, 11.
    SketchContext f;
    Bitmap out;
    DrawGradientStrokes(OneStrongPixel(12, 5), out, 40, 20, 180, f.ctx);
    Bitmap expected(3, 12, kWhite);
    const int column[12] = {255, 255, 244, 243, 242, 255 - 30 - 28, 242, 243, 244, 255, 255, 255};
    for (int y = 0; y < 12; ++y)
        expected.setPixel(1, y, MakeColour(column[y], column[y], column[y]));
    EXPECT_EQ(out, expected);
}

TEST(DrawGradientStrokes, FlatAndDiagonalPicturesGetNoStrokes) {
    SketchContext f;
    Bitmap out;
    DrawGradientStrokes(Grey(20, 15, 90), out, 4, 20, 180, f.ctx);
    EXPECT_EQ(out, Bitmap(20, 15, kWhite));
    // |gx| = |gy| everywhere: however strong, a 45-degree gradient starts no stroke.
    Bitmap diagonal(20, 15);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            diagonal.setPixel(x, y, MakeColour(6 * (x + y), 6 * (x + y), 6 * (x + y)));
    DrawGradientStrokes(diagonal, out, 4, 20, 180, f.ctx);
    EXPECT_EQ(out, Bitmap(20, 15, kWhite));
}

TEST(DrawGradientStrokes, LastRowAndColumnStayWhite) {
    SketchContext f;
    Bitmap out;
    DrawGradientStrokes(Noise(30, 25, 3), out, 4, 20, 180, f.ctx);
    bool inked = false;
    for (int y = 0; y < 25; ++y) {
        EXPECT_EQ(out.pixel(29, y), kWhite);
        inked = inked || out.pixel(10, y) != kWhite;
    }
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(out.pixel(x, 24), kWhite);
    EXPECT_TRUE(inked);
    EXPECT_TRUE(AllGrey(out));
}

TEST(DrawGradientStrokes, CancelKeepsTheStrokesAndSkipsSoftening) {
    // Strokes only near the top; the cancel is seen at row 20.
    Bitmap photo = Grey(12, 60, 100);
    for (int y = 2; y < 6; ++y)
        photo.setPixel(6, y, kBlack);
    SketchContext plain, cancelled, softened;
    cancelled.settings.soften = softened.settings.soften = true;
    cancelled.state.cancelRequested = true;
    Bitmap a, b, c;
    DrawGradientStrokes(photo, a, 4, 20, 180, plain.ctx);
    DrawGradientStrokes(photo, b, 4, 20, 180, cancelled.ctx);
    DrawGradientStrokes(photo, c, 4, 20, 180, softened.ctx);
    EXPECT_EQ(b, a);
    EXPECT_EQ(cancelled.partials, 1);
    Bitmap soft = a;
    SoftBlur(soft);
    EXPECT_EQ(c, soft);
    // The preview has no check points: the cancel is not seen there.
    SketchContext preview;
    preview.preview();
    preview.settings.soften = true;
    preview.state.cancelRequested = true;
    DrawGradientStrokes(photo, b, 4, 20, 180, preview.ctx);
    EXPECT_EQ(b, soft);
    EXPECT_EQ(preview.yields + preview.partials, 0);
}

TEST(DrawGradientStrokes, SmallPicturesAndTheRowLimit) {
    for (auto [w, h] : SmallSizes()) {
        SketchContext f;
        Bitmap out;
        DrawGradientStrokes(Noise(w, h, 9), out, 4, 20, 180, f.ctx);
        EXPECT_EQ(out.width(), w);
        EXPECT_EQ(out.height(), h);
    }
    SketchContext f;
    Bitmap out;
    EXPECT_THROW(DrawGradientStrokes(Bitmap(2, 15002), out, 4, 20, 180, f.ctx), Error);
    EXPECT_NO_THROW(DrawGradientStrokes(Bitmap(2, 15001), out, 4, 20, 180, f.ctx));
}
