/*
 * Runs the command line inside the test process, with string streams in place of the standard
 * ones, and judges it by its return code, its messages and the files it leaves. A return of -1
 * means the arguments are not a command and belong to the window, 0 is success, and bad input
 * gives another value with a single line on the error stream. Pictures are written to a scratch
 * directory and read back, so the codecs are exercised along with the renderer. Repeatability is
 * checked by comparing whole files or decoded pixels between runs.
 */
#include "session/CommandLine.h"

#include "imaging/Codecs.h"
#include "parameters/StyleCatalogue.h"
#include "render/ContactSheet.h"
#include "styles/Chains.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace limner;
namespace fs = std::filesystem;

namespace {

// The directory is emptied before as well as after each test, because a crashed process could have
// left files under the same process id. One test counts the directory's entries and relies on this
// clean start. Both streams are cleared by run, so a test reads only the output of its latest
// call.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("limner_cli_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int run(std::vector<std::string> args) {
        args.insert(args.begin(), "limnerhaven");
        out.str("");
        err.str("");
        return RunCommandLine(args, out, err);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    static std::string photo() { return std::string(LIMNER_TEST_DATA) + "/landscape.jpg"; }

    fs::path dir;
    std::ostringstream out, err;
};

std::vector<std::uint8_t> Bytes(const std::string& p) { return ReadFileBytes(p); }

} // namespace

// These calls bypass run to show the complete argument list, program name included. Option names
// are matched by case: -SILENT is left to the window, although -silent is a command.
TEST_F(CommandLine, WindowArgumentsAreLeftToTheWindow) {
    EXPECT_EQ(RunCommandLine({"limnerhaven"}, out, err), -1);
    EXPECT_EQ(RunCommandLine({"limnerhaven", "photo.jpg"}, out, err), -1);
    EXPECT_EQ(RunCommandLine({"limnerhaven", "-SILENT"}, out, err), -1);
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out.str().find("-silent"), std::string::npos);
}

TEST_F(CommandLine, SilentWritesAJpegAndRepeatsExactly) {
    ASSERT_EQ(run({"-silent", photo(), path("out"), "1", "25", "100", "80", "160", "25", "n", "n", "n", "1"}), 0)
        << err.str();
    ASSERT_TRUE(fs::exists(path("out.jpg")));
    // The bytes are kept in memory because the second run overwrites the same file. No seed is
    // passed, so equal bytes show that the default one is fixed and that the encoder repeats
    // itself too.
    const auto first = Bytes(path("out.jpg"));
    const Bitmap drawing = DecodePicture(first, "out.jpg");
    EXPECT_EQ(drawing.width(), 480);
    ASSERT_EQ(run({"-silent", photo(), path("out"), "1", "25", "100", "80", "160", "25", "n", "n", "n", "1"}), 0);
    EXPECT_EQ(Bytes(path("out.jpg")), first);
}

TEST_F(CommandLine, SilentAppendsJpgUnlessTheNameEndsExactlyInIt) {
    ASSERT_EQ(run({"-silent", photo(), path("a.JPG"), "15"}), 0) << err.str();
    EXPECT_TRUE(fs::exists(path("a.JPG.jpg")));
    ASSERT_EQ(run({"-silent", photo(), path("b.jpg"), "15", "", "", "", "", "", "Y", "y"}), 0) << err.str();
    EXPECT_TRUE(fs::exists(path("b.jpg")));
    // Upper-case Y leaves soften off; the lower-case y adds the default frame (margin 150).
    EXPECT_EQ(DecodePicture(Bytes(path("b.jpg")), "b").width(), 480 + 150);
}

