#pragma once

#include "imaging/Bitmap.h"

#include <optional>
#include <string_view>

namespace limner {

// Where the drawing goes on the printed page and on the small page preview of the print dialog.
// All divisions truncate toward zero; products are taken in 64 bits.

constexpr int kScreenDpi = 96;          // the dialog's own pixels per inch
constexpr int kMinPrintScale = 5;       // scale in percent
constexpr int kMaxPrintScale = 1000;
constexpr int kMaxPrintOffset = 200;    // offsets in preview pixels, -200 .. 200
constexpr int kPreviewPageSide = 130;   // the short side of the preview page
constexpr int kPrintedPercent = 94;     // the printed picture is 94 % of what the preview shows

// The printable area in printer pixels (it follows the orientation) and the resolutions.
struct PrinterPage {
    int width = 0, height = 0;
    int dpiX = 0, dpiY = 0;
    bool landscape = false;
};

// The user's choices: scale in percent and the offsets in preview pixels.
struct PrintPlacement {
    int scale = 100;
    int offsetX = 0, offsetY = 0;
};

struct PreviewSize {
    int width = 0, height = 0;
    friend constexpr bool operator==(const PreviewSize&, const PreviewSize&) = default;
};

// Printer pixels per dialog pixel: dpi div 96, but at least 1 so that a printer under 96 dpi
// still prints the picture and "Full page" has something to divide by.
int ResolutionFactor(int dpi);

// The page preview: 130 pixels on the short side of the orientation, the other side following
// the page's ratio in whole percent (A4 portrait: 130 x 183; landscape: 185 x 130). An empty
// page gives an empty preview.
PreviewSize PreviewPageSize(const PrinterPage& page);

// The drawing's rectangle on the preview page (it may reach outside it). Empty when the page or
// the drawing has no pixels.
Rect PreviewPictureRect(const PrinterPage& page, PreviewSize preview, int drawingWidth, int drawingHeight,
                        const PrintPlacement& placement);

// "Full page": the scale that fits the drawing to the page, by its height when it is taller than
// wide, otherwise by its width, minus 5, within 5 .. 1000.
int FullPageScale(const PrinterPage& page, int drawingWidth, int drawingHeight);

// The picture's rectangle on the printed page, in printer pixels: the preview's offsets carried
// over in proportion to the page, the size fx (fy) x scale % x 94 % per drawing pixel. Empty
// when the page or the picture has no pixels.
Rect PrintedPictureRect(const PrinterPage& page, PreviewSize preview, int pictureWidth, int pictureHeight,
                        const PrintPlacement& placement);

// A typed scale: the number before a final "%", or the whole text, surrounding blanks ignored,
// held within 5 .. 1000. Nothing when the text is not a whole number.
std::optional<int> ParseScaleText(std::string_view text);

// The preview page: white, with the drawing stretched (nearest pixel) into pictureRect, clipped
// to the page.
Bitmap RenderPreviewPage(const Bitmap& drawing, PreviewSize preview, const Rect& pictureRect);

} // namespace limner
