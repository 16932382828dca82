/*
 * Writes a caption on a drawing so that it can be moved, changed or removed again until it is
 * committed. Write saves the pixels underneath before it draws and Erase puts them back, so a
 * redraw is erase, save, write. Activate has to come first, as it takes the first backup, and
 * Commit or Cancel ends the cycle. A copy of the written area lets OnDrawing tell whether the text
 * is still there.
 */
#include "finishing/TextOverlay.h"

#include "parameters/StyleSettings.h"

#include <algorithm>
#include <cstdint>

namespace limner {

namespace {

// The text is always followed by one space when it is written.
std::string Written(const TextSettings& text) { return text.text + " "; }

// A negative position becomes 9, bottom right; 0 is passed on and makes TextPositionFor keep the
// current scroll position.
int PositionOf(const TextSettings& text) { return text.position < 0 ? 9 : text.position; }

// A colour that was never saved is white.
Colour ColourOf(const TextSettings& text) { return text.colour > 0xFFFFFF ? kWhite : text.colour; }

TextLayout LayoutOf(const Bitmap& drawing, const TextOverlay::Placement& placement, const TextSettings& text) {
    const FontChoice font = FontOf(text);
    // Measured without the trailing space, so centred text is not shifted by it; only the right
    // alignment of italic text uses the width with the space.
    const TextExtent plain = MeasureText(text.text, font);
    TextLayout l;
    l.drawingWidth = drawing.width();
    l.drawingHeight = drawing.height();
    l.sourceWidth = placement.sourceWidth;
    l.sourceHeight = placement.sourceHeight;
    l.frame = placement.frame;
    l.textWidth = plain.width;
    l.textHeight = plain.height;
    l.rightWidth = font.italic ? MeasureText(Written(text), font).width : plain.width;
    return l;
}

} // namespace

TextScroll TextPositionFor(int position, const TextLayout& l, TextScroll current) {
    // The frame is taken as equally wide on opposite sides. For a drawing 1000 wide around a
    // source of 800, ox is 100 and v is 103; text 200 wide then goes to 103, 400 or 697.
    const int ox = l.frame ? (l.drawingWidth - l.sourceWidth) / 2 : 0;
    const int oy = l.frame ? (l.drawingHeight - l.sourceHeight) / 2 : 0;
    const int v = ox + 3;
    const int left = v, centre = (l.drawingWidth - l.textWidth) / 2, right = l.drawingWidth - v - l.rightWidth;
    const int top = oy + 3, middle = (l.drawingHeight - l.textHeight) / 2,
              bottom = l.drawingHeight - oy - l.textHeight + 3;
    switch (position) {
    case 1: return {left, top};
    case 2: return {centre, top};
    case 3: return {right, top};
    case 4: return {left, middle};
    case 5: return {centre, middle};
    case 6: return {right, middle};
    case 7: return {left, bottom};
    case 8: return {centre, bottom};
    case 9: return {right, bottom};
    default: return current;
    }
}

std::optional<int> TypedBoxValue(const std::string& text, int maximum) {
    // Nine digits give at most 999999999, which fits in an int, so the sum below cannot overflow.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > maximum)
        return std::nullopt;
    return value;
}

FontChoice FontOf(const TextSettings& text) {
    FontChoice f;
    f.family = text.fontFamily;
    // Sizes beyond what a font dialog offers would only make huge glyphs.
    f.pointSize = text.pointSize < 0 ? 12 : std::clamp(text.pointSize, 1, kMaxTextPointSize);
    f.bold = text.bold;
    f.italic = text.italic;
    f.underline = text.underline;
    f.strikeout = text.strikeout;
    return f;
}

void TextOverlay::Clamp() {
    scroll_.x = std::clamp(scroll_.x, minimum_.x, std::max(minimum_.x, maximum_.x));
    scroll_.y = std::clamp(scroll_.y, minimum_.y, std::max(minimum_.y, maximum_.y));
}

void TextOverlay::SetScroll(TextScroll position) {
    scroll_ = position;
    Clamp();
}

// Must run while the drawing carries no overlay text, otherwise that text would be saved as
// background. It also fixes textX_ and textY_, where Write and Commit place the text.
void TextOverlay::KeepPixelsUnder(const Bitmap& drawing, const TextSettings& text) {
    const TextExtent e = MeasureText(Written(text), FontOf(text));
    textX_ = scroll_.x - 1;
    textY_ = scroll_.y - 5;
    // Only the part of the (text width + 50) x (text height + 20) area that lies on the drawing
    // is kept: nothing is ever written outside it.
    const int x0 = std::max(textX_, 0), y0 = std::max(textY_, 0);
    const int x1 = int(std::min<std::int64_t>(std::int64_t(textX_) + e.width + 50, drawing.width()));
    const int y1 = int(std::min<std::int64_t>(std::int64_t(textY_) + e.height + 20, drawing.height()));
    backupX_ = x0;
    backupY_ = y0;
    backup_ = Bitmap(std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    backup_.copyRect({0, 0, backup_.width(), backup_.height()}, drawing, {x0, y0, x1, y1});
}

void TextOverlay::RememberWritten(const Bitmap& drawing) {
    drawingWidth_ = drawing.width();
    drawingHeight_ = drawing.height();
    written_ = Bitmap(backup_.width(), backup_.height());
    written_.copyRect({0, 0, written_.width(), written_.height()}, drawing,
                      {backupX_, backupY_, backupX_ + written_.width(), backupY_ + written_.height()});
}

// Compares pixels as well as sizes, so a drawing that was replaced or painted over in the saved
// area is noticed.
bool TextOverlay::OnDrawing(const Bitmap& drawing) const {
    if (!drawn_ || drawing.width() != drawingWidth_ || drawing.height() != drawingHeight_)
        return false;
    Bitmap now(written_.width(), written_.height());
    now.copyRect({0, 0, now.width(), now.height()}, drawing,
                 {backupX_, backupY_, backupX_ + now.width(), backupY_ + now.height()});
    return now == written_;
}

void TextOverlay::Activate(Bitmap& drawing, const Placement& placement, const TextSettings& text) {
    if (!drawn_) {
        const TextLayout l = LayoutOf(drawing, placement, text);
        minimum_ = {-(l.textWidth * 150 / 100), -(l.textHeight * 150 / 100)};
        maximum_ = {drawing.width(), drawing.height()};
        Clamp();
        // The stored user position counts only for position 0 with both coordinates non-negative;
        // otherwise scroll_ stays as clamped above until Redraw places the text.
        if (PositionOf(text) == 0 && text.userX >= 0 && text.userY >= 0)
            SetScroll({text.userX, text.userY});
        // Redraw begins with Erase, so a backup of this drawing must exist first; that first Erase
        // then changes nothing.
        KeepPixelsUnder(drawing, text);
        drawn_ = true;
        live_ = true;
    }
    Redraw(drawing, placement, text);
}

void TextOverlay::Redraw(Bitmap& drawing, const Placement& placement, const TextSettings& text) {
    if (!live_)
        return;
    const TextLayout l = LayoutOf(drawing, placement, text);
    minimum_ = {-(l.textWidth * 150 / 100), -(l.textHeight * 150 / 100)};
    Clamp();
    SetScroll(TextPositionFor(PositionOf(text), l, scroll_));
    // Erase uses the backup's own position, so it still finds the old place although scroll_ has
    // already moved. It must precede Write, which saves the pixels anew.
    Erase(drawing);
    Write(drawing, text);
}

void TextOverlay::Erase(Bitmap& drawing) const { drawing.draw(backup_, backupX_, backupY_); }

void TextOverlay::Write(Bitmap& drawing, const TextSettings& text) {
    KeepPixelsUnder(drawing, text);
    const FontChoice font = FontOf(text);
    if (text.shadow)
        WriteAntiAlias(drawing, textX_ + 1, textY_ + 1, Written(text), font, kBlack);
    WriteAntiAlias(drawing, textX_, textY_, Written(text), font, ColourOf(text));
    RememberWritten(drawing);
}

// Erases and writes once more at the last position without a new backup. Clearing drawn_ makes the
// next Activate take a fresh backup, so committed text becomes part of the background.
void TextOverlay::Commit(Bitmap& drawing, const TextSettings& text) {
    Erase(drawing);
    const FontChoice font = FontOf(text);
    if (text.shadow)
        WriteAntiAlias(drawing, textX_ + 1, textY_ + 1, Written(text), font, kBlack);
    WriteAntiAlias(drawing, textX_, textY_, Written(text), font, ColourOf(text));
    drawn_ = false;
}

void TextOverlay::Cancel(Bitmap& drawing) {
    if (drawn_)
        Erase(drawing);
    drawn_ = false;
}

// With addFrame set, the drawing must already have its frame, since the text's offsets come from
// the size difference between drawing and source.
void StampText(Bitmap& drawing, const Bitmap& source, const StyleSettings& settings) {
    TextOverlay overlay;
    const TextOverlay::Placement placement{source.width(), source.height(), settings.addFrame};
    overlay.Activate(drawing, placement, settings.text);
    overlay.Commit(drawing, settings.text);
}

} // namespace limner
