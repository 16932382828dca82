/*
 * Turns settings into a fixed sequence of text lines and back. The lines carry no keys, so their
 * order is the format: a change in ReadLines needs the same change in FormatSettings and in
 * kSettingsLineCount. Loading sets defaults first and then applies the lines one by one, so a file
 * that breaks off halfway leaves its earlier values in force and the remaining settings as they
 * were. Saving builds the whole text in memory before any file is written.
 */
#include "session/SettingsFile.h"

#include "imaging/Codecs.h"
#include "imaging/Error.h"
#include "parameters/Textures.h"
#include "session/SmallFiles.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

namespace limner {
namespace {

const char* const kSkinMarker = "[Skin number]";
const char* const kWindowMarker = "[Main window size and position]";
const char* const kLanguageMarker = "[Language]";
const char* const kFoldersMarker = "[Directories]";
const char* const kFramesMarker = "[Frames]";
const char* const kTextMarker = "[Text]";
const char* const kTextureMarker = "[Texture]";

constexpr int kNotStored = TextSettings::kNotStored;
constexpr Colour kColourNotStored = TextSettings::kColourNotStored;

// A decimal integer with an optional sign, nothing else.
std::optional<int> NumberOf(std::string_view text) {
    // std::from_chars accepts a minus sign but no plus, so the plus is removed by hand.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be reached, so "12a" is refused, and a value too large for int is refused
    // through the error code. Either one makes ReadLines stop.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The file's lines one after another; every read that cannot be completed ends the reading.
class LineReader {
public:
    // The stored lines are views into text, so the caller's buffer must outlive the reader. A
    // final line break adds no empty line: "a\n" gives one line, "a\n\n" gives two.
    explicit LineReader(std::string_view text) {
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            lines_.push_back(line);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        }
    }

    std::optional<std::string_view> line() {
        if (next_ >= lines_.size())
            return std::nullopt;
        return lines_[next_++];
    }

    // The line is used up even when it does not match, so a caller cannot try another marker on
    // it.
    bool marker(std::string_view expected) {
        const auto l = line();
        return l && *l == expected;
    }

    std::optional<int> number() {
        const auto l = line();
        return l ? NumberOf(*l) : std::nullopt;
    }

private:
    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
};

// Colours are 24-bit; a value outside that range gives nothing, and the caller chooses the
// fallback.
std::optional<Colour> ColourFrom(int value) {
    if (value < 0 || value > 0xFFFFFF)
        return std::nullopt;
    return Colour(value);
}

// Keeps the window on the desktop: a window reaching past the desktop's far edge goes to its near
// edge and takes its whole extent, as does one that starts before the near edge.
void KeepOnDesktop(int& start, int& extent, int desktopStart, int desktopExtent, int savedStart) {
    // Without a usable desktop size there is nothing to fit the window to, so it stays as it is.
    if (desktopExtent <= 0)
        return;
    // On a desktop from 0 to 1920, a saved left of 1500 with a width of 600 ends at 2100, so the
    // window gets left 0 and width 1920.
    if (savedStart + extent > desktopStart + desktopExtent) {
        start = desktopStart;
        extent = desktopExtent;
    } else if (start < desktopStart) {
        start = desktopStart;
    }
}

// Runs the reading; returns at the first line that cannot be read.
void ReadLines(LineReader& in, Settings& s, const DesktopArea& desktop) {
    if (!in.marker(kSkinMarker))
        return;
    const auto skin = in.line();
    if (!skin)
        return;
    // Any text other than "2" selects skin 1 and does not stop the reading.
    s.skinNumber = *skin == "2" ? 2 : 1;

    if (!in.marker(kWindowMarker))
        return;
    // Left and top are only held here. Whether they are a real position or the zeros of a
    // maximized window is known once the height line has been read.
    const auto left = in.number();
    if (!left)
        return;
    const auto top = in.number();
    if (!top)
        return;
    const auto width = in.line();
    if (!width)
        return;
    if (*width == "-1") {
        s.window.maximized = true;
    } else {
        const auto w = NumberOf(*width);
        if (!w)
            return;
        // Zero or a negative number keeps the size in use, and reading goes on.
        if (*w > 0)
            s.window.width = *w;
    }
    const auto height = in.line();
    if (!height)
        return;
    // A height of "-1" leaves the height and the position in use untouched.
    if (*height != "-1") {
        const auto h = NumberOf(*height);
        if (!h)
            return;
        if (*h > 0)
            s.window.height = *h;
        s.window.left = *left;
        s.window.top = *top;
    }
    KeepOnDesktop(s.window.left, s.window.width, desktop.left, desktop.width, *left);
    KeepOnDesktop(s.window.top, s.window.height, desktop.top, desktop.height, *top);

    if (!in.marker(kLanguageMarker))
        return;
    const auto language = in.line();
    if (!language)
        return;
    s.languageName = std::string(*language);

    if (!in.marker(kFoldersMarker))
        return;
    const auto openFolder = in.line();
    if (!openFolder)
        return;
    s.openFolder = std::string(*openFolder);
    const auto brushFolder = in.line();
    if (!brushFolder)
        return;
    s.brushFolder = std::string(*brushFolder);

    if (!in.marker(kFramesMarker))
        return;
    // Each number is applied as soon as it is read, as its control would take it.
    struct NumberLine {
        int* target;
        int low, high;
    };
    FrameSettings& f = s.frame;
    constexpr int kAny = std::numeric_limits<int>::max();
    // The order of the entries is the order of the lines. The limits pull a value in: a realistic
    // picture number of 15 becomes 12. The counter's limits span practically the whole int range,
    // so it is kept as read.
    const NumberLine frameLines[] = {
        {&f.style, 0, 4},
        {&f.realisticPicture, 1, 12},
        {&f.colouredPicture, 1, 5},
        {&s.frameCounter, -kAny, kAny},
        {&f.redOffset, -255, 255},
        {&f.greenOffset, -255, 255},
        {&f.blueOffset, -255, 255},
    };
    for (const NumberLine& line : frameLines) {
        const auto v = in.number();
        if (!v)
            return;
        *line.target = std::clamp(*v, line.low, line.high);
    }
    // A number that is no valid colour leaves the current colour and reading continues; only a
    // line without a number stops it.
    for (Colour* colour : {&f.fillColour, &f.lineColour}) {
        const auto v = in.number();
        if (!v)
            return;
        if (const auto c = ColourFrom(*v))
            *colour = *c;
    }
    const auto margin = in.number();
    if (!margin)
        return;
    f.margin = std::clamp(*margin, 0, 1000);
    const auto spacing = in.number();
    if (!spacing)
        return;
    f.panelSpacing = std::clamp(*spacing, 0, 500);
    if (!in.line()) // "Add a frame" is written, never read back
        return;

    if (!in.marker(kTextMarker))
        return;
    TextSettings& t = s.text;
    const auto text = in.line();
    if (!text)
        return;
    t.text = std::string(*text);
    const auto position = in.number();
    if (!position)
        return;
    // Unlike the frame numbers, a position outside 0 to 9 is not clamped but counts as not stored.
    t.position = *position >= 0 && *position <= 9 ? *position : kNotStored;
    const auto x = in.number();
    if (!x)
        return;
    t.userX = *x;
    const auto y = in.number();
    if (!y)
        return;
    t.userY = *y;
    const auto font = in.line();
    if (!font)
        return;
    t.fontFamily = std::string(*font);
    const auto size = in.number();
    if (!size)
        return;
    // A size of 2000 becomes 1000, while zero or less counts as not stored.
    t.pointSize = *size > 0 ? std::min(*size, 1000) : kNotStored;
    const auto style = in.line();
    if (!style)
        return;
    // The words are searched for anywhere in the line, so their order does not matter, and a
    // missing word switches its flag off. An empty line clears all four.
    t.bold = style->find("Bold") != std::string_view::npos;
    t.italic = style->find("Italic") != std::string_view::npos;
    t.underline = style->find("Underline") != std::string_view::npos;
    t.strikeout = style->find("Strikeout") != std::string_view::npos;
    const auto colour = in.number();
    if (!colour)
        return;
    t.colour = ColourFrom(*colour).value_or(kColourNotStored);

    if (!in.marker(kTextureMarker))
        return;
    const auto texture = in.number();
    if (!texture)
        return;
    // An index past the last texture selects the last one, and any negative number means none is
    // stored.
    s.textureIndex = *texture < 0 ? kNotStored : std::min(*texture, kPaperTextureCount - 1);
    const auto strength = in.number();
    if (!strength)
        return;
    s.textureStrength = *strength < 0 ? kNotStored : std::min(*strength, 2);
}

// One value per line: a line break inside it would shift every line after it.
std::string OneLine(std::string value) {
    // Each character is replaced on its own, so a CR LF pair becomes two blanks.
    std::replace(value.begin(), value.end(), '\r', ' ');
    std::replace(value.begin(), value.end(), '\n', ' ');
    return value;
}

} // namespace

// Only the fields set here are reset. The window, the folders, the language and the remaining
// frame values keep what the caller put in, and stay so when no file can be read.
void SetUnsavedDefaults(Settings& s) {
    s.text.colour = kColourNotStored;
    s.text.position = kNotStored;
    s.text.pointSize = kNotStored;
    s.text.userX = kNotStored;
    s.text.userY = kNotStored;
    s.textureIndex = kNotStored;
    s.textureStrength = kNotStored;
    s.frame.fillColour = kBlack;
    s.frame.lineColour = kWhite;
    s.frame.style = 1;
}

void ReadSettings(std::string_view text, Settings& settings, const DesktopArea& desktop) {
    LineReader in(text);
    ReadLines(in, settings, desktop);
}

std::string FormatSettings(const Settings& s) {
    std::string out;
    // Every line goes through OneLine, so no value, not even a folder name or the user's text, can
    // add a line and shift those that follow.
    auto line = [&out](const std::string& value) {
        out += OneLine(value);
        out += "\r\n";
    };
    auto number = [&line](long long value) { line(std::to_string(value)); };

    line(kSkinMarker);
    line(s.skinNumber == 2 ? "2" : "1");
    line(kWindowMarker);
    // The real size and position of a maximized window are not written. When these lines are read
    // back, the "-1" entries make the reader keep the size it already has.
    if (s.window.maximized) {
        line("0");
        line("0");
        line("-1");
        line("-1");
    } else {
        number(s.window.left);
        number(s.window.top);
        number(s.window.width);
        number(s.window.height);
    }
    line(kLanguageMarker);
    line(s.languageName);
    line(kFoldersMarker);
    line(s.openFolder);
    line(s.brushFolder);

    const FrameSettings& f = s.frame;
    line(kFramesMarker);
    for (int v : {f.style, f.realisticPicture, f.colouredPicture, s.frameCounter, f.redOffset, f.greenOffset,
                  f.blueOffset})
        number(v);
    number(f.fillColour);
    number(f.lineColour);
    number(f.margin);
    number(f.panelSpacing);
    line(s.addFrame ? "Checked" : "Unchecked");

    const TextSettings& t = s.text;
    line(kTextMarker);
    line(t.text);
    // A position that was not stored is written as 9, so the next read takes it as a stored 9. The
    // size and the colour below behave the same way with 12 and white.
    number(t.position < 0 ? 9 : t.position);
    number(t.userX);
    number(t.userY);
    line(t.fontFamily);
    number(t.pointSize < 0 ? 12 : t.pointSize);
    // Each word brings its own blank. The one left at the end does not matter, because the reader
    // searches for words and does not compare the whole line.
    std::string style;
    if (t.bold)
        style += "Bold ";
    if (t.italic)
        style += "Italic ";
    if (t.underline)
        style += "Underline ";
    if (t.strikeout)
        style += "Strikeout ";
    line(style);
    number(t.colour > 0xFFFFFF ? kWhite : t.colour);

    line(kTextureMarker);
    number(s.textureIndex);
    number(s.textureStrength);
    return out;
}

void ReadSettingsFile(const std::string& path, Settings& settings, const DesktopArea& desktop) {
    // The defaults must come before the read, as ReadSettings overwrites only what it manages to
    // read.
    SetUnsavedDefaults(settings);
    if (const auto text = ReadSmallFile(path, kMaxSettingsBytes))
        ReadSettings(*text, settings, desktop);
}

void WriteSettingsFile(const std::string& path, const Settings& settings) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // A bare file name has no parent folder, so nothing is created and ec stays clear. A folder
    // that already exists is not an error either.
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    if (ec)
        throw Error("cannot write '" + path + "': " + ec.message());
    const std::string text = FormatSettings(settings);
    // The span only points into text, which therefore has to stay alive until the write returns.
    WriteFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace limner
