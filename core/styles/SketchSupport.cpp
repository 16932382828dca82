/*
 * Shared helpers of the sketch renderers: a height check to run before drawing starts, and a paper
 * texture that shifts each channel by a tabled amount depending on the paper's tone.
 */
#include "styles/SketchSupport.h"

#include "imaging/Bitmap.h"
#include "imaging/Error.h"
#include "imaging/PixelMath.h"

#include <string>

namespace limner {

void CheckSketchRows(const Bitmap& picture, const char* renderer) {
    if (picture.height() > kSketchMaxRows)
        throw Error(std::string("cannot draw \"") + renderer + "\" on a picture of " +
                    std::to_string(picture.height()) + " rows: it handles at most " +
                    std::to_string(kSketchMaxRows));
}

void ApplyTiledPaper(Bitmap& picture, const Bitmap& paper, int strength) {
    const int pw = paper.width(), ph = paper.height();
    // An empty paper would otherwise mean a division by zero in the modulo below.
    if (pw == 0 || ph == 0)
        return;
    // Dark paper lightens and light paper darkens: strength 64 gives f = 5, so paper tone 0 adds
    // 64, 128 adds 0 and 255 subtracts 63.
    const int f = (strength * 10) / 128;
    int shift[256];
    for (int t = 0; t < 256; ++t)
        shift[t] = strength - (t * f) / 10;
    for (int y = 1; y < picture.height(); ++y) {
        std::uint8_t* c = picture.row(y) + 3;
        const std::uint8_t* p = paper.row(y % ph);
        for (int x = 1, px = 1 % pw; x < picture.width(); ++x, c += 3) {
            const std::uint8_t* t = p + px * 3;
            c[0] = ClampByte(c[0] + shift[t[0]]);
            c[1] = ClampByte(c[1] + shift[t[1]]);
            c[2] = ClampByte(c[2] + shift[t[2]]);
            if (++px == pw)
                px = 0;
        }
    }
}

} // namespace limner
