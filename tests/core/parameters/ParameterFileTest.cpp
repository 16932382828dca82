/*
 * Checks the text form of a ParameterModel: formatting, parsing, the file name rule and a trip
 * through the disk. The text holds a label line and five values for each style, followed by the
 * chosen list row. Parsing stores values as it goes and treats the row last, so a failure leaves
 * the earlier values in the model. A valid row also selects the current style.
 */
#include "parameters/ParameterFile.h"

#include "imaging/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace limner;

namespace {

// Returns the text up to and including the n-th line feed. The text must hold at least n of them:
// a failed find gives npos, and npos + 1 wraps to 0, which starts again at the beginning.
std::string FirstLines(const std::string& text, int n) {
    std::size_t pos = 0;
    for (int i = 0; i < n; ++i)
        pos = text.find('\n', pos) + 1;
    return text.substr(0, pos);
}

} // namespace

TEST(ParameterFile, FormatHas163CrLfLines) {
    ParameterModel m;
    m.setChosenRow(8);
    const std::string text = FormatParameterFile(m);
    // 27 styles of one label and five values make 162 lines, and the chosen row is the last one.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 163);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 163);
    EXPECT_EQ(FirstLines(text, 7), "[0]\r\n25\r\n100\r\n80\r\n160\r\n25\r\n[1]\r\n");
    EXPECT_TRUE(text.ends_with("[26]\r\n12\r\n45\r\n100\r\n0\r\n0\r\n8\r\n"));
}

TEST(ParameterFile, RoundTripsEveryValueAndTheRow) {
    ParameterModel m;
    for (int s = 0; s < kStyleCount; ++s)
        for (int k = 0; k < kSlotCount; ++k)
            m.storeValue(s, k, s * 7 - k * 3);
    m.setChosenRow(24);
    ParameterModel back;
    ParseParameterFile(FormatParameterFile(m), back, "x.lhp");
    for (int s = 0; s < kStyleCount; ++s)
        EXPECT_EQ(back.values(s), m.values(s));
    EXPECT_EQ(back.chosenRow(), 24);
    // Only the row is in the file. The style follows from it, row 24 standing for style 22.
    EXPECT_EQ(back.currentStyle(), 22);
}

TEST(ParameterFile, ReadingPastTheEndRepeatsTheLastValue) {
    ParameterModel m;
    m.storeValue(0, 4, 9);
    const std::string cut = FirstLines(FormatParameterFile(m), 10); // style 1 stops after its third slot (30)
    ParameterModel back;
    ParseParameterFile(cut, back, "cut.lhp");
    EXPECT_EQ(back.values(0), (std::array<int, 5>{25, 100, 80, 160, 9}));
    EXPECT_EQ(back.values(1), (std::array<int, 5>{7, 127, 30, 30, 30}));
    EXPECT_EQ(back.values(26), (std::array<int, 5>{30, 30, 30, 30, 30}));
    // The row is read by the same rule as the values, so it too becomes 30, which is the row of
    // the merge style.
    EXPECT_EQ(back.chosenRow(), 30);
    EXPECT_EQ(back.currentStyle(), kMergeStyle);
}

TEST(ParameterFile, BareLineFeedsAndAnyLabelsAreAccepted) {
    ParameterModel m;
    m.storeValue(4, 1, -12);
    m.setChosenRow(11);
    std::string text = FormatParameterFile(m);
    // With the carriage returns gone, lines end in a bare line feed, and the replaced label shows
    // that labels are passed over by position and not by content.
    std::erase(text, '\r');
    const std::size_t label = text.find("[3]");
    text.replace(label, 3, "anything");
    ParameterModel back;
    ParseParameterFile(text, back, "lf.lhp");
    EXPECT_EQ(back.value(4, 1), -12);
    EXPECT_EQ(back.currentStyle(), 4);
}

TEST(ParameterFile, ABadValueStopsButKeepsWhatWasRead) {
    ParameterModel m;
    m.storeValue(0, 0, 1);
    m.storeValue(0, 1, 2);
    std::string text = FormatParameterFile(m);
    // The line breaks are part of the search so that only a whole line of 80 matches. The first
    // such line is the third value of style 0.
    text.replace(text.find("\r\n80\r\n"), 6, "\r\n8x0\r\n");
    ParameterModel back;
    // The row is set beforehand to show that an error among the values leaves it alone.
    back.setChosenRow(11);
    try {
        ParseParameterFile(text, back, "bad.lhp");
        FAIL() << "expected an error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("8x0"), std::string::npos);
    }
    EXPECT_EQ(back.value(0, 0), 1);
    EXPECT_EQ(back.value(0, 1), 2);
    EXPECT_EQ(back.value(0, 2), 80) << "the default stays";
    EXPECT_EQ(back.chosenRow(), 11);
}

TEST(ParameterFile, ARowOutsideTheListLeavesNoRowAndTheStyle) {
    ParameterModel m;
    m.storeValue(2, 2, 77);
    for (int row : {-1, 33}) {
        m.setChosenRow(1);
        std::string text = FormatParameterFile(m);
        // The row is the last line, so rfind reaches it and not an earlier value that ends in 1.
        text.replace(text.rfind("1\r\n"), 1, std::to_string(row));
        ParameterModel back;
        back.setChosenRow(11);
        // Row 11 is applied first, making style 4 current. The bad row must then clear the chosen
        // row to -1 without touching that style, and the values read before it stay.
        back.applyChosenRow();
        EXPECT_THROW(ParseParameterFile(text, back, "row.lhp"), Error);
        EXPECT_EQ(back.chosenRow(), -1);
        EXPECT_EQ(back.currentStyle(), 4);
        EXPECT_EQ(back.value(2, 2), 77);
    }
}

TEST(ParameterFile, SaveNameRuleIsCaseSensitive) {
    EXPECT_EQ(ParameterFileName("Params.lhp"), "Params.lhp");
    EXPECT_EQ(ParameterFileName("mine"), "mine.lhp");
    // The ending is compared exactly, so an upper-case one counts as part of the name and gets the
    // extension added.
    EXPECT_EQ(ParameterFileName("MINE.LHP"), "MINE.LHP.lhp");
}

TEST(ParameterFile, SaveAndLoadThroughDisk) {
    const auto dir = std::filesystem::temp_directory_path() / "limner_lhp_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "p.lhp").string();
    ParameterModel m;
    m.storeValue(9, 4, 5);
    m.setChosenRow(16);
    SaveParameterFile(path, m);
    ParameterModel back;
    LoadParameterFile(path, back);
    EXPECT_EQ(back.value(9, 4), 5);
    EXPECT_EQ(back.currentStyle(), 9);
    EXPECT_THROW(LoadParameterFile((dir / "missing.lhp").string(), back), Error);
    std::filesystem::remove_all(dir);
}
