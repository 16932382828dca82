#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// Helpers of the two brushstroke styles (random brushstrokes and expressive brushstrokes).

constexpr int kBrushTileSize = 250;
constexpr int kBrushTileCount = 38;

// Tile k (0..39) of the brush strip, 250 x 250: column k mod 5, row k div 5.
Bitmap BrushTile(const RenderContext& ctx, int k);

// The user's custom brush square (a copy).
Bitmap CustomBrush(const RenderContext& ctx);

// While a brushstroke style paints the live preview it shows its progress in the dialog: the
// painting's rectangle (1, 1)-(right, bottom) (right and bottom exclusive) on the 200 x 200
// preview square, and, with lineEnd >= 0, light blue lines on rows 198 and 199 from column 0
// up to lineEnd (excluded). Nothing is built when no one listens.
void ShowPreviewProgress(RenderContext& ctx, const Bitmap& painting, int right, int bottom, int lineEnd);

} // namespace limner
