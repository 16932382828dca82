/*
 * Draws text on bitmaps and checks it from the font upwards: the choice of face, measured sizes,
 * plain and supersampled writing, the position rule and finally the live overlay. TextOverlay is
 * driven in a fixed order: Activate puts the text on a drawing, Redraw replaces it after a change,
 * and then either Cancel restores the pixels beneath or Commit leaves the text there. StampText
 * writes the same text in one call and serves as the reference for the overlay. Several
 * expectations name DejaVu and URW Bookman faces and hold only where the renderer can find these.
 */
#include "finishing/FontRenderer.h"
#include "finishing/TextOverlay.h"

#include "core/imaging/PictureFixtures.h"
#include "imaging/Error.h"
#include "parameters/StyleSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace limner;
using limner::testing::RandomPicture;

namespace {

// The red part is 100, between black and white, so a shadow lowers it and white text raises it.
constexpr Colour kGrey = MakeColour(100, 110, 120);

FontChoice Font(const char* family, int points, bool bold = false, bool italic = false) {
    FontChoice f;
    f.family = family;
    f.pointSize = points;
    f.bold = bold;
    f.italic = italic;
    return f;
}

// The rectangle of pixels that differ.
Rect Changed(const Bitmap& a, const Bitmap& b) {
    // Starts inside out, with left and top at the far edges and right and bottom at 0, so that the
    // first differing pixel sets all four sides. If nothing differs it stays that way, with left
    // greater than right. Both pictures must have the same size, since b is read at a's
    // coordinates.
    Rect r{a.width(), a.height(), 0, 0};
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                // Right and bottom are exclusive, hence the + 1: a single changed pixel at x = 7
                // gives left 7 and right 8.
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r;
}

TEST(Fonts, UnknownFamiliesFallBackToDejaVuSans) {
    EXPECT_EQ(ResolvedFontFamily(Font("No Such Family 4711", 12)), "DejaVu Sans");
    EXPECT_EQ(ResolvedFontFamily(Font("", 12)), "DejaVu Sans");
    EXPECT_EQ(ResolvedFontFamily(Font("dejavu serif", 12)), "DejaVu Serif") << "case does not matter";
    EXPECT_EQ(ResolvedFontFamily(Font("No Such Family 4711", 12, true, true)), "DejaVu Sans");
    // The fallback draws exactly like the default font.
    Bitmap a(120, 40, kGrey), b(120, 40, kGrey);
    // The resolved name alone would not prove which glyphs are drawn, so the two pictures are
    // compared as well.
    DrawText(a, 2, 2, "Fallback", Font("No Such Family 4711", 14), kWhite);
    DrawText(b, 2, 2, "Fallback", Font("DejaVu Sans", 14), kWhite);
    EXPECT_TRUE(a == b);
}

// ChoiceOfFace turns a listed family and style into the family, bold and italic that select the
// same face again. "DejaVu Sans" with "Condensed Bold", for instance, becomes the family "DejaVu
// Sans Condensed" with bold set. The loop then feeds such a triple to ResolvedFontFace to close
// the circle.
TEST(Fonts, AListedFaceIsReachedByTheFamilyNameThatLeadsBackToIt) {
    // A font list names faces by a family and a style; the renderer by a family, bold and italic.
    struct Case {
        const char *family, *style;
        bool bold, italic;
        const char* expectedFamily;
        // found is false only in the last row, where the family is unknown; the fallback family
        // still keeps the bold that was asked for.
        bool expectedBold, expectedItalic, found;
        const char* faceStyle; // a style name of the face the text is then set in
    };
    const Case cases[] = {
        {"DejaVu Sans", "Book", false, false, "DejaVu Sans", false, false, true, "Book"},
        {"DejaVu Serif", "Bold Italic", true, true, "DejaVu Serif", true, true, true, "Bold Italic"},
        {"DejaVu Sans", "Condensed Bold", true, false, "DejaVu Sans Condensed", true, false, true, "Condensed Bold"},
        {"DejaVu Sans", "ExtraLight", false, false, "DejaVu Sans Light", false, false, true, "ExtraLight"},
        {"dejavu serif", "condensed", false, false, "DejaVu Serif Condensed", false, false, true, "Condensed"},
        // A demibold face is the family's bold as it is, not emboldened again.
        {"URW Bookman", "Demi", true, false, "URW Bookman", true, false, true, "Demi"},
        {"URW Bookman", "Light Italic", false, true, "URW Bookman", false, true, true, "Light Italic"},
        // Generic families, as font lists spell them, become what they stand for; a style name
        // the face does not carry leaves bold and italic to choose.
        {"Serif", "Normal", false, false, "DejaVu Serif", false, false, true, "Book"},
        {"Sans Serif", "Oblique", false, true, "DejaVu Sans", false, true, true, "Oblique"},
        {"Monospace", "", true, false, "DejaVu Sans Mono", true, false, true, "Bold"},
        {"No Such Family 4711", "Bold", true, false, "DejaVu Sans", true, false, false, "Bold"},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.family) + " / " + c.style;
        const FaceChoice choice = ChoiceOfFace(c.family, c.style, c.bold, c.italic);
        EXPECT_EQ(choice.family, c.expectedFamily) << name;
        EXPECT_EQ(choice.bold, c.expectedBold) << name;
        EXPECT_EQ(choice.italic, c.expectedItalic) << name;
        EXPECT_EQ(choice.found, c.found) << name;
        // Built from the expected values rather than from choice, so a wrong choice does not cause
        // a second failure here.
        const FontFace face = ResolvedFontFace(Font(c.expectedFamily, 12, c.expectedBold, c.expectedItalic));
        EXPECT_FALSE(face.emboldened || face.slanted) << name << ": set in the face itself";
        // A face can carry several style names; it is enough that the expected one is among them.
        EXPECT_NE(std::find(face.styles.begin(), face.styles.end(), c.faceStyle), face.styles.end()) << name;
    }
    // The face reaches the renderer: the condensed face sets the same text narrower.
    EXPECT_LT(MeasureText("Condensed", Font("DejaVu Sans Condensed", 20, true)).width,
              MeasureText("Condensed", Font("DejaVu Sans", 20, true)).width);
}

