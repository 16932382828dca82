#pragma once

#include "parameters/StyleSettings.h"

#include <array>
#include <string>
#include <vector>

namespace limner {

constexpr int kStyleCount = 27;
constexpr int kSlotCount = 5;
constexpr int kListRowCount = 33;
constexpr int kNoEffectStyle = 14;
constexpr int kMergeStyle = 13;
constexpr int kMergeRow = 30;

// Rows of the grouped style list. A header row maps to no style.
struct ListRow {
    int style;              // 0..26, or -1 for a header
    const char* english;    // list text (rows 5, 6, 9 and 25 are derived from other rows, see ListRowTexts)
};
const std::array<ListRow, kListRowCount>& StyleListRows();
bool IsHeaderRow(int row);
// The style a chosen row stands for; headers and unknown rows count as style 14.
int StyleOfRow(int row);
// The row that lists a style (each style has exactly one).
int RowOfStyle(int style);
// The list texts in a language, from that language's texts of the base rows: rows 5 and 6 are
// row 1 with its last character replaced by "4" and "5", row 9 is row 8 ending in "2", row 25 is
// row 24 followed by " 2".
std::vector<std::string> ListRowTexts(const std::vector<std::string>& baseTexts);
std::vector<std::string> EnglishListRowTexts();

// Per-slot declaration of a style: range, tick frequency, visibility, default and caption.
struct SlotInfo {
    int minimum = 0, maximum = 255, tickFrequency = 5;
    bool visible = true;
    int defaultValue = 0;
    const char* englishCaption = ""; // empty: the caption label stays empty
};

struct StyleInfo {
    std::array<SlotInfo, kSlotCount> slots;
    bool customBrushButtons = false; // "Load custom brush" / "Reset brush" shown
    int maxSlot = -1;                // slot whose value label offers "MAX" (1 or 2), -1 none
};

// The one declaration of every style's parameters; the dialog, scripts, parameter files and the
// command line all read it.
const StyleInfo& StyleInfoOf(int style);
int StyleDefault(int style, int slot);
// Settings of a style at its defaults, with the finishing options at their start-up choices.
StyleSettings DefaultStyleSettings(int style);

// The current value of every slot of every style (StyleParams) and the chosen list row.
class ParameterModel {
public:
    ParameterModel();

    int value(int style, int slot) const { return params_[std::size_t(style)][std::size_t(slot)]; }
    // A user change of a slot; for styles 10 and 11 a maximum dragged below the minimum pulls the
    // minimum down with it (a minimum above the maximum is allowed).
    void setValue(int style, int slot, int value);
    // Stores without the coupling rule (parameter files, command line).
    void storeValue(int style, int slot, int value) { params_[std::size_t(style)][std::size_t(slot)] = value; }
    const std::array<int, kSlotCount>& values(int style) const { return params_[std::size_t(style)]; }

    // "Reset parameters": every style back to its defaults.
    void resetAll();
    void resetSlot(int style, int slot) { storeValue(style, slot, StyleDefault(style, slot)); }
    // The slider a renderer moves when it starts: oil pastel (16) lowers its minimum stroke size
    // to the maximum, the Emergence styles (22, 25) raise their maximum radius to the minimum.
    // Returns the slot that changed, or -1.
    int keepSizePairInOrder(int style);

    int chosenRow() const { return chosenRow_; }
    // -1 (none) or 0..32; other values leave no row chosen.
    void setChosenRow(int row);
    int currentStyle() const { return currentStyle_; }
    // Applies the chosen row (does nothing without one): the current style becomes the row's style.
    void applyChosenRow();
    void setCurrentStyle(int style) { currentStyle_ = style; }

private:
    std::array<std::array<int, kSlotCount>, kStyleCount> params_{};
    int chosenRow_ = 1;
    int currentStyle_ = 0;
};

// A value shown on a slider: outside its range it shows as the nearest end.
int ClampToSlot(int style, int slot, int value);

} // namespace limner
