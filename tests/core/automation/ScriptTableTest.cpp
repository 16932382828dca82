/*
 * Checks the script table and its text file. FormatScriptFile writes the column count, the row
 * count and then the cells column by column, one per line, and ParseScriptFile reads them back, so
 * a cell's place in the file is its only address. The load and save tests add the checks on the
 * path itself, and the editing test covers how rows shift. Cells are addressed as (column, row),
 * with row 0 holding the headers.
 */
#include "automation/ScriptTable.h"

#include "core/imaging/CodecTestSupport.h"
#include "imaging/Error.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

using namespace limner;
using namespace limner::test;

namespace {

// Returns the message of the refusal, or an empty string if the text was accepted, which then
// fails the searches made by the caller.
std::string ErrorOf(const std::string& text) {
    try {
        ParseScriptFile(text, "steps.lhc");
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

} // namespace

TEST(ScriptTable, FileRoundTripKeepsEveryCellIncludingEmptyOnesAndTheHeader) {
    ScriptTable t;
    t.setCell(0, 0, "Aktion");
    t.setCell(0, 1, "Pencil sketch 1");
    t.setCell(1, 1, "25");
    t.setCell(3, 1, "80"); // column 2 left empty
    t.setCell(6, 1, "0");
    t.setCell(0, 3, "Store left image"); // row 2 empty
    t.setCell(6, 3, "105");
    t.setCell(6, 49, "108");
    const std::string text = FormatScriptFile(t);

    // Two count lines plus 7 columns of 50 cells make 352 lines, each ended by CR LF, the last one
    // included.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 7 * 50);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 2 + 7 * 50);
    EXPECT_TRUE(text.starts_with("7\r\n50\r\nAktion\r\nPencil sketch 1\r\n\r\nStore left image\r\n"));
    // Column 1 starts after the 50 cells of column 0 with the header "1".
    EXPECT_NE(text.find("\r\n1\r\n25\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\r\n108\r\n"));

    EXPECT_EQ(ParseScriptFile(text, "x.lhc"), t);
}

TEST(ScriptTable, ShortFilesReadTheRestAsEmpty) {
    // Promises 7 x 60 cells but holds two, the second without a line end. The table keeps the
    // promised size.
    const ScriptTable t = ParseScriptFile("7\r\n60\r\nAction\r\nPainting 1", "short.lhc");
    ASSERT_EQ(t.rows(), 60);
    EXPECT_EQ(t.cell(0, 0), "Action");
    EXPECT_EQ(t.cell(0, 1), "Painting 1");
    EXPECT_EQ(t.cell(1, 0), ""); // even the headers of the missing columns
    EXPECT_EQ(t.cell(6, 59), "");
    // Plain LF line ends read the same.
    EXPECT_EQ(ParseScriptFile("7\n2\nA\nB\n", "lf.lhc").cell(0, 1), "B");
}

TEST(ScriptTable, AbsurdCountsAreRefusedNamingFileAndLine) {
    struct Case {
        std::string text, line;
    };
    // The row count has to be above 0 and at most 100000: 100001 is refused here and 100000
    // accepted below. The value 99999999999 does not fit a 32-bit int, so it must be refused
    // rather than wrapped to some smaller count.
    for (const Case& c : {Case{"", "line 1"}, Case{"8\r\n50\r\n", "line 1"}, Case{"seven\r\n50\r\n", "line 1"},
                          Case{"7\r\n-4\r\n", "line 2"}, Case{"7\r\n0\r\n", "line 2"}, Case{"7\r\n100001\r\n", "line 2"},
                          Case{"7\r\nfifty\r\n", "line 2"}, Case{"7\r\n99999999999\r\n", "line 2"}}) {
        const std::string message = ErrorOf(c.text);
        EXPECT_NE(message.find("'steps.lhc'"), std::string::npos) << c.text;
        EXPECT_NE(message.find(c.line), std::string::npos) << c.text << " -> " << message;
    }
    EXPECT_EQ(ParseScriptFile("7\r\n100000\r\n", "big.lhc").rows(), 100000);
}

TEST(ScriptTable, DeleteInsertAndNewScript) {
    ScriptTable t;
    for (int r = 1; r <= 4; ++r)
        t.setCell(0, r, "row " + std::to_string(r));
    t.setCell(0, 49, "last");

    // Row 3 moves up to 2 and the last row from 49 to 48; an empty row at the end keeps the table
    // at 50.
    t.deleteLine(2);
    EXPECT_EQ(t.rows(), 50);
    EXPECT_EQ(t.cell(0, 2), "row 3");
    EXPECT_EQ(t.cell(0, 48), "last");
    EXPECT_EQ(t.cell(0, 49), "");

    // Inserting makes the table longer instead of dropping the last row, so "last" moves from 48
    // back to 49.
    t.insertLine(1);
    EXPECT_EQ(t.rows(), 51);
    EXPECT_EQ(t.cell(0, 1), "");
    EXPECT_EQ(t.cell(0, 2), "row 1");
    EXPECT_EQ(t.cell(0, 49), "last");

    // CR and LF each become a space. A line break kept in a cell would shift every cell after it
    // when the file is read back.
    t.setCell(1, 3, "a\r\nb"); // a cell stays one line of the file
    EXPECT_EQ(t.cell(1, 3), "a  b");

    // Empties the steps but keeps the 51 rows and the header.
    t.clearSteps();
    EXPECT_EQ(t.rows(), 51);
    EXPECT_EQ(t.cell(0, 0), "Action");
    for (int r = 1; r < t.rows(); ++r)
        for (int c = 0; c < kScriptColumns; ++c)
            ASSERT_EQ(t.cell(c, r), "");
}

TEST(ScriptTable, FilesOnDiskAreCheckedBeforeTheyAreRead) {
    TempDir dir;
    ScriptTable t;
    t.setCell(6, 1, "12");
    SaveScriptFile(dir.file("a.lhc"), t);
    EXPECT_EQ(LoadScriptFile(dir.file("a.lhc")), t);
    EXPECT_EQ(dir.entries().size(), 1u); // no temporary file left

    // A FIFO would block a plain open; it is refused without opening it.
    ASSERT_EQ(::mkfifo(dir.file("pipe.lhc").c_str(), 0600), 0);
    // A FIFO, a directory and a missing file all have to end in an Error that names the path.
    for (const std::string& bad : {dir.file("pipe.lhc"), dir.path().string(), dir.file("missing.lhc")})
        try {
            LoadScriptFile(bad);
            ADD_FAILURE() << bad;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
}