TEST(Fonts, SizesInPointsAt96DotsPerInch) {
    // Pixels are points * 96 / 72, rounded to a whole number: 12 gives 16, 9 gives 12, and 10
    // gives 13.33, so 13.
    EXPECT_EQ(FontPixelSize(12), 16);
    EXPECT_EQ(FontPixelSize(9), 12);
    EXPECT_EQ(FontPixelSize(10), 13);
    const TextExtent small = MeasureText("Limnerhaven", Font("DejaVu Sans", 12));
    const TextExtent large = MeasureText("Limnerhaven", Font("DejaVu Sans", 24));
    EXPECT_EQ(small.height, 19) << "ascent plus descent of DejaVu Sans at 16 pixels";
    // Twice the point size need not give exactly twice the width in whole pixels, so three pixels
    // of difference are allowed.
    EXPECT_NEAR(large.width, 2 * small.width, 3);
    // The height is the font's, whatever the text; the width grows with it.
    EXPECT_EQ(MeasureText("...", Font("DejaVu Sans", 12)).height, small.height);
    EXPECT_EQ(MeasureText("", Font("DejaVu Sans", 12)).width, 0);
    EXPECT_LT(MeasureText("ii", Font("DejaVu Sans", 12)).width, MeasureText("WW", Font("DejaVu Sans", 12)).width);
    EXPECT_GT(MeasureText("Bold", Font("DejaVu Sans", 12, true)).width, MeasureText("Bold", Font("DejaVu Sans", 12)).width);
    // A size of zero is refused with an exception instead of being measured as an empty extent.
    EXPECT_THROW(MeasureText("x", Font("DejaVu Sans", 0)), Error);
}

