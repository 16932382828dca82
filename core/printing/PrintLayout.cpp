/*
 * Computes where a drawing lands on the dialog's small page preview and on the printed page, and
 * paints that preview. The preview size comes first: both rectangle functions need it, one as the
 * page it draws on, the other to convert offsets from preview pixels to printer pixels. The
 * functions keep no state, and a page or drawing without pixels gives an empty result, or 100 for
 * the full-page scale, before any division by its size.
 */
#include "printing/PrintLayout.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace limner {

namespace {

using i64 = std::int64_t;

// Results stay far inside int so that rectangles can still be moved and measured.
constexpr i64 kLimit = i64(1) << 30;

int Clamp(i64 v) { return int(std::clamp(v, -kLimit, kLimit)); }

bool HasPixels(const PrinterPage& page) { return page.width > 0 && page.height > 0; }

// The printer's pixels per percent of the drawing, at least 1 (a drawing over a hundred times
// the page would otherwise divide by zero).
i64 PagePercent(int pageSide, int drawingSide) { return std::max<i64>(1, i64(pageSide) * 100 / drawingSide); }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

int ResolutionFactor(int dpi) { return std::max(1, dpi / kScreenDpi); }

PreviewSize PreviewPageSize(const PrinterPage& page) {
    if (!HasPixels(page))
        return {};
    // Height in percent of width, held at 1 or more because the landscape case divides by it. A
    // 4960 x 7016 page gives 141, and 141 * 130 / 100 = 183.
    const i64 ratio = std::max<i64>(1, i64(page.height) * 100 / page.width);
    if (page.landscape)
        return {Clamp(i64(kPreviewPageSide) * 100 / ratio), kPreviewPageSide};
    return {kPreviewPageSide, Clamp(ratio * kPreviewPageSide / 100)};
}

Rect PreviewPictureRect(const PrinterPage& page, PreviewSize preview, int drawingWidth, int drawingHeight,
                        const PrintPlacement& placement) {
    if (!HasPixels(page) || drawingWidth <= 0 || drawingHeight <= 0)
        return {};
    const i64 kx = PagePercent(page.width, drawingWidth);
    const i64 ky = PagePercent(page.height, drawingHeight);
    const i64 fx = ResolutionFactor(page.dpiX), fy = ResolutionFactor(page.dpiY);
    // The steps truncate one after another, so regrouping them would move the picture. For a 4960
    // pixel wide page at 600 dpi, a preview 130 wide and a drawing 1000 wide at 100 %, kx is 496,
    // 13000 / 496 gives 26, and times fx = 6 the width is 156. The left edge is then (130 - 156) /
    // 2 = -13.
    const i64 pw = ((i64(preview.width) * 100 / kx) * fx * placement.scale) / 100;
    const i64 ph = ((i64(preview.height) * 100 / ky) * fy * placement.scale) / 100;
    const i64 px = (preview.width - pw) / 2 + placement.offsetX;
    const i64 py = (preview.height - ph) / 2 + placement.offsetY;
    return {Clamp(px), Clamp(py), Clamp(px + pw), Clamp(py + ph)};
}

int FullPageScale(const PrinterPage& page, int drawingWidth, int drawingHeight) {
    if (!HasPixels(page) || drawingWidth <= 0 || drawingHeight <= 0)
        return 100;
    const i64 fx = ResolutionFactor(page.dpiX), fy = ResolutionFactor(page.dpiY);
    // The divisor cannot be zero, since the factors are at least 1 and the drawing's sides were
    // checked above. A 1000 x 800 drawing on a 4960 pixel wide page at 600 dpi gives 496000 / 6000
    // = 82, less 5 = 77.
    const i64 scale = drawingWidth < drawingHeight ? i64(page.height) * 100 / (fy * drawingHeight) - 5
                                                   : i64(page.width) * 100 / (fx * drawingWidth) - 5;
    return int(std::clamp<i64>(scale, kMinPrintScale, kMaxPrintScale));
}

Rect PrintedPictureRect(const PrinterPage& page, PreviewSize preview, int pictureWidth, int pictureHeight,
                        const PrintPlacement& placement) {
    if (!HasPixels(page) || pictureWidth <= 0 || pictureHeight <= 0)
        return {};
    // The preview's offsets in page pixels, times 100.
    const i64 oxPage = preview.width > 0 ? i64(placement.offsetX) * page.width * 100 / preview.width : 0;
    const i64 oyPage = preview.height > 0 ? i64(placement.offsetY) * page.height * 100 / preview.height : 0;
    const i64 fx = ResolutionFactor(page.dpiX), fy = ResolutionFactor(page.dpiY);
    // The scale is applied and truncated before the 94 %. A picture 1000 wide at factor 6 and
    // scale 77 gives 4620, then 4342, and is centred on a 4960 pixel page at x = 309.
    const i64 w = ((i64(pictureWidth) * fx * placement.scale) / 100) * kPrintedPercent / 100;
    const i64 h = ((i64(pictureHeight) * fy * placement.scale) / 100) * kPrintedPercent / 100;
    // An offset of 10 on a preview 130 wide and a page 4960 wide is held as 38153, which moves the
    // picture by 381 printer pixels.
    const i64 x0 = (page.width - w) / 2 + oxPage / 100;
    const i64 y0 = (page.height - h) / 2 + oyPage / 100;
    return {Clamp(x0), Clamp(y0), Clamp(x0 + w), Clamp(y0 + h)};
}

std::optional<int> ParseScaleText(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.back() == '%')
        text = Trimmed(text.substr(0, text.size() - 1));
    // from_chars accepts a minus sign but no plus, so a leading plus has to be removed first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    i64 value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Characters left over, as in "12.5", make the whole text invalid. This test also works for
    // numbers too large for 64 bits, because from_chars still moves past all their digits; they
    // then end up at the nearest limit below.
    if (end != text.data() + text.size())
        return std::nullopt;
    if (error == std::errc::result_out_of_range)
        value = text.front() == '-' ? std::numeric_limits<i64>::min() : std::numeric_limits<i64>::max();
    else if (error != std::errc())
        return std::nullopt;
    return int(std::clamp<i64>(value, kMinPrintScale, kMaxPrintScale));
}

