#pragma once

#include <string_view>

namespace limner {

class Bitmap;
struct RenderContext;

// The names the callers pass: "Watercolor" picks the watercolour ground and its lightening
// grain; any other name (the oil style passes "Impasto") the impasto ground and no grain.
inline constexpr std::string_view kWatercolourName = "Watercolor";
inline constexpr std::string_view kImpastoName = "Impasto";

// Styles 8 and 9, "Painting 5 (watercolor)" and "Painting 6 (oil painting)": random seeds grow
// square rings while the photo stays close to the seed colour; the connected patch is painted
// with its mean colour modulated by the ground, gaps are filled from the photo, the watercolour
// style adds a lightening grain, dark strokes follow the photo's edges and the saturation
// changes last. Draws from the generator without seeding it; clears Busy when it ends.
//
// Patches are the 4-connected area of the seed colour in the work mask (Canvas::FloodFill).
void RegionGrowingPaint(const Bitmap& src, Bitmap& dst, std::string_view name, RenderContext& ctx);

} // namespace limner
