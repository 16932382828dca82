/*
 * Exercises painting a style into a drawing by hand, from single dabs up to whole strokes. A dab
 * tints a canvas copy and lowers a mask in which 255 means untouched and 0 means fully covered.
 * Finishing the stroke takes the box around the covered pixels, renders the style for it and
 * blends the result into the drawing in proportion to the mask, then resets the mask. A stroke
 * therefore runs begin, dab, finish, and the box or mask has to be read before finish. The
 * expected values rely on integer division that drops the remainder.
 */
#include "render/ManualBrush.h"

#include "imaging/Error.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"

#include <gtest/gtest.h>

#include <string>

using namespace limner;

namespace {

// A picture whose every pixel differs from its neighbours.
Bitmap Pattern(int w, int h, int seed = 0) {
    // The seed shifts all three channels, so two patterns of one size but with different seeds can
    // stand for source and drawing and still be told apart.
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, MakeColour((x * 7 + seed) % 256, (y * 13 + seed * 3) % 256, (x * y + seed) % 256));
    return b;
}

// A one-row brush with the given grey levels.
Bitmap BrushRow(std::initializer_list<int> levels) {
    Bitmap b(int(levels.size()), 1);
    int x = 0;
    for (int l : levels)
        b.setPixel(x++, 0, MakeColour(l, l, l));
    return b;
}

// ctx is built from the three members declared above it, so they must stay in that order. The
// constructor body fills the settings only after ctx exists, which works because ctx refers to
// them instead of copying; tests can likewise set the cancel flag later.
struct Session {
    StyleSettings settings;
    Rng rng{1};
    RenderState state;
    RenderContext ctx{settings, rng, state};
    explicit Session(int style) {
        settings = DefaultStyleSettings(style);
        state.busy = true;
    }
};

} // namespace

TEST(MarkBrushDab, TintsPurpleWhereTheBrushIsDarkAndOnlyLowersTheMask) {
    Bitmap picture(5, 1, MakeColour(20, 200, 90));
    BrushMask mask;
    mask.reset(5, 1);
    MarkBrushDab(picture, 0, 0, BrushRow({0, 40, 249, 250, 255}), 100, mask);
    // red := max(red, 150 - k), green := min(green, 3k), blue := max(blue, 150 - k)
    EXPECT_EQ(picture.pixel(0, 0), MakeColour(150, 0, 150));
    EXPECT_EQ(picture.pixel(1, 0), MakeColour(110, 120, 110));
    // At 249 the formula itself changes nothing: 150 - 249 is below any red or blue, and 3 x 249 =
    // 747 is above the green of 200.
    EXPECT_EQ(picture.pixel(2, 0), MakeColour(20, 200, 90));
    EXPECT_EQ(picture.pixel(3, 0), MakeColour(20, 200, 90)) << "the light rim leaves the picture";
    EXPECT_EQ(picture.pixel(4, 0), MakeColour(20, 200, 90));
    // At strength 100 the mask takes the brush's grey level as it is, including the 249 and 250
    // that leave no visible tint.
    const int full[] = {0, 40, 249, 250, 255};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(mask.at(x, 0), full[x]) << x;

    // A weaker dab over it keeps the strongest coverage: the mask never rises.
    MarkBrushDab(picture, 0, 0, BrushRow({255, 255, 0, 0, 255}), 50, mask);
    const int after[] = {0, 40, 127, 127, 254}; // 0 * 50 div 100 + 50 * 255 div 100 = 127; white 254
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(mask.at(x, 0), after[x]) << x;
}

// The 6-pixel brush placed at (-3, -2) reaches column 2 and row 3, and the picture ends at row 2,
// so the touched area is 3 x 3. The second dab misses the picture entirely and must not widen that
// area.
TEST(MarkBrushDab, ClipsToThePictureAndTheMask) {
    Bitmap picture(4, 3, kWhite);
    BrushMask mask;
    mask.reset(4, 3);
    const Bitmap brush = BrushPicture(6);
    MarkBrushDab(picture, -3, -2, brush, 100, mask); // only its bottom-right corner lands
    MarkBrushDab(picture, 100, 100, brush, 100, mask);
    EXPECT_EQ(mask.touched(), (Rect{0, 0, 3, 3}));
    EXPECT_LT(mask.at(0, 0), 255);
    EXPECT_EQ(mask.at(3, 0), 255);
    EXPECT_THROW(mask.at(4, 0), Error);
}

