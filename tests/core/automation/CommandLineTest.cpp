/*
 * Calls RunCommandLine inside the test process and judges it by its return value, by the text it
 * puts into two string streams and by the files it leaves in a scratch folder. The fixture clears
 * the folder around each test, and run() clears the streams before each call, so a check sees the
 * messages of the latest run only. Drawings are compared as whole files where the bytes must
 * repeat, and as decoded pixels where the formats differ. Recipes are read back out of the written
 * pictures to see which style, sliders and seed a run really used.
 */
#include "automation/CommandLine.h"

#include "automation/CommandBatch.h"
#include "automation/Recipe.h"
#include "imaging/Codecs.h"
#include "parameters/ParameterFile.h"
#include "parameters/StyleCatalogue.h"
#include "render/ContactSheet.h"
#include "styles/Chains.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

using namespace limner;
namespace fs = std::filesystem;

namespace {

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("limner_cli_" + std::to_string(::getpid()));
        // The name depends on the process id alone, so the tests of one process reuse the same
        // folder. Clearing it first also drops what an aborted earlier process with the same id
        // left behind.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Takes the list by value because it puts the program name in front, where argv[0] would be.
    // The streams are emptied first, so err.str() after a call holds the messages of that call
    // alone.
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

TEST_F(CommandLine, WindowArgumentsAreLeftToTheWindow) {
    // -1 means "not a command-line job", distinct from 0 for success and 1 for failure. -SILENT
    // gets -1 too: the option is matched with its case.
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
    // Kept in memory because the second run writes to the same path; reading the file only
    // afterwards would compare it with itself.
    const auto first = Bytes(path("out.jpg"));
    const Bitmap drawing = DecodePicture(first, "out.jpg");
    EXPECT_EQ(drawing.width(), 480);
    ASSERT_EQ(run({"-silent", photo(), path("out"), "1", "25", "100", "80", "160", "25", "n", "n", "n", "1"}), 0);
    EXPECT_EQ(Bytes(path("out.jpg")), first);
}

TEST_F(CommandLine, SilentAppendsJpgUnlessTheNameEndsExactlyInIt) {
    // The ending is compared with its case: a.JPG becomes a.JPG.jpg, while b.jpg below keeps its
    // name.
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
    // Counts down so that the lowest missing style is the last one stored. Styles count from 0
    // here and from 1 on the command line: s = 4 gives "5".
    for (int s = kStyleCount - 1; s >= 0; --s)
        if (!ChainOf(s).fullSize)
            missingStyle = std::to_string(s + 1);
    // When no style is missing, the string is still "1" and style 1 has a renderer, so this is
    // false and the extra case is left out.
    const bool someMissing = !ChainOf(std::stoi(missingStyle) - 1).fullSize;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each case has an output name of its own, so the one folder scan at the end covers them all.
    // The message is only a fragment, chosen to show that the run was refused for the expected
    // reason.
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
        const std::string message = err.str();
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // Exactly one line end: a message spread over two lines gives 2, one without a line end
        // gives 0, and both fail.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    }
    int files = 0;
    // Counts every entry, so a temporary file or a newly made folder "no" from the o5 case would
    // fail the test as well.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 0);
}

TEST_F(CommandLine, RenderWritesEachFormatAndTheSeedRepeatsIt) {
    ASSERT_EQ(run({"--render", "15", photo(), path("r.png"), "--seed", "5"}), 0) << err.str();
    ASSERT_EQ(run({"--render", "15", photo(), path("r.bmp"), "--seed", "5"}), 0) << err.str();
    // Both formats are lossless, so equal pixels show that the seed repeats the drawing and that
    // the format does not touch it.
    EXPECT_EQ(ReadPictureFile(path("r.png")), ReadPictureFile(path("r.bmp")));
    ASSERT_EQ(run({"--render", "5", photo(), path("r.jpg"), "--slots", "10,,50", "--texture", "3",
                   "--strength", "2", "--frame"}),
              0)
        << err.str();
    EXPECT_EQ(ReadPictureFile(path("r.jpg")).width(), 480 + 150);
    EXPECT_EQ(ReadJpegDpi(path("r.jpg")), 72);
}

TEST_F(CommandLine, ContactSheetIsTheSameWhateverTheJobs) {
    ASSERT_EQ(run({"--contact-sheet", photo(), path("one.png"), "--size", "48", "--jobs", "1", "--seed", "3"}), 0)
        << err.str();
    ASSERT_EQ(run({"--contact-sheet", photo(), path("two.png"), "--size", "48", "--jobs", "2", "--seed", "3"}), 0)
        << err.str();
    // With two jobs the work may finish in another order; equal bytes show that this order does
    // not reach the sheet.
    EXPECT_EQ(Bytes(path("one.png")), Bytes(path("two.png")));
    const Bitmap sheet = ReadPictureFile(path("one.png"));
    // The expected size comes from the layout function, so the test follows a change of the grid.
    EXPECT_EQ(sheet.width(), ContactSheetLayout(48).width);
    EXPECT_EQ(sheet.height(), ContactSheetLayout(48).height);
}

// The recipe a render writes makes the same file again: style, settings and the clock's seed.
TEST_F(CommandLine, RecipeFromAPictureRendersTheSameFileAgain) {
    for (const std::string ext : {".png", ".jpg"}) {
        const std::string first = path("first" + ext), again = path("again" + ext);
        ASSERT_EQ(run({"--render", "2", photo(), first, "--slots", "20,,3", "--texture", "4", "--frame-style", "1",
                       "--text", "Hi \"you\""}),
                  0)
            << err.str();
        const Recipe recipe = ReadRecipeFile(first);
        // The settings count styles from 0, so "--render 2" is stored as 1.
        EXPECT_EQ(recipe.settings.style, 1);
        EXPECT_EQ(recipe.settings.slots[0], 20);
        EXPECT_TRUE(recipe.seed.has_value()); // this style draws from the session's generator
        ASSERT_EQ(run({"--render", "--recipe-from", first, photo(), again}), 0) << err.str();
        // The recipe is part of the file, so equal bytes also prove that the second picture
        // carries the same recipe, seed included.
        EXPECT_EQ(Bytes(again), Bytes(first)) << ext;
        // Options given beside the recipe override it.
        ASSERT_EQ(run({"--render", "--recipe-from", first, photo(), again, "--seed", "3", "--no-shadow"}), 0);
        EXPECT_EQ(ReadRecipeFile(again).seed, 3u);
        EXPECT_FALSE(ReadRecipeFile(again).settings.text.shadow);
    }
    ASSERT_EQ(run({"-silent", photo(), path("silent"), "3"}), 0) << err.str();
    // BMP keeps the pixels as drawn. The comparison below then adds the JPEG loss exactly once, as
    // -silent did.
    ASSERT_EQ(run({"--render", "--recipe-from", path("silent.jpg"), photo(), path("silent2.bmp")}), 0) << err.str();
    // -silent writes quality 90: the same pixels encoded so give its file's pixels.
    EXPECT_EQ(DecodePicture(EncodeJpeg(ReadPictureFile(path("silent2.bmp")), 90), "s"),
              ReadPictureFile(path("silent.jpg")));
    ASSERT_EQ(run({"--render", "--recipe-from", photo(), photo(), path("x.png")}), 1);
    EXPECT_NE(err.str().find("holds no Limnerhaven recipe"), std::string::npos) << err.str();
}

TEST_F(CommandLine, ParamsTakeTheStyleSlidersFromAParameterFile) {
    ParameterModel model;
    // Style 3 counted from 0 is the style that "--render 4" names.
    model.storeValue(3, 0, 11);
    model.storeValue(3, 4, 0);
    SaveParameterFile(path("p.lhp"), model);
    ASSERT_EQ(run({"--render", "4", photo(), path("p.png"), "--params", path("p.lhp"), "--slots", ",22"}), 0)
        << err.str();
    const auto slots = ReadRecipeFile(path("p.png")).settings.slots;
    // Slot 0 keeps the file's 11 because ",22" leaves its first place blank; slot 1 takes 22, so
    // --slots wins over --params where it gives a number.
    EXPECT_EQ(slots[0], 11);
    EXPECT_EQ(slots[1], 22);
    for (const auto& [args, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--render", "4", photo(), path("q.png"), "--jobs", "2"}, "--jobs needs --out-dir"},
             {{"--render", "4", "--out-dir", path("o"), "--params", path("p.lhp"), "--recipe-from", path("p.png"), photo()},
              "cannot be used together"},
             {{"--render", "4", "--out-dir", path("o")}, "needs the pictures"},
         }) {
        EXPECT_EQ(run(args), 1);
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
    }
}

// Many files on worker threads: named as the batch window names them, the same bytes whatever
// the number of jobs, failures listed while the rest go on, existing outputs kept on request.
TEST_F(CommandLine, BatchRendersEveryFileAlikeWhateverTheJobs) {
    const Bitmap picture = ReadPictureFile(photo());
    fs::create_directories(dir / "in" / "sub");
    fs::copy_file(photo(), path("in/a.jpg"));
    WriteFileAtomic(path("in/b.png"), EncodePng(picture, PngAlpha::None));
    WriteFileAtomic(path("in/c.bmp"), EncodeBmp(picture));
    WriteFileAtomic(path("in/bad.jpg"), std::vector<std::uint8_t>{0xFF, 0xD8, 1, 2});
    fs::copy_file(photo(), path("in/sub/a.jpg"));
    std::vector<std::string> inputs;
    // a.jpg has to come before sub/a.jpg. Both would be written under the same output name, and it
    // is the later one that is reported as failed.
    for (const char* name : {"a.jpg", "b.png", "bad.jpg", "c.bmp", "sub/a.jpg"})
        inputs.push_back(path(std::string("in/") + name));

    std::map<std::string, std::vector<std::uint8_t>> first;
    // "1" has to come first: its run fills the map that the run with three jobs is compared with.
    // Each run has its own output folder, so neither meets the other's files.
    for (const std::string jobs : {"1", "3"}) {
        std::vector<std::string> args = {"--render", "2", "--out-dir", path("out" + jobs), "--jobs", jobs};
        args.insert(args.end(), inputs.begin(), inputs.end());
        // Three good files do not hide two failures: a.jpg, b.png and c.bmp are rendered, bad.jpg
        // and sub/a.jpg fail, and the result is 1.
        EXPECT_EQ(run(args), 1);
        const std::string message = err.str();
        EXPECT_NE(message.find("3 of 5 files rendered, 2 failed"), std::string::npos) << message;
        EXPECT_NE(message.find("bad.jpg: cannot read"), std::string::npos) << message;
        EXPECT_NE(message.find("sub/a.jpg: its output"), std::string::npos) << message;
        for (const char* name : {"a.jpg", "b.png", "c.bmp"}) {
            const std::string out = path("out" + jobs + "/Limnerhaven - " + name);
            ASSERT_TRUE(fs::exists(out)) << out;
            if (jobs == "1")
                first[name] = Bytes(out);
            else
                EXPECT_EQ(Bytes(out), first[name]) << name;
        }
        // Three entries and no more, so the failed inputs left nothing behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(path("out" + jobs)), fs::directory_iterator()), 3);
    }
    // Without --seed a batch uses this fixed seed and not the clock, which is why the two runs can
    // match byte for byte.
    EXPECT_EQ(ReadRecipeFile(path("out1/Limnerhaven - a.jpg")).seed, kBatchSeed);
    // Both inputs hold the pixels of the same photo, so equal drawings show that neither the
    // file's name nor its place in the list matters.
    EXPECT_EQ(ReadPictureFile(path("out1/Limnerhaven - b.png")), ReadPictureFile(path("out1/Limnerhaven - c.bmp")));

    // Resuming: what is there stays, the rest is made.
    const std::string kept = path("out1/Limnerhaven - a.jpg");
    // One byte is no picture. That it survives shows that --skip-existing goes by the file being
    // there, not by what it holds.
    WriteFileAtomic(kept, std::vector<std::uint8_t>{'x'});
    fs::remove(path("out1/Limnerhaven - b.png"));
    EXPECT_EQ(run({"--render", "2", "--out-dir", path("out1"), "--skip-existing", inputs[0], inputs[1]}), 0);
    EXPECT_NE(err.str().find("1 of 2 files rendered, 1 skipped"), std::string::npos) << err.str();
    EXPECT_EQ(Bytes(kept), std::vector<std::uint8_t>{'x'});
    // Made alone in a later run, the file still equals the one from the full batch.
    EXPECT_EQ(Bytes(path("out1/Limnerhaven - b.png")), first["b.png"]);
}
