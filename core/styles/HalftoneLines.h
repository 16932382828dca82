#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// Style 26, "Linear halftoning": vertical line segments, one per column of cells of
// b = "Level of abstraction" div 2 + 4 pixels, whose length follows the darkness of the cell with
// some inertia along each strip of cells, in a colour mixed from the cell's grey and its sampled
// pixel ("Color intensity"). src is the turned picture; dst, of src's size and white, receives
// the lines. Never cancels (the rotations around it do). Pictures taller than 15001 rows raise
// limner::Error.
void HalftoneLines(const Bitmap& src, Bitmap& dst, RenderContext& ctx);

} // namespace limner