TEST(ManualBrush, DabSidesAndCoverageOfTheRealBrush) {
    // Odd sizes go up to the next even number, so that a dab has equal halves around its centre:
    // 99 becomes 100 and spans 150 - 50 to 150 + 50.
    EXPECT_EQ(BrushDabSide(99), 100);
    EXPECT_EQ(BrushDabSide(100), 100);
    EXPECT_EQ(BrushDabSide(5), 6);

    const Bitmap drawing(300, 300, kWhite);
    ManualBrushStroke stroke;
    stroke.begin(drawing);
    EXPECT_EQ(stroke.dab(150, 150, 99, 100), (Rect{100, 100, 200, 200}));
    EXPECT_EQ(stroke.mask().at(150, 150), 0) << "the black core";
    EXPECT_EQ(stroke.mask().at(100, 100), 255) << "white corners leave the mask at strength 100";
    // Column 100 is still at 255, so the first covered column is 101, and the box starts ten
    // before it, at 91.
    EXPECT_EQ(MaskBoundingBox(stroke.mask()).left, 100 + 1 - 10) << "the box covers the round part only";

    stroke.begin(drawing);
    stroke.dab(150, 150, 99, 50);
    EXPECT_EQ(stroke.mask().at(100, 100), 254) << "white gives 127 + 127 at strength 50";
    // Below strength 100 even white brush pixels lower the mask to 254, so the whole square counts
    // as covered: 100 - 10 = 90 on the left, and last column 199 + 10 = 209 on the right.
    EXPECT_EQ(MaskBoundingBox(stroke.mask()), (Rect{90, 90, 209, 209}));

    stroke.begin(drawing);
    stroke.dab(150, 150, 99, 5);
    // Black at strength 5 gives 0 + 95 x 255 div 100 = 242, so a weak dab covers only slightly.
    EXPECT_EQ(stroke.mask().at(150, 150), 242);
}

