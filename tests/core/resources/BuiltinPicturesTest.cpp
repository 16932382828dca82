/*
 * Pins down the pictures built into the program: their sizes, tones and layout, and the geometry
 * that drawing code can rely on. The tests reach them through P(), the shared instance, and reduce
 * pixels to numbers with MeanGrey, TileMeans and IsGrey, so many expectations are average greys
 * with a tolerance. The frame test measures a light opening by walking outwards along the two
 * middle lines, then checks the inside, the rim and the moulding against that rectangle. The
 * pictures are read through const references and not changed, so the tests can share them and run
 * in any order.
 */
#include "resources/BuiltinPictures.h"

#include "imaging/Bitmap.h"
#include "imaging/Codecs.h"
#include "imaging/Error.h"
#include "resources/EmbeddedFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace limner;

namespace {

const BuiltinPictures& P() { return BuiltinPictures::instance(); }

// Takes the plain, unweighted mean of the three channels over columns x0 to x1 - 1 and rows y0 to
// y1 - 1. The end coordinates are exclusive, so neighbouring tiles share no pixel. The area must
// not be empty, because the sum is divided by its pixel count, and it must lie inside the bitmap,
// because nothing clips it.
double MeanGrey(const Bitmap& b, int x0, int y0, int x1, int y1) {
    double s = 0;
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* p = b.row(y);
        for (int x = x0; x < x1; ++x) s += (p[3 * x] + p[3 * x + 1] + p[3 * x + 2]) / 3.0;
    }
    return s / (double(x1 - x0) * (y1 - y0));
}

// Works whichever colour is stored first, since it asks only whether the three bytes of a pixel
// are equal. A bitmap without pixels counts as grey.
bool IsGrey(const Bitmap& b) {
    for (int y = 0; y < b.height(); ++y) {
        const std::uint8_t* p = b.row(y);
        for (int x = 0; x < b.width(); ++x)
            if (p[3 * x] != p[3 * x + 1] || p[3 * x + 1] != p[3 * x + 2]) return false;
    }
    return true;
}

// Tile means of a strip of equal tiles, tile k at column k mod cols, row k div cols.
std::vector<double> TileMeans(const Bitmap& strip, int tw, int th, int cols, int count) {
    std::vector<double> m;
    for (int k = 0; k < count; ++k) {
        // With three columns of 100 x 200 tiles, k = 7 gives column 1 and row 2, so the tile
        // starts at x = 100, y = 400.
        const int x = (k % cols) * tw, y = (k / cols) * th;
        m.push_back(MeanGrey(strip, x, y, x + tw, y + th));
    }
    return m;
}

// The light-opening measurement of the realistic frame: a pixel is light when its packed
// 0x00BBGGRR value exceeds 0xD2EFFF.
struct Opening {
    // a and d are the first light column and row. c and f are counted from the far side, less 3: a
    // last light column of 900 in a picture 1000 wide gives c = 97, and 1000 - 97 - 3 leads back
    // to 900. A walk whose starting pixel is not light also gives 0.
    int a, c, d, f;
};

// The comparison is on the packed number, so blue weighs most: a blue above 0xD2 is enough
// whatever the rest, and at exactly 0xD2 green must reach 0xF0. Strong yellow, 0x00FFFF, is
// therefore not light.
bool Light(const Bitmap& b, int x, int y) { return b.pixel(x, y) > 0xD2EFFFu; }

// Walks outwards from four points: a quarter of the width in from either side on the middle row,
// and a quarter of the height in from top and bottom on the middle column. A walk ends at the
// first pixel that is not light, or at the picture's edge. The opening therefore has to cover
// these quarter points, and a light spot further out in the moulding goes unseen.
Opening MeasureOpening(const Bitmap& F) {
    const int W = F.width(), H = F.height(), y0 = H / 2, x0 = W / 2;
    Opening o{0, 0, 0, 0};
    int x = W / 4, last = -1;
    while (Light(F, x, y0) && x > 0) last = x--;
    // last holds the outermost light column; x itself has already moved one step past it when the
    // loop ends.
    o.a = last < 0 ? 0 : last;
    x = W - W / 4;
    last = -1;
    while (Light(F, x, y0) && x < W - 1) last = x++;
    o.c = last < 0 ? 0 : W - last - 3;
    int y = H / 4;
    last = -1;
    while (Light(F, x0, y) && y > 0) last = y--;
    o.d = last < 0 ? 0 : last;
    y = H - H / 4;
    last = -1;
    while (Light(F, x0, y) && y < H - 1) last = y++;
    o.f = last < 0 ? 0 : H - last - 3;
    return o;
}

} // namespace

