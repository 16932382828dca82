#include "printing/PrintLayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace limner;

namespace {

// A4 at 600 dpi, printable edge to edge.
constexpr PrinterPage kA4Portrait{4961, 7016, 600, 600, false};
constexpr PrinterPage kA4Landscape{7016, 4961, 600, 600, true};
constexpr PrinterPage kA4At72{595, 842, 72, 72, false};

std::string Show(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

} // namespace

TEST(PrintLayout, PreviewPageFollowsTheOrientation) {
    EXPECT_EQ(PreviewPageSize(kA4Portrait), (PreviewSize{130, 183}));   // ratio 141
    EXPECT_EQ(PreviewPageSize(kA4Landscape), (PreviewSize{185, 130}));  // ratio 70: 13000 div 70
    EXPECT_EQ(PreviewPageSize(kA4At72), (PreviewSize{130, 183}));
    // A page more than a hundred times wider than tall keeps a ratio of 1 instead of dividing by 0.
    EXPECT_EQ(PreviewPageSize({20000, 100, 600, 600, true}), (PreviewSize{13000, 130}));
    EXPECT_EQ(PreviewPageSize({0, 7016, 600, 600, false}), (PreviewSize{}));
}

TEST(PrintLayout, ResolutionFactorNeverZero) {
    EXPECT_EQ(ResolutionFactor(600), 6);
    EXPECT_EQ(ResolutionFactor(300), 3);
    EXPECT_EQ(ResolutionFactor(1200), 12);
    EXPECT_EQ(ResolutionFactor(96), 1);
    EXPECT_EQ(ResolutionFactor(72), 1);
    EXPECT_EQ(ResolutionFactor(0), 1);
}

TEST(PrintLayout, PrintedAndPreviewRectangles) {
    struct Case {
        const char* what;
        PrinterPage page;
        int drawingWidth, drawingHeight;
        PrintPlacement placement;
        Rect printed, preview;
    };
    const std::vector<Case> cases = {
        // 1000 x 6 x 94 div 100 = 5640 printer pixels across (9.4 inches), centred.
        {"600 dpi at 100 %", kA4Portrait, 1000, 800, {100, 0, 0}, {-339, 1252, 5301, 5764}, {-13, 31, 143, 151}},
        // Full page for a landscape drawing 2000 wide on a 4800-pixel page: scale 35, width 3948.
        {"full page 35 %", {4800, 3600, 600, 600, true}, 2000, 1500, {35, 0, 0}, {426, 319, 4374, 3280},
         {11, 8, 162, 121}},
        // Offsets are preview pixels carried over to the page in proportion: 10 -> 381, -20 -> -766.
        {"offset at 250 %", kA4Portrait, 400, 300, {250, 10, -20}, {42, 627, 5682, 4857}, {0, 19, 150, 124}},
        // Under 96 dpi one drawing pixel is one printer pixel at 100 %, never zero.
        {"72 dpi", kA4At72, 500, 400, {100, 0, 0}, {62, 233, 532, 609}, {10, 48, 119, 135}},
    };
    for (const Case& c : cases) {
        const PreviewSize preview = PreviewPageSize(c.page);
        const Rect printed = PrintedPictureRect(c.page, preview, c.drawingWidth, c.drawingHeight, c.placement);
        EXPECT_EQ(printed, c.printed) << c.what << ": " << Show(printed);
        const Rect shown = PreviewPictureRect(c.page, preview, c.drawingWidth, c.drawingHeight, c.placement);
        EXPECT_EQ(shown, c.preview) << c.what << ": " << Show(shown);
    }
    EXPECT_EQ(PrintedPictureRect(kA4Portrait, {130, 183}, 1000, 800, {100, 0, 0}).width(), 5640);
    EXPECT_EQ(PrintedPictureRect({4800, 3600, 600, 600, true}, {173, 130}, 2000, 1500, {35, 0, 0}).width(), 3948);
    EXPECT_EQ(PrintedPictureRect(kA4Portrait, {130, 183}, 0, 800, {}), Rect{});
    EXPECT_EQ(PreviewPictureRect({}, {}, 1000, 800, {}), Rect{});
}

TEST(PrintLayout, FullPageScale) {
    struct Case {
        PrinterPage page;
        int width, height, scale;
    };
    const std::vector<Case> cases = {
        {{4800, 3600, 600, 600, true}, 2000, 1500, 35},  // 4800 x 100 div (6 x 2000) - 5
        {kA4Portrait, 1500, 2000, 53},                    // taller than wide: fitted by the height
        {kA4Landscape, 1000, 1000, 111},                  // square: by the width, the height not checked
        {kA4At72, 500, 400, 114},                         // 72 dpi divides by 1, not by 0
        {kA4Portrait, 10, 10, 1000},                      // held within 5 .. 1000
        {kA4Portrait, 60000, 100, 5},
        {kA4Portrait, 0, 0, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FullPageScale(c.page, c.width, c.height), c.scale) << c.width << " x " << c.height;
}

TEST(PrintLayout, TypedScale) {
    const std::vector<std::pair<const char*, std::optional<int>>> cases = {
        {"100%", 100}, {"250", 250}, {" 80 % ", 80}, {"+75%", 75}, {"4", 5}, {"1200%", 1000}, {"-20", 5},
        {"99999999999999999999", 1000}, {"abc", std::nullopt}, {"", std::nullopt}, {"%", std::nullopt},
        {"12a%", std::nullopt}, {"1.5", std::nullopt}, {"50%%", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseScaleText(text), expected) << '"' << text << '"';
}

TEST(PrintLayout, PreviewPageMatchesAPlainStretchedCopy) {
    Bitmap drawing(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            drawing.setPixel(x, y, MakeColour(x * 30, y * 50, 200));
    const PreviewSize size{20, 16};
    for (const Rect& r : {Rect{3, 2, 17, 12}, Rect{-5, -4, 9, 8}, Rect{10, 9, 40, 30}, Rect{2, 2, 9, 7},
                          Rect{-30, 0, -2, 10}, Rect{0, 0, 0, 0}}) {
        Bitmap expected(size.width, size.height);
        expected.copyRect(r, drawing, {0, 0, 7, 5});
        EXPECT_EQ(RenderPreviewPage(drawing, size, r), expected) << Show(r);
    }
    EXPECT_TRUE(RenderPreviewPage(drawing, {}, {0, 0, 5, 5}).empty());
}
