#pragma once

#include "imaging/ChannelMeans.h"

#include <vector>

namespace limner {

class Bitmap;
struct RenderContext;

// The five sliders of the retouch dialog.
struct RetouchSettings {
    int luminosity = 0;     // TrackBar1, -100 .. 100
    int contrast = 0;       // TrackBar2, -100 .. 100
    int saturation = 0;     // TrackBar3, -100 .. 100
    int blurSharpen = 0;    // TrackBar4, -5 .. 5: blur below 0, sharpen above
    int simplification = 0; // TrackBar5, 0 .. 9: median filter
    friend bool operator==(const RetouchSettings&, const RetouchSettings&) = default;
};

// One primitive of the settings chain and its argument.
enum class RetouchPrimitive { Median, Brightness, Contrast, LocalSharpen, Saturation, Sharpen, BoxBlur, SoftBlur };
struct RetouchStep {
    RetouchPrimitive primitive;
    int amount = 0; // median window, brightness, contrast or saturation percent, sharpening percent; 0 otherwise
    friend bool operator==(const RetouchStep&, const RetouchStep&) = default;
};

// The settings chain, in the order it runs: the median (window simplification + 2) when the
// simplification is on; the brightness; contrast around 127 for a negative contrast, else a local
// sharpening by twice the contrast; the saturation; then sharpening passes, or box blurs for the
// positions below -3 followed by soft blurs for -3 .. -1.
std::vector<RetouchStep> RetouchChain(const RetouchSettings& settings);

// Runs one step on the picture in place. LocalSharpen reads the source's mean colour.
void RunRetouchStep(Bitmap& picture, const RetouchStep& step, const ChannelMeans& means);

// The whole chain on a small picture (the dialog's preview), no check points.
void RetouchPicture(Bitmap& picture, const RetouchSettings& settings, const ChannelMeans& means);

// The chain on the whole source, for "Apply changes", with the same bytes as RetouchPicture. The
// source is not touched: the result is built in `result`. The median, by far the slowest step,
// runs band after band (each band reads the rows around it from the complete picture before the
// step). After every band and every other step the context reports progress (one pass over the
// weighted work of all steps) and processes events, whether or not the parameters dialog is on
// screen; a set CancelRequested stops the work and the function returns false, `result` then
// being unspecified. The caller makes the end call of the progress.
//
// bandPixels: the size of a median band, for tests; a band holds at least one row.
bool RetouchSource(const Bitmap& source, Bitmap& result, const RetouchSettings& settings, RenderContext& ctx,
                   long long bandPixels = 1 << 20);

// ---- the 150 x 150 preview window onto the source --------------------------------------------

constexpr int kRetouchPreviewSize = 150;

struct RetouchOrigin {
    int x = 110, y = 0; // CropOrigin: the source pixel at the preview's top-left corner
    friend bool operator==(const RetouchOrigin&, const RetouchOrigin&) = default;
};

// The origin after a drag from `last` to `now` (the picture follows the mouse), clamped so that the
// window stays on the source; a side shorter than the window keeps 0.
RetouchOrigin DragRetouchOrigin(RetouchOrigin origin, int lastX, int lastY, int nowX, int nowY, int sourceWidth,
                                int sourceHeight);

// Copies the 150 x 150 crop at origin into preview (made 150 x 150). Where the window reaches past
// the source the preview is mid grey.
void CopyRetouchCrop(const Bitmap& source, RetouchOrigin origin, Bitmap& preview);

// The two nested one-pixel black squares around the preview.
void DrawRetouchFrame(Bitmap& preview);

} // namespace limner
