#pragma once

#include <array>
#include <string>

namespace limner {

// The new size the resize dialog asks for.
struct ResizeTarget {
    int width = 0, height = 0;
    friend bool operator==(const ResizeTarget&, const ResizeTarget&) = default;
};

// The resize dialog's values and what each user action does to them: the width and height in
// pixels and in percent of the source (texts as the boxes show them), the two scroll bars
// (1 .. three times the source side) and the two check boxes. Divisions truncate.
//
// Every box always holds digits: an edit that would leave anything else in a box is refused and
// the box keeps its last valid text. A box emptied by the user shows "0".
class ResizeForm {
public:
    enum Box { Width, Height, WidthPercent, HeightPercent }; // Edit1, Edit2, Edit3, Edit4

    // The state at every showing: the source's size, 100 %, "Keep image ratio" checked,
    // "Desktop size" unchecked. A side below 1 counts as 1.
    ResizeForm(int sourceWidth, int sourceHeight);

    const std::string& text(Box box) const { return texts_[std::size_t(box)]; }
    int widthBar() const { return bars_[0]; }
    int heightBar() const { return bars_[1]; }
    int widthBarMaximum() const { return 3 * sourceWidth_; }
    int heightBarMaximum() const { return 3 * sourceHeight_; }
    bool keepRatio() const { return keepRatio_; }
    bool desktopSize() const { return desktopSize_; }

    // The user changed a box to `text`. A pixel box is cut to three times the source side, a
    // percent box to 300; the other boxes and the bars follow (Synchronize keeps the ratio).
    // False when the text was refused (not only digits); nothing changed then.
    bool edited(Box box, const std::string& text);
    // The user moved a scroll bar (positions are clamped to the bar's range).
    void widthBarMoved(int position);
    void heightBarMoved(int position);
    // "Keep image ratio" and "Desktop size" clicked; the desktop's size in pixels (all screens).
    void setKeepRatio(bool checked);
    void setDesktopSize(bool checked, int desktopWidth, int desktopHeight);

    // Synchronize(kind): with "Keep image ratio", kind 1 (the height was edited) computes the
    // width from the height, kind 2 the height from the width, as
    // ((value * 1000) div source side) * other source side div 1000; the percent box of the
    // computed side copies the other's text; both bars follow the pixel boxes.
    void Synchronize(int kind);

    // The size in the pixel boxes for OK. A side below 2 or above 30000 pixels, or more than
    // 400 megapixels, raises limner::Error with a message for the user.
    ResizeTarget target() const;

private:
    void pixelBoxEdited(int side, const std::string& text);
    void percentBoxEdited(int side, const std::string& text);
    int clampBar(int side, long long position) const;
    int source(int side) const { return side == 0 ? sourceWidth_ : sourceHeight_; }

    int sourceWidth_, sourceHeight_;
    std::array<std::string, 4> texts_;
    std::array<int, 2> bars_{};
    bool keepRatio_ = true, desktopSize_ = false;
};

// Every character a decimal digit (the empty text too).
bool IsNumeric(const std::string& text);

} // namespace limner
