/*
 * Converts a ParameterModel to and from plain text, one integer per line, and loads or saves that
 * text as a file. Reading mirrors writing: both walk styles, then slots, then the chosen row, so a
 * change in one loop needs the same change in the other. Values are stored as they are read,
 * without a rollback on error.
 */
#include "parameters/ParameterFile.h"

#include "imaging/Codecs.h"
#include "imaging/Error.h"

#include <charconv>
#include <climits>
#include <sstream>

namespace limner {

std::string FormatParameterFile(const ParameterModel& model) {
    std::string out;
    for (int s = 0; s < kStyleCount; ++s) {
        out += "[" + std::to_string(s) + "]\r\n";
        for (int k = 0; k < kSlotCount; ++k)
            out += std::to_string(model.value(s, k)) + "\r\n";
    }
    out += std::to_string(model.chosenRow()) + "\r\n";
    return out;
}

std::string ParameterFileName(const std::string& chosen) {
    if (chosen.size() >= 4 && chosen.compare(chosen.size() - 4, 4, ".lhp") == 0)
        return chosen;
    return chosen + ".lhp";
}

namespace {

// Successive lines; once the text is exhausted the last line read is returned again.
class LineReader {
public:
    // Keeps a reference, so the text must outlive the reader.
    explicit LineReader(const std::string& text) : text_(text) {}
    const std::string& next() {
        if (pos_ < text_.size()) {
            std::size_t end = text_.find('\n', pos_);
            if (end == std::string::npos)
                end = text_.size();
            line_ = text_.substr(pos_, end - pos_);
            // Dropping the CR lets files with bare LF line ends load as well.
            if (!line_.empty() && line_.back() == '\r')
                line_.pop_back();
            // May end up one past the size when the last line has no line feed; the test at the
            // top allows for that.
            pos_ = end + 1;
        }
        return line_;
    }

private:
    const std::string& text_;
    std::size_t pos_ = 0;
    // Returned when the text is empty, so every value and the row are then read as 0.
    std::string line_ = "0";
};

// Accepts leading spaces and a plus sign, which from_chars would refuse. The number must reach the
// end of the line: "  +12" gives 12, while "12 " and an empty line raise the Error.
int ToInteger(const std::string& line, const std::string& name) {
    std::size_t start = 0;
    while (start < line.size() && line[start] == ' ')
        ++start;
    const char* first = line.data() + start;
    const char* last = line.data() + line.size();
    if (first != last && *first == '+')
        ++first;
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || first == last || value < INT_MIN || value > INT_MAX)
        throw Error("'" + line + "' is not a valid integer value in '" + name + "'");
    return int(value);
}

} // namespace

void ParseParameterFile(const std::string& text, ParameterModel& model, const std::string& name) {
    LineReader reader(text);
    for (int s = 0; s < kStyleCount; ++s) {
        reader.next(); // the label is not checked
        for (int k = 0; k < kSlotCount; ++k)
            model.storeValue(s, k, ToInteger(reader.next(), name));
    }
    const int row = ToInteger(reader.next(), name);
    if (row < 0 || row >= kListRowCount) {
        // Clears the row before throwing, so the model does not keep its previous choice beside
        // the newly loaded values.
        model.setChosenRow(-1);
        throw Error("list row " + std::to_string(row) + " in '" + name + "' is out of bounds (0..32)");
    }
    model.setChosenRow(row);
    model.applyChosenRow();
}

void LoadParameterFile(const std::string& path, ParameterModel& model) {
    // A few hundred bytes in practice; anything near a megabyte is not a parameter file.
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path, std::int64_t(1) << 20);
    ParseParameterFile(std::string(bytes.begin(), bytes.end()), model, path);
}

void SaveParameterFile(const std::string& path, const ParameterModel& model) {
    // A named local, because the span below only points into it.
    const std::string text = FormatParameterFile(model);
    WriteFileAtomic(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace limner
