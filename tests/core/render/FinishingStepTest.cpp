// The finishing step with the picture frames, the triptych and the text, through the render
// driver and the command line.

#include "automation/CommandLine.h"
#include "render/RenderDriver.h"

#include "core/imaging/PictureFixtures.h"
#include "finishing/TextOverlay.h"
#include "imaging/Codecs.h"
#include "styles/Chains.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

using namespace limner;
using limner::testing::RandomPicture;
using limner::testing::TestContext;
namespace fs = std::filesystem;

namespace {

// Styles 2 and 3 must grow the drawing past its margin. With a margin of 40 in total, a 300 by 200
// source would come to 340 by 240, so the strict comparisons hold only if the frame adds pixels of
// its own.
TEST(FinalizeFrames, PictureFramesEncloseTheMarginedDrawing) {
    for (int style : {2, 3}) {
        TestContext t;
        t.settings.addFrame = true;
        t.settings.frame.style = style;
        t.settings.frame.margin = 40;
        t.settings.frame.fillColour = MakeColour(1, 2, 3);
        const Bitmap source(300, 200, MakeColour(200, 200, 200));
        // The drawing starts as a copy because Finalize works on it in place while still being
        // given the untouched source.
        Bitmap drawing = source;
        Finalize(source, drawing, t.ctx);
        EXPECT_GT(drawing.width(), 340) << style;
        EXPECT_GT(drawing.height(), 240) << style;
        // The margin's fill and the drawing both show, the drawing with its shaded corner.
        int fill = 0, plain = 0, shaded = 0;
        for (int y = 0; y < drawing.height(); ++y)
            for (int x = 0; x < drawing.width(); ++x) {
                const Colour c = drawing.pixel(x, y);
                fill += c == MakeColour(1, 2, 3);
                plain += c == MakeColour(200, 200, 200);
                shaded += c == MakeColour(120, 120, 120);
            }
        // The counts are lower bounds, not exact areas. The fill must pass 16000 pixels, and the
        // drawing must keep over 50400 of its 60000 in plain grey, which leaves room for shading
        // along its edges. Grey 120 is in neither the source nor the fill, so it has to come from
        // the finishing step.
        EXPECT_GT(fill, 2 * 40 * 200) << style;
        EXPECT_GT(plain, 280 * 180) << style;
        EXPECT_GT(shaded, 0) << "the inner shadow at the top-left, " << style;
    }
}

TEST(FinalizeFrames, TriptychTakesTheMarginAndNotTheSimpleFrame) {
    TestContext t;
    t.settings.addFrame = true;
    t.settings.frame.style = 4;
    t.settings.frame.margin = 150;
    t.settings.frame.panelSpacing = 75;
    const Bitmap source = RandomPicture(301, 200, 1);
    Bitmap drawing = source;
    Finalize(source, drawing, t.ctx);
    // The width is 301 + 2 * 75 + 150 - 1 = 600: two gaps between the panels, the margin once, and
    // one column less than the plain sum. The height has no such loss, 200 + 150 = 350. A simple
    // frame would have given a width of 451.
    EXPECT_EQ(drawing.width(), 600);
    EXPECT_EQ(drawing.height(), 350);
}

TEST(FinalizeFrames, TextFollowsTheFrameAndACancelAddsNeither) {
    TestContext t;
    t.settings.addFrame = true;
    t.settings.frame.margin = 60;
    t.settings.addText = true;
    t.settings.text.text = "Signed";
    const Bitmap source(200, 150, MakeColour(50, 60, 70));
    Bitmap drawing = source;
    Finalize(source, drawing, t.ctx);
    Bitmap framedOnly = source;
    // The second run differs only in the text switch, so any difference between the two pictures
    // is the text. The inequality below is needed because the corner comparison would also pass if
    // no text were drawn.
    t.settings.addText = false;
    Finalize(source, framedOnly, t.ctx);
    EXPECT_EQ(drawing.width(), 260);
    EXPECT_FALSE(drawing == framedOnly);
    // The text sits at the bottom right: the rest is the framed drawing.
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 150; ++x)
            ASSERT_EQ(drawing.pixel(x, y), framedOnly.pixel(x, y));

