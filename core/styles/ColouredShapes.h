#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// The shape laid by the pixelation and coloured-dots styles.
enum class ColouredShape { Square, Circle };

// The shared skeleton of ColouredSquaresFilter and ColouredCirclesFilter: shapes of decreasing
// size at random centres, each taking the mean photo colour of a window about half its width
// and painted where the drawing is still blank or where a flat patch beats what is there.
void ColouredShapesFilter(const Bitmap& src, Bitmap& dst, ColouredShape shape, RenderContext& ctx);

} // namespace limner
