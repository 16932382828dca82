#pragma once

#include "imaging/Bitmap.h"

#include <string>
#include <vector>

namespace limner {

// A font as the text overlay names it: a family, a size in points (pixels at 96 dpi, so 12 points
// are 16 pixels) and the four style flags.
//
// Family rule: the family is looked up with fontconfig by its name (case does not matter), with
// the weight and slant of the style. When no installed font carries that family name, the text
// is set in "DejaVu Sans" (package fonts-dejavu-core) instead of whatever the machine's own
// substitute would be, so a drawing looks the same on every machine; the generic names
// "sans-serif", "sans", "serif", "monospace", "mono", "cursive", "fantasy" and "system-ui" keep
// fontconfig's choice (in any case: "Serif", "Sans Serif"). An empty family is DejaVu Sans. A
// bold or italic style that the chosen face lacks is made by emboldening or slanting its
// outlines; a demibold face counts as bold.
struct FontChoice {
    std::string family = "DejaVu Sans";
    int pointSize = 12;
    bool bold = false, italic = false, underline = false, strikeout = false;
};

// 96 dpi: points * 96 / 72, rounded.
int FontPixelSize(int pointSize);

// The family the text is actually set in, after the rule above.
std::string ResolvedFontFamily(const FontChoice& font);

// The installed face a font is set in: its family names (the one it was found by first) and
// style names, and whether bold or italic are made from its outlines.
struct FontFace {
    std::vector<std::string> families, styles;
    bool emboldened = false, slanted = false;
};
FontFace ResolvedFontFace(const FontChoice& font);

// A face as a font list names it, a family and one of its style names ("DejaVu Sans" and
// "Condensed Bold"), in the terms of a FontChoice: the face's bold and italic, and the one of
// its family names that leads back to it with them ("DejaVu Sans Condensed", bold). A generic
// family ("Serif") becomes the installed family it stands for; without a style name of the
// family, `bold` and `italic` choose the face. `found` is false when no installed font carries
// the family: the choice is then the family rule's DejaVu Sans.
struct FaceChoice {
    std::string family;
    bool bold = false, italic = false;
    bool found = true;
};
FaceChoice ChoiceOfFace(const std::string& family, const std::string& style, bool bold, bool italic);

// Width (sum of the whole-pixel advances, as text is laid out) and height (ascent plus descent
// of the font, whatever the text) of a UTF-8 text.
struct TextExtent {
    int width = 0, height = 0;
};
TextExtent MeasureText(const std::string& text, const FontChoice& font);

// Text output with a transparent background: the top of the font's cell at y, the first glyph's
// origin at x, glyphs anti-aliased onto the existing pixels in the colour; underline and
// strikeout span the text's width.
void DrawText(Bitmap& picture, int x, int y, const std::string& text, const FontChoice& font, Colour colour);

// The overlay's writer: the (text width + 10) x (text height) area at (x, y) is enlarged 2 x 2,
// the text is drawn on it at twice the point size from (-2, 0), and each pixel becomes the mean
// of its 2 x 2 block (sum shr 2), so the text lands with 2 x 2 supersampling on what was there.
void WriteAntiAlias(Bitmap& canvas, int x, int y, const std::string& text, const FontChoice& font, Colour colour);

} // namespace limner
