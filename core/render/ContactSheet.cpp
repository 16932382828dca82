/*
 * Renders one crop of a picture in each listed style on several threads and lays the results out
 * as a labelled grid. MakeContactSheetInput prepares the input the threads share,
 * RenderContactTiles hands out the styles and delivers finished tiles under a lock, and
 * ComposeContactSheet draws them. Tiles and names are stored by style number, while the sheet's
 * cells follow the position in ContactSheetStyles(), so the two indices must not be mixed.
 * Stopping is cooperative: a cancel or a failed tile is noticed between tiles, at a render's check
 * points and again before delivery.
 */
#include "render/ContactSheet.h"

#include "finishing/FontRenderer.h"
#include "imaging/Error.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"
#include "render/RenderDriver.h"
#include "render/RenderEstimate.h"
#include "resources/BuiltinPictures.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

namespace limner {

namespace {

constexpr Colour kSheetBackground = MakeColour(244, 244, 242);
constexpr Colour kTileOutline = MakeColour(190, 190, 186);
constexpr Colour kMissingTile = MakeColour(222, 222, 218);
constexpr Colour kLabelColour = MakeColour(40, 40, 40);

// Measuring and drawing both take the font from here; if they used different fonts, wrapping and
// centring would no longer match the drawn text.
FontChoice LabelFont() {
    FontChoice f;
    f.pointSize = ContactSheetLayout::kLabelPoints;
    return f;
}

int TextWidth(const std::string& text) { return MeasureText(text, LabelFont()).width; }

} // namespace

Bitmap CentredCrop(const Bitmap& picture, int size) {
    const int w = std::min(picture.width(), size), h = std::min(picture.height(), size);
    // Each half is truncated separately: a width of 501 with size 200 gives 250 - 100 = 150, so
    // columns 150 to 349 are taken. On an axis no longer than size this value could be negative,
    // so the next line uses 0 there.
    const int x = picture.width() / 2 - size / 2, y = picture.height() / 2 - size / 2;
    const int left = picture.width() > size ? x : 0, top = picture.height() > size ? y : 0;
    Bitmap crop(w, h);
    crop.copyRect({0, 0, w, h}, picture, {left, top, left + w, top + h});
    return crop;
}

ContactSheetInput MakeContactSheetInput(const Bitmap& picture, const Bitmap* drawing, int size, std::uint32_t seed) {
    if (picture.empty())
        throw Error("there is no picture to show in every style");
    ContactSheetInput in;
    in.source = CentredCrop(picture, size);
    // Equal sizes give both crops the same origin, so a pixel of one lies over the same pixel of
    // the other when they are merged.
    const bool sameSize = drawing && drawing->width() == picture.width() && drawing->height() == picture.height();
    in.drawing = sameSize ? CentredCrop(*drawing, size) : in.source;
    in.means = ComputeChannelMeans(picture);
    in.seed = seed;
    return in;
}

const std::vector<int>& ContactSheetStyles() {
    // Built on the first call and then shared; C++ makes this initialisation thread-safe. List
    // rows with a negative style are skipped, as they name nothing to render.
    static const std::vector<int> styles = [] {
        std::vector<int> s;
        for (const ListRow& row : StyleListRows())
            if (row.style >= 0)
                s.push_back(row.style);
        return s;
    }();
    return styles;
}

namespace {

// A tile whose render stops at the first check point where stopped() holds.
template <class StopTest>
bool RenderTile(const ContactSheetInput& in, int style, const StopTest& stopped, Bitmap& tile) {
    // Settings, generator and state are local to the call, so tiles rendered at the same time
    // share only the input, and a tile's random sequence does not depend on which thread runs it
    // or when.
    const StyleSettings settings = DefaultStyleSettings(style);
    Rng rng(in.seed);
    RenderState state;
    RenderContext ctx(settings, rng, state);
    ctx.pictures = &BuiltinPictures::instance();
    ctx.sourceMeans = in.means;
    ctx.threads = 1; // the tiles themselves share out the cores
    // The caller's flag reaches this render's own CancelRequested at every check point.
    ctx.yield = [&stopped, &state] {
        if (stopped())
            state.cancelRequested = true;
    };
    if (stopped())
        return false;
    tile = style == kMergeStyle ? in.drawing : in.source;
    // A style may end its own run early (Emergence stops after many rejected patches, as it
    // does in the window): what it drew is the tile. Only our flag makes a tile unusable.
    RenderFullSize(in.source, tile, ctx);
    // Asked again after the render because a stop may have cut it short. A tile that was finished
    // just before the flag rose is given up too.
    return !stopped();
}

} // namespace

bool RenderContactTile(const ContactSheetInput& in, int style, const std::atomic<bool>& cancel, Bitmap& tile) {
    // Relaxed order is enough: the flag only says stop and publishes no other data.
    return RenderTile(in, style, [&cancel] { return cancel.load(std::memory_order_relaxed); }, tile);
}

bool RenderContactTiles(const ContactSheetInput& in, int jobs, const std::atomic<bool>& cancel,
                        const std::function<void(int style, Bitmap&& tile)>& tileDone) {
    std::vector<int> order = ContactSheetStyles();
    const double pixels = double(in.source.width()) * in.source.height();
    // Styles with equal estimates keep their list order.
    std::stable_sort(order.begin(), order.end(), [pixels](int a, int b) {
        return ReferenceRenderSeconds(a, pixels) > ReferenceRenderSeconds(b, pixels);
    });

    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false}; // a tile failed: the others stop too
    // Passed to each render as its stop test, so a failure in one thread also interrupts renders
    // already running in the others.
    auto stopped = [&] { return cancel.load(std::memory_order_relaxed) || failed.load(std::memory_order_relaxed); };
    std::mutex doneLock;
    std::size_t done = 0;
    std::exception_ptr failure;
    auto work = [&] {
        // The atomic increment gives each index to exactly one thread; a thread ends when the
        // indices run out or a stop is seen.
        for (std::size_t k = next++; k < order.size() && !stopped(); k = next++) {
            try {
                Bitmap tile;
                if (!RenderTile(in, order[k], stopped, tile))
                    return;
                const std::lock_guard lock(doneLock);
                // The flag may have risen while this thread waited for the lock. Testing it under
                // the lock keeps a tile from being delivered after another thread has recorded a
                // failure.
                if (stopped())
                    return;
                tileDone(order[k], std::move(tile));
                ++done;
            } catch (...) {
                // Errors thrown by tileDone arrive here as well. Unwinding has already released
                // the lock taken in the try block, so locking again cannot deadlock. Only the
                // first exception is kept.
                const std::lock_guard lock(doneLock);
                if (!failure)
                    failure = std::current_exception();
                failed = true;
                return;
            }
        }
    };
    std::vector<std::thread> helpers;
    // The calling thread counts as one: 8 jobs start 7 helpers, and 0 or less still leaves the
    // caller working. More threads than styles would have nothing to do.
    const int threads = std::clamp(jobs, 1, int(order.size()));
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers)
        t.join();
    // Read only after the joins, when no thread can still write failure or done.
    if (failure)
        std::rethrow_exception(failure);
    // Counts deliveries instead of reading the flag, so a cancel that comes after the last tile
    // still returns true.
    return done == order.size();
}

