#pragma once

// The style overview: one picture rendered in every style at the style's defaults, as tiles on
// worker threads, and the sheet that lays them out in the style list's order with their names.
//
// A tile is a centred crop of the picture, rendered full size: it shows each style at the scale
// the real drawing will have (stroke widths, dot and brush sizes are in pixels), and it matches
// the parameters dialog's preview, which is a 1:1 crop as well.

#include "imaging/Bitmap.h"
#include "imaging/ChannelMeans.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace limner {

constexpr int kContactTileSize = 200;
constexpr int kContactTileMinimum = 32;
constexpr int kContactTileMaximum = 1000;

// What every tile starts from; read-only while the tiles render.
struct ContactSheetInput {
    Bitmap source;          // the centred crop of the picture
    Bitmap drawing;         // the same crop of the drawing, read by the merge style
    ChannelMeans means;     // of the whole picture, as its full-size render sees them
    std::uint32_t seed = 0; // each tile's generator starts here
};

// size x size pixels around the picture's centre (origin width div 2 - size div 2, as the
// preview's), or the whole of an axis shorter than size.
Bitmap CentredCrop(const Bitmap& picture, int size);

// The crops and means of a picture. `drawing` is used when it has the picture's size (merge
// blends the two); otherwise merge blends the picture with itself.
ContactSheetInput MakeContactSheetInput(const Bitmap& picture, const Bitmap* drawing, int size, std::uint32_t seed);

// The 27 styles in the order of the style list, its groups one after another.
const std::vector<int>& ContactSheetStyles();

// One tile: the style at its defaults rendered full size on the crop, on the calling thread
// alone, with its own generator and flags. Returns false, with the tile unusable, when `cancel`
// turned true (it is read at every check point of the render).
bool RenderContactTile(const ContactSheetInput& in, int style, const std::atomic<bool>& cancel, Bitmap& tile);

// Every style's tile on `jobs` threads (the calling one among them), the slowest styles first so
// the threads finish together. tileDone(style, tile) runs on the thread that made the tile, one
// call at a time. Returns false when cancelled. An error in a tile stops the others and is
// rethrown here once every thread has finished. The tiles never depend on `jobs`.
bool RenderContactTiles(const ContactSheetInput& in, int jobs, const std::atomic<bool>& cancel,
                        const std::function<void(int style, Bitmap&& tile)>& tileDone);

// Where the tiles go on a sheet: seven columns of cells, each a tile square with its name below.
struct ContactSheetLayout {
    static constexpr int kColumns = 7;
    static constexpr int kMargin = 16;
    static constexpr int kGap = 16;
    static constexpr int kLabelGap = 5;
    static constexpr int kLabelPoints = 9;
    static constexpr int kLabelLines = 2;

    int tileSize = kContactTileSize;
    int lineHeight = 0;
    int width = 0, height = 0;

    explicit ContactSheetLayout(int tileSize);
    // The square of the cell at `index` (the position in ContactSheetStyles()).
    Rect tileSquare(int index) const;
    // The label area below it.
    Rect labelArea(int index) const;
};

// A name broken at spaces into at most `lines` lines no wider than `width` pixels in the
// label font; what does not fit ends in an ellipsis.
std::vector<std::string> WrapLabel(const std::string& text, int width, int lines);

// The sheet: the tiles (indexed by style; an empty one shows as a grey square) in the list's
// order, each centred in its square with a thin outline, its name (indexed by style) below.
Bitmap ComposeContactSheet(const std::vector<Bitmap>& tilesByStyle, const std::vector<std::string>& namesByStyle,
                           int tileSize);

// The English style names as the list shows them, indexed by style.
std::vector<std::string> EnglishStyleNames();

// The whole sheet of a picture: its crops rendered on `jobs` threads and laid out with the
// English names.
Bitmap RenderContactSheet(const Bitmap& picture, int tileSize, int jobs, std::uint32_t seed);

} // namespace limner