TEST(Fonts, DrawnTextIsAntiAliasedAndStaysInItsCell) {
    Bitmap b(200, 40, kBlack);
    const FontChoice f = Font("DejaVu Sans", 14);
    DrawText(b, 10, 5, "Sample Qy", f, kWhite);
    const TextExtent e = MeasureText("Sample Qy", f);
    const Rect r = Changed(b, Bitmap(200, 40, kBlack));
    EXPECT_GE(r.left, 10);
    // The measured width is not a strict bound for the ink, so two more pixels are allowed on the
    // right. The other three sides have no such allowance.
    EXPECT_LE(r.right, 10 + e.width + 2);
    EXPECT_GE(r.top, 5);
    EXPECT_LE(r.bottom, 5 + e.height);
    // With white text on black, the red value of a pixel shows how far a glyph covers it: 255 is
    // full cover, and the values between come from the edges.
    std::set<int> levels;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            levels.insert(RedOf(b.pixel(x, y)));
    EXPECT_GT(levels.size(), 10u) << "edges in many grey levels";
    EXPECT_TRUE(levels.count(255)) << "solid stems";
    // Text partly outside the picture is clipped, not refused.
    Bitmap c(20, 10, kBlack);
    // Nothing is compared here; the call passes by not throwing.
    DrawText(c, -15, -8, "Clipped text", f, kWhite);
}

TEST(WriteAntiAlias, SupersamplesOntoTheExistingPixels) {
    const Bitmap back = RandomPicture(160, 40, 3, 4);
    Bitmap b = back;
    const FontChoice f = Font("DejaVu Sans", 12);
    // The trailing space counts in the measured width, which keeps the glyphs well away from the
    // untouched pixel checked below.
    WriteAntiAlias(b, 20, 10, "Text ", f, kWhite);
    const TextExtent e = MeasureText("Text ", f);
    const Rect r = Changed(b, back);
    EXPECT_GE(r.left, 20);
    EXPECT_LE(r.right, 20 + e.width + 10);
    EXPECT_GE(r.top, 10);
    EXPECT_LE(r.bottom, 10 + e.height);
    // Untouched pixels inside the area keep their exact values (2 x 2 copies average back).
    EXPECT_EQ(b.pixel(20 + e.width + 9, 10 + e.height - 1), back.pixel(20 + e.width + 9, 10 + e.height - 1));
    // Near the picture's edge the area is clipped.
    Bitmap edge = back;
    // The first call runs over the right and bottom edges, the second starts beyond the left and
    // top ones. Both only have to return without an exception.
    WriteAntiAlias(edge, 150, 35, "Edge", f, kWhite);
    WriteAntiAlias(edge, -30, -12, "Edge", f, kWhite);
}

TEST(WriteAntiAlias, ClippedAtTheEdgesExactlyAsOnALargerPicture) {
    // The same writing on a picture with a 60-pixel border, cropped, must give the same bytes.
    const Bitmap back = RandomPicture(90, 40, 5, 9);
    const FontChoice f = Font("DejaVu Sans", 20, true, true);
    // The four positions cross the four corners in turn: top left, bottom right, bottom left and
    // top right.
    for (const auto& [x, y] : {std::pair{-37, -11}, std::pair{50, 25}, std::pair{-20, 30}, std::pair{71, -9}}) {
        Bitmap direct = back;
        WriteAntiAlias(direct, x, y, "Clip Wg ", f, kWhite);
        // 210 x 160 is 90 x 40 with 60 pixels added on each side, and the writing is shifted by
        // the same 60. The border has a colour of its own, so the comparison also shows that
        // pixels outside the picture have no influence on those inside.
        Bitmap padded(210, 160, MakeColour(12, 200, 90));
        padded.draw(back, 60, 60);
        WriteAntiAlias(padded, x + 60, y + 60, "Clip Wg ", f, kWhite);
        Bitmap cropped(90, 40);
        cropped.copyRect({0, 0, 90, 40}, padded, {60, 60, 150, 100});
        EXPECT_TRUE(direct == cropped) << "at " << x << ", " << y;
        // Without this check the test would also pass if neither call had written anything.
        EXPECT_FALSE(direct == back) << "at " << x << ", " << y;
    }
}

