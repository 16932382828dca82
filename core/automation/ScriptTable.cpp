/*
 * Holds a grid of text cells whose row 0 is the header, and converts it to and from a line-based
 * text. Loading reads the file's bytes in one go, and LineReader then hands them out line by line,
 * the two counts first and the cells after them. Saving formats the table in the same order. Both
 * directions must walk the cells column by column, or values would land in other cells.
 */
#include "automation/ScriptTable.h"

#include "automation/ScriptSteps.h"
#include "automation/UserFiles.h"
#include "imaging/Codecs.h"
#include "imaging/Error.h"

#include <algorithm>

namespace limner {

ScriptTable::ScriptTable() : cells_(std::size_t(kScriptStartRows)) {
    cells_[0] = {"Action", "1", "2", "3", "4", "5", ""};
}

// Column and row must lie inside the table. A CR LF pair turns into two blanks; a break left in
// would add a line to the file and shift the cells that follow it.
void ScriptTable::setCell(int column, int row, std::string text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    cells_[std::size_t(row)][std::size_t(column)] = std::move(text);
}

// The lower bound of 1 keeps the header row: resize(0) leaves row 0 in place.
void ScriptTable::resize(int rows) { cells_.resize(std::size_t(std::clamp(rows, 1, kScriptMaxRows))); }

void ScriptTable::clearSteps() {
    for (std::size_t r = 1; r < cells_.size(); ++r)
        cells_[r] = {};
}

// Row 0 is refused, so the headers stay. The erase is paired with an append, so the row count does
// not change.
void ScriptTable::deleteLine(int row) {
    if (row < 1 || row >= rows())
        return;
    cells_.erase(cells_.begin() + row);
    cells_.emplace_back();
}

void ScriptTable::insertLine(int row) {
    if (row < 1 || row >= rows() || rows() >= kScriptMaxRows)
        return;
    cells_.insert(cells_.begin() + row, std::array<std::string, kScriptColumns>{});
}

std::string FormatScriptFile(const ScriptTable& table) {
    std::string out = std::to_string(kScriptColumns) + "\r\n" + std::to_string(table.rows()) + "\r\n";
    for (int c = 0; c < kScriptColumns; ++c)
        for (int r = 0; r < table.rows(); ++r) {
            out += table.cell(c, r);
            out += "\r\n";
        }
    return out;
}

namespace {

// Successive lines without their CR LF; past the end, empty lines.
class LineReader {
public:
    // Keeps a reference, so the text must outlive the reader.
    explicit LineReader(const std::string& text) : text_(text) {}
    std::string next() {
        // Counts calls, so after next() it is the number of the line just returned, and it goes on
        // counting past the end of the text.
        ++number_;
        if (pos_ >= text_.size())
            return {};
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string::npos)
            end = text_.size();
        std::string line = text_.substr(pos_, end - pos_);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        pos_ = end + 1;
        return line;
    }
    int number() const { return number_; }

private:
    const std::string& text_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

} // namespace

ScriptTable ParseScriptFile(const std::string& text, const std::string& name) {
    LineReader lines(text);
    auto fail = [&](const std::string& what) {
        throw Error("cannot read script '" + name + "', line " + std::to_string(lines.number()) + ": " + what);
    };
    const std::string columnsLine = lines.next();
    const std::optional<int> columns = ParseWholeNumber(columnsLine);
    // An empty optional also compares unequal to 7, so text that is not a number is refused here
    // too.
    if (columns != kScriptColumns)
        fail("the column count must be 7, not '" + columnsLine + "'");
    const std::string rowsLine = lines.next();
    const std::optional<int> rows = ParseWholeNumber(rowsLine);
    // fail throws, so the code below runs only with a row count that is present and in range.
    if (!rows || *rows < 1 || *rows > kScriptMaxRows)
        fail("the row count must be a whole number from 1 to " + std::to_string(kScriptMaxRows) + ", not '" +
             rowsLine + "'");
    ScriptTable table;
    table.resize(*rows);
    for (int c = 0; c < kScriptColumns; ++c)
        for (int r = 0; r < *rows; ++r)
            table.setCell(c, r, lines.next());
    return table;
}

ScriptTable LoadScriptFile(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadUserFile(path, kMaxScriptFileBytes);
    return ParseScriptFile(std::string(bytes.begin(), bytes.end()), path);
}

void SaveScriptFile(const std::string& path, const ScriptTable& table) {
    const std::string text = FormatScriptFile(table);
    WriteFileAtomic(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace limner
