#include "session/SettingsFile.h"

#include "imaging/Error.h"

#include "core/imaging/CodecTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace limner;
using namespace limner::test;
namespace fs = std::filesystem;

namespace {

const DesktopArea kDesktop{0, 0, 1600, 1000};

// Every setting away from its default.
Settings Everything() {
    Settings s;
    s.skinNumber = 2;
    s.window = {120, 80, 1000, 700, false};
    s.languageName = "French";
    s.openFolder = "/home/ana/Photos d'été";
    s.brushFolder = "/home/ana/brushes";
    s.frame = {.style = 3, .margin = 220, .realisticPicture = 7, .colouredPicture = 4, .redOffset = -40,
               .greenOffset = 12, .blueOffset = 255, .panelSpacing = 90, .fillColour = 0x123456,
               .lineColour = 0xABCDEF};
    s.frameCounter = 5;
    s.addFrame = true;
    s.text = {.text = "Été à Brest  ", .fontFamily = "DejaVu Serif", .pointSize = 31, .bold = true,
              .italic = false, .underline = true, .strikeout = true, .colour = 0x00FF80, .shadow = true,
              .position = 0, .userX = -15, .userY = 240};
    s.textureIndex = 6;
    s.textureStrength = 2;
    return s;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

// What reading gives when it starts from the defaults of a fresh start.
Settings Read(const std::string& text) {
    Settings s;
    s.window = {300, 200, 968, 680, false};
    SetUnsavedDefaults(s);
    ReadSettings(text, s, kDesktop);
    return s;
}

Settings FreshDefaults() { return Read(""); }

} // namespace

TEST(SettingsFile, WritesTheThirtySevenLinesAndReadsThemBack) {
    const Settings s = Everything();
    const std::string text = FormatSettings(s);
    EXPECT_EQ(text, Join({"[Skin number]", "2", "[Main window size and position]", "120", "80", "1000", "700",
                          "[Language]", "French", "[Directories]", "/home/ana/Photos d'été", "/home/ana/brushes",
                          "[Frames]", "3", "7", "4", "5", "-40", "12", "255", "1193046", "11259375", "220", "90",
                          "Checked", "[Text]", "Été à Brest  ", "0", "-15", "240", "DejaVu Serif", "31",
                          "Bold Underline Strikeout ", "65408", "[Texture]", "6", "2"}));
    EXPECT_EQ(Lines(text).size(), std::size_t(kSettingsLineCount));

    Settings back = Read(text);
    back.addFrame = s.addFrame; // written, never read back
    back.text.shadow = s.text.shadow;
    EXPECT_EQ(back, s);

    // Reading tolerates plain LF line ends too.
    std::string unix = text;
    std::erase(unix, '\r');
    EXPECT_EQ(Read(unix).text.text, "Été à Brest  ");
}

TEST(SettingsFile, NothingStoredIsWrittenAsTheTextDialogShowsIt) {
    Settings s = FreshDefaults();
    const std::vector<std::string> lines = Lines(FormatSettings(s));
    EXPECT_EQ(lines[27], "9");         // bottom right
    EXPECT_EQ(lines[28], "-1");        // no user position yet
    EXPECT_EQ(lines[31], "12");        // points
    EXPECT_EQ(lines[32], "");          // no style word
    EXPECT_EQ(lines[33], "16777215");  // white
    EXPECT_EQ(lines[35], "-1");
    EXPECT_EQ(lines[36], "-1");

    s.window.maximized = true;
    s.text.text = "two\nlines\r";
    const std::vector<std::string> maximized = Lines(FormatSettings(s));
    EXPECT_EQ(std::vector<std::string>(maximized.begin() + 3, maximized.begin() + 7),
              std::vector<std::string>({"0", "0", "-1", "-1"}));
    EXPECT_EQ(maximized[26], "two lines ");
    EXPECT_EQ(maximized.size(), std::size_t(kSettingsLineCount));
}

TEST(SettingsFile, EdgeCasesOfReading) {
    const std::vector<std::string> good = Lines(FormatSettings(Everything()));
    auto with = [&good](std::initializer_list<std::pair<int, std::string>> changes) {
        std::vector<std::string> lines = good;
        for (const auto& [number, text] : changes)
            lines[std::size_t(number - 1)] = text;
        return Join(lines);
    };
    auto firstLines = [&good](int count) {
        return Join(std::vector<std::string>(good.begin(), good.begin() + count));
    };
    const Settings fresh = FreshDefaults();

    struct Case {
        const char* name;
        std::string text;
        std::function<void(const Settings&)> check;
    };
    const Case cases[] = {
        {"maximized", with({{4, "0"}, {5, "0"}, {6, "-1"}, {7, "-1"}}),
         [&](const Settings& s) {
             EXPECT_TRUE(s.window.maximized);
             EXPECT_EQ(s.window.left, fresh.window.left); // the normal place is not touched
             EXPECT_EQ(s.window.width, fresh.window.width);
         }},
        {"partly beyond the right and bottom edges", with({{4, "900"}, {5, "500"}, {6, "968"}, {7, "700"}}),
         [](const Settings& s) {
             EXPECT_EQ(s.window, (WindowPlacement{0, 0, 1600, 1000, false}));
         }},
        {"before the left edge", with({{4, "-3000"}, {5, "40"}}),
         [](const Settings& s) { EXPECT_EQ(s.window, (WindowPlacement{0, 40, 1000, 700, false})); }},
        {"wrong third line: only the skin", with({{3, "[Main window]"}}),
         [&](const Settings& s) {
             Settings expected = fresh;
             expected.skinNumber = 2;
             EXPECT_EQ(s, expected);
         }},
        {"wrong first line: nothing", with({{1, "[skin number]"}}),
         [&](const Settings& s) { EXPECT_EQ(s, fresh); }},
        {"skin other than 2 is Charcoal", with({{2, " 2"}}),
         [](const Settings& s) { EXPECT_EQ(s.skinNumber, 1); }},
        {"Italic before Bold", with({{33, "Italic Bold "}}),
         [](const Settings& s) {
             EXPECT_TRUE(s.text.bold);
             EXPECT_TRUE(s.text.italic);
             EXPECT_FALSE(s.text.underline);
         }},
        {"lower-case bold", with({{33, "bold italic"}}),
         [](const Settings& s) {
             EXPECT_FALSE(s.text.bold);
             EXPECT_FALSE(s.text.italic);
         }},
        {"truncated inside the frames", firstLines(19),
         [&](const Settings& s) {
             EXPECT_EQ(s.frame.greenOffset, 12); // line 19
             EXPECT_EQ(s.frame.blueOffset, fresh.frame.blueOffset);
             EXPECT_EQ(s.frame.fillColour, kBlack);
             EXPECT_EQ(s.text.text, fresh.text.text);
             EXPECT_EQ(s.textureIndex, -1);
         }},
        {"truncated after a marker", firstLines(8),
         [&](const Settings& s) {
             EXPECT_EQ(s.window.width, 1000);
             EXPECT_EQ(s.languageName, "void"); // no empty name read past the end
         }},
        {"garbage number ends the reading there", with({{20, "2x5"}}),
         [&](const Settings& s) {
             EXPECT_EQ(s.frame.greenOffset, 12);
             EXPECT_EQ(s.frame.blueOffset, fresh.frame.blueOffset);
             EXPECT_EQ(s.frame.margin, fresh.frame.margin);
         }},
        {"empty number line", with({{32, ""}}),
         [&](const Settings& s) {
             EXPECT_EQ(s.text.fontFamily, "DejaVu Serif");
             EXPECT_EQ(s.text.pointSize, -1);
         }},
        {"number beyond 32 bits", with({{29, "99999999999"}}),
         [&](const Settings& s) {
             EXPECT_EQ(s.text.position, 0);
             EXPECT_EQ(s.text.userX, -1);
         }},
        {"absurd numbers are held to their ranges", with({{14, "9"}, {15, "40"}, {18, "-999"}, {21, "-5"}, {23, "50000"},
                                                         {28, "12"}, {32, "0"}, {34, "99999999"}, {36, "300"}}),
         [](const Settings& s) {
             EXPECT_EQ(s.frame.style, 4);
             EXPECT_EQ(s.frame.realisticPicture, 12);
             EXPECT_EQ(s.frame.redOffset, -255);
             EXPECT_EQ(s.frame.fillColour, kBlack); // not a colour: the default stays
             EXPECT_EQ(s.frame.margin, 1000);
             EXPECT_EQ(s.text.position, -1);
             EXPECT_EQ(s.text.pointSize, -1);
             EXPECT_EQ(s.text.colour, TextSettings::kColourNotStored);
             EXPECT_EQ(s.textureIndex, 9);
         }},
        {"add-a-frame line is never read back", with({{25, "anything at all"}}),
         [](const Settings& s) {
             EXPECT_FALSE(s.addFrame);
             EXPECT_EQ(s.textureStrength, 2); // and reading went on
         }},
        {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         [&](const Settings& s) { EXPECT_EQ(s, fresh); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(Read(c.text));
    }
}

TEST(SettingsFile, MissingOrUnusableFilesLeaveTheDefaults) {
    TempDir dir;
    const Settings fresh = FreshDefaults();
    auto readFile = [](const std::string& path) {
        Settings s;
        s.window = {300, 200, 968, 680, false};
        s.text.position = 4; // replaced by "nothing stored" in any case
        ReadSettingsFile(path, s, kDesktop);
        return s;
    };
    EXPECT_EQ(readFile(dir.file("Limnerhaven.ini")), fresh);

    fs::create_directory(dir.file("folder.ini"));
    EXPECT_EQ(readFile(dir.file("folder.ini")), fresh);

    // A FIFO is never opened: reading would wait for a writer forever.
    ASSERT_EQ(::mkfifo(dir.file("fifo.ini").c_str(), 0600), 0);
    EXPECT_EQ(readFile(dir.file("fifo.ini")), fresh);

    const std::string huge = FormatSettings(Everything()) + std::string(kMaxSettingsBytes, '#');
    Spit(dir.file("huge.ini"), std::vector<std::uint8_t>(huge.begin(), huge.end()));
    EXPECT_EQ(readFile(dir.file("huge.ini")), fresh);

    const std::string path = dir.file("config/Limnerhaven/Limnerhaven.ini");
    WriteSettingsFile(path, Everything()); // makes its folders
    EXPECT_EQ(readFile(path).languageName, "French");
}

TEST(SettingsFile, AFailedWriteLeavesTheOldFileWhole) {
    TempDir dir;
    const std::string path = dir.file("Limnerhaven.ini");
    Settings old = Everything();
    WriteSettingsFile(path, old);
    const std::vector<std::uint8_t> before = Slurp(path);

    Settings next = old;
    next.languageName = "German";
    next.text.text = std::string(3000, 'x');
    {
        // Every write past 200 bytes fails, as on a full disk.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = 200;
        setrlimit(RLIMIT_FSIZE, &limit);
        EXPECT_THROW(WriteSettingsFile(path, next), Error);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_EQ(Slurp(path), before);
    EXPECT_EQ(dir.entries(), std::vector<std::string>({"Limnerhaven.ini"}));
}

TEST(SettingsFile, AReadOnlyFolderKeepsTheOldFile) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    TempDir dir;
    const std::string path = dir.file("Limnerhaven.ini");
    WriteSettingsFile(path, Everything());
    const std::vector<std::uint8_t> before = Slurp(path);
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(WriteSettingsFile(path, Settings()), Error);
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(Slurp(path), before);
}