TEST(WriteAntiAlias, ShowsMoreLevelsThanASingleSample) {
    Bitmap b(300, 60, kBlack);
    WriteAntiAlias(b, 5, 5, "Anti-aliased writing", Font("DejaVu Serif", 16, false, true), kWhite);
    std::set<int> levels;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 300; ++x)
            levels.insert(GreenOf(b.pixel(x, y)));
    // Averaging several samples per pixel yields more steps between black and white; the bound is
    // 30 here against 10 for DrawText above.
    EXPECT_GT(levels.size(), 30u);
}

// Positions 1 to 9 run row by row from the top left to the bottom right, and 0 is the user's own.
// Left and right positions keep 3 pixels from the frame's inner edge, while centred ones use the
// whole drawing and ignore the frame.
TEST(TextPosition, NinePositionsInsideTheFrameOffsets) {
    // "Bottom right" with a frame of margin 150 around a 1000 x 800 source: DW = 1150, DH = 950,
    // ox = oy = 75; x = 1150 - 78 - tw, y = 950 - 75 - th + 3.
    TextLayout l{1150, 950, 1000, 800, true, 120, 19, 120};
    // In numbers this is x = 952 and y = 859.
    EXPECT_EQ(TextPositionFor(9, l, {}), (TextScroll{1150 - 78 - 120, 950 - 75 - 19 + 3}));
    EXPECT_EQ(TextPositionFor(1, l, {}), (TextScroll{78, 78}));
    // Integer division rounds down: (950 - 19) / 2 is 465.
    EXPECT_EQ(TextPositionFor(5, l, {}), (TextScroll{(1150 - 120) / 2, (950 - 19) / 2}));
    l.rightWidth = 131; // italic: the text followed by a space
    EXPECT_EQ(TextPositionFor(3, l, {}).x, 1150 - 78 - 131);
    EXPECT_EQ(TextPositionFor(6, l, {}), (TextScroll{1150 - 78 - 131, (950 - 19) / 2}));
    EXPECT_EQ(TextPositionFor(2, l, {}).x, (1150 - 120) / 2) << "centred text uses the plain width";
    EXPECT_EQ(TextPositionFor(0, l, {5, -7}), (TextScroll{5, -7})) << "user defined: unchanged";
    // The flag alone decides on the offsets: the source is still smaller than the drawing, yet ox
    // and oy now count as 0 and only the 3 pixels remain. The bottom row's y of 934 looks too low
    // for a text 19 high, but the overlay places the text five pixels above the scroll position,
    // so it ends at 948 of 950.
    l.frame = false;
    EXPECT_EQ(TextPositionFor(7, l, {}), (TextScroll{3, 950 - 19 + 3}));
    EXPECT_EQ(TextPositionFor(4, l, {}), (TextScroll{3, (950 - 19) / 2}));
    EXPECT_EQ(TextPositionFor(8, l, {}).y, 950 - 19 + 3);
}

// Leaves shadow at its default, which is on. Tests that measure the exact extent of the glyphs
// have to turn it off themselves.
TextSettings Text(const char* text, int position = 9) {
    TextSettings t;
    t.text = text;
    t.position = position;
    t.pointSize = 14;
    t.colour = kWhite;
    return t;
}

