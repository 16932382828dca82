#pragma once

#include "finishing/FontRenderer.h"
#include "imaging/Bitmap.h"

#include <optional>
#include <string>

namespace limner {

struct StyleSettings;
struct TextSettings;

// Scroll-bar positions of the text: the text's top-left is drawn at (x - 1, y - 5).
struct TextScroll {
    int x = 0, y = 0;
    friend bool operator==(const TextScroll&, const TextScroll&) = default;
};

// What the position rule needs: the drawing's and the source's sizes, whether a frame surrounds
// the source's area, and the text's width, height and right-aligned width (the text followed by
// a space when the font is italic, else the plain width).
struct TextLayout {
    int drawingWidth = 0, drawingHeight = 0;
    int sourceWidth = 0, sourceHeight = 0;
    bool frame = false;
    int textWidth = 0, textHeight = 0, rightWidth = 0;
};

// The position rule (positions 1 "Top left" .. 9 "Bottom right"; 0 "User defined position" and
// anything else keep `current`). With a frame the offsets ox = (DW - SW) div 2 and
// oy = (DH - SH) div 2 keep the text inside it; left-aligned text starts at ox + 3.
TextScroll TextPositionFor(int position, const TextLayout& layout, TextScroll current);

// The largest text size in points.
constexpr int kMaxTextPointSize = 1000;

// The font of the text settings (a negative size counts as 12 points, as when none was saved;
// other sizes are kept to 1 .. kMaxTextPointSize).
FontChoice FontOf(const TextSettings& text);

// A whole number typed into a position, margin or spacing box: a non-empty string of decimal
// digits whose value lies in 0 .. maximum; anything else (a sign, letters, blanks, a value out
// of range) is nothing, and the box goes back to its previous value.
std::optional<int> TypedBoxValue(const std::string& text, int maximum);

// The text dialog's work on the drawing: the text is drawn live while the dialog is open, with
// the pixels under it kept so that it can be erased and drawn again; "OK" makes it permanent.
class TextOverlay {
public:
    // Where the drawing's text belongs: the source's size and whether a frame is added.
    struct Placement {
        int sourceWidth = 0, sourceHeight = 0;
        bool frame = false;
    };

    // Activation: on the first one the scroll ranges are set (maximums DW and DH), a
    // user-defined position takes the saved one, the pixels under the text are kept and the
    // text goes live; then (and on later activations only) the text is redrawn.
    void Activate(Bitmap& drawing, const Placement& placement, const TextSettings& text);
    // Any change of text, font, colour, shadow or position while live: the scroll minimums follow
    // the text's size, the position rule runs, the old text is erased and the new one written.
    void Redraw(Bitmap& drawing, const Placement& placement, const TextSettings& text);
    // The user moved the scroll bars (clamped to their ranges); Redraw shows it.
    void SetScroll(TextScroll position);
    // "OK": the text is written for good (shadow first), and no longer counts as drawn.
    void Commit(Bitmap& drawing, const TextSettings& text);
    // "Cancel" or closing: the drawing gets back the pixels under the text.
    void Cancel(Bitmap& drawing);
    // A new drawing or source: the kept pixels belong to an older drawing and are never put back.
    void Forget() { drawn_ = false; }
    // Whether the live text is still on this drawing as it was written (same size, same pixels
    // where it was written); when the drawing was replaced meanwhile, the kept pixels must not
    // be put back.
    bool OnDrawing(const Bitmap& drawing) const;

    // EraseText and WriteText.
    void Erase(Bitmap& drawing) const;
    void Write(Bitmap& drawing, const TextSettings& text);

    TextScroll scroll() const { return scroll_; }
    TextScroll scrollMinimum() const { return minimum_; }
    TextScroll scrollMaximum() const { return maximum_; }
    int textX() const { return textX_; }
    int textY() const { return textY_; }
    bool drawn() const { return drawn_; }
    bool live() const { return live_; }

private:
    void KeepPixelsUnder(const Bitmap& drawing, const TextSettings& text);
    void RememberWritten(const Bitmap& drawing);
    void Clamp();

    Bitmap backup_;        // the drawing's pixels under the text, clipped to the drawing
    int backupX_ = 0, backupY_ = 0;
    Bitmap written_;       // the same area with the text on it
    int drawingWidth_ = 0, drawingHeight_ = 0;
    int textX_ = 0, textY_ = 0;
    bool drawn_ = false, live_ = false;
    TextScroll scroll_, minimum_, maximum_{100, 100};
};

// The text of the settings written onto a finished drawing, as the text dialog does without
// showing itself after every render: activation, position rule, shadow and text, "OK".
void StampText(Bitmap& drawing, const Bitmap& source, const StyleSettings& settings);

} // namespace limner
