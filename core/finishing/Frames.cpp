/*
 * Puts a picture frame or a panelled border around a finished drawing and paints a small schematic
 * of the chosen style. For a picture frame, the light opening is measured before any colours
 * change, the scale follows from the opening's size, and the drawing is laid into the scaled
 * picture. The triptych instead cuts the drawing into three panels on a plain canvas. The framing
 * functions keep no state and replace the drawing with a newly built bitmap.
 */
#include "finishing/Frames.h"

#include "imaging/Canvas.h"
#include "imaging/Error.h"
#include "imaging/Geometry.h"
#include "imaging/PixelMath.h"
#include "parameters/StyleSettings.h"
#include "resources/BuiltinPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace limner {

namespace {

// The test compares whole packed numbers with blue in the top byte, so blue decides almost alone:
// blue 211 or more is light whatever the rest, blue 210 needs green 240 or more, and less blue is
// dark. Pure yellow therefore counts as dark.
constexpr std::uint32_t kLightAbove = 13823999; // 0xD2EFFF

// Pixels are three bytes in the order blue, green, red. x and y are not checked, so callers keep
// them inside the bitmap.
std::uint32_t PackedAt(const Bitmap& b, int x, int y) {
    const std::uint8_t* p = b.row(y) + std::size_t(x) * 3;
    return std::uint32_t(p[2]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[0]) << 16);
}

bool Light(const Bitmap& b, int x, int y) { return PackedAt(b, x, y) > kLightAbove; }

// Adds the offsets to every pixel, each channel clamped.
void OffsetColours(Bitmap& b, int red, int green, int blue) {
    for (int y = 0; y < b.height(); ++y) {
        std::uint8_t* p = b.row(y);
        for (int x = 0; x < b.width(); ++x, p += 3) {
            p[0] = ClampByte(p[0] + blue);
            p[1] = ClampByte(p[1] + green);
            p[2] = ClampByte(p[2] + red);
        }
    }
}

void CopyPixel(Bitmap& b, int toX, int toY, int fromX, int fromY) {
    std::copy_n(b.row(fromY) + std::size_t(fromX) * 3, 3, b.row(toY) + std::size_t(toX) * 3);
}

// The outermost light pixels of the opening take the colour of the moulding next to them. The
// drawing is laid in from the first light pixel, but the scaled frame blends that pixel into its
// dark neighbour over the pixels just outside the drawing, which would leave a light seam along
// the top and left of the opening; one pixel more of moulding keeps that blend dark.
void SealOpening(Bitmap& f, const FrameOpening& o) {
    const int fw = f.width(), fh = f.height();
    // This undoes the -3 in MeasureFrameOpening: with a width of 400 and the last light column at
    // 350, right was stored as 47, and 400 - 47 - 3 gives 350 again.
    const int right = fw - o.right - 3, bottom = fh - o.bottom - 3; // last light column and row
    const int y0 = std::max(o.top, 0), y1 = std::min(bottom, fh - 1);
    const int x0 = std::max(o.left, 0), x1 = std::min(right, fw - 1);
    for (int y = y0; y <= y1; ++y) {
        // Light is tested again on every row because only the middle row was measured. A margin of
        // 0 has no moulding column to copy from.
        if (o.left > 0 && Light(f, o.left, y))
            CopyPixel(f, o.left, y, o.left - 1, y);
        if (o.right > 0 && right + 1 < fw && right >= 0 && Light(f, right, y))
            CopyPixel(f, right, y, right + 1, y);
    }
    for (int x = x0; x <= x1; ++x) {
        if (o.top > 0 && Light(f, x, o.top))
            CopyPixel(f, x, o.top, x, o.top - 1);
        if (o.bottom > 0 && bottom + 1 < fh && bottom >= 0 && Light(f, x, bottom))
            CopyPixel(f, x, bottom, x, bottom + 1);
    }
}

} // namespace