// The overlay has to put the covered pixels back before it writes at a new place. If one Redraw
// left a trace, the next would take it for background and Cancel could no longer restore the
// original. The noisy picture makes such a trace visible.
TEST(TextOverlay, MovingAndCancellingLeavesTheDrawingAsItWas) {
    const Bitmap original = RandomPicture(300, 200, 8, 5);
    Bitmap drawing = original;
    TextOverlay overlay;
    const TextOverlay::Placement place{300, 200, false};
    TextSettings t = Text("Moving text", 1);
    overlay.Activate(drawing, place, t);
    EXPECT_TRUE(overlay.drawn());
    EXPECT_FALSE(drawing == original);
    for (int p : {2, 5, 9, 0, 4}) {
        t.position = p;
        overlay.Redraw(drawing, place, t);
    }
    // Values out of range are clamped, not refused. Upwards the limit for y is the drawing's
    // height, 200; the lower limit for x comes from scrollMinimum.
    overlay.SetScroll({-5000, 9999});
    EXPECT_EQ(overlay.scroll().x, overlay.scrollMinimum().x) << "scroll bars keep to their range";
    EXPECT_EQ(overlay.scroll().y, 200);
    overlay.Redraw(drawing, place, t);
    // Longer and bold, the text now covers a larger area than before, so what is kept for
    // restoring must follow the new extent and not the one from Activate.
    t.text = "A longer text in bold";
    t.bold = true;
    overlay.Redraw(drawing, place, t);
    overlay.Cancel(drawing);
    EXPECT_TRUE(drawing == original);
    EXPECT_FALSE(overlay.drawn());
}

TEST(TextOverlay, OkWritesOnceAndTheShadowSitsOnePixelDownRight) {
    const Bitmap grey(300, 120, kGrey);
    TextSettings t = Text("Shadow", 5);
    Bitmap withShadow = grey;
    StampText(withShadow, grey, StyleSettings{.addText = true, .text = t});
    t.shadow = false;
    Bitmap plain = grey;
    StampText(plain, grey, StyleSettings{.addText = true, .text = t});
    // The text alone (white) against text over its black copy at (+1, +1).
    const Rect textArea = Changed(plain, grey), withArea = Changed(withShadow, grey);
    // The shadow is the same shape moved by (+1, +1), so the left and top edges stay and the right
    // and bottom ones grow by one.
    EXPECT_EQ(withArea.left, textArea.left);
    EXPECT_EQ(withArea.top, textArea.top);
    EXPECT_EQ(withArea.right, textArea.right + 1);
    EXPECT_EQ(withArea.bottom, textArea.bottom + 1);
    // White text can only raise the red value above the background's 100, so any darker pixel must
    // come from the black copy.
    int darker = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 300; ++x)
            darker += RedOf(withShadow.pixel(x, y)) < RedOf(grey.pixel(x, y));
    EXPECT_GT(darker, 20);

    // Activation and OK through the overlay give the same picture as the stamp.
    TextOverlay overlay;
    Bitmap drawing = grey;
    overlay.Activate(drawing, {300, 120, false}, t);
    // The text is already on the drawing from Activate. Blending it a second time would strengthen
    // the half-covered edge pixels, and the result would no longer equal the single stamp.
    overlay.Commit(drawing, t);
    EXPECT_TRUE(drawing == plain);
    EXPECT_FALSE(overlay.drawn());
    // After Commit there is nothing left to take back, so this Cancel must not touch the drawing.
    overlay.Cancel(drawing);
    EXPECT_TRUE(drawing == plain) << "after OK the text stays";
}

TEST(TextOverlay, StampLandsAtTheRuleWithFrameOffsets) {
    const Bitmap source(1000, 800, kGrey);
    Bitmap drawing(1150, 950, kBlack);
    // The source's area inside a frame of 75 pixels: 75 + 1000 = 1075 and 75 + 800 = 875.
    drawing.fillRect({75, 75, 1075, 875}, kGrey);
    StyleSettings settings;
    settings.addFrame = true;
    settings.addText = true;
    settings.text = Text("Corner", 9);
    settings.text.shadow = false;
    const Bitmap before = drawing;
    StampText(drawing, source, settings);
    const FontChoice f = FontOf(settings.text);
    const TextExtent e = MeasureText("Corner", f);
    // Scroll position (1150 - 78 - tw, 950 - 75 - th + 3); the text cell's top-left one pixel
    // left and five up, the glyphs another pixel to the left (the writer's offset).
    const int x = 1150 - 78 - e.width - 1, y = 950 - 75 - e.height + 3 - 5;
    const Rect r = Changed(before, drawing);
    // The first glyph need not begin exactly at the cell's left edge, hence the small range.
    // Vertically the cell ends at 950 - 75 + 3 - 5 = 873, two pixels above the frame.
    EXPECT_GE(r.left, x - 1);
    EXPECT_LE(r.left, x + 3);
    EXPECT_GE(r.top, y);
    EXPECT_LE(r.bottom, y + e.height);
    EXPECT_LE(r.right, 1150 - 75) << "inside the frame";
}