TEST(ManualBrush, BoundingBoxWidensByTenClampedToTheMask) {
    struct Case {
        std::vector<std::pair<int, int>> covered;
        Rect box;
    };
    // The right and bottom edges are exclusive but are counted from the last covered pixel: column
    // 15 gives 5 to 25, which is ten columns before it and nine after. An empty mask gives an
    // empty box.
    const Case cases[] = {
        {{{15, 20}}, {5, 10, 25, 30}},
        {{{3, 2}}, {0, 0, 13, 12}},
        {{{99, 79}}, {89, 69, 100, 80}},
        {{{30, 5}, {12, 60}}, {2, 0, 40, 70}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        BrushMask mask;
        mask.reset(100, 80);
        for (auto [x, y] : c.covered) {
            // 254 is the weakest coverage there is, and it must still count.
            mask.row(y)[x] = 254;
            mask.touch({x, y, x + 1, y + 1});
        }
        EXPECT_EQ(MaskBoundingBox(mask), c.box) << c.covered.size();
    }
}

TEST(ManualBrush, BlendTakesTheStyleInProportionToTheMask) {
    Bitmap drawing(3, 1, MakeColour(200, 100, 0));
    const Bitmap rendered(3, 1, MakeColour(10, 250, 255));
    BrushMask mask;
    mask.reset(3, 1);
    mask.row(0)[0] = 0;
    mask.row(0)[1] = 128;
    BlendThroughMask(drawing, rendered, mask, 0, 0);
    EXPECT_EQ(drawing.pixel(0, 0), MakeColour(10, 250, 255));
    // (128 c + p (255 - 128)) div 255
    EXPECT_EQ(drawing.pixel(1, 0), MakeColour((128 * 200 + 10 * 127) / 255, (128 * 100 + 250 * 127) / 255, 127));
    EXPECT_EQ(drawing.pixel(2, 0), MakeColour(200, 100, 0));
}

TEST(ManualBrush, CursorOffsetAndScrollArithmetic) {
    // The three results agree with z = product of the arguments div 120, held within 16 to 250,
    // plus 1: 100 x 99 div 120 = 82 gives 83.
    EXPECT_EQ(BrushCursorSide(100, 10), 17) << "z = 8 is raised to 16";
    EXPECT_EQ(BrushCursorSide(400, 100), 251) << "z = 333 is capped at 250";
    EXPECT_EQ(BrushCursorSide(100, 99), 83);

    // Half the difference in size is 20, and the last argument, 200 %, halves it to 10.
    const BrushOffset framed = BrushSourceOffset(400, 300, 440, 340, 200);
    EXPECT_EQ(framed.x, 10);
    EXPECT_EQ(framed.y, 10);
    EXPECT_EQ(BrushSourceOffset(400, 300, 440, 300, 100).x, 0) << "only when narrower and lower";

    // The pull grows with the depth inside a 50-pixel border: at x = 20 the depth is 30, so the
    // pane moves by 30 div 3 + 1 = 11, from -100 to -89. At y = 390 of 400 the depth is 40 and the
    // move is 14.
    const PaneShift left = BrushAutoScroll(20, 200, 500, 400, -100, -50, 900, 700);
    EXPECT_EQ(left.left, -100 + 30 / 3 + 1);
    EXPECT_EQ(left.top, -50);
    EXPECT_TRUE(left.moved);
    EXPECT_EQ(BrushAutoScroll(20, 200, 500, 400, -4, -50, 900, 700).left, 0) << "stops at the edge";
    const PaneShift bottom = BrushAutoScroll(250, 390, 500, 400, -100, -50, 900, 700);
    EXPECT_EQ(bottom.top, -50 - (40 / 3 + 1));
    EXPECT_FALSE(BrushAutoScroll(20, 20, 500, 400, 0, 0, 900, 700).moved) << "nothing hidden there";
}

TEST(ManualBrush, PreviewIsTheBrushLightenedOnWhite) {
    const Bitmap full = BrushPreviewPicture(99, 100);
    EXPECT_EQ(full.pixel(100, 100), kBlack);
    EXPECT_EQ(full.pixel(5, 5), kWhite);
    const Bitmap half = BrushPreviewPicture(99, 50);
    // The same mix as in a dab: black at strength 50 gives 0 + 127.
    EXPECT_EQ(half.pixel(100, 100), MakeColour(127, 127, 127));
}

TEST(ManualBrushStroke, BlendsTheStyleIntoTheBoxAndLeavesTheRestAlone) {
    Session s(kNoEffectStyle); // the region is the source itself
    const Bitmap source = Pattern(120, 90, 3);
    Bitmap drawing = Pattern(120, 90, 77);
    const Bitmap before = drawing;
    ManualBrushStroke stroke;
    stroke.begin(drawing);
    for (int x = 40; x <= 60; x += 4)
        stroke.dab(x, 45, 20, 100);
    EXPECT_EQ(drawing, before) << "dabs tint the canvas, not the drawing";
    EXPECT_NE(stroke.canvas().pixel(50, 45), before.pixel(50, 45));

    // Taken before finish, which sets the mask back to 255 and would leave no box to compare with.
    const Rect expected = MaskBoundingBox(stroke.mask());
    const Rect box = stroke.finish(source, drawing, {}, s.ctx);
    EXPECT_EQ(box, expected);
    EXPECT_EQ(box, (Rect{30 - 10 + 1, 35 - 10 + 1, 70 + 10 - 1, 55 + 10 - 1}));
    EXPECT_EQ(drawing.pixel(50, 45), source.pixel(50, 45)) << "the core takes the style alone";
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) {
                ASSERT_EQ(drawing.pixel(x, y), before.pixel(x, y)) << x << "," << y;
            }
    EXPECT_EQ(stroke.mask().touched().width(), 0) << "the mask is back to 255";
    EXPECT_FALSE(stroke.active());
}

