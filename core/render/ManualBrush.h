#pragma once

#include "imaging/Bitmap.h"

#include <cstdint>
#include <vector>

namespace limner {

struct RenderContext;

// The manual brush paints the chosen style into parts of the drawing: every mouse position of a
// stroke stamps a soft round dab that tints the picture on screen and lowers a per-pixel mask;
// at the end of the stroke the style is rendered once for the box around the covered pixels and
// blended in through the mask.

constexpr int kBrushMinSize = 5;    // TrackBar1 of the brush window
constexpr int kBrushMaxSize = 199;
constexpr int kBrushMinStrength = 5; // TrackBar2, percent
constexpr int kBrushMaxStrength = 100;
constexpr int kBrushBoxMargin = 10;

// BrushMask: one byte per drawing pixel, rows from the top. 255 means untouched; lower values
// take more of the rendered style (0: the style alone). The bytes are kept from one stroke to
// the next, so brushing never allocates once the mask has the drawing's size.
class BrushMask {
public:
    // All 255 at this size.
    void reset(int width, int height);
    // Frees the bytes (the mode has ended).
    void release();

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    std::size_t bytes() const { return bytes_.capacity(); }

    std::uint8_t* row(int y) { return bytes_.data() + std::size_t(y) * std::size_t(width_); }
    const std::uint8_t* row(int y) const { return bytes_.data() + std::size_t(y) * std::size_t(width_); }
    // Bounds-checked, for tests; limner::Error outside.
    int at(int x, int y) const;

    // The union of the squares dabs have written since the last reset: everything outside is 255.
    const Rect& touched() const { return touched_; }
    void touch(const Rect& r);

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> bytes_;
    Rect touched_;
};

// A dab is a square of the brush size rounded up to an even number of pixels.
constexpr int BrushDabSide(int size) { return size + size % 2; }

// The mask value a brush level (the brush picture's red, 0 centre .. 255 rim) gives at a
// strength in percent: level * strength div 100 + (100 - strength) * 255 div 100.
constexpr int BrushCoverage(int level, int strength) { return level * strength / 100 + (100 - strength) * 255 / 100; }

// The brush cursor's side in screen pixels: zoom * size div 120, at least 16, at most 250, plus 1.
int BrushCursorSide(int zoom, int size);

// The brush picture resampled to side x side (bilinear), grey 0 at the centre to 255 outside.
Bitmap BrushPicture(int side);

// The brush window's 200 x 200 preview: white, with the brush at its size, lightened toward
// white below strength 100, centred at (100 - size div 2, 100 - size div 2).
Bitmap BrushPreviewPicture(int size, int strength);

// MarkBrushDab: the dab square of the brush picture's size with its top-left at (left, top) of
// the picture. Where the brush is darker than 250 the picture turns purple (red and blue raised
// to 150 - level, green lowered to 3 * level); the mask keeps the lower of its value and the
// brush's coverage. Both are clipped to the picture and the mask.
void MarkBrushDab(Bitmap& picture, int left, int top, const Bitmap& brush, int strength, BrushMask& mask);

// The rectangle to render for a stroke: the first and last rows and columns holding a value below
// 255, widened by 10 pixels (left and top at least 0, right and bottom at most the mask's width and
// height; right and bottom exclusive). Empty when nothing is covered.
Rect MaskBoundingBox(const BrushMask& mask);

// The rendered region into the drawing through the mask: for each channel c of the pixel at
// (left + x, top + y) of the drawing, c := (m * c + rendered.c * (255 - m)) div 255 with m the
// mask there. Only where `rendered` has pixels; the drawing is clipped.
void BlendThroughMask(Bitmap& drawing, const Bitmap& rendered, const BrushMask& mask, int left, int top);

// Where the region's source pixels lie when the drawing carries a frame margin: when the source
// control is both narrower and lower than the drawing control, half the difference of the two
// on-screen sizes in picture pixels; otherwise none.
struct BrushOffset {
    int x = 0, y = 0;
};
BrushOffset BrushSourceOffset(int sourceControlWidth, int sourceControlHeight, int drawingControlWidth,
                              int drawingControlHeight, int zoom);

// Scrolling while brushing near a pane edge. (px, py): the mouse in the pane, pw x ph the pane,
// left/top/width/height the drawing control in the pane. Within 50 pixels of an edge beyond which
// the drawing extends, it moves toward that edge by (distance into the band) div 3 + 1.
struct PaneShift {
    int left = 0, top = 0;
    bool moved = false;
};
PaneShift BrushAutoScroll(int px, int py, int pw, int ph, int left, int top, int width, int height);

// ProcessManualBrush: renders ctx.settings.style for one region through the style's manual-brush
// chain. R holds the source's pixels of the region (it may be changed); P has R's size and holds a
// copy of R (for the merge style: the drawing's pixels) and receives the rendered region.
void ProcessManualBrush(Bitmap& R, Bitmap& P, RenderContext& ctx);

// One stroke of the brush. While it lasts the drawing itself is left alone: the dabs tint the
// canvas, a copy of the drawing that the pane shows instead, so a stroke that is given up, or a
// drawing replaced meanwhile, never keeps a tint.
class ManualBrushStroke {
public:
    // Stroke start: the mask all 255 and the canvas a copy of the drawing.
    void begin(const Bitmap& drawing);
    bool active() const { return active_; }
    const Bitmap& canvas() const { return canvas_; }
    const BrushMask& mask() const { return mask_; }

    // One dab centred on picture position (x, y) at the brush size and strength. Returns the
    // part of the canvas that changed (empty when the dab missed it).
    Rect dab(int x, int y, int size, int strength);

    // Stroke end: the style of ctx.settings is rendered from the source for the box of the covered
    // pixels (its source pixels shifted by the frame offset) and blended into the drawing through
    // the mask. A cancelled render still blends what it made. Returns the box; empty when nothing
    // was covered or the drawing no longer has the stroke's size, and the drawing is then untouched.
    Rect finish(const Bitmap& source, Bitmap& drawing, BrushOffset offset, RenderContext& ctx);

    // The stroke given up: nothing rendered, the drawing as it was.
    void abandon();
    // Frees the mask, the canvas and the cached brush (the mode has ended).
    void release();

private:
    const Bitmap& brushAt(int side);

    BrushMask mask_;
    Bitmap canvas_;
    Bitmap brush_; // the brush picture at the last dab's side
    bool active_ = false;
};

} // namespace limner