ContactSheetLayout::ContactSheetLayout(int size) : tileSize(size) {
    lineHeight = MeasureText("Ag", LabelFont()).height;
    // Rounds up so a partly filled last row gets its space: 27 styles give (27 + 6) / 7 = 4 rows.
    // At tile size 200 the width is 32 + 1400 + 96 = 1528.
    const int rows = (int(ContactSheetStyles().size()) + kColumns - 1) / kColumns;
    const int cellHeight = tileSize + kLabelGap + kLabelLines * lineHeight;
    width = 2 * kMargin + kColumns * tileSize + (kColumns - 1) * kGap;
    height = 2 * kMargin + rows * cellHeight + (rows - 1) * kGap;
}

Rect ContactSheetLayout::tileSquare(int index) const {
    const int column = index % kColumns, row = index / kColumns;
    // Must stay the same formula as in the constructor, or the last rows would no longer fit the
    // sheet's height.
    const int cellHeight = tileSize + kLabelGap + kLabelLines * lineHeight;
    // At tile size 200, index 9 is column 2, row 1, so x = 16 + 2 * 216 = 448.
    const int x = kMargin + column * (tileSize + kGap), y = kMargin + row * (cellHeight + kGap);
    return {x, y, x + tileSize, y + tileSize};
}

Rect ContactSheetLayout::labelArea(int index) const {
    const Rect square = tileSquare(index);
    return {square.left, square.bottom + kLabelGap, square.right, square.bottom + kLabelGap + kLabelLines * lineHeight};
}

