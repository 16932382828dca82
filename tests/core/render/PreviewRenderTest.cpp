/*
 * Checks the 200 x 200 preview: where its window lies in the source, what it draws, and which
 * style it uses. The origin is centred or clamped first, then passed to the renderer along with
 * the source and the drawing.
 */
#include "render/PreviewRender.h"

#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"

#include <gtest/gtest.h>

using namespace limner;

TEST(PreviewOrigin, CentredAndClamped) {
    // (800 - 200) div 2 = 300. A source narrower than the window would give a negative origin, so
    // that is held at 0.
    EXPECT_EQ(CentredPreviewOrigin(800, 600).x, 300);
    EXPECT_EQ(CentredPreviewOrigin(800, 600).y, 200);
    EXPECT_EQ(CentredPreviewOrigin(200, 150).x, 0);
    EXPECT_EQ(CentredPreviewOrigin(201, 150).x, 0);
    const PreviewOrigin dragged = ClampPreviewOrigin({900, -5}, 800, 600);
    // The last origin that still fills the window is 800 - 200 = 600.
    EXPECT_EQ(dragged.x, 600);
    EXPECT_EQ(dragged.y, 0);
    const PreviewOrigin small = ClampPreviewOrigin({30, 40}, 150, 120);
    EXPECT_EQ(small.x, 0);
    EXPECT_EQ(small.y, 0);
}

TEST(PreviewRender, SmallSourceShowsOnWhiteInsideTwoOutlines) {
    StyleSettings settings;
    settings.style = kNoEffectStyle;
    Rng rng;
    RenderState state;
    state.dialogVisible = true;
    RenderContext ctx(settings, rng, state);
    const Bitmap source(150, 120, MakeColour(10, 200, 30));
    Bitmap image, result;
    RenderPreview(source, source, {0, 0}, image, result, ctx);
    ASSERT_EQ(image.width(), 200);
    // Two nested one-pixel outlines, at 0 and 199 and at 1 and 198.
    for (int i : {0, 1, 198, 199}) {
        EXPECT_EQ(image.pixel(i, 100), kBlack) << i;
        EXPECT_EQ(image.pixel(100, i), kBlack) << i;
    }
    EXPECT_EQ(image.pixel(50, 50), MakeColour(10, 200, 30));
    EXPECT_EQ(image.pixel(190, 60), kWhite) << "no source pixels there";
    EXPECT_EQ(image.pixel(60, 190), kWhite);
}

TEST(PreviewRender, MergeFallsBackWhenTheDrawingWidthDiffers) {
    // Only the width decides: a height of 900 against 200 still allows the merge.
    const Bitmap source(300, 200), drawing(450, 350), same(300, 900);
    EXPECT_EQ(PreviewStyleFor(kMergeStyle, source, drawing), kNoEffectStyle);
    EXPECT_EQ(PreviewStyleFor(kMergeStyle, source, same), kMergeStyle);
    EXPECT_EQ(PreviewStyleFor(3, source, drawing), 3);
}
