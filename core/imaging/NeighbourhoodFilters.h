#pragma once

#include "imaging/ChannelMeans.h"

namespace limner {

class Bitmap;
struct RenderContext;

// Neighbourhood filters, in place. Every filter reads the picture as it was on entry (the
// results never feed back into later windows).

// 9 x 9 unsharp mask against a blend of the local and the global mean. The windows read a
// padded copy of the picture whose left and top 9-pixel bands repeat the first columns and rows
// and whose right and bottom bands are white; the last row and column are left unchanged.
// Per channel: n = (window sum - c) div 80, m = (2n + mean) div 3, c' = c + (percent * (c - m)) div 100.
// ctx may be null; with a context, messages are processed every 25th padded row while
// ctx->state.busy (a full-size render). There is no cancel test.
void LocalSharpen(Bitmap& bmp, int percent, const ChannelMeans& means, RenderContext* ctx);

// Same windows as LocalSharpen, every pixel: a pixel whose three deviations d = c - n all stay
// within half the channel means is smoothed (c - percent * d div 100), any other is boosted
// (c + percent * d div 100).
void SelectiveContrast(Bitmap& bmp, int percent, const ChannelMeans& means);

// Interior pixels: v = 5c - (sum of the 8 neighbours) div 8, then 0 below 0, 255 from 1024 up,
// else v div 4. Border rows and columns unchanged.
void Sharpen3x3(Bitmap& bmp);

// "Soften edges": interior c' = (c + 2 * (3 x 3 sum div 9)) div 3; the top and bottom rows
// average each pixel with its left and right neighbours, the left and right columns with the
// pixels above and below; the four corners are unchanged.
void SoftBlur(Bitmap& bmp);

// Interior pixels become the 3 x 3 mean (sum div 9); the border is unchanged.
void BoxBlur3x3(Bitmap& bmp);

} // namespace limner
