#pragma once

// The script window's step table and its .lhc file.
//
// The table has 7 columns of text cells. Row 0 holds the column headers; every other row is a
// step: column 0 the step's display name, columns 1..5 its integer values (or empty), column 6
// the step's action code (empty: the row does nothing).
//
// File format: plain text, one value per line, lines ending in CR LF: the column count, the row
// count, then every cell column by column (all rows of column 0 from row 0, then column 1, ...);
// an empty cell is an empty line.

#include <array>
#include <string>
#include <vector>

namespace limner {

constexpr int kScriptColumns = 7;
constexpr int kScriptStartRows = 50;
constexpr int kScriptMaxRows = 100000;
constexpr int kScriptNameColumn = 0;
constexpr int kScriptCodeColumn = 6;

class ScriptTable {
public:
    // 50 rows, the header row filled ("Action", "1" .. "5", nothing over the code column).
    ScriptTable();

    int rows() const { return int(cells_.size()); }
    const std::string& cell(int column, int row) const { return cells_[std::size_t(row)][std::size_t(column)]; }
    // Line breaks in the text become blanks (a cell is one line of the file).
    void setCell(int column, int row, std::string text);

    // To `rows` rows (1 .. kScriptMaxRows): new rows are empty, rows past the end are dropped.
    void resize(int rows);
    // "New script": every cell of rows 1 to the last emptied.
    void clearSteps();
    // "Delete line": the rows below `row` move up by one and the last row is emptied.
    void deleteLine(int row);
    // "Insert line": one more row; the rows from `row` down move down by one and `row` is
    // emptied. Does nothing at kScriptMaxRows rows.
    void insertLine(int row);

    bool operator==(const ScriptTable&) const = default;

private:
    std::vector<std::array<std::string, kScriptColumns>> cells_;
};

std::string FormatScriptFile(const ScriptTable& table);

// Reads a table written by FormatScriptFile. Lines past the end of the text read as empty. A
// column count other than 7, or a row count that is not a whole number from 1 to
// kScriptMaxRows, raises an Error naming `name` and the line.
ScriptTable ParseScriptFile(const std::string& text, const std::string& name);

// The file after checking it is a regular file of reasonable size.
ScriptTable LoadScriptFile(const std::string& path);
// Written through a temporary file renamed into place.
void SaveScriptFile(const std::string& path, const ScriptTable& table);

} // namespace limner