TEST(BuiltinPictures, EveryPictureDecodesFromTheEmbeddedFilesAtItsSize) {
    struct Case {
        const char* name;
        std::function<const Bitmap&()> get;
        int w, h;
    };
    // std::cref matters here. A lambda that returned the picture directly would deduce a Bitmap
    // copy, and the reference handed out by std::function would then refer to a destroyed
    // temporary. The wrapper converts to a reference to the shared picture instead.
    const Case cases[] = {
        {"pane background charcoal", [] { return std::cref(P().paneBackgroundCharcoal()); }, 1920, 1080},
        {"pane background slate", [] { return std::cref(P().paneBackgroundSlate()); }, 1920, 1200},
        {"manual brush", [] { return std::cref(P().manualBrush()); }, 200, 200},
        {"paper textures", [] { return std::cref(P().paperTextureStrip()); }, 1280, 512},
        {"watercolour", [] { return std::cref(P().watercolourTexture()); }, 1024, 768},
        {"impasto", [] { return std::cref(P().impastoTexture()); }, 1024, 768},
        {"pencil texture", [] { return std::cref(P().pencilTexture()); }, 512, 166},
        {"hatching", [] { return std::cref(P().hatchingPicture()); }, 300, 600},
        {"pencil stamp", [] { return std::cref(P().pencilStamp()); }, 500, 500},
        {"shading tiles", [] { return std::cref(P().shadingTiles()); }, 1280, 410},
        {"brushes", [] { return std::cref(P().brushStrip()); }, 1250, 2000},
        {"old paper", [] { return std::cref(P().oldPaper()); }, 1452, 1032},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap& b = c.get();
        EXPECT_EQ(b.width(), c.w);
        EXPECT_EQ(b.height(), c.h);
    }
    EXPECT_EQ(P().samplePhoto().width(), 800);
    EXPECT_GT(P().samplePhoto().height(), 400);
    // The drawing is held to the photo's size, so a new sample photo of another height needs a new
    // drawing with it.
    EXPECT_EQ(P().sampleDrawing().width(), P().samplePhoto().width());
    EXPECT_EQ(P().sampleDrawing().height(), P().samplePhoto().height());
    EXPECT_GT(P().splashBanner().width(), 0);
    EXPECT_LE(P().splashBanner().width(), 402);
    EXPECT_LE(P().splashBanner().height(), 121);
    for (int n : BuiltinPictures::frameNames()) {
        SCOPED_TRACE(n);
        EXPECT_GT(P().framePicture(n).width(), P().framePicture(n).height());
    }
}

TEST(BuiltinPictures, PicturesAreDecodedOnceAndShared) {
    const Bitmap* first = nullptr;
    std::vector<std::thread> threads;
    std::vector<const Bitmap*> seen(4);
    // i is captured by value because the loop variable changes while the threads run. Each thread
    // writes its own element, so no lock is needed, and the joins come before the addresses are
    // read.
    for (int i = 0; i < 4; ++i) threads.emplace_back([&, i] { seen[std::size_t(i)] = &P().hatchingPicture(); });
    for (auto& t : threads) t.join();
    first = seen[0];
    for (const Bitmap* b : seen) EXPECT_EQ(b, first);
    EXPECT_EQ(&BuiltinPictures::instance(), &P());
}

