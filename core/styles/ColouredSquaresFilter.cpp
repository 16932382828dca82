/*
 * Fixes the shape to squares and leaves the work to ColouredShapesFilter.
 */
#include "styles/ColouredSquaresFilter.h"

#include "styles/ColouredShapes.h"

namespace limner {

void ColouredSquaresFilter(const Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    ColouredShapesFilter(src, dst, ColouredShape::Square, ctx);
}

} // namespace limner
