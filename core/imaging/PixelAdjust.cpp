#include "imaging/PixelAdjust.h"

#include "imaging/Bitmap.h"
#include "imaging/Parallel.h"
#include "imaging/PixelMath.h"
#include "imaging/RenderContext.h"
#include "imaging/Simd.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace limner {

namespace {

using ByteTable = std::array<std::uint8_t, 256>;

void MapBytes(Bitmap& bmp, const ByteTable& table) {
    const std::size_t n = bmp.stride();
    ParallelBands(bmp.height(), 64, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            std::uint8_t* p = bmp.row(y);
            for (std::size_t i = 0; i < n; ++i)
                p[i] = table[p[i]];
        }
    });
}

// result[level * 256 + c] = clamp(c + (percent * (c - level)) div 100): the contrast formula for
// every level and value, shared by AdjustSaturation (level = grey) and TileContrast (level = b).
std::vector<std::uint8_t> ContrastTable(int percent) {
    std::vector<std::uint8_t> t(256 * 256);
    for (int level = 0; level < 256; ++level)
        for (int c = 0; c < 256; ++c)
            t[std::size_t(level) * 256 + c] =
                ClampByte(c + (std::int64_t(percent) * (c - level)) / 100);
    return t;
}

void SaturateRow(const std::uint8_t* in, std::uint8_t* out, int width, const std::uint8_t* table) {
    for (int x = 0; x < width; ++x, in += 3, out += 3) {
        const int b = in[0], g = in[1], r = in[2];
        const std::uint8_t* t = table + std::size_t((r + g + b) / 3) * 256;
        out[0] = t[b];
        out[1] = t[g];
        out[2] = t[r];
    }
}

// Sum of the 300 bytes of the 10 x 10 tile whose top-left byte is (left, top): each row's 30
// bytes as two overlapping vectors, the overlap masked off.
int TileSum(const Bitmap& bmp, int top, std::size_t left) {
    using simd::I16x8;
    using simd::U8x16;
    const U8x16 keep = {0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    I16x8 acc{};
    for (int y = top; y < top + 10; ++y) {
        const std::uint8_t* p = bmp.row(y) + left;
        const U8x16 a = simd::Load(p), b = simd::Load(p + 14) & keep;
        acc += simd::WidenLow(a) + simd::WidenHigh(a) + simd::WidenLow(b) + simd::WidenHigh(b);
    }
    int sum = 0;
    for (int k = 0; k < 8; ++k)
        sum += acc[k];
    return sum;
}

int WholeTiles(int extent, int offset) { return extent >= offset + 10 ? (extent - offset - 10) / 10 + 1 : 0; }

} // namespace

void AdjustBrightness(Bitmap& bmp, int amount) {
    ByteTable table;
    for (int c = 0; c < 256; ++c) {
        const std::int64_t a = amount;
        table[std::size_t(c)] = ClampByte(a <= 0 ? c + (a * c) / 100 : c + (a * (255 - c)) / 100);
    }
    MapBytes(bmp, table);
}

void AdjustContrast(Bitmap& bmp, int pivot, int percent) {
    ByteTable table;
    for (int c = 0; c < 256; ++c)
        table[std::size_t(c)] = ClampByte(c + (std::int64_t(percent) * (std::int64_t(c) - pivot)) / 100);
    MapBytes(bmp, table);
}

void AdjustSaturation(Bitmap& bmp, int percent, RenderContext* ctx) {
    const int w = bmp.width(), h = bmp.height();
    if (bmp.empty())
        return;
    const std::vector<std::uint8_t> table = ContrastTable(percent);
    // While messages are processed the picture must still show its old state, so the new rows go
    // to a scratch area that is copied back at the end (or up to the cancelled row). Without a
    // message loop nobody can look, and the rows are changed in place.
    const bool yields = ctx && !ctx->preview() && ctx->yield;
    PixelBuffer scratch(yields ? bmp.stride() * std::size_t(h) : 0);
    auto copyBack = [&](int rows) {
        for (int y = 0; y < rows; ++y)
            std::memcpy(bmp.row(y), scratch.data() + bmp.stride() * std::size_t(y), bmp.stride());
    };
    const bool finished = RowsWithCheckPoints(
        h,
        [&](int first, int last) {
            for (int y = first; y < last; ++y) {
                std::uint8_t* out = yields ? scratch.data() + bmp.stride() * std::size_t(y) : bmp.row(y);
                SaturateRow(bmp.row(y), out, w, table.data());
            }
        },
        [&](int y) {
            if (!ctx)
                return false;
            if (!ctx->preview())
                ctx->Yield();
            if (!ctx->CancelRequested())
                return false;
            if (yields)
                copyBack(y + 1);
            return true;
        });
    if (finished && yields)
        copyBack(h);
}

void TileContrast(Bitmap& bmp, int strength, RenderContext* ctx) {
    const int w = bmp.width(), h = bmp.height();
    const std::vector<std::uint8_t> table = ContrastTable(strength / 2);

    // Check point of both passes; true when the operation must stop.
    auto stop = [&](int tileRow, int lastTileRow, int pass) {
        if (!ctx || ctx->preview())
            return false;
        if (strength == 20)
            ctx->ReportProgress(tileRow, lastTileRow, pass, 2);
        ctx->Yield();
        return ctx->CancelRequested();
    };

    for (int pass = 1; pass <= 2; ++pass) {
        const int offset = pass == 1 ? 0 : 5;
        const int tileRows = WholeTiles(h, offset), tileColumns = WholeTiles(w, offset);
        const int lastTileRow = pass == 1 ? (h - 10) / 10 : (h - 15) / 10;
        for (int i = 0; i < tileRows; ++i) {
            int level = 127;
            const int top = 10 * i + offset;
            for (int j = 0; j < tileColumns; ++j) {
                const std::size_t left = std::size_t(10 * j + offset) * 3;
                level += (TileSum(bmp, top, left) / 300 - level) / 2;
                const std::uint8_t* t = table.data() + std::size_t(level) * 256;
                for (int y = top; y < top + 10; ++y) {
                    std::uint8_t* p = bmp.row(y) + left;
                    for (int k = 0; k < 30; ++k)
                        p[k] = t[p[k]];
                }
                if (pass == 2 && stop(i, lastTileRow, pass))
                    return;
            }
            if (stop(i, lastTileRow, pass))
                return;
        }
    }
}

} // namespace limner
