/*
 * Draws ink hatching by cutting nine tiles from one picture and picking a tile for each flat pixel
 * of src by its brightness. The picture is first blurred, brightened and saturated in place, and
 * tones and outlines are both read from that changed copy. Outline pixels bypass the tiles and get
 * a computed grey. Softening comes before the paper, so the paper grain itself is not blurred, and
 * a cancel skips both.
 */
#include "styles/PenAndInkSketch.h"

#include "imaging/Bitmap.h"
#include "imaging/Geometry.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelAdjust.h"
#include "imaging/PixelMath.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"
#include "styles/SketchSupport.h"
#include "styles/StylePictures.h"

#include <array>
#include <cstdlib>

namespace limner {

namespace {

constexpr int kTileWidth = 100, kTileHeight = 200, kTileCount = 9;

// Paper strength of this style: 128, 256 or 512, twice the shared finishing step's.
int InkPaperStrength(int index) {
    switch (index) {
    case 0: return 128;
    case 2: return 512;
    default: return 256;
    }
}

} // namespace

void PenAndInkSketch(Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    ctx.rng.setSeed(1969);
    const int w = src.width(), h = src.height();
    dst = Bitmap(w, h, kWhite);

    std::array<Bitmap, kTileCount> tiles;
    const Bitmap& hatching = PicturesOf(ctx).hatchingPicture();
    for (int k = 0; k < kTileCount; ++k) {
        tiles[std::size_t(k)] = Bitmap(kTileWidth, kTileHeight, kWhite);
        CopyImageTile(hatching, tiles[std::size_t(k)], kTileWidth, kTileHeight, k % 3, k / 3);
    }

    BoxBlur3x3(src);
    AdjustBrightness(src, 10);
    AdjustSaturation(src, 25, &ctx);

    const StyleSettings& st = ctx.settings;
    const int threshold = st.slot(0), intensity = st.slot(1), shift = st.slot(3) - 127;
    for (int i = 1; i <= h - 1; ++i) {
        ctx.ReportProgress(i - 1, h - 2, 1, 1);
        if (!ctx.preview())
            ctx.Yield();
        if (ctx.CancelRequested())
            return;
        std::array<const std::uint8_t*, kTileCount> tileRows;
        for (int k = 0; k < kTileCount; ++k)
            tileRows[std::size_t(k)] = tiles[std::size_t(k)].row(i % kTileHeight);
        const std::uint8_t* above = src.row(i - 1);
        const std::uint8_t* here = src.row(i);
        std::uint8_t* out = dst.row(i);
        // tx follows x modulo the tile width without a division, so it must start at the same
        // column as x.
        for (int x = 1, tx = 1 % kTileWidth; x <= w - 1; ++x) {
            const std::uint8_t* p = here + x * 3;
            const std::uint8_t* u = above + x * 3;
            const std::uint8_t* l = p - 3;
            const int B = p[0], G = p[1], R = p[2];
            // Tone steps are 25 levels wide. With shift 0, a mean of 130 gives m = 5. The result
            // runs from 0 to 10, two more values than there are tiles.
            const int m = ClampByte((R + G + B) / 3 + shift) / 25;
            const int v = std::abs(u[2] - R) + std::abs(u[1] - G) + std::abs(u[0] - B);
            const int d = std::abs(l[2] - R) + std::abs(l[1] - G) + std::abs(l[0] - B);
            std::uint8_t* o = out + x * 3;
            if (v <= threshold && d <= threshold) {
                // Tones from 225 up give 9 or 10, which would index past the tiles; they keep the
                // white that dst was filled with.
                if (m <= 8) {
                    const std::uint8_t* t = tileRows[std::size_t(m)] + tx * 3;
                    o[0] = t[0];
                    o[1] = t[1];
                    o[2] = t[2];
                }
            } else {
                // Stronger differences give darker lines. With m = 5, v + d = 100 and intensity 50
                // the grey is 5 - 100 + 255 - 50 = 110.
                o[0] = o[1] = o[2] = ClampByte(m - (v + d) + 255 - intensity);
            }
            if (++tx == kTileWidth)
                tx = 0;
        }
    }

    if (st.soften)
        SoftBlur(dst);
    if (st.texture)
        ApplyTiledPaper(dst, st.texturePicture, InkPaperStrength(st.textureStrength));
}

} // namespace limner
