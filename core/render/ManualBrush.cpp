/*
 * Carries a hand-painted stroke from its dabs to a styled patch of the drawing. begin clears the
 * mask and copies the drawing to a canvas; each dab tints that canvas and lowers mask bytes, while
 * the drawing itself stays unchanged until finish. finish boxes in the lowered bytes, runs the
 * current style's region method on that box and blends the result through the mask, where 255
 * keeps the drawing and 0 takes the rendering. dab and finish do nothing without a begin. Mask,
 * canvas and brush stay allocated between strokes until release.
 */
#include "render/ManualBrush.h"

#include "imaging/Error.h"
#include "imaging/Geometry.h"
#include "imaging/RenderContext.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"
#include "resources/BuiltinPictures.h"
#include "styles/Chains.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace limner {

namespace {

constexpr int kTintBelow = 250; // the brush's light rim leaves the picture as it is

// Clips the half-open span [from, from + length) to [0, limit); 64-bit so that no position
// can overflow.
struct Span {
    int begin = 0, end = 0;
    bool empty() const { return begin >= end; }
};
// Clip(-3, 10, 5) gives 0..5. Callers find the matching start inside the brush or rendered picture
// as begin - from, here 3.
Span Clip(long long from, long long length, int limit) {
    const long long b = std::max<long long>(from, 0), e = std::min<long long>(from + length, limit);
    return b < e ? Span{int(b), int(e)} : Span{};
}

} // namespace

// ---- the mask --------------------------------------------------------------------------------

void BrushMask::reset(int width, int height) {
    if (width < 0 || height < 0)
        throw Error("the brush mask cannot have a negative size");
    const std::size_t size = std::size_t(width) * std::size_t(height);
    // The quick path relies on every mask write being reported through touch; an unreported one
    // would survive into the next stroke.
    if (width == width_ && height == height_ && bytes_.size() == size) {
        // Only what the last stroke wrote differs from 255.
        for (int y = touched_.top; y < touched_.bottom; ++y)
            std::memset(row(y) + touched_.left, 255, std::size_t(touched_.width()));
    } else {
        std::vector<std::uint8_t>(size, 255).swap(bytes_);
        width_ = width;
        height_ = height;
    }
    touched_ = {};
}

void BrushMask::release() {
    // Swapping with a temporary gives the memory back, whereas clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(bytes_);
    width_ = height_ = 0;
    touched_ = {};
}

int BrushMask::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw Error("brush mask position " + std::to_string(x) + ", " + std::to_string(y) + " is outside the mask");
    return row(y)[x];
}

void BrushMask::touch(const Rect& r) {
    // An empty rectangle is ignored, since joining it would stretch the touched area toward its
    // corner.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    if (touched_.width() <= 0 || touched_.height() <= 0) {
        touched_ = r;
        return;
    }
    // The union may take in pixels that no dab wrote. They still hold 255, so resetting them is
    // harmless and MaskBoundingBox trims them away.
    touched_ = {std::min(touched_.left, r.left), std::min(touched_.top, r.top), std::max(touched_.right, r.right),
                std::max(touched_.bottom, r.bottom)};
}

// ---- the brush --------------------------------------------------------------------------------

int BrushCursorSide(int zoom, int size) {
    // Zoom 100 and size 60 give 50, so the side is 51. The limits apply before the 1 is added,
    // which keeps the side within 17..251.
    const long long z = std::max<long long>(16, (long long)zoom * size / 120);
    return int(std::min<long long>(z, 250)) + 1;
}

Bitmap BrushPicture(int side) {
    if (side <= 0)
        throw Error("the brush must be at least one pixel wide");
    Bitmap k(side, side);
    ResampleBilinear(BuiltinPictures::instance().manualBrush(), k);
    return k;
}

Bitmap BrushPreviewPicture(int size, int strength) {
    size = std::clamp(size, kBrushMinSize, kBrushMaxSize);
    strength = std::clamp(strength, kBrushMinStrength, kBrushMaxStrength);
    Bitmap b = BrushPicture(size);
    for (int y = 0; y < b.height(); ++y) {
        std::uint8_t* p = b.row(y);
        for (std::size_t i = 0; i < b.stride(); ++i)
            p[i] = std::uint8_t(BrushCoverage(p[i], strength)); // lightened toward white
    }
    Bitmap preview(200, 200, kWhite);
    // Centres the brush on the 200 pixel square: size 60 is drawn from 70, 70.
    preview.draw(b, 100 - size / 2, 100 - size / 2);
    return preview;
}

