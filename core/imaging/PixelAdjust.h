#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// Per-pixel tone changes, in place. All arithmetic is integer; "clamp" is to 0..255 once at the end.
//
// Operations with check points take `RenderContext* ctx`. A null ctx means a caller without a
// window: no messages are processed, nothing is reported and nothing can cancel. With a context,
// "dialog on screen" is ctx->preview(), messages are processed with ctx->Yield(), and a set
// ctx->CancelRequested() stops the operation.

// c' = c + (amount * c) div 100 for amount <= 0, else c + (amount * (255 - c)) div 100.
void AdjustBrightness(Bitmap& bmp, int amount);

// c' = c + (percent * (c - pivot)) div 100.
void AdjustContrast(Bitmap& bmp, int pivot, int percent);

// Each channel moves away from (or toward) the pixel's grey g = (R + G + B) div 3:
// c' = c + (percent * (c - g)) div 100. After every row, when the dialog is not on screen,
// messages are processed; a cancel keeps the rows finished so far and leaves the rest unchanged.
void AdjustSaturation(Bitmap& bmp, int percent, RenderContext* ctx);

// Contrast around a running tile level, on 10 x 10 tiles: one pass on the grid at 0, one on the
// grid shifted by 5 pixels; only whole tiles are visited. Outside the live preview, check points
// follow each tile row (and each tile of the second pass); progress is reported only for
// strength 20.
void TileContrast(Bitmap& bmp, int strength, RenderContext* ctx);

} // namespace limner
