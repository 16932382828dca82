/*
 * Checks the sheet that shows one picture in every style: the crop the tiles start from, the
 * rendering of tiles on several threads, the wrapping of labels and the final layout. A prepared
 * input goes to the tile renderer, which hands each finished tile to a callback together with its
 * style number; the composer then places the tiles in list order. Style number and list position
 * are different things, and the tests index tiles by style but cells by position. Cancelling and
 * exceptions are driven from inside the callback.
 */
#include "render/ContactSheet.h"

#include "finishing/FontRenderer.h"
#include "imaging/Error.h"
#include "parameters/StyleCatalogue.h"
#include "resources/BuiltinPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

using namespace limner;

namespace {

constexpr int kTile = 64; // small tiles keep the ThreadSanitizer run short

const Bitmap& Photo() { return BuiltinPictures::instance().samplePhoto(); }

// Renders every style and stores each tile under its style number, so the order in which the
// threads finish does not matter. A style that was never delivered would leave an empty bitmap,
// which callers can test for.
std::vector<Bitmap> AllTiles(const ContactSheetInput& in, int jobs) {
    std::vector<Bitmap> tiles(static_cast<std::size_t>(kStyleCount));
    const std::atomic<bool> never{false};
    EXPECT_TRUE(RenderContactTiles(in, jobs, never, [&](int style, Bitmap&& t) { tiles[std::size_t(style)] = t; }));
    return tiles;
}

} // namespace

TEST(ContactSheet, CentredCropMatchesThePreviewOriginAndKeepsShortAxes) {
    Bitmap picture(640, 150);
    // The column needs more than one byte at a width of 640, so red holds its low part and blue
    // its high part. This makes every pixel unique and a crop shifted by one column visible.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, MakeColour(x % 256, y, x / 256));
    const Bitmap crop = CentredCrop(picture, 200);
    ASSERT_EQ(crop.width(), 200);
    ASSERT_EQ(crop.height(), 150); // shorter than the tile: all of it
    EXPECT_EQ(crop.pixel(0, 0), picture.pixel(220, 0)); // 640 div 2 - 100, as the preview's origin
    EXPECT_EQ(crop.pixel(199, 149), picture.pixel(419, 149));
    EXPECT_THROW(MakeContactSheetInput(Bitmap(), nullptr, 200, 1), Error);
}

TEST(ContactSheet, ListsEveryStyleOnceInTheListsOrder) {
    const std::vector<int>& styles = ContactSheetStyles();
    ASSERT_EQ(styles.size(), std::size_t(kStyleCount));
    // A set drops duplicates, so its full size proves that no style is listed twice.
    EXPECT_EQ(std::set<int>(styles.begin(), styles.end()).size(), std::size_t(kStyleCount));
    EXPECT_EQ(styles.front(), 0);
    EXPECT_EQ(styles[3], 16);  // oil pastel sits with the pencil sketches
    EXPECT_EQ(styles.back(), kNoEffectStyle);
}

// The tiles run side by side on worker threads from cold caches (built-in pictures, texture maps,
// fonts, tables): whatever the number of threads, the same seed gives the same bytes. This is
// the test the ThreadSanitizer build runs (make test-tsan).
TEST(ContactSheetThreads, SameSeedSameSheetWhateverTheThreads) {
    const ContactSheetInput in = MakeContactSheetInput(Photo(), nullptr, kTile, 1234);
    // The run on four threads comes first on purpose: after the single-threaded one the caches
    // would already be filled, and threads racing to fill them would go untested.
    const std::vector<Bitmap> four = AllTiles(in, 4);
    const std::vector<Bitmap> one = AllTiles(in, 1);
    for (int style = 0; style < kStyleCount; ++style) {
        ASSERT_FALSE(one[std::size_t(style)].empty()) << "style " << style;
        EXPECT_TRUE(one[std::size_t(style)] == four[std::size_t(style)]) << "style " << style;
    }
    const std::vector<std::string> names = EnglishStyleNames();
    EXPECT_TRUE(ComposeContactSheet(one, names, kTile) == ComposeContactSheet(four, names, kTile));
}

TEST(ContactSheetThreads, WholeSheetRepeatsAndFollowsTheSeed) {
    // The thread count changes along with the repeat, while the seed stays. The last check keeps
    // the others honest: if the seed were ignored, they would pass just the same.
    const Bitmap a = RenderContactSheet(Photo(), kTile, 2, 99);
    EXPECT_TRUE(a == RenderContactSheet(Photo(), kTile, 3, 99));
    EXPECT_FALSE(a == RenderContactSheet(Photo(), kTile, 2, 100)); // the random styles move
}

TEST(ContactSheet, TileIsTheStylesFullSizeRenderOfTheCrop) {
    const ContactSheetInput in = MakeContactSheetInput(Photo(), nullptr, kTile, 5);
    const std::atomic<bool> never{false};
    Bitmap none, merged;
    ASSERT_TRUE(RenderContactTile(in, kNoEffectStyle, never, none));
    // The style without effect returns the crop itself, which makes it the baseline for the merge
    // below.
    EXPECT_TRUE(none == in.source);
    // Merge blends with the drawing's crop when the drawing has the picture's size.
    const Bitmap white(Photo().width(), Photo().height(), kWhite);
    const ContactSheetInput withDrawing = MakeContactSheetInput(Photo(), &white, kTile, 5);
    ASSERT_TRUE(RenderContactTile(withDrawing, kMergeStyle, never, merged));
    EXPECT_FALSE(merged == none);
    EXPECT_EQ(merged.width(), kTile);
}