void MarkBrushDab(Bitmap& picture, int left, int top, const Bitmap& brush, int strength, BrushMask& mask) {
    strength = std::clamp(strength, kBrushMinStrength, kBrushMaxStrength);
    // Clipped to the smaller of picture and mask, because the loop below writes to both with the
    // same coordinates.
    const Span xs = Clip(left, brush.width(), std::min(picture.width(), mask.width()));
    const Span ys = Clip(top, brush.height(), std::min(picture.height(), mask.height()));
    if (xs.empty() || ys.empty())
        return;
    std::array<std::uint8_t, 256> coverage;
    // The strength is fixed for the whole dab, so coverage is worked out once per level instead of
    // once per pixel.
    for (int level = 0; level < 256; ++level)
        coverage[std::size_t(level)] = std::uint8_t(BrushCoverage(level, strength));

    const int n = xs.end - xs.begin;
    for (int y = ys.begin; y < ys.end; ++y) {
        const std::uint8_t* k = brush.row(y - top) + 3 * (xs.begin - left);
        std::uint8_t* p = picture.row(y) + 3 * xs.begin;
        std::uint8_t* m = mask.row(y) + xs.begin;
        for (int x = 0; x < n; ++x, k += 3, p += 3) {
            const int kb = k[0], kg = k[1], kr = k[2];
            if (kr < kTintBelow) {
                // A brush pixel of 20 in all channels lifts red and blue to at least 130 and holds
                // green to at most 60, a purple tint. Since these are limits and not sums,
                // repeating the same dab does not deepen it. Brush values of 150 and above leave
                // red and blue alone.
                p[2] = std::uint8_t(std::max<int>(p[2], 150 - kr));
                p[1] = std::uint8_t(std::min<int>(p[1], 3 * kg));
                p[0] = std::uint8_t(std::max<int>(p[0], 150 - kb));
            }
            const std::uint8_t c = coverage[std::size_t(kr)];
            // The lowest value wins, so overlapping dabs neither add up nor depend on their order.
            if (c < m[x])
                m[x] = c;
        }
    }
    mask.touch({xs.begin, ys.begin, xs.end, ys.end});
}

// ---- the stroke's region ------------------------------------------------------------------------

Rect MaskBoundingBox(const BrushMask& mask) {
    const Rect& t = mask.touched();
    if (t.width() <= 0 || t.height() <= 0)
        return {};
    auto firstIn = [&](int y) {
        const std::uint8_t* r = mask.row(y);
        for (int x = t.left; x < t.right; ++x)
            if (r[x] < 255)
                return x;
        return -1;
    };
    int top = t.top;
    while (top < t.bottom && firstIn(top) < 0)
        ++top;
    if (top == t.bottom)
        return {};
    int bottom = t.bottom - 1;
    // Needs no bounds check: the search above found a marked pixel in row top, so the loop stops
    // there at the latest.
    while (firstIn(bottom) < 0)
        --bottom;
    int left = t.right, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* r = mask.row(y);
        const int first = firstIn(y);
        if (first < 0)
            continue;
        left = std::min(left, first);
        // Searches only to the right of the best column so far, as nothing further left could
        // widen the box.
        for (int x = t.right - 1; x > right; --x)
            if (r[x] < 255) {
                right = x;
                break;
            }
    }
    // The margin is cut at the mask's edges, so the box is also a valid region of a drawing of the
    // same size, which finish relies on.
    return {std::max(left - kBrushBoxMargin, 0), std::max(top - kBrushBoxMargin, 0),
            std::min(right + kBrushBoxMargin, mask.width()), std::min(bottom + kBrushBoxMargin, mask.height())};
}

void BlendThroughMask(Bitmap& drawing, const Bitmap& rendered, const BrushMask& mask, int left, int top) {
    // left and top place the corner of rendered in the drawing. The mask shares the drawing's
    // coordinates, so only rendered needs its index shifted.
    const Span xs = Clip(left, rendered.width(), std::min(drawing.width(), mask.width()));
    const Span ys = Clip(top, rendered.height(), std::min(drawing.height(), mask.height()));
    if (xs.empty() || ys.empty())
        return;
    const int n = xs.end - xs.begin;
    for (int y = ys.begin; y < ys.end; ++y) {
        std::uint8_t* d = drawing.row(y) + 3 * xs.begin;
        const std::uint8_t* p = rendered.row(y - top) + 3 * (xs.begin - left);
        const std::uint8_t* m = mask.row(y) + xs.begin;
        for (int x = 0; x < n; ++x, d += 3, p += 3) {
            const int keep = m[x];
            if (keep == 255)
                continue; // (255 c + 0) div 255 = c
            // With keep 128, a drawing value of 200 and a rendered 100 give (25600 + 12700) / 255
            // = 150.
            for (int c = 0; c < 3; ++c)
                d[c] = std::uint8_t((keep * d[c] + p[c] * (255 - keep)) / 255);
        }
    }
}

BrushOffset BrushSourceOffset(int sourceControlWidth, int sourceControlHeight, int drawingControlWidth,
                              int drawingControlHeight, int zoom) {
    // The offset applies only when the source control is smaller in both directions; otherwise it
    // is zero.
    if (zoom <= 0 || sourceControlWidth >= drawingControlWidth || sourceControlHeight >= drawingControlHeight)
        return {};
    // Half the difference between the controls, brought back from zoomed to picture pixels: widths
    // 400 and 600 at zoom 200 give 100 * 100 / 200 = 50.
    return {(drawingControlWidth - sourceControlWidth) / 2 * 100 / zoom,
            (drawingControlHeight - sourceControlHeight) / 2 * 100 / zoom};
}

