#pragma once

#include "imaging/Bitmap.h"

#include <string>

namespace limner {

// A font as the text overlay names it: a family, a size in points (pixels at 96 dpi, so 12 points
// are 16 pixels) and the four style flags.
//
// Family rule: the family is looked up with fontconfig by its name (case does not matter), with
// the weight and slant of the style. When no installed font carries that family name, the text
// is set in "DejaVu Sans" (package fonts-dejavu-core) instead of whatever the machine's own
// substitute would be, so a drawing looks the same on every machine; the generic names
// "sans-serif", "sans", "serif", "monospace", "mono", "cursive", "fantasy" and "system-ui" keep
// fontconfig's choice. An empty family is DejaVu Sans. A bold or italic style that the chosen
// font file lacks is made by emboldening or slanting its outlines.
struct FontChoice {
    std::string family = "DejaVu Sans";
    int pointSize = 12;
    bool bold = false, italic = false, underline = false, strikeout = false;
};

// 96 dpi: points * 96 / 72, rounded.
int FontPixelSize(int pointSize);

// The family the text is actually set in, after the rule above.
std::string ResolvedFontFamily(const FontChoice& font);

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
