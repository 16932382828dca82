#pragma once

#include "imaging/Bitmap.h"

namespace limner {

struct RenderContext;

// What a preview render works on: S is the dialog's 200 x 200 preview picture (the crop of the
// source; a renderer may change it), R the persistent preview result. Merge reads the source and
// the drawing at the preview origin.
struct PreviewFrame {
    Bitmap& S;
    Bitmap& R;
    const Bitmap& source;
    const Bitmap& drawing;
    int originX = 0, originY = 0;
};

// The three ways a style is rendered, keyed by style index in one table.
//  fullSize: the whole source into the drawing (which holds the current drawing on entry);
//  preview:  the 200 x 200 preview into R;
//  region:   a manual-brush region, R the source pixels of the region (may be changed), P a copy of
//            R (for merge: the drawing's pixels) that receives the rendered region.
using FullSizeMethod = void (*)(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);
using PreviewMethod = void (*)(PreviewFrame& frame, RenderContext& ctx);
using RegionMethod = void (*)(Bitmap& R, Bitmap& P, RenderContext& ctx);

struct StyleChain {
    FullSizeMethod fullSize = nullptr;
    PreviewMethod preview = nullptr;
    RegionMethod region = nullptr;
    // The window centres the panes before rendering (the others are centred by the finishing step).
    bool centreFirst = true;
};

// The chain of a style, 0..26. Throws limner::Error for an index outside the catalogue.
const StyleChain& ChainOf(int style);

// The chains with an error that names the style when a row is still empty.
FullSizeMethod FullSizeMethodOf(int style);
PreviewMethod PreviewMethodOf(int style);
RegionMethod RegionMethodOf(int style);

} // namespace limner