PaneShift BrushAutoScroll(int px, int py, int pw, int ph, int left, int top, int width, int height) {
    constexpr int kBand = 50;
    // The step grows with the depth inside the 50 pixel band: py = 20 moves by 30 / 3 + 1 = 11.
    // The added 1 keeps the drawing moving at the band's very edge, where the division gives 0.
    PaneShift s{left, top, false};
    // Each step stops where the drawing's edge meets the pane's: no background is scrolled in.
    if (py < kBand && s.top < 0)
        s.top = std::min(s.top + (kBand - py) / 3 + 1, 0);
    if (px < kBand && s.left < 0)
        s.left = std::min(s.left + (kBand - px) / 3 + 1, 0);
    if (py > ph - kBand && s.top + height > ph)
        s.top = std::max(s.top - ((py - (ph - kBand)) / 3 + 1), ph - height);
    if (px > pw - kBand && s.left + width > pw)
        s.left = std::max(s.left - ((px - (pw - kBand)) / 3 + 1), pw - width);
    s.moved = s.left != left || s.top != top;
    return s;
}

void ProcessManualBrush(Bitmap& R, Bitmap& P, RenderContext& ctx) { RegionMethodOf(ctx.settings.style)(R, P, ctx); }

// ---- the stroke -------------------------------------------------------------------------------

void ManualBrushStroke::begin(const Bitmap& drawing) {
    mask_.reset(drawing.width(), drawing.height());
    // With the size unchanged the canvas memory is reused; the plain copy relies on equal widths
    // having equal strides.
    if (canvas_.width() == drawing.width() && canvas_.height() == drawing.height())
        std::memcpy(canvas_.data(), drawing.data(), drawing.stride() * std::size_t(drawing.height()));
    else
        canvas_ = drawing;
    active_ = true;
}

// Resamples only when the side changes. The returned reference is to the cached brush, so a call
// with another side, or release, replaces what it refers to.
const Bitmap& ManualBrushStroke::brushAt(int side) {
    if (brush_.width() != side)
        brush_ = BrushPicture(side);
    return brush_;
}

Rect ManualBrushStroke::dab(int x, int y, int size, int strength) {
    if (!active_)
        return {};
    const int s = BrushDabSide(std::clamp(size, kBrushMinSize, kBrushMaxSize));
    const int h = s / 2;
    // Far-off positions give empty spans and return before x - h is computed in int further down,
    // so that subtraction cannot overflow. With s = 61 and x = 10 the span -20..41 is clipped to
    // 0..41.
    const Span xs = Clip((long long)x - h, s, canvas_.width());
    const Span ys = Clip((long long)y - h, s, canvas_.height());
    if (xs.empty() || ys.empty())
        return {};
    MarkBrushDab(canvas_, x - h, y - h, brushAt(s), strength, mask_);
    return {xs.begin, ys.begin, xs.end, ys.end};
}

Rect ManualBrushStroke::finish(const Bitmap& source, Bitmap& drawing, BrushOffset offset, RenderContext& ctx) {
    if (!active_)
        return {};
    // Cleared before any rendering, so the stroke counts as ended even if a step below throws; the
    // next begin then resets the mask.
    active_ = false;
    Rect box;
    // If the drawing's size no longer matches the mask, the box stays empty and the drawing is
    // left as it is.
    if (drawing.width() == mask_.width() && drawing.height() == mask_.height())
        box = MaskBoundingBox(mask_);
    if (box.width() > 0 && box.height() > 0) {
        const Rect whole{0, 0, box.width(), box.height()};
        Bitmap R(box.width(), box.height());
        // The box is in drawing coordinates, and subtracting the offset turns it into source
        // coordinates: left 120 with offset 50 reads from 70.
        R.copyRect(whole, source,
                   {box.left - offset.x, box.top - offset.y, box.right - offset.x, box.bottom - offset.y});
        Bitmap P;
        // For this style P starts as the drawing's own pixels; for the others it starts as a copy
        // of the source region.
        if (ctx.settings.style == kMergeStyle) {
            P = Bitmap(box.width(), box.height());
            P.copyRect(whole, drawing, box);
        } else {
            P = R;
        }
        // Out of sight: nothing of the region is painted onto the pane or brings the dialog back.
        RenderContext region = ctx;
        region.showPartial = nullptr;
        region.showPreviewLine = nullptr;
        region.showDialog = nullptr;
        // R and P are only as large as the box, so the full drawing size is passed along
        // separately. These changes go to a copy and leave the caller's context alone.
        region.drawingWidth = drawing.width();
        region.drawingHeight = drawing.height();
        ProcessManualBrush(R, P, region);
        BlendThroughMask(drawing, P, mask_, box.left, box.top);
    } else {
        box = {};
    }
    // Passing the mask's own size takes the quick path, which clears just the touched part.
    mask_.reset(mask_.width(), mask_.height());
    return box;
}

// The mask and the tinted canvas keep their contents here; the next begin resets both.
void ManualBrushStroke::abandon() { active_ = false; }

// A later begin finds no matching sizes and allocates the buffers again.
void ManualBrushStroke::release() {
    mask_.release();
    canvas_ = Bitmap();
    brush_ = Bitmap();
    active_ = false;
}

} // namespace limner
