/*
 * Decodes the first picture of an in-memory GIF onto a white Bitmap. DecodeGif opens the library
 * on a Source cursor that readData advances, walks the records up to an image descriptor, then
 * sizes the canvas, builds a BGR palette and paints the rows. The library calls consume one
 * stream, so they must stay in file order. Failures end in FailRead, which the code relies on not
 * to return.
 */
#include "imaging/Codecs.h"

#include "imaging/CodecSupport.h"
#include "imaging/Error.h"

#include <algorithm>
#include <cstring>

#include <gif_lib.h>

namespace limner {

using codec::FailRead;

namespace {

// pos never passes size, so size - pos cannot wrap.
struct Source {
    const std::uint8_t* data;
    std::size_t size, pos;
    bool ranOut; // a read asked for more than was left
};

int readData(GifFileType* gif, GifByteType* dst, int length) {
    auto* src = static_cast<Source*>(gif->UserData);
    const std::size_t n = std::min(src->size - src->pos, std::size_t(std::max(length, 0)));
    std::memcpy(dst, src->data + src->pos, n);
    src->pos += n;
    if (n < std::size_t(std::max(length, 0)))
        src->ranOut = true;
    return int(n);
}

// Some of the library's failures leave no error code; running out of data is seen here.
std::string reasonFor(int code, const Source& src) {
    // ranOut is tested first because it gives the cause even when the library left code 0.
    if (src.ranOut || code == D_GIF_ERR_READ_FAILED || code == D_GIF_ERR_EOF_TOO_SOON)
        return "the file is truncated";
    const char* text = code != 0 ? GifErrorString(code) : nullptr;
    return text ? std::string("damaged or unsupported GIF file (") + text + ")" : "damaged GIF file";
}

} // namespace

Bitmap DecodeGif(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.empty())
        FailRead(name, "the file is empty");
    if (bytes.size() < 6 || (std::memcmp(bytes.data(), "GIF87a", 6) != 0 && std::memcmp(bytes.data(), "GIF89a", 6) != 0))
        FailRead(name, "not a GIF file");

    Source src{bytes.data(), bytes.size(), 0, false};
    int error = 0;
    GifFileType* gif = DGifOpen(&src, readData, &error);
    if (!gif)
        FailRead(name, reasonFor(error, src));
    // Closes the handle on every way out, exceptions included. Declared after src, it is destroyed
    // first, while the reader's data still exists.
    struct Cleanup {
        GifFileType* g;
        ~Cleanup() {
            int ignored = 0;
            DGifCloseFile(g, &ignored);
        }
    } cleanup{gif};
    auto fail = [&]() { FailRead(name, reasonFor(gif->Error, src)); };

    // Up to the first picture, remembering the transparent index of its graphics control block.
    int transparent = -1;
    for (bool found = false; !found;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            fail();
        switch (type) {
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                fail();
            // block[0] is the length of the data after it, so 4 or more guarantees block[4]. Bit 0
            // of block[1] says whether that index counts; a later control block without it resets
            // transparent to -1.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
                transparent = (block[1] & 1) ? block[4] : -1;
            // The remaining sub-blocks must be read through before the next record type can be
            // asked for.
            while (block)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    fail();
            break;
        }
        case IMAGE_DESC_RECORD_TYPE:
            if (DGifGetImageDesc(gif) == GIF_ERROR)
                fail();
            found = true;
            break;
        case TERMINATE_RECORD_TYPE: FailRead(name, "the GIF file holds no picture");
        default: break;
        }
    }

    const GifImageDesc& frame = gif->Image;
    codec::CheckDecodeSize(name, frame.Width, frame.Height);
    if (frame.Left < 0 || frame.Top < 0)
        FailRead(name, "damaged GIF file (frame outside the picture)");
    // The canvas is the logical screen, grown when the frame does not fit in it.
    const std::int64_t width = std::max<std::int64_t>(gif->SWidth, std::int64_t(frame.Left) + frame.Width);
    // Summed in 64 bits so a large offset cannot overflow. A screen 10 high with a frame at Top 4
    // and Height 8 gives max(10, 12) = 12, which keeps each row written below inside the canvas.
    const std::int64_t height = std::max<std::int64_t>(gif->SHeight, std::int64_t(frame.Top) + frame.Height);
    codec::CheckDecodeSize(name, width, height);

    // Palette as BGR; a missing one reads as a grey ramp, indexes past its end as black.
    std::uint8_t palette[256][3] = {};
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    for (int i = 0; i < 256; ++i) {
        if (!map) {
            palette[i][0] = palette[i][1] = palette[i][2] = std::uint8_t(i);
        } else if (i < map->ColorCount) {
            palette[i][0] = map->Colors[i].Blue;
            palette[i][1] = map->Colors[i].Green;
            palette[i][2] = map->Colors[i].Red;
        }
    }

    Bitmap out{int(width), int(height)}; // white: the transparent colour
    std::vector<GifPixelType> line(std::size_t(frame.Width));
    auto readRow = [&](int y) {
        if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR)
            fail();
        std::uint8_t* d = out.row(frame.Top + y) + std::size_t(frame.Left) * 3;
        // When unset, transparent is -1, which no index from 0 to 255 equals, so each pixel is
        // painted.
        for (int x = 0; x < frame.Width; ++x, d += 3)
            if (line[std::size_t(x)] != transparent)
                std::memcpy(d, palette[line[std::size_t(x)]], 3);
    };
    if (frame.Interlace) {
        // Rows are stored in four passes: for a height of 10 they arrive as 0, 8, then 4, then 2,
        // 6, then 1, 3, 5, 7, 9.
        static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < frame.Height; y += step[pass])
                readRow(y);
    } else {
        for (int y = 0; y < frame.Height; ++y)
            readRow(y);
    }
    return out;
}

} // namespace limner
