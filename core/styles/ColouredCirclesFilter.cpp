/*
 * Fixes the shape to circles and leaves the work to ColouredShapesFilter.
 */
#include "styles/ColouredCirclesFilter.h"

#include "styles/ColouredShapes.h"

namespace limner {

void ColouredCirclesFilter(const Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    ColouredShapesFilter(src, dst, ColouredShape::Circle, ctx);
}

} // namespace limner