// The parameter order is left, top, bottom, right, unlike a Rect. The nearer edge sets the shade:
// dx = 5, dy = 2 lowers each channel by 64, and the diagonal dx = dy = 4 by 48. Distances count
// from the given edges even where the loops are clipped to the picture.
void ShadePanelEdges(Bitmap& picture, int left, int top, int bottom, int right) {
    const int x0 = std::max(left, 0), x1 = std::min(right, picture.width());
    const int y0 = std::max(top, 0), y1 = std::min(bottom, picture.height());
    for (int y = y0; y < y1; ++y) {
        const int dy = y - top;
        std::uint8_t* r = picture.row(y);
        // Only the first 11 columns and rows can be darkened.
        const int xEnd = dy <= 10 ? x1 : std::min(x1, left + 11);
        for (int x = x0; x < xEnd; ++x) {
            const int dx = x - left;
            int shade = 0;
            if (dy <= 10 && dy < dx)
                shade = (10 - dy) * 8;
            else if (dx <= 10 && dy >= dx)
                shade = (10 - dx) * 8;
            if (shade == 0)
                continue;
            std::uint8_t* p = r + x * 3;
            for (int k = 0; k < 3; ++k)
                p[k] = std::uint8_t(std::max(0, p[k] - shade));
        }
    }
}

// Each side starts a quarter of the way in on a middle line and walks outwards while the next
// pixel is light, so a dark spot on that line ends the walk early.
FrameOpening MeasureFrameOpening(const Bitmap& f) {
    FrameOpening o;
    const int fw = f.width(), fh = f.height();
    if (fw == 0 || fh == 0)
        return o;
    const int y0 = fh / 2, x0 = fw / 2;

    int x = fw / 4;
    if (Light(f, x, y0)) {
        while (x > 0 && Light(f, x - 1, y0))
            --x;
        o.left = x;
    }
    x = fw - fw / 4;
    if (x < fw && Light(f, x, y0)) {
        while (x < fw - 1 && Light(f, x + 1, y0))
            ++x;
        // The 3 makes the opening two pixels wider than the light span: light columns 50 to 350 of
        // 400 are 301, while 400 - (50 + 47) is 303.
        o.right = fw - x - 3;
    }
    int y = fh / 4;
    if (Light(f, x0, y)) {
        while (y > 0 && Light(f, x0, y - 1))
            --y;
        o.top = y;
    }
    y = fh - fh / 4;
    if (y < fh && Light(f, x0, y)) {
        while (y < fh - 1 && Light(f, x0, y + 1))
            ++y;
        o.bottom = fh - y - 3;
    }
    return o;
}

void AddFramePicture(Bitmap& drawing, const Bitmap& framePicture, bool coloured, const FrameSettings& frame) {
    if (framePicture.empty())
        throw Error("the frame picture is empty");
    Bitmap f = framePicture;
    const int w = drawing.width(), h = drawing.height();
    if (w < h && f.height() < f.width())
        Rotate90(f, 90);
    const FrameOpening o = MeasureFrameOpening(f);
    const std::int64_t openW = f.width() - (o.left + o.right), openH = f.height() - (o.top + o.bottom);
    // Each direction has its own scale, so the frame may be stretched unevenly. For w = 600 and
    // openW = 303, m is 39603; a picture 400 wide becomes 792 and a left margin of 50 becomes 99.
    // The divisors stay positive, since each margin is at most a quarter of its side.
    const std::int64_t m = std::int64_t(w) * 20000 / openW;
    const std::int64_t n = std::int64_t(h) * 20000 / openH;
    // Sealing tests for light pixels, so it runs before the offsets change the colours; the copied
    // moulding pixels then get the offsets too.
    SealOpening(f, o);
    if (coloured)
        OffsetColours(f, frame.redOffset, frame.greenOffset, frame.blueOffset);

    const std::int64_t rw = std::int64_t(f.width()) * m / 20000;
    const std::int64_t rh = std::int64_t(f.height()) * n / 20000 - 1;
    CheckPictureSize(rw, std::max<std::int64_t>(rh, 0));
    Bitmap r(int(rw), int(std::max<std::int64_t>(rh, 0)));
    ResampleBilinear(f, r);
    r.draw(drawing, int(o.left * m / 20000), int(o.top * n / 20000));
    drawing = std::move(r);
}

void AddFrame(Bitmap& drawing, int number, const FrameSettings& frame) {
    AddFramePicture(drawing, BuiltinPictures::instance().realisticFramePicture(number), false, frame);
}

void AddColorFrame(Bitmap& drawing, int number, const FrameSettings& frame) {
    AddFramePicture(drawing, BuiltinPictures::instance().colouredFramePicture(number), true, frame);
}