TEST(BuiltinPictures, RawBytesAreTheStoredFiles) {
    const auto jpeg = P().rawBytes("sample_photo.jpg");
    ASSERT_GT(jpeg.size(), 1000u);
    EXPECT_EQ(SniffPictureFormat(jpeg.data(), jpeg.size()), PictureFormat::Jpeg);
    // Equality holds even for a lossy format, because both pictures are decoded from the same
    // stored bytes.
    EXPECT_EQ(DecodePicture(jpeg, "sample"), P().samplePhoto());
    // The extension may be left out of the name. Equal sizes are taken as the sign that both
    // spellings find the same file.
    EXPECT_EQ(P().rawBytes("pencil_texture").size(), P().rawBytes("pencil_texture.png").size());
    EXPECT_THROW(P().rawBytes("no_such_picture.png"), Error);
    // Picture numbers have gaps: 8 and 10 exist but 9 does not, and asking for it throws.
    EXPECT_THROW(P().framePicture(9), Error);
    EXPECT_THROW(P().framePicture(0), Error);

    std::set<std::string> names;
    for (const EmbeddedFile& f : EmbeddedFiles()) names.insert(f.name);
    EXPECT_TRUE(names.count("brushes.png"));
    EXPECT_TRUE(names.count("frame14.png"));
}

TEST(BuiltinPictures, ManualBrushFollowsItsRadialFormula) {
    const Bitmap& b = P().manualBrush();
    // Checked first, so that comparing red alone below settles green and blue as well.
    ASSERT_TRUE(IsGrey(b));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(RedOf(b.pixel(x, y)), BuiltinPictures::manualBrushLevel(x, y)) << x << "," << y;
    // The formula itself: black core to 37 px, linear rise of about 4.1 per pixel, white from 99 px.
    EXPECT_EQ(BuiltinPictures::manualBrushLevel(99, 99), 0);
    // The distances noted below are measured from the point between the four middle pixels, (99.5,
    // 99.5): pixel (99, 63) lies 0.5 across and 36.5 up, which gives 36.50. The corner is about
    // 140.7 away, far beyond the start of white.
    EXPECT_EQ(BuiltinPictures::manualBrushLevel(0, 0), 255);
    EXPECT_EQ(BuiltinPictures::manualBrushLevel(99, 99 - 36), 0);     // d = 36.50
    EXPECT_EQ(BuiltinPictures::manualBrushLevel(99, 99 - 37), 2);     // d = 37.50
    EXPECT_EQ(BuiltinPictures::manualBrushLevel(99 + 68, 99), 125);   // d = 67.50
    EXPECT_EQ(BuiltinPictures::manualBrushLevel(99 + 98, 99), 249);   // d = 97.50
    EXPECT_EQ(BuiltinPictures::manualBrushLevel(199, 99), 255);       // d = 99.50
    // The two pixels lie about 39.5 and 89.5 from the centre, both on the linear part, so their
    // difference divided by 50 is the slope per pixel.
    const int a = BuiltinPictures::manualBrushLevel(99 + 40, 99), c = BuiltinPictures::manualBrushLevel(99 + 90, 99);
    EXPECT_NEAR((c - a) / 50.0, 4.1, 0.05);
}

TEST(BuiltinPictures, PencilTextureColumnsFormAToneRamp) {
    const Bitmap& t = P().pencilTexture();
    // A strip one column wide and as high as the picture, so the grain along the column averages
    // out and its tone is left.
    auto column = [&](int x) { return MeanGrey(t, x, 0, x + 1, t.height()); };
    const struct {
        int x;
        double mean;
    } ramp[] = {{0, 38}, {100, 73}, {200, 127}, {255, 180}, {350, 236}, {450, 251}, {511, 251}};
    for (const auto& r : ramp) EXPECT_NEAR(column(r.x), r.mean, 4) << "column " << r.x;
    for (int x = 450; x < 512; ++x) EXPECT_NEAR(column(x), 251, 4) << "column " << x;
    // Rising throughout, measured over 16-column steps.
    for (int x = 0; x + 32 <= 450; x += 16)
        EXPECT_LT(MeanGrey(t, x, 0, x + 16, t.height()), MeanGrey(t, x + 16, 0, x + 32, t.height())) << x;
}

