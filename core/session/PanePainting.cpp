/*
 * Builds the backdrop of a pane in layers: base colour, background picture, then shadow. The
 * shadow is darkened first and blurred afterwards, since the blur is meant to smooth the steps
 * left by the darkening. Both passes work on small clipped copies, so the cost depends on the pane
 * and not on the zoomed picture.
 */
#include "session/PanePainting.h"

#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelAdjust.h"
#include "session/ZoomMath.h"

#include <algorithm>

namespace limner {

namespace {

// A rectangle wholly outside comes back with right below left or bottom below top, so callers must
// test for a negative size as well as zero.
Rect Clip(Rect r, int w, int h) {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, w);
    r.bottom = std::min(r.bottom, h);
    return r;
}

// Applies `op` to a copy of the part of r inside the pane and puts it back.
template <class Op>
void OnBlock(Bitmap& pane, Rect r, Op op) {
    r = Clip(r, pane.width(), pane.height());
    if (r.width() <= 0 || r.height() <= 0)
        return;
    Bitmap block(r.width(), r.height());
    const Rect whole{0, 0, r.width(), r.height()};
    block.copyRect(whole, pane, r);
    op(block);
    pane.copyRect(r, block, whole);
}

} // namespace

void PaintPaneBackground(Bitmap& pane, const Bitmap& background, const PanePicture& pic, bool shadow) {
    const int pw = pane.width(), ph = pane.height();
    pane.setBrush(kPaneBaseColour);
    pane.fill(kPaneBaseColour);
    if (pw == 0 || ph == 0)
        return;
    if (!background.empty()) {
        if (background.width() < pw || background.height() < ph)
            pane.copyRect({0, 0, pw, ph}, background, {0, 0, background.width(), background.height()});
        else
            pane.draw(background, (pw - background.width()) / 2, (ph - background.height()) / 2);
    }
    const int L = pic.left, T = pic.top, W = pic.width, H = pic.height;
    if (!shadow || !pic.visible || (L + W >= pw && T + H >= ph))
        return;

    const int d = ShadowDepth(H);
    // Step i darkens one row below and one column to the right, by -35 at i = 0 and by -25 at i =
    // 2. The row includes the corner pixel and the column stops just above it, so no pixel is
    // darkened twice.
    for (int i = 0; i <= d; ++i) {
        const int r = i / 2;
        auto darken = [i](Bitmap& b) { AdjustBrightness(b, 5 * i - 35); };
        OnBlock(pane, {L + 2 * d + r, T + H + i, L + W + i + 1, T + H + i + 1}, darken);
        OnBlock(pane, {L + W + i, T + 2 * d + r, L + W + i + 1, T + H + i}, darken);
    }
    auto soften = [](Bitmap& b) {
        BoxBlur3x3(b);
        BoxBlur3x3(b);
    };
    OnBlock(pane, {L, T + H, L + W, T + H + d}, soften);
    OnBlock(pane, {L + W, T, L + W + d, T + H}, soften);
}

} // namespace limner
