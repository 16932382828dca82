#include "styles/EmergenceLoop.h"

namespace limner::emergence {

Bitmap PreviewProgressPicture(const Bitmap& dst, int reach) {
    // The outline rows and columns of the preview stay as the last render drew them: black.
    Bitmap picture(200, 200, kBlack);
    picture.copyRect({1, 1, 199, 199}, dst, {1, 1, 199, 199});
    Canvas canvas(picture);
    canvas.setPen(MakeColour(128, 190, 255), 1);
    canvas.Line(0, 198, reach, 198);
    canvas.Line(0, 199, reach, 199);
    return picture;
}

} // namespace limner::emergence