TEST(BuiltinPictures, HatchingAndShadingTilesRunFromDarkToLight) {
    const std::vector<double> hatch = TileMeans(P().hatchingPicture(), 100, 200, 3, 9);
    const double hatchWanted[9] = {31, 56, 86, 159, 185, 203, 225, 243, 253};
    for (int k = 0; k < 9; ++k) {
        EXPECT_NEAR(hatch[std::size_t(k)], hatchWanted[k], 5) << "hatching tile " << k;
        if (k > 0) {
            EXPECT_LT(hatch[std::size_t(k) - 1], hatch[std::size_t(k)]) << "hatching tile " << k;
        }
    }
    const std::vector<double> shade = TileMeans(P().shadingTiles(), 256, 205, 5, 10);
    const double shadeWanted[10] = {48, 58, 73, 112, 144, 198, 209, 231, 245, 251};
    for (int k = 0; k < 10; ++k) {
        EXPECT_NEAR(shade[std::size_t(k)], shadeWanted[k], 5) << "shading tile " << k;
        // The tolerance alone would not prove the order: tiles 8 and 9 expect 245 and 251, and
        // means of 250 and 246 would pass both checks although they fall. The strict comparison
        // with the previous tile rules that out.
        if (k > 0) {
            EXPECT_LT(shade[std::size_t(k) - 1], shade[std::size_t(k)]) << "shading tile " << k;
        }
    }
    EXPECT_TRUE(IsGrey(P().hatchingPicture()));
    EXPECT_TRUE(IsGrey(P().shadingTiles()));
}

TEST(BuiltinPictures, PencilStampIsASparseGreyScribble) {
    const Bitmap& s = P().pencilStamp();
    ASSERT_TRUE(IsGrey(s));
    int below = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) below += RedOf(s.pixel(x, y)) < 250;
    // Of the 500 x 500 = 250000 pixels, between 37500 and 42500 have to be darker than 250.
    EXPECT_NEAR(below / double(s.width() * s.height()), 0.16, 0.01);
    // White around the patch: the corners hold no ink.
    EXPECT_EQ(s.pixel(0, 0), kWhite);
    EXPECT_EQ(s.pixel(499, 499), kWhite);
}

TEST(BuiltinPictures, BrushStripHolds38BrushesOnPureWhite) {
    const Bitmap& b = P().brushStrip();
    for (int k = 0; k < 40; ++k) {
        SCOPED_TRACE(k);
        // The strip has five columns and eight rows of 250 x 250 cells, so the loop also visits
        // the two cells after the last brush. Cell 38 starts at x = 750, y = 1750.
        const int x0 = (k % 5) * 250, y0 = (k / 5) * 250;
        int ink = 0, faint = 0;
        for (int y = y0; y < y0 + 250; ++y)
            for (int x = x0; x < x0 + 250; ++x) {
                const int r = RedOf(b.pixel(x, y));
                ink += r < 245;
                faint += r >= 245 && r < 255;   // the ground is exactly white, never nearly
            }
        EXPECT_EQ(faint, 0);
        if (k < 38) {
            // A twentieth of the cell is 3125 pixels, so a few stray dots do not pass for a brush.
            EXPECT_GT(ink, 250 * 250 / 20);
        } else {
            EXPECT_EQ(ink, 0);
        }
        // The tile's rim stays white so a rotated stamp has no cut edge.
        for (int i = 0; i < 250; ++i) {
            ASSERT_EQ(b.pixel(x0 + i, y0), kWhite);
            ASSERT_EQ(b.pixel(x0, y0 + i), kWhite);
        }
    }
    // The ink and faint counts read red alone; with the strip grey, they hold for the other two
    // channels too.
    EXPECT_TRUE(IsGrey(b));
}

TEST(BuiltinPictures, FramesHaveALightOpeningFoundByTheMeasuringRule) {
    for (int n : BuiltinPictures::frameNames()) {
        SCOPED_TRACE("frame " + std::to_string(n));
        const Bitmap& F = P().framePicture(n);
        const Opening o = MeasureOpening(F);
        // These four have to hold before the scans below. With a and d above 0, left - 1 and top -
        // 1 stay inside the picture, and with c and f above 0, right + 1 and bottom + 1 do.
        ASSERT_GT(o.a, 0);
        ASSERT_GT(o.c, 0);
        ASSERT_GT(o.d, 0);
        ASSERT_GT(o.f, 0);
        // The measured opening is the light rectangle itself: light inside, dark just outside.
        const int left = o.a, right = F.width() - o.c - 3, top = o.d, bottom = F.height() - o.f - 3;
        // The inside is sampled at every seventh row and column, while the lines just outside it
        // are checked pixel by pixel.
        for (int y = top; y <= bottom; y += 7)
            for (int x = left; x <= right; x += 7) ASSERT_TRUE(Light(F, x, y)) << x << "," << y;
        for (int y = top; y <= bottom; ++y) {
            ASSERT_FALSE(Light(F, left - 1, y));
            ASSERT_FALSE(Light(F, right + 1, y));
        }
        for (int x = left; x <= right; ++x) {
            ASSERT_FALSE(Light(F, x, top - 1));
            ASSERT_FALSE(Light(F, x, bottom + 1));
        }
        // The moulding holds no light pixel at all, so no measuring line can stop early.
        for (int y = 0; y < F.height(); ++y)
            for (int x = 0; x < F.width(); ++x)
                if (x < left || x > right || y < top || y > bottom) {
                    ASSERT_FALSE(Light(F, x, y)) << x << "," << y;
                }
    }
}