// Position 0 takes its place from userX and userY. The first half leaves the drawing unchanged,
// which lets the second half go on using it.
TEST(TextOverlay, AnEmptyTextWritesASpaceAndUserPositionsAreRestored) {
    const Bitmap grey(200, 100, kGrey);
    Bitmap drawing = grey;
    StyleSettings settings;
    settings.addText = true;
    settings.text = Text("", 0);
    settings.text.userX = 40;
    settings.text.userY = 30;
    StampText(drawing, grey, settings);
    EXPECT_TRUE(drawing == grey) << "a space leaves no mark";

    settings.text.text = "User";
    TextOverlay overlay;
    overlay.Activate(drawing, {200, 100, false}, settings.text);
    EXPECT_EQ(overlay.scroll(), (TextScroll{40, 30}));
    // The text cell lies one pixel left of the scroll position and five above it: 40 - 1 = 39 and
    // 30 - 5 = 25.
    EXPECT_EQ(overlay.textX(), 39);
    EXPECT_EQ(overlay.textY(), 25);
    overlay.Cancel(drawing);
    EXPECT_TRUE(drawing == grey);
}

TEST(TextOverlay, ATextFarLargerThanTheDrawingIsClippedAndCancelsCleanly) {
    const Bitmap original = RandomPicture(120, 80, 6, 2);
    Bitmap drawing = original;
    TextSettings t = Text("", 5);
    // 400 times 11 characters make a line of 4400, far wider than the 120-pixel drawing.
    for (int i = 0; i < 400; ++i)
        t.text += "Wide words ";
    t.pointSize = 5000; // kept to the largest size
    EXPECT_EQ(FontOf(t).pointSize, kMaxTextPointSize);
    TextOverlay overlay;
    const TextOverlay::Placement place{120, 80, false};
    overlay.Activate(drawing, place, t);
    EXPECT_FALSE(drawing == original);
    // Moving from the centre to the top left changes which part of the text is visible, so other
    // pixels have to be restored.
    t.position = 1;
    overlay.Redraw(drawing, place, t);
    overlay.Cancel(drawing);
    EXPECT_TRUE(drawing == original);
}

// OnDrawing judges by the pixels where the text stands, not by which Bitmap object it is given: an
// altered copy passes as long as the text in it is intact. A size that differs by a single column
// is enough for a no.
TEST(TextOverlay, KnowsWhetherItsTextIsStillOnTheDrawing) {
    const Bitmap original = RandomPicture(200, 100, 4, 4);
    Bitmap drawing = original;
    TextOverlay overlay;
    const TextSettings t = Text("Live", 5);
    overlay.Activate(drawing, {200, 100, false}, t);
    EXPECT_TRUE(overlay.OnDrawing(drawing));
    Bitmap elsewhere = drawing;
    elsewhere.fillRect({0, 0, 10, 10}, kBlack);
    EXPECT_TRUE(overlay.OnDrawing(elsewhere)) << "changes away from the text do not matter";
    EXPECT_FALSE(overlay.OnDrawing(original)) << "a drawing without the text";
    EXPECT_FALSE(overlay.OnDrawing(Bitmap(201, 100, kGrey)));
    Bitmap replaced = RandomPicture(200, 100, 9, 1);
    EXPECT_FALSE(overlay.OnDrawing(replaced));
    overlay.Commit(drawing, t);
    EXPECT_FALSE(overlay.OnDrawing(drawing)) << "committed text is no longer live";
}

} // namespace
