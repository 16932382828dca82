/*
 * Checks the arithmetic behind a resize form: four text boxes, two bars and the options that tie
 * them together. An edit, a bar move or an option changes one value, the form brings the others
 * into line, and target gives the final size or throws an Error. Boxes and Bars turn the whole
 * state into short strings, so a test sees unwanted changes in the other fields as well.
 */
#include "finishing/ResizeArithmetic.h"

#include "imaging/Error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace limner;

namespace {

using Box = ResizeForm::Box;

// The four boxes as "w h w% h%", then the two bars.
std::string Boxes(const ResizeForm& f) {
    return f.text(Box::Width) + " " + f.text(Box::Height) + " " + f.text(Box::WidthPercent) + " " +
           f.text(Box::HeightPercent);
}

std::string Bars(const ResizeForm& f) { return std::to_string(f.widthBar()) + " " + std::to_string(f.heightBar()); }

TEST(ResizeForm, StartsFromTheSourceAt100Percent) {
    const ResizeForm f(800, 600);
    EXPECT_EQ(Boxes(f), "800 600 100 100");
    EXPECT_EQ(Bars(f), "800 600");
    // A bar reaches three times the source size: 3 * 800 and 3 * 600.
    EXPECT_EQ(f.widthBarMaximum(), 2400);
    EXPECT_EQ(f.heightBarMaximum(), 1800);
    EXPECT_TRUE(f.keepRatio());
    EXPECT_FALSE(f.desktopSize());
}

TEST(ResizeForm, TypedValuesFollowTheArithmetic) {
    struct Case {
        int w, h;
        bool keepRatio;
        Box box;
        std::string typed;
        std::string boxes, bars;
    };
    // Divisions are cut, not rounded: 333 * 500 / 1000 gives 166. In the last case 33 percent of
    // 333 is cut to 109, and the height follows from that width, 109 * 1000 / 333 = 327, not from
    // 33 percent of 1000. Twenty nines exceed a 64-bit integer and must still act as a value that
    // is too large. Empty text counts as 0, while the bars stay at 1 or above.
    const std::vector<Case> cases = {
        {800, 600, true, Box::Width, "400", "400 300 50 50", "400 300"},
        {1000, 333, true, Box::Width, "500", "500 166 50 50", "500 166"}, // the height is truncated
        {800, 600, true, Box::Height, "150", "200 150 25 25", "200 150"},
        {800, 600, false, Box::Width, "400", "400 600 50 100", "400 600"},
        {800, 600, true, Box::Width, "9000", "2400 1800 300 300", "2400 1800"},  // cut to three times
        {800, 600, true, Box::Width, "99999999999999999999", "2400 1800 300 300", "2400 1800"},
        {800, 600, true, Box::Width, "", "0 0 0 0", "1 1"},                       // a pixel box may hold 0
        {800, 600, true, Box::WidthPercent, "50", "400 300 50 50", "400 300"},
        {800, 600, true, Box::WidthPercent, "150", "1200 900 150 150", "1200 900"},
        {800, 600, true, Box::WidthPercent, "301", "2400 1800 300 300", "2400 1800"},
        {800, 600, true, Box::WidthPercent, "0", "1 0 0 0", "1 1"},                // the bar's minimum
        {800, 600, true, Box::HeightPercent, "", "0 1 0 0", "1 1"},
        {800, 600, false, Box::HeightPercent, "75", "800 450 100 75", "800 450"},
        {333, 1000, true, Box::WidthPercent, "33", "109 327 33 33", "109 327"},
    };
    for (const Case& c : cases) {
        ResizeForm f(c.w, c.h);
        f.setKeepRatio(c.keepRatio);
        EXPECT_TRUE(f.edited(c.box, c.typed));
        EXPECT_EQ(Boxes(f), c.boxes) << c.w << "x" << c.h << " box " << int(c.box) << " '" << c.typed << "'";
        EXPECT_EQ(Bars(f), c.bars) << c.w << "x" << c.h << " box " << int(c.box) << " '" << c.typed << "'";
    }
}

TEST(ResizeForm, RefusesTextThatIsNotDigitsAndKeepsTheLastValidValue) {
    ResizeForm f(800, 600);
    ASSERT_TRUE(f.edited(Box::WidthPercent, "50"));
    // Signs, blanks and a decimal point are refused even where a number parser would take them,
    // and so are full-width digits, which are not ASCII. A refused edit must leave all four boxes
    // as they were.
    for (const char* bad : {"5a", "-50", "+5", " 50", "1.5", "５０"}) {
        EXPECT_FALSE(f.edited(Box::WidthPercent, bad)) << bad;
        EXPECT_FALSE(f.edited(Box::Height, bad)) << bad;
        EXPECT_EQ(Boxes(f), "400 300 50 50") << bad;
    }
}

TEST(ResizeForm, BarsCheckBoxesAndDesktopSize) {
    ResizeForm f(800, 600);
    f.widthBarMoved(1000);
    EXPECT_EQ(Boxes(f), "1000 750 125 125");
    f.heightBarMoved(99999);
    EXPECT_EQ(Boxes(f), "2400 1800 300 300") << "a bar holds its range";

    // The desktop size may exceed three times the source: the box shows 3840 while the bar stops
    // at 2400. It also switches the ratio off, since 3840 x 1080 does not have the proportions of
    // 800 x 600.
    f.setDesktopSize(true, 3840, 1080);
    EXPECT_EQ(Boxes(f), "3840 1080 480 180") << "two screens side by side";
    EXPECT_EQ(Bars(f), "2400 1080");
    EXPECT_FALSE(f.keepRatio());
    EXPECT_TRUE(f.desktopSize());
    ASSERT_TRUE(f.edited(Box::Height, "300"));
    EXPECT_FALSE(f.desktopSize()) << "typing unchecks it";
    EXPECT_EQ(Boxes(f), "3840 300 480 50") << "without the ratio the width stays";

    // The width leads: 3840 * 600 / 800 = 2880. This height is not cut to the bar's 1800.
    f.setKeepRatio(true); // checking it synchronizes the height with the width
    EXPECT_EQ(Boxes(f), "3840 2880 480 480");
    f.setKeepRatio(false);
    EXPECT_EQ(Boxes(f), "3840 2880 480 480") << "unchecking changes nothing";
}

TEST(ResizeForm, TargetRefusesSizesTooSmallOrTooLarge) {
    ResizeForm f(800, 600);
    ASSERT_TRUE(f.edited(Box::Width, "400"));
    EXPECT_EQ(f.target(), (ResizeTarget{400, 300}));

    // Takes the form by value and expects target to throw with the given text in its message.
    auto refused = [](ResizeForm form, const char* what) {
        try {
            (void)form.target();
            ADD_FAILURE() << "accepted " << what;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(what), std::string::npos) << e.what();
        }
    };
    ResizeForm small(800, 600);
    // The ratio makes the height 600 / 800, cut to 0, so both sides are below the minimum.
    small.edited(Box::Width, "1");
    refused(small, "at least 2 pixels");
    small.edited(Box::Width, "0");
    refused(small, "0 x 0");

    ResizeForm wide(12000, 500);
    wide.edited(Box::WidthPercent, "300");
    // 36000 x 1500 is just 54 megapixels, so it is the long side that makes this one too large.
    refused(wide, "36000 x 1500 is too large");

    ResizeForm big(15000, 15000);
    big.edited(Box::WidthPercent, "140");
    // 21000 x 21000 is 441 megapixels, above the limit that the message names.
    refused(big, "400 megapixels"); // 21000 x 21000

    ResizeForm desk(800, 600);
    // One side below the minimum is enough, even when the other is 1080.
    desk.setDesktopSize(true, 1, 1080);
    refused(desk, "too small");
}

} // namespace
