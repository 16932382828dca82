/*
 * Holds the fixed tables of styles, their slots and the list rows that offer them, and the
 * ParameterModel operations that keep slot values and the chosen row. List rows and style numbers
 * are separate numberings, joined by StyleOfRow and RowOfStyle. The slot table is expanded once
 * into StyleInfo records, and defaults and limits are then read through StyleInfoOf.
 */
#include "parameters/StyleCatalogue.h"

#include <algorithm>

namespace limner {

namespace {

// A style of -1 marks a heading; each style 0..26 appears exactly once. Parameter files store the
// chosen row as an index into this table, so reordering or inserting rows changes what saved files
// select. ListRowTexts also refers to rows by fixed index.
constexpr std::array<ListRow, kListRowCount> kRows{{
    {-1, "Pencil sketch effects"},
    {0, "Pencil sketch 1"},
    {1, "Pencil sketch 2 (b&w)"},
    {2, "Pencil sketch 3 (color)"},
    {16, "Oil pastel sketch (color)"},
    {23, "Pencil sketch 4"},
    {24, "Pencil sketch 5"},
    {-1, "Pen & Ink sketch effects"},
    {3, "Pen & Ink sketch 1"},
    {21, "Pen & Ink sketch 2"},
    {-1, "Painting effects"},
    {4, "Painting 1 (recursive filter)"},
    {5, "Painting 2 (bilateral filter)"},
    {6, "Painting 3 (median + bilateral filter)"},
    {7, "Painting 4 (recursive median filter)"},
    {8, "Painting 5 (watercolor)"},
    {9, "Painting 6 (oil painting)"},
    {15, "Painting 7 (brushstrokes)"},
    {20, "Painting 8 (expressive brushstrokes)"},
    {-1, "Stylized effects"},
    {10, "Pixelation"},
    {11, "Colored dots"},
    {17, "Cartoon 1"},
    {18, "Cartoon 2"},
    {22, "Emergence"},
    {25, "Emergence 2"},
    {26, "Linear halftoning"},
    {-1, "Miscellaneous effects"},
    {12, "Vivify photo"},
    {19, "Vintage photo"},
    {13, "Merge source and result images"},
    {-1, "No effect"},
    {14, "Frame, texture and text only"},
}};

// One style's raw data; its position in kStyles is the style number, so entries may not be
// reordered.
struct StyleRow {
    std::array<int, kSlotCount> defaults;
    std::array<const char*, kSlotCount> captions;
    // A slot left out here can still have a caption and a default: style 3 has "013", which hides
    // slot 2 though its default is 90.
    const char* visible; // visible slots as characters '0'..'4'
};

constexpr const char* k8 = "        ";
constexpr std::array<StyleRow, kStyleCount> kStyles{{
    /* 0 */ {{25, 100, 80, 160, 25}, {"Edge threshold", "Edge intensity", "Color intensity", "Darken/Lighten", "Level of contrast"}, "01234"},
    /* 1 */ {{7, 127, 30, 127, 0}, {"Edge threshold", "Edge intensity", "Stroke length", "Darken/Lighten", ""}, "0123"},
    /* 2 */ {{10, 200, 20, 50, 50}, {"Edge threshold", "Edge intensity", "Stroke length", "Darken/Lighten", "Color intensity"}, "01234"},
    /* 3 */ {{50, 50, 90, 110, 0}, {"Edge threshold", "Edge intensity", "Color intensity", "Darken/Lighten", ""}, "013"},
    /* 4 */ {{40, 230, 20, 150, 0}, {"Color blending ", "Edge intensity", "Strength of effect", "Darken/Lighten", ""}, "0123"},
    /* 5 */ {{35, 255, 30, 140, 0}, {"Color blending ", "Precision of paintbrush", "Strength of effect", "Darken/Lighten", ""}, "0123"},
    /* 6 */ {{35, 5, 30, 140, 0}, {"Color blending ", "Size of paintbrush", "Strength of effect", "Darken/Lighten", ""}, "0123"},
    /* 7 */ {{5, 30, 60, 140, 0}, {"Strength of effect", "Contrast enhancement ", "Color intensity", "Darken/Lighten", ""}, "0123"},
    /* 8 */ {{200, 10, 60, 160, 70}, {"Strength of effect", "Image simplification", "Color intensity", "Darken/Lighten", "Brushstrokes intensity"}, "01234"},
    /* 9 */ {{200, 10, 60, 140, 50}, {"Strength of effect", "Image simplification", "Color intensity", "Darken/Lighten", "Brushstrokes intensity"}, "01234"},
    /* 10 */ {{65, 100, 55, 15, 180}, {"Level of abstraction", "Number of squares", "Color intensity", "Minimum square size", "Maximum square size"}, "01234"},
    /* 11 */ {{65, 100, 55, 15, 180}, {"Level of abstraction", "Number of circles", "Color intensity", "Minimum radius", "Maximum radius"}, "01234"},
    /* 12 */ {{40, 135, 60, 140, 30}, {"Edge threshold", "Edge intensity", "Color intensity", "Darken/Lighten", "Level of contrast"}, "01234"},
    /* 13 */ {{127, 0, 50, 0, 0}, {"Blending intensity", "Multiplication", "Darken/Lighten", k8, k8}, "012"},
    /* 14 */ {{200, 10, 60, 160, 70}, {"", "", "", "", ""}, ""},
    /* 15 */ {{10, 200, 50, 30, 190}, {"Minimum brush size", "Maximum brush size", "Number of brushstrokes", "Edge intensity", "Brushstroke precision"}, "01234"},
    /* 16 */ {{0, 200, 20, 100, 200}, {"Minimum stroke size", "Maximum stroke size", "Number of iterations", "Edge intensity", "Filter precision"}, "01234"},
    /* 17 */ {{225, 70, 55, 220, 127}, {"Strength of effect", "Image simplification", "Darken/Lighten", "Edge intensity", "Color intensity"}, "01234"},
    /* 18 */ {{30, 30, 10, 127, 0}, {"Color blending ", "Edge intensity", "Strength of effect", "Darken/Lighten", ""}, "0123"},
    /* 19 */ {{255, 127, 50, 220, 140}, {"Strength of effect", "Blur strength", "Old paper defects", "Sepia coloring", "Darken/Lighten"}, "01234"},
    /* 20 */ {{50, 25, 70, 85, 215}, {"Maximum brush size", "Number of brushstrokes", "Brushstroke precision", "Level of contrast", "Level of details"}, "01234"},
    /* 21 */ {{40, 160, 40, 0, 0}, {"Level of details", "Darken/Lighten", "Image simplification", "", ""}, "012"},
    /* 22 */ {{100, 80, 30, 25, 130}, {"Level of abstraction", "Number of iterations", "Level of contrast", "Minimum radius", "Maximum radius"}, "01234"},
    /* 23 */ {{30, 50, 20, 155, 0}, {"Edge threshold", "Edge intensity", "Level of contrast", "Darken/Lighten", "Color intensity"}, "01234"},
    /* 24 */ {{50, 150, 25, 128, 200}, {"Edge threshold", "Edge intensity", "Blending intensity", "Darken/Lighten", "Color intensity"}, "01234"},
    /* 25 */ {{130, 100, 10, 15, 180}, {"Level of abstraction", "Number of iterations", "Level of contrast", "Minimum radius", "Maximum radius"}, "01234"},
    /* 26 */ {{12, 45, 100, 0, 0}, {"Level of abstraction", "Angle", "Color intensity", "", ""}, "012"},
}};

// Expands the compact table into full records, then overrides the few slots that do not follow the
// general limits.
std::array<StyleInfo, kStyleCount> BuildInfos() {
    std::array<StyleInfo, kStyleCount> infos{};
    for (int s = 0; s < kStyleCount; ++s) {
        const StyleRow& row = kStyles[std::size_t(s)];
        StyleInfo& info = infos[std::size_t(s)];
        for (int k = 0; k < kSlotCount; ++k) {
            SlotInfo& slot = info.slots[std::size_t(k)];
            // Slot 2 runs to 100 in every style, the others to 255, unless replaced below.
            slot.maximum = k == 2 ? 100 : 255;
            slot.defaultValue = row.defaults[std::size_t(k)];
            slot.englishCaption = row.captions[std::size_t(k)];
            slot.visible = std::string(row.visible).find(char('0' + k)) != std::string::npos;
        }
        // These assignments replace the whole slot, so they must follow the loop. The default and
        // caption repeat those in kStyles; changing only the table would have no effect on these
        // slots.
        if (s == 6)
            info.slots[1] = {1, 10, 1, true, 5, "Size of paintbrush"};
        if (s == 7)
            info.slots[0] = {0, 10, 1, true, 5, "Strength of effect"};
        if (s == 26)
            info.slots[1] = {0, 360, 7, true, 45, "Angle"};
        info.customBrushButtons = s == 15 || s == 20;
        // Slot 2 for style 15, slot 1 for styles 22 and 25, and -1 for all the rest.
        info.maxSlot = s == 15 ? 2 : (s == 22 || s == 25) ? 1 : -1;
    }
    return infos;
}

} // namespace

const std::array<ListRow, kListRowCount>& StyleListRows() { return kRows; }

// False for a row outside the list, so a false result alone does not mean that the row holds a
// style.
bool IsHeaderRow(int row) { return row >= 0 && row < kListRowCount && kRows[std::size_t(row)].style < 0; }

// Headings and rows outside the list both give kNoEffectStyle, so the result can be used without a
// further check. Row 4 gives style 16.
int StyleOfRow(int row) {
    if (row < 0 || row >= kListRowCount || kRows[std::size_t(row)].style < 0)
        return kNoEffectStyle;
    return kRows[std::size_t(row)].style;
}

// Searches the table from the top. A style without a row falls back to the row of kNoEffectStyle;
// that style must stay in kRows, or the recursion would not end.
int RowOfStyle(int style) {
    for (int r = 0; r < kListRowCount; ++r)
        if (kRows[std::size_t(r)].style == style)
            return r;
    return RowOfStyle(kNoEffectStyle);
}

// Builds four of the texts from others, whatever `base` holds for them: rows 5 and 6 from row 1,
// row 9 from row 8, row 25 from row 24. "Pencil sketch 1" thus yields "Pencil sketch 4" and
// "Pencil sketch 5".
std::vector<std::string> ListRowTexts(const std::vector<std::string>& base) {
    std::vector<std::string> rows = base;
    // Pads a short list with empty strings, so the fixed indexes below are valid, and cuts a long
    // one.
    rows.resize(kListRowCount);
    // Swaps the final byte, so the source text has to end in a single-byte character such as its
    // digit. An empty text stays empty.
    auto lastReplaced = [](std::string text, char c) {
        if (!text.empty())
            text.back() = c;
        return text;
    };
    rows[5] = lastReplaced(rows[1], '4');
    rows[6] = lastReplaced(rows[1], '5');
    rows[9] = lastReplaced(rows[8], '2');
    rows[25] = rows[24] + " 2";
    return rows;
}

std::vector<std::string> EnglishListRowTexts() {
    std::vector<std::string> base;
    for (const ListRow& r : kRows)
        base.emplace_back(r.english);
    return ListRowTexts(base);
}

// The records are built on the first call and shared afterwards, so the returned reference stays
// valid until the program exits. A style out of range takes the nearest one: -3 reads style 0 and
// 40 reads style 26.
const StyleInfo& StyleInfoOf(int style) {
    static const std::array<StyleInfo, kStyleCount> infos = BuildInfos();
    return infos[std::size_t(std::clamp(style, 0, kStyleCount - 1))];
}

// Only the style is clamped; the slot must be within 0..kSlotCount - 1.
int StyleDefault(int style, int slot) { return StyleInfoOf(style).slots[std::size_t(slot)].defaultValue; }

// Fills in the style and its slots; every other field keeps the value StyleSettings starts with.
StyleSettings DefaultStyleSettings(int style) {
    StyleSettings st;
    st.style = style;
    for (int k = 0; k < kSlotCount; ++k)
        st.slots[std::size_t(k)] = StyleDefault(style, k);
    return st;
}

// Uses the limits of that one slot: 180 for slot 2 of style 0 becomes 100.
int ClampToSlot(int style, int slot, int value) {
    const SlotInfo& info = StyleInfoOf(style).slots[std::size_t(slot)];
    return std::clamp(value, info.minimum, info.maximum);
}

ParameterModel::ParameterModel() { resetAll(); }

// For styles 10 and 11, slots 3 and 4 are a minimum and a maximum size. Lowering the maximum below
// the minimum pulls the minimum down with it: with slot 3 at 15, setting slot 4 to 10 leaves both
// at 10. The explicit this-> is needed because the parameter hides the method of the same name.
void ParameterModel::setValue(int style, int slot, int value) {
    storeValue(style, slot, value);
    if ((style == 10 || style == 11) && slot == 4 && this->value(style, 4) < this->value(style, 3))
        storeValue(style, 3, this->value(style, 4));
}

// Repairs a minimum that exceeds its maximum and returns the slot it changed, or -1 when nothing
// was. Style 16 lowers the minimum, while styles 22 and 25 raise the maximum: slot 3 at 150 and
// slot 4 at 130 become 150 and 150, and the result is 4. Equal values count as in order.
int ParameterModel::keepSizePairInOrder(int style) {
    if (style == 16 && value(16, 1) < value(16, 0)) {
        storeValue(16, 0, value(16, 1));
        return 0;
    }
    if ((style == 22 || style == 25) && value(style, 3) > value(style, 4)) {
        storeValue(style, 4, value(style, 3));
        return 4;
    }
    return -1;
}

// Resets the slots of every style, not just the current one; the chosen row and current style are
// not assigned here.
void ParameterModel::resetAll() {
    for (int s = 0; s < kStyleCount; ++s)
        for (int k = 0; k < kSlotCount; ++k)
            resetSlot(s, k);
}

// Any row outside the list is stored as -1, so applyChosenRow needs only a sign test. The current
// style does not change until that call.
void ParameterModel::setChosenRow(int row) { chosenRow_ = (row >= 0 && row < kListRowCount) ? row : -1; }

// Without a chosen row the current style stays as it was; a heading row selects kNoEffectStyle.
void ParameterModel::applyChosenRow() {
    if (chosenRow_ >= 0)
        currentStyle_ = StyleOfRow(chosenRow_);
}

} // namespace limner
