#pragma once

#include "parameters/StyleSettings.h"

#include <string>
#include <string_view>

namespace limner {

// The main window's place: its position, its size and whether it is maximized.
struct WindowPlacement {
    int left = 0, top = 0, width = 0, height = 0;
    bool maximized = false;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// The part of the screen a window may use.
struct DesktopArea {
    int left = 0, top = 0, width = 0, height = 0;
};

// What the settings file keeps between runs. The file ("Limnerhaven.ini") is not in INI format:
// it is 37 lines in a fixed order, with bracketed marker lines checked while reading.
//
//   1 "[Skin number]"                    20 frame blue offset
//   2 skin: "1" Charcoal, "2" Slate      21 fill colour (0xBBGGRR, decimal)
//   3 "[Main window size and position]"  22 line colour
//   4 left ("0" when maximized)          23 margin
//   5 top ("0" when maximized)           24 panel spacing
//   6 width ("-1" when maximized)        25 "Checked"/"Unchecked": "Add a frame" (never read back)
//   7 height ("-1" when maximized)       26 "[Text]"
//   8 "[Language]"                       27 text
//   9 language name                      28 position item (0 user defined .. 9 bottom right)
//  10 "[Directories]"                    29 x (user-defined position)
//  11 open folder                        30 y
//  12 brush folder                       31 font name
//  13 "[Frames]"                         32 font size in points
//  14 frame style                        33 "Bold Italic Underline Strikeout " words, as set
//  15 realistic frame number             34 text colour
//  16 coloured frame number              35 "[Texture]"
//  17 a frame-dialog counter, kept       36 texture number (-1: none)
//  18 frame red offset                   37 texture strength (-1: none)
//  19 frame green offset
struct Settings {
    int skinNumber = 1;
    WindowPlacement window;
    std::string languageName = "void";
    std::string openFolder, brushFolder;
    FrameSettings frame;        // frame.style is also the main window's FrameStyleIndex
    int frameCounter = 0;       // line 17: kept as it was read
    bool addFrame = false;      // line 25
    TextSettings text;
    int textureIndex = -1, textureStrength = -1;

    friend bool operator==(const Settings&, const Settings&) = default;
};

constexpr int kSettingsLineCount = 37;
// A settings file larger than this is not read at all.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// What holds before the file is read, whether or not there is one: nothing stored for the text
// dialog (colour, position, size, x, y) or the texture, a black fill and a white line colour, and
// the lined frame style.
void SetUnsavedDefaults(Settings& settings);

// Reads the file's text over `settings` (the values in use). Lines are ended by LF or CR LF.
// Each line read replaces its setting; reading stops silently at the first marker that is not
// the expected one (line 1 counts as one), at a number line that holds no number and at the end
// of the text, and what was read until then stays. A position of the window beyond the desktop
// puts it at the desktop's left (or top) edge with the desktop's width (or height).
// Out-of-range numbers are clamped where their control would clamp them.
void ReadSettings(std::string_view text, Settings& settings, const DesktopArea& desktop);

// The 37 lines, each ended by CR LF. Settings never stored are written as the text dialog shows
// them (colour white, position 9, size 12); line breaks inside a value become blanks.
std::string FormatSettings(const Settings& settings);

// SetUnsavedDefaults, then ReadSettings with the file's text when it is a regular file of at most
// kMaxSettingsBytes; anything else (no file, unreadable) leaves the defaults.
void ReadSettingsFile(const std::string& path, Settings& settings, const DesktopArea& desktop);

// Writes the file through a temporary file renamed into place, creating its folder. Raises
// limner::Error naming the file when it cannot; the old file is then left as it was.
void WriteSettingsFile(const std::string& path, const Settings& settings);

} // namespace limner