    // Text goes back on before the stop is raised, so frame and text are both requested and an
    // unchanged drawing proves that the cancel skipped both. This run comes last because nothing
    // here lowers the flag again.
    t.settings.addText = true;
    t.state.cancelRequested = true;
    Bitmap cancelled = source;
    Finalize(source, cancelled, t.ctx);
    EXPECT_TRUE(cancelled == source);
}

TEST(StyleChains, TheOtherStylesHaveAllThreeChains) {
    for (int style : {13, 19, 22, 25}) {
        const StyleChain& c = ChainOf(style);
        EXPECT_NE(c.fullSize, nullptr) << style;
        EXPECT_NE(c.preview, nullptr) << style;
        EXPECT_NE(c.region, nullptr) << style;
        EXPECT_EQ(c.centreFirst, style != 13) << style;
    }
}

// Each test gets an empty scratch directory named after the process id, so test processes running
// at the same time don't share files. The arguments given to run start at the style number, and
// err is cleared there so that it holds the messages of the latest run alone.
class RenderOptions : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("limner_render_options_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), {"limnerhaven", "--render"});
        err.str("");
        return RunCommandLine(args, out, err);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    static std::string photo() { return std::string(LIMNER_TEST_DATA) + "/landscape.jpg"; }
    fs::path dir;
    std::ostringstream out, err;
};

TEST_F(RenderOptions, FrameStylesAndTextReachTheFinishingStep) {
    // Style numbers count from 1 on the command line, so 15 is style 14 in the code, which copies
    // its source. The size therefore comes from the finishing step alone: 480 + 2 * 20 + 100 - 1 =
    // 619.
    ASSERT_EQ(run({"15", photo(), path("t.png"), "--frame-style", "4", "--margin", "100", "--spacing", "20"}), 0)
        << err.str();
    EXPECT_EQ(ReadPictureFile(path("t.png")).width(), 480 + 40 + 100 - 1 - 0);
    ASSERT_EQ(run({"15", photo(), path("f.png"), "--frame-style", "3", "--frame-picture", "5", "--frame-offsets",
                   "10,-20,30", "--text", "Hello", "--font", "DejaVu Serif", "--bold", "--italic",
                   "--text-position", "1", "--text-colour", "FF8000"}),
              0)
        << err.str();
    EXPECT_GT(ReadPictureFile(path("f.png")).width(), 480 + 150);
    // Text without any frame option must not bring a frame along, so the width stays at 480.
    ASSERT_EQ(run({"15", photo(), path("p.png"), "--text", "At", "--text-at", "20,30", "--no-shadow"}), 0) << err.str();
    EXPECT_EQ(ReadPictureFile(path("p.png")).width(), 480);
}

TEST_F(RenderOptions, BadFrameAndTextValuesAreRefused) {
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--frame-style", "5"}, {"--frame-style", "3", "--frame-picture", "6"},
          {"--frame-picture", "13"}, {"--margin", "-1"}, {"--frame-offsets", "1,2"}, {"--text-colour", "12345"},
          {"--font-size", "0"}, {"--text-position", "10"}, {"--text-at", "5"}}) {
        // The style, input and output are valid and come first, so a refusal can only be due to
        // the option appended after them. The cases share one output name, which means a file left
        // by an earlier case would also fail the later ones.
        std::vector<std::string> args{"15", photo(), path("bad.png")};
        args.insert(args.end(), bad.begin(), bad.end());
        EXPECT_EQ(run(args), 1) << bad[0];
        EXPECT_FALSE(err.str().empty());
        EXPECT_FALSE(fs::exists(path("bad.png")));
    }
}

} // namespace