Bitmap RenderPreviewPage(const Bitmap& drawing, PreviewSize preview, const Rect& r) {
    if (preview.width <= 0 || preview.height <= 0)
        return {};
    Bitmap page(preview.width, preview.height);
    const int dw = r.width(), dh = r.height();
    if (drawing.empty() || dw <= 0 || dh <= 0)
        return page;
    // Only the visible part is visited; each page pixel's centre is mapped into the drawing.
    const int left = std::max(r.left, 0), right = std::min(r.right, preview.width);
    const int top = std::max(r.top, 0), bottom = std::min(r.bottom, preview.height);
    if (left >= right || top >= bottom)
        return page;
    const i64 sw = drawing.width(), sh = drawing.height();
    // The source column for each visible page column is worked out once and reused for every row.
    // Doubling the terms puts the sample at the pixel's centre without fractions: 4 drawing
    // columns shown in 2 page columns give 1 and 3. The last centre lies below the drawing's
    // width, so the index stays in range.
    std::vector<int> columns(std::size_t(right - left));
    for (int x = left; x < right; ++x)
        columns[std::size_t(x - left)] = int((2 * i64(x - r.left) + 1) * sw / (2 * i64(dw)));
    for (int y = top; y < bottom; ++y) {
        const int sy = int((2 * i64(y - r.top) + 1) * sh / (2 * i64(dh)));
        const std::uint8_t* in = drawing.row(sy);
        std::uint8_t* out = page.row(y) + std::size_t(left) * 3;
        for (const int sx : columns) {
            std::memcpy(out, in + std::size_t(sx) * 3, 3);
            out += 3;
        }
    }
    return page;
}

} // namespace limner
