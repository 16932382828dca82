/*
 * Applies the retouch sliders to a picture as a chain of filter steps and serves the small preview
 * window. RetouchChain turns the settings into an ordered list; RetouchPicture runs it directly,
 * while RetouchSource runs the same list on the full source with progress, event handling and
 * cancellation. Both go through RunStep, except that RetouchSource filters the median in bands.
 * The remaining functions move the preview's origin, copy the crop and draw its border.
 */
#include "finishing/SourceRetouch.h"

#include "imaging/Bitmap.h"
#include "imaging/MedianFilter.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelAdjust.h"
#include "imaging/RenderContext.h"

#include <algorithm>
#include <cstring>

namespace limner {

// Brightness, contrast or local sharpening, and saturation are in the list even at 0, so default
// settings still give three steps. Simplification 1 means a median window of 3, and 9 one of 11.
std::vector<RetouchStep> RetouchChain(const RetouchSettings& s) {
    std::vector<RetouchStep> chain;
    if (s.simplification > 0)
        chain.push_back({RetouchPrimitive::Median, s.simplification + 2});
    chain.push_back({RetouchPrimitive::Brightness, s.luminosity});
    if (s.contrast < 0)
        chain.push_back({RetouchPrimitive::Contrast, s.contrast});
    else
        chain.push_back({RetouchPrimitive::LocalSharpen, 2 * s.contrast});
    chain.push_back({RetouchPrimitive::Saturation, s.saturation});
    // At most one of the two loops runs. For -5, i goes from -5 to -1: two box blurs, then three
    // soft blurs.
    for (int i = 0; i < s.blurSharpen; ++i)
        chain.push_back({RetouchPrimitive::Sharpen});
    for (int i = s.blurSharpen; i <= -1; ++i)
        chain.push_back({i < -3 ? RetouchPrimitive::BoxBlur : RetouchPrimitive::SoftBlur});
    return chain;
}

namespace {

void RunStep(Bitmap& picture, const RetouchStep& step, const ChannelMeans& means, RenderContext* ctx) {
    switch (step.primitive) {
    case RetouchPrimitive::Median:
        picture = MedianFilter(picture, step.amount);
        break;
    case RetouchPrimitive::Brightness:
        AdjustBrightness(picture, step.amount);
        break;
    case RetouchPrimitive::Contrast:
        AdjustContrast(picture, 127, step.amount);
        break;
    case RetouchPrimitive::LocalSharpen:
        LocalSharpen(picture, step.amount, means, ctx);
        break;
    case RetouchPrimitive::Saturation:
        AdjustSaturation(picture, step.amount, ctx);
        break;
    case RetouchPrimitive::Sharpen:
        Sharpen3x3(picture);
        break;
    case RetouchPrimitive::BoxBlur:
        BoxBlur3x3(picture);
        break;
    case RetouchPrimitive::SoftBlur:
        SoftBlur(picture);
        break;
    }
}

// Rough cost of a step against one pass of a per-pixel tone change, for the progress bar.
int StepWeight(const RetouchStep& step) {
    switch (step.primitive) {
    case RetouchPrimitive::Median:
        return step.amount <= 3 ? 4 : step.amount <= 5 ? 10 : step.amount <= 7 ? 20 : step.amount <= 9 ? 34 : 50;
    case RetouchPrimitive::LocalSharpen:
        return 3;
    default:
        return 1;
    }
}

// MedianFilter of `picture` into `out`, band after band: each band is filtered with the rows its
// windows reach (the window radius above and below), which gives the bytes of the whole picture.
// `bandDone(rowsFinished)` runs after every band and returns false to stop.
template <class BandDone>
bool BandedMedian(const Bitmap& picture, Bitmap& out, int size, long long bandPixels, BandDone bandDone) {
    const int w = picture.width(), h = picture.height(), r = size / 2;
    // With 1 << 20 pixels and a width of 4000 a band has 262 rows. The maxima keep the division
    // and the clamp valid for an empty picture.
    const int bandRows = int(std::clamp<long long>(bandPixels / std::max(w, 1), 1, std::max(h, 1)));
    out = Bitmap(w, h);
    Bitmap band;
    for (int y0 = 0; y0 < h; y0 += bandRows) {
        const int y1 = std::min(h, y0 + bandRows);
        // For window 11 the radius is 5: the band of rows 262 to 523 reads rows 257 to 528, and
        // its result starts at filtered row 5. At the picture's own top and bottom the band ends
        // there too, so border pixels are treated as in a whole-picture run.
        const int top = std::max(0, y0 - r), bottom = std::min(h, y1 + r);
        band = Bitmap(w, bottom - top);
        // One copy for all rows, which relies on rows lying one after another with the same stride
        // in both bitmaps. The rows come from the unfiltered picture, not from out, so no band
        // sees filtered neighbours.
        std::memcpy(band.data(), picture.row(top), picture.stride() * std::size_t(bottom - top));
        const Bitmap filtered = MedianFilter(band, size);
        std::memcpy(out.row(y0), filtered.row(y0 - top), picture.stride() * std::size_t(y1 - y0));
        if (!bandDone(y1))
            return false;
    }
    return true;
}

} // namespace

void RunRetouchStep(Bitmap& picture, const RetouchStep& step, const ChannelMeans& means) {
    RunStep(picture, step, means, nullptr);
}

void RetouchPicture(Bitmap& picture, const RetouchSettings& settings, const ChannelMeans& means) {
    for (const RetouchStep& step : RetouchChain(settings))
        RunStep(picture, step, means, nullptr);
}

bool RetouchSource(const Bitmap& source, Bitmap& result, const RetouchSettings& settings, RenderContext& ctx,
                   long long bandPixels) {
    const std::vector<RetouchStep> chain = RetouchChain(settings);
    const int h = std::max(source.height(), 1);
    int totalWeight = 0;
    for (const RetouchStep& step : chain)
        totalWeight += StepWeight(step);
    // Progress is counted in weighted rows. For 1000 rows, simplification 1 and contrast 0 the
    // weights are 4 + 1 + 3 + 1, so rows is 9000 and the median covers 0 to 4000.
    const int rows = totalWeight * h;
    int done = 0;
    // Progress and events at every check point, also while the parameters dialog is on screen:
    // the source is being changed, not a preview.
    auto checkpoint = [&](int at) {
        ctx.ReportProgress(at, rows, 1, 1);
        ctx.Yield();
        return !ctx.CancelRequested();
    };

    if (!checkpoint(0))
        return false;
    result = source;
    for (const RetouchStep& step : chain) {
        const int weight = StepWeight(step);
        if (step.primitive == RetouchPrimitive::Median) {
            Bitmap filtered;
            const bool finished = BandedMedian(result, filtered, step.amount, bandPixels,
                                               [&](int rowsFinished) { return checkpoint(done + weight * rowsFinished); });
            if (!finished)
                return false;
            result = std::move(filtered);
        } else {
            // The means come from the context here but from the caller in RetouchPicture; the two
            // must agree for both to give the same bytes.
            RunStep(result, step, ctx.sourceMeans, &ctx);
        }
        done += weight * h;
        // Held one below rows, so the last step does not yet report completion.
        if (!checkpoint(std::min(done, rows - 1)))
            return false;
    }
    return true;
}

// ---- the preview window ----------------------------------------------------------------------

RetouchOrigin DragRetouchOrigin(RetouchOrigin o, int lastX, int lastY, int nowX, int nowY, int sourceWidth,
                                int sourceHeight) {
    o.x -= nowX - lastX;
    o.y -= nowY - lastY;
    if (o.x < 0)
        o.x = 0;
    if (o.y < 0)
        o.y = 0;
    if (o.x > sourceWidth - kRetouchPreviewSize)
        o.x = sourceWidth - kRetouchPreviewSize;
    if (o.y > sourceHeight - kRetouchPreviewSize)
        o.y = sourceHeight - kRetouchPreviewSize;
    // For a source shorter than the window the upper limit is negative (100 - 150 = -50), so this
    // reset has to follow the clamps.
    if (sourceWidth < kRetouchPreviewSize)
        o.x = 0;
    if (sourceHeight < kRetouchPreviewSize)
        o.y = 0;
    return o;
}

void CopyRetouchCrop(const Bitmap& source, RetouchOrigin origin, Bitmap& preview) {
    if (preview.width() != kRetouchPreviewSize || preview.height() != kRetouchPreviewSize)
        preview = Bitmap(kRetouchPreviewSize, kRetouchPreviewSize);
    preview.fill(MakeColour(128, 128, 128));
    const Rect window{origin.x, origin.y, origin.x + kRetouchPreviewSize, origin.y + kRetouchPreviewSize};
    preview.copyRect({0, 0, kRetouchPreviewSize, kRetouchPreviewSize}, source, window);
}

void DrawRetouchFrame(Bitmap& preview) {
    const int n = preview.width(), m = preview.height();
    for (int i = 0; i < 2; ++i) {
        // Rects exclude their right and bottom edges: for a 150 x 150 preview the two squares run
        // from 0 to 149 and from 1 to 148.
        const Rect outline{i, i, n - i, m - i};
        if (outline.width() <= 0 || outline.height() <= 0)
            return;
        preview.fillRect({outline.left, outline.top, outline.right, outline.top + 1}, kBlack);
        preview.fillRect({outline.left, outline.bottom - 1, outline.right, outline.bottom}, kBlack);
        preview.fillRect({outline.left, outline.top, outline.left + 1, outline.bottom}, kBlack);
        preview.fillRect({outline.right - 1, outline.top, outline.right, outline.bottom}, kBlack);
    }
}

} // namespace limner