void MakeTriptych(Bitmap& drawing, int margin, const FrameSettings& frame) {
    const int s = frame.panelSpacing;
    const int w = drawing.width(), h = drawing.height();
    const int p = w / 3, half = margin / 2;
    // With w = 301, spacing 10 and margin 20 the panels are 100 wide and start at 10, 120 and 230;
    // the canvas is 340 wide, which leaves 10 on the right.
    const std::int64_t rw = std::int64_t(w) + 2 * std::int64_t(s) + margin - 1;
    const std::int64_t rh = std::int64_t(h) + margin;
    CheckPictureSize(std::max<std::int64_t>(rw, 0), std::max<std::int64_t>(rh, 0));
    Bitmap r(int(std::max<std::int64_t>(rw, 0)), int(std::max<std::int64_t>(rh, 0)), frame.fillColour);
    r.setBrush(frame.fillColour);
    for (int k = 0; k < 3; ++k) {
        const int left = half + k * (p + s);
        r.copyRect({left, half, left + p, half + h - 1}, drawing, {k * p, 0, k * p + p, h - 1});
        ShadePanelEdges(r, left, half, half + h, left + p);
    }
    drawing = std::move(r);
}

namespace {

// The darker pixel nearest the opening's corner: on column 180 from the bottom up, on row 180
// from the right leftward (0 when there is none).
Point OpeningCorner(const Bitmap& image) {
    Point corner;
    // Coming from inside the opening, the first dark pixel is the inner edge of the moulding. Both
    // scans read column or row 180 unchecked, so the image must be larger than 180 each way.
    for (int y = image.height() - 1; y >= 0; --y)
        if (PackedAt(image, 180, y) < kLightAbove + 1) {
            corner.y = y;
            break;
        }
    for (int x = image.width() - 1; x >= 0; --x)
        if (PackedAt(image, x, 180) < kLightAbove + 1) {
            corner.x = x;
            break;
        }
    return corner;
}

} // namespace

Bitmap FrameSchematic(const FrameSettings& frame, const Bitmap& previewPicture) {
    constexpr Colour kGrey = MakeColour(128, 128, 128);
    Bitmap image(200, 200, kWhite);
    Canvas canvas(image);
    const int margin = frame.margin;
    switch (frame.style) {
    case 2:
    case 3: {
        const BuiltinPictures& pictures = BuiltinPictures::instance();
        const Bitmap& picture = frame.style == 2 ? pictures.realisticFramePicture(frame.realisticPicture)
                                                 : pictures.colouredFramePicture(frame.colouredPicture);
        // Stretched to 700 x 700 on a 200 x 200 image, so just the picture's top-left part shows.
        canvas.StretchDraw({0, 0, 700, 700}, picture);
        // Found before the offsets are added, as they could move pixels across the light
        // threshold.
        const Point corner = OpeningCorner(image);
        if (frame.style == 3)
            OffsetColours(image, frame.redOffset, frame.greenOffset, frame.blueOffset);
        canvas.FillRect({corner.x, corner.y, 200, 200}, frame.fillColour);
        canvas.Draw(corner.x + margin, corner.y + margin, previewPicture);
        break;
    }
    case 4: {
        image.fill(frame.fillColour >= 10648000 ? kGrey : kWhite);
        // Roughly the triptych's size for a 200 x 200 drawing, reduced to fit the image. Margin 20
        // and spacing 10 give 260 x 240, so u is 184 / 2 = 92 and the band runs from row 8 to 192.
        const int bw = 2 * margin + 200 + 2 * frame.panelSpacing, bh = 2 * margin + 200;
        Rect band;
        if (bw >= bh) {
            const int u = int(std::floor(double(bh) / double(bw) * 200.0)) / 2;
            band = {0, 100 - u, 200, 100 + u};
        } else {
            const int u = int(std::floor(double(bw) / double(bh) * 200.0)) / 2;
            band = {100 - u, 0, 100 + u, 200};
        }
        canvas.FillRect(band, frame.fillColour);
        Bitmap triptych = previewPicture;
        MakeTriptych(triptych, margin, frame);
        canvas.StretchDraw(band, triptych);
        break;
    }
    default: {
        image.fill(kGrey);
        canvas.FillRect({2, 2, 200, margin + 2}, frame.fillColour);
        canvas.FillRect({2, 2, margin / 2 + 2, 200}, frame.fillColour);
        canvas.Draw(margin, margin, previewPicture);
        if (frame.style == 1) {
            canvas.setPen(frame.lineColour, 1);
            canvas.Line(margin - 2, margin - 2, 200, margin - 2);
            canvas.Line(margin - 2, margin - 2, margin - 2, 200);
        }
        break;
    }
    }
    canvas.FrameRect({0, 0, 200, 200}, kBlack);
    canvas.FrameRect({1, 1, 199, 199}, kBlack);
    return image;
}

} // namespace limner