TEST_F(CommandLine, BadInputFailsWithOneLineAndNoFile) {
    // A style whose renderer is not built yet, while there is one.
    std::string missingStyle = "1";
    // The loop runs downwards without a break, so it ends on the lowest style lacking a renderer.
    // The + 1 turns the index into a command line number: index 20 would become "21".
    for (int s = kStyleCount - 1; s >= 0; --s)
        if (!ChainOf(s).fullSize)
            missingStyle = std::to_string(s + 1);
    // The initial "1" stays when every style has its renderer, so the chain is looked up again to
    // tell that apart from style 1 really being absent.
    const bool someMissing = !ChainOf(std::stoi(missingStyle) - 1).fullSize;
    // The message is a fragment to be found in the error line, not its full text.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The cases fail at different stages: reading the arguments, opening the input, or writing to
    // a directory that does not exist. Number 28 is index 27, which ChainOf refuses, and "2x" must
    // not be read as 2.
    std::vector<Case> cases = {
        {{"-silent", path("missing.jpg"), path("o1"), "1"}, "missing.jpg"},
        {{"-silent", photo(), path("o2"), "28"}, "unknown style number 28"},
        {{"-silent", photo(), path("o3"), "1", "2x"}, "'2x' is not a whole number"},
        {{"-silent", photo(), (dir / "no" / "dir" / "o5").string(), "1"}, "o5"},
        {{"-silent", photo()}, "no output"},
        {{"--render", "1", photo(), path("o6.gif")}, "cannot tell the format"},
        {{"--render", "1", photo()}, "STYLE IN OUT"},
        {{"--render", "1", photo(), path("o7.png"), "--bogus"}, "unknown option --bogus"},
        {{"--contact-sheet", photo()}, "IN OUT"},
        {{"--contact-sheet", photo(), path("o8.png"), "--size", "8"}, "tile size must be 32..1000"},
        {{"--contact-sheet", photo(), path("o9.png"), "--jobs", "0"}, "job count must be 1..256"},
        {{"--contact-sheet", photo(), path("o10.tif")}, "cannot tell the format"},
        {{"--contact-sheet", path("missing.jpg"), path("o11.png")}, "missing.jpg"},
    };
    if (someMissing)
        cases.push_back({{"-silent", photo(), path("o4"), missingStyle}, "not available yet"});
    for (const auto& c : cases) {
        EXPECT_NE(run(c.args), 0) << c.message;
        // The text is copied once because str() returns a new string on each call, and the begin
        // and end given to std::count must belong to the same one.
        const std::string message = err.str();
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    }
    // Counting the entries also catches partial files under unexpected names, and the "no"
    // directory should a run create it.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 0);
}

TEST_F(CommandLine, RenderWritesEachFormatAndTheSeedRepeatsIt) {
    ASSERT_EQ(run({"--render", "15", photo(), path("r.png"), "--seed", "5"}), 0) << err.str();
    ASSERT_EQ(run({"--render", "15", photo(), path("r.bmp"), "--seed", "5"}), 0) << err.str();
    // PNG and BMP are both lossless, so their decoded pixels can be compared exactly, which a JPEG
    // would not allow.
    EXPECT_EQ(ReadPictureFile(path("r.png")), ReadPictureFile(path("r.bmp")));
    ASSERT_EQ(run({"--render", "5", photo(), path("r.jpg"), "--slots", "10,,50", "--texture", "3",
                   "--strength", "2", "--frame"}),
              0)
        << err.str();
    EXPECT_EQ(ReadPictureFile(path("r.jpg")).width(), 480 + 150);
    EXPECT_EQ(ReadJpegDpi(path("r.jpg")), 72);
}

TEST_F(CommandLine, ContactSheetIsTheSameWhateverTheJobs) {
    // The seed and tile size are the same in both runs, so the job count is the only thing that
    // could change the bytes.
    ASSERT_EQ(run({"--contact-sheet", photo(), path("one.png"), "--size", "48", "--jobs", "1", "--seed", "3"}), 0)
        << err.str();
    ASSERT_EQ(run({"--contact-sheet", photo(), path("two.png"), "--size", "48", "--jobs", "2", "--seed", "3"}), 0)
        << err.str();
    EXPECT_EQ(Bytes(path("one.png")), Bytes(path("two.png")));
    const Bitmap sheet = ReadPictureFile(path("one.png"));
    // The expected size is taken from ContactSheetLayout, so the test checks that the written
    // sheet agrees with the layout instead of fixing numbers here. Checking one file is enough, as
    // the two are already known to be equal.
    EXPECT_EQ(sheet.width(), ContactSheetLayout(48).width);
    EXPECT_EQ(sheet.height(), ContactSheetLayout(48).height);
}