TEST(ManualBrushStroke, FramedDrawingTakesTheSourceHalfTheMarginAway) {
    Session s(kNoEffectStyle);
    const Bitmap source = Pattern(60, 40, 5);
    Bitmap drawing(80, 60, kWhite); // a 20-pixel margin: the source sits at (10, 10)
    ManualBrushStroke stroke;
    stroke.begin(drawing);
    stroke.dab(40, 30, 20, 100);
    stroke.finish(source, drawing, {10, 10}, s.ctx);
    // The offset is subtracted to get from drawing to source: (40, 30) - (10, 10) = (30, 20).
    EXPECT_EQ(drawing.pixel(40, 30), source.pixel(30, 20));
}

TEST(ManualBrushStroke, OddStrokesLeaveTheDrawingConsistent) {
    Session s(kNoEffectStyle);
    const Bitmap source = Pattern(50, 40, 1);
    {   // entirely outside: nothing covered, nothing rendered
        Bitmap drawing = Pattern(50, 40, 2);
        const Bitmap before = drawing;
        ManualBrushStroke stroke;
        stroke.begin(drawing);
        EXPECT_EQ(stroke.dab(-500, 30, 99, 100), Rect{});
        EXPECT_EQ(stroke.finish(source, drawing, {}, s.ctx), Rect{});
        EXPECT_EQ(drawing, before);
    }
    {   // a 1 x 1 drawing under a brush far bigger than it
        Bitmap tiny(1, 1, kWhite);
        const Bitmap one(1, 1, MakeColour(1, 2, 3));
        ManualBrushStroke stroke;
        stroke.begin(tiny);
        EXPECT_EQ(stroke.dab(0, 0, 199, 100), (Rect{0, 0, 1, 1}));
        EXPECT_EQ(stroke.finish(one, tiny, {}, s.ctx), (Rect{0, 0, 1, 1}));
        EXPECT_EQ(tiny.pixel(0, 0), MakeColour(1, 2, 3));
    }
    {   // the drawing was replaced by one of another size during the stroke
        Bitmap drawing = Pattern(50, 40, 2);
        ManualBrushStroke stroke;
        stroke.begin(drawing);
        stroke.dab(25, 20, 30, 100);
        // Both sizes hold 2000 pixels, so comparing the pixel count would not notice the change;
        // width and height must each match.
        drawing = Pattern(40, 50, 9);
        const Bitmap replaced = drawing;
        EXPECT_EQ(stroke.finish(source, drawing, {}, s.ctx), Rect{});
        EXPECT_EQ(drawing, replaced);
    }
    {   // cancelled while rendering: what the style made is still blended in
        Session cancelled(4);
        cancelled.state.cancelRequested = true;
        Bitmap drawing = Pattern(50, 40, 2);
        ManualBrushStroke stroke;
        stroke.begin(drawing);
        stroke.dab(25, 20, 30, 100);
        EXPECT_GT(stroke.finish(source, drawing, {}, cancelled.ctx).width(), 0);
    }
}

// The dab covers about 30 pixels around (45, 35), so even the widened box stays clear of both
// corners. A fresh session for each style keeps settings and random numbers from carrying over.
TEST(ManualBrushStroke, EveryStyleRendersItsRegion) {
    const Bitmap source = Pattern(90, 70, 4);
    for (int style = 0; style < kStyleCount; ++style) {
        Session s(style);
        Bitmap drawing = Pattern(90, 70, 8);
        const Bitmap before = drawing;
        ManualBrushStroke stroke;
        stroke.begin(drawing);
        stroke.dab(45, 35, 30, 100);
        const Rect expected = MaskBoundingBox(stroke.mask());
        EXPECT_EQ(stroke.finish(source, drawing, {}, s.ctx), expected) << style;
        EXPECT_EQ(drawing.pixel(0, 0), before.pixel(0, 0)) << style;
        EXPECT_EQ(drawing.pixel(89, 69), before.pixel(89, 69)) << style;
    }
}
