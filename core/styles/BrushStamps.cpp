/*
 * Cuts single brushes out of the shared strip picture, hands out the user's own brush, and
 * composes the progress picture passed to the preview line.
 */
#include "styles/BrushStamps.h"

#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"
#include "imaging/Geometry.h"
#include "imaging/RenderContext.h"
#include "parameters/StyleSettings.h"
#include "styles/StylePictures.h"

namespace limner {

Bitmap BrushTile(const RenderContext& ctx, int k) {
    Bitmap tile(kBrushTileSize, kBrushTileSize);
    // Tiles are numbered along the rows, five to a row: k = 7 gives column 2, row 1.
    CopyImageTile(PicturesOf(ctx).brushStrip(), tile, kBrushTileSize, kBrushTileSize, k % 5, k / 5);
    return tile;
}

Bitmap CustomBrush(const RenderContext& ctx) { return ctx.settings.customBrushPicture; }

void ShowPreviewProgress(RenderContext& ctx, const Bitmap& painting, int right, int bottom, int lineEnd) {
    if (!ctx.PreviewLineDue())
        return;
    Bitmap preview(200, 200, kWhite);
    // Row 0 and column 0 keep the white fill.
    preview.copyRect({1, 1, right, bottom}, painting, {1, 1, right, bottom});
    // Drawn after the copy, so the lines stay on top of a painting that reaches these rows.
    if (lineEnd >= 0) {
        Canvas canvas(preview);
        canvas.setPen(MakeColour(128, 190, 255), 1);
        canvas.Line(0, 198, lineEnd, 198);
        canvas.Line(0, 199, lineEnd, 199);
    }
    ctx.showPreviewLine(preview);
}

} // namespace limner