std::vector<std::string> WrapLabel(const std::string& text, int width, int lines) {
    std::vector<std::string> words;
    for (std::size_t start = 0; start < text.size();) {
        // Without a further space, find returns npos and the minimum turns it into the text's end.
        // Repeated spaces add no empty words.
        const std::size_t space = std::min(text.find(' ', start), text.size());
        if (space > start)
            words.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    std::vector<std::string> out;
    std::size_t w = 0;
    while (w < words.size() && int(out.size()) < lines) {
        // The first word of a line is taken without measuring, so each pass uses up at least one
        // word even when that word is wider than the line.
        std::string line = words[w++];
        while (w < words.size() && TextWidth(line + ' ' + words[w]) <= width)
            line += ' ' + words[w++];
        out.push_back(line);
    }
    // Happens for a text without words or when no lines are allowed; back() below needs at least
    // one line.
    if (out.empty())
        return out;
    // Whatever is left over, or a single word too wide, ends the last line in an ellipsis.
    std::string& last = out.back();
    const bool rest = w < words.size();
    if (rest || TextWidth(last) > width) {
        const std::string ellipsis = "\xE2\x80\xA6";
        std::string cut = rest ? last + ' ' : last;
        while (!cut.empty() && TextWidth(cut + ellipsis) > width) {
            cut.pop_back();
            while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80)
                cut.pop_back(); // never split a character
        }
        // Puts the ellipsis directly after the last word kept.
        while (!cut.empty() && cut.back() == ' ')
            cut.pop_back();
        last = cut + ellipsis;
    }
    return out;
}

Bitmap ComposeContactSheet(const std::vector<Bitmap>& tiles, const std::vector<std::string>& names, int tileSize) {
    const ContactSheetLayout layout(tileSize);
    Bitmap sheet(layout.width, layout.height, kSheetBackground);
    const std::vector<int>& styles = ContactSheetStyles();
    for (std::size_t i = 0; i < styles.size(); ++i) {
        const std::size_t style = std::size_t(styles[i]);
        const Rect square = layout.tileSquare(int(i));
        // A style beyond the end of the vector is treated like an empty tile, so a partly filled
        // set can still be composed.
        const Bitmap* tile = style < tiles.size() && !tiles[style].empty() ? &tiles[style] : nullptr;
        const int w = tile ? std::min(tile->width(), tileSize) : tileSize;
        const int h = tile ? std::min(tile->height(), tileSize) : tileSize;
        // A tile smaller than its square is centred: 120 pixels wide in 200 starts 40 pixels in.
        const int x = square.left + (tileSize - w) / 2, y = square.top + (tileSize - h) / 2;
        // Filled one pixel larger on each side and then covered by the tile, which leaves a
        // one-pixel outline. The order of the two fills matters.
        sheet.fillRect({x - 1, y - 1, x + w + 1, y + h + 1}, kTileOutline);
        if (tile)
            sheet.copyRect({x, y, x + w, y + h}, *tile, {0, 0, w, h});
        else
            sheet.fillRect({x, y, x + w, y + h}, kMissingTile);

        const Rect label = layout.labelArea(int(i));
        const std::string name = style < names.size() ? names[style] : std::string();
        int top = label.top;
        for (const std::string& line : WrapLabel(name, tileSize, ContactSheetLayout::kLabelLines)) {
            const int left = label.left + (tileSize - TextWidth(line)) / 2;
            DrawText(sheet, left, top, line, LabelFont(), kLabelColour);
            top += layout.lineHeight;
        }
    }
    return sheet;
}

std::vector<std::string> EnglishStyleNames() {
    const std::vector<std::string> rows = EnglishListRowTexts();
    std::vector<std::string> names(static_cast<std::size_t>(kStyleCount));
    // The texts are in list-row order, so RowOfStyle translates each style number to its row.
    for (int style = 0; style < kStyleCount; ++style)
        names[std::size_t(style)] = rows[std::size_t(RowOfStyle(style))];
    return names;
}

Bitmap RenderContactSheet(const Bitmap& picture, int tileSize, int jobs, std::uint32_t seed) {
    const ContactSheetInput in = MakeContactSheetInput(picture, nullptr, tileSize, seed);
    std::vector<Bitmap> tiles(static_cast<std::size_t>(kStyleCount));
    const std::atomic<bool> never{false};
    // The vector already has its full size, so storing a tile never moves the others. The result
    // can be ignored because this flag is never set, and a failed tile arrives as an exception.
    RenderContactTiles(in, jobs, never, [&tiles](int style, Bitmap&& tile) { tiles[std::size_t(style)] = std::move(tile); });
    return ComposeContactSheet(tiles, EnglishStyleNames(), tileSize);
}

} // namespace limner