TEST(BuiltinPictures, FrameDialogNumbersMapToPictures) {
    const int realistic[] = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14};
    // The dialog counts from 1 without gaps, while the picture numbers jump from 7 to 10, so
    // dialog entry 8 is picture 10.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(BuiltinPictures::realisticFrameName(i + 1), realistic[i]);
    const int coloured[] = {1, 2, 8, 6, 7};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(BuiltinPictures::colouredFrameName(i + 1), coloured[i]);
    // A number outside the dialog's list falls back to picture 1, where framePicture throws for a
    // number it does not have.
    for (int other : {0, -1, 13, 99}) EXPECT_EQ(BuiltinPictures::realisticFrameName(other), 1);
    for (int other : {0, 6}) EXPECT_EQ(BuiltinPictures::colouredFrameName(other), 1);
    // Addresses are compared, so the lookup by dialog number has to hand out the shared picture
    // and not a copy.
    EXPECT_EQ(&P().realisticFramePicture(8), &P().framePicture(10));
    EXPECT_EQ(&P().colouredFramePicture(3), &P().framePicture(8));
}

TEST(BuiltinPictures, PaperTexturesAreNeutralAndTileSeamlessly) {
    const Bitmap& strip = P().paperTextureStrip();
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const int x0 = (k % 5) * 256, y0 = (k / 5) * 256;
        // The overlay reads columns and rows 0..254 (period 255): on average it neither lightens
        // nor darkens a drawing, yet it has grain.
        const double mean = MeanGrey(strip, x0, y0, x0 + 255, y0 + 255);
        EXPECT_NEAR(mean, 128, 1.0);
        double var = 0;
        for (int y = 0; y < 255; ++y)
            for (int x = 0; x < 255; ++x) {
                const double d = RedOf(strip.pixel(x0 + x, y0 + y)) - mean;
                var += d * d;
            }
        const double sd = std::sqrt(var / (255.0 * 255.0));
        // A flat grey tile would pass the check on the mean with a deviation of 0, so the lower
        // bound is what proves the grain.
        EXPECT_GT(sd, 5);
        EXPECT_LT(sd, 25);
        // The last column and row repeat the first, so both periods 255 and 256 tile cleanly.
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(strip.pixel(x0 + 255, y0 + i), strip.pixel(x0, y0 + i));
            ASSERT_EQ(strip.pixel(x0 + i, y0 + 255), strip.pixel(x0 + i, y0));
        }
    }
}

TEST(BuiltinPictures, GroundsAndOldPaperSuitTheirStyles) {
    // Watercolour and oil read the red channel relative to its mean: it must vary visibly.
    for (const Bitmap* b : {&P().watercolourTexture(), &P().impastoTexture()}) {
        double s = 0, s2 = 0;
        for (int y = 0; y < b->height(); ++y)
            for (int x = 0; x < b->width(); ++x) {
                const double r = RedOf(b->pixel(x, y));
                s += r;
                s2 += r * r;
            }
        // The variance is the mean of the squares less the square of the mean, so one pass over
        // the picture is enough.
        const double n = double(b->width()) * b->height(), m = s / n;
        EXPECT_GT(std::sqrt(s2 / n - m * m), 12);
    }
    // The vintage style lightens below 190 and darkens above: the sheet averages close to it.
    EXPECT_NEAR(MeanGrey(P().oldPaper(), 0, 0, 1452, 1032), 190, 6);
    // The dark window style's pane background is built on 0x2A2A2A.
    EXPECT_NEAR(MeanGrey(P().paneBackgroundCharcoal(), 0, 0, 1920, 1080), 0x2A, 6);
}
