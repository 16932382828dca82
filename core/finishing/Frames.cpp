#include "finishing/Frames.h"

#include "imaging/Bitmap.h"
#include "imaging/Error.h"
#include "parameters/StyleSettings.h"

#include <algorithm>

namespace limner {

void ShadePanelEdges(Bitmap& picture, int left, int top, int bottom, int right) {
    const int x0 = std::max(left, 0), x1 = std::min(right, picture.width());
    const int y0 = std::max(top, 0), y1 = std::min(bottom, picture.height());
    for (int y = y0; y < y1; ++y) {
        const int dy = y - top;
        std::uint8_t* r = picture.row(y);
        // Only the first 11 columns and rows can be darkened.
        const int xEnd = dy <= 10 ? x1 : std::min(x1, left + 11);
        for (int x = x0; x < xEnd; ++x) {
            const int dx = x - left;
            int shade = 0;
            if (dy <= 10 && dy < dx)
                shade = (10 - dy) * 8;
            else if (dx <= 10 && dy >= dx)
                shade = (10 - dx) * 8;
            if (shade == 0)
                continue;
            std::uint8_t* p = r + x * 3;
            for (int k = 0; k < 3; ++k)
                p[k] = std::uint8_t(std::max(0, p[k] - shade));
        }
    }
}

// The picture frames arrive with the frame work; until then they say so instead of drawing a
// plain picture without the chosen frame.
void AddFrame(Bitmap&, int, const FrameSettings&) { throw Error("the realistic frame is not available yet"); }
void AddColorFrame(Bitmap&, int, const FrameSettings&) { throw Error("the coloured frame is not available yet"); }
void MakeTriptych(Bitmap&, int, const FrameSettings&) { throw Error("the triptych frame is not available yet"); }

} // namespace limner