TEST(ContactSheet, CancelStopsTheRestAndErrorsComeBack) {
    const ContactSheetInput in = MakeContactSheetInput(Photo(), nullptr, kTile, 5);
    std::atomic<bool> cancel{true};
    // A plain int is enough although several threads render, because the callbacks never overlap.
    int delivered = 0;
    // A cancel set before the start means no callback at all, and false as the result.
    EXPECT_FALSE(RenderContactTiles(in, 2, cancel, [&](int, Bitmap&&) { ++delivered; }));
    EXPECT_EQ(delivered, 0);

    // The count is still 0 here, so the 1 expected below belongs to this run alone.
    cancel = false;
    EXPECT_FALSE(RenderContactTiles(in, 2, cancel, [&](int, Bitmap&&) {
        ++delivered;
        cancel = true; // as closing the window does
    }));
    EXPECT_EQ(delivered, 1); // the callbacks are serialised and none follows the cancel

    cancel = false;
    delivered = 0;
    // An exception from the callback comes out of the call with its type kept. The count staying
    // at 2 shows that no tile is delivered after the throw, even with three jobs under way.
    EXPECT_THROW(RenderContactTiles(in, 3, cancel,
                                    [&](int, Bitmap&&) {
                                        if (++delivered == 2)
                                            throw std::runtime_error("disk full");
                                    }),
                 std::runtime_error);
    EXPECT_EQ(delivered, 2);
}

// The limit is two lines. The ellipsis appears only when text had to be cut, a single word too
// wide for the line is shortened rather than broken, and an empty text gives no lines.
TEST(ContactSheet, LabelsWrapOnTwoLinesAndEndInAnEllipsis) {
    struct Case {
        const char* text;
        int width;
        std::size_t lines;
        bool ellipsis;
    };
    const Case cases[] = {
        {"Pixelation", 200, 1, false},
        {"Painting 3 (median + bilateral filter)", 200, 2, false},
        {"Painting 3 (median + bilateral filter)", 60, 2, true},
        {"Supercalifragilisticexpialidocious", 50, 1, true},
        {"", 200, 0, false},
    };
    // The widths are measured at the label size of the sheet; with another size the comparison
    // with the allowed width would mean nothing.
    FontChoice font;
    font.pointSize = ContactSheetLayout::kLabelPoints;
    for (const Case& c : cases) {
        const std::vector<std::string> lines = WrapLabel(c.text, c.width, 2);
        ASSERT_EQ(lines.size(), c.lines) << c.text << " in " << c.width;
        for (const std::string& line : lines)
            EXPECT_LE(MeasureText(line, font).width, c.width) << line;
        if (!lines.empty()) {
            EXPECT_EQ(lines.back().ends_with("\xE2\x80\xA6"), c.ellipsis) << c.text << " in " << c.width;
        }
    }
}

TEST(ContactSheet, SheetPlacesEachTileInItsCellAndGreysMissingOnes) {
    // Slots left as empty bitmaps stand for tiles that were not rendered.
    std::vector<Bitmap> tiles(static_cast<std::size_t>(kStyleCount));
    tiles[16] = Bitmap(kTile, kTile, MakeColour(200, 10, 10));
    tiles[0] = Bitmap(kTile, kTile / 2, MakeColour(10, 200, 10)); // a short picture's tile is centred
    const Bitmap sheet = ComposeContactSheet(tiles, EnglishStyleNames(), kTile);
    const ContactSheetLayout layout(kTile);
    ASSERT_EQ(sheet.width(), layout.width);
    ASSERT_EQ(sheet.height(), layout.height);
    // Style 16 sits at position 3 of the list, so its tile has to appear in cell 3, not in cell
    // 16.
    const Rect oil = layout.tileSquare(3);
    EXPECT_EQ(sheet.pixel(oil.left, oil.top), MakeColour(200, 10, 10));
    EXPECT_EQ(sheet.pixel(oil.right - 1, oil.bottom - 1), MakeColour(200, 10, 10));
    const Rect first = layout.tileSquare(0);
    // The tile is 32 rows high in a square of 64, so centring starts it at row 16, which is kTile
    // / 4. Row 2 lies above it and must not be green.
    EXPECT_EQ(sheet.pixel(first.left + 5, first.top + kTile / 4), MakeColour(10, 200, 10));
    EXPECT_NE(sheet.pixel(first.left + 5, first.top + 2), MakeColour(10, 200, 10));
    const Rect missing = layout.tileSquare(1);
    const Colour grey = sheet.pixel(missing.left + 10, missing.top + 10);
    EXPECT_EQ(RedOf(grey), GreenOf(grey));
    // The name is written under the tile: some pixels there are dark.
    const Rect label = layout.labelArea(3);
    int dark = 0;
    for (int y = label.top; y < label.bottom; ++y)
        for (int x = label.left; x < label.right; ++x)
            dark += RedOf(sheet.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20);
}
