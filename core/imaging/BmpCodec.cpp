/*
 * Converts between the bytes of a BMP file and a Bitmap. Decoding copies the header into a zeroed
 * buffer, settles size, direction and pixel format, then locates the bit masks and palette that
 * lie between header and pixels. Run-length data goes to its own decoder; other formats are
 * unpacked row by row. Each check protects the reads that follow it, so their order matters, and
 * the code relies on FailRead not returning. Encoding writes one form only: uncompressed, 24 bits,
 * bottom row first.
 */
#include "imaging/Codecs.h"

#include "imaging/CodecSupport.h"
#include "imaging/Error.h"

#include <algorithm>
#include <cstring>

namespace limner {

using codec::FailRead;

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;

// Values of the header's compression field. DecodeBmp compares them by size as well as by name, so
// the numbers must stay.
enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitfields = 3,
    kAlphaBitfields = 6,
};

// Bytes are combined one by one, so neither the alignment of the data nor the byte order of the
// machine matters.
std::uint32_t le16(const std::uint8_t* p) { return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8); }
std::uint32_t le32(const std::uint8_t* p) {
    // The casts come before the shifts so that a top byte of 0x80 or more does not run into the
    // sign of an int.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

// One channel of a bit-field pixel, scaled to 0..255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t max = 0; // largest value after shifting; 0 when the mask is empty

    explicit Channel(std::uint32_t m) : mask(m) {
        if (m == 0)
            return;
        // Ends only because the mask has a bit set; an empty mask has already returned above. For
        // 0x7C00 the shift is 10 and max is 31.
        while (((m >> shift) & 1u) == 0)
            ++shift;
        max = m >> shift;
    }
    std::uint8_t operator()(std::uint32_t v) const {
        if (max == 0)
            return 0;
        // Scales with rounding: of 31, the value 16 gives (4080 + 15) / 31 = 132 and 31 gives 255.
        // A mask of up to 32 bits times 255 needs the 64-bit type.
        const std::uint64_t c = (v & mask) >> shift;
        return std::uint8_t((c * 255 + max / 2) / max);
    }
};

struct Palette {
    std::uint8_t bgr[256][3] = {}; // entries not in the file stay black
    int size = 0;

    // Pixel data may name an entry the palette lacks; it reads as black instead of failing.
    const std::uint8_t* operator[](unsigned index) const {
        static const std::uint8_t black[3] = {0, 0, 0};
        return index < unsigned(size) ? bgr[index] : black;
    }
};

// Run-length compressed pixels (4 or 8 bits). Skipped pixels stay black.
void decodeRle(const std::uint8_t* d, const std::uint8_t* end, int bits, const Palette& palette,
               Bitmap& out, const std::string& name) {
    // The picture comes white from its constructor, so black has to be set here.
    out.fill(kBlack);
    const int width = out.width(), height = out.height();
    std::int64_t x = 0, y = 0; // y counts from the bottom
    // The position moves on even when the pixel falls outside and is dropped, so later moves still
    // count from the right place.
    auto put = [&](unsigned index) {
        if (x < width && y < height)
            std::memcpy(out.row(height - 1 - int(y)) + 3 * x, palette[index], 3);
        ++x;
    };
    for (;;) {
        if (end - d < 2) {
            if (y >= height)
                return;
            FailRead(name, "the file is truncated");
        }
        const unsigned count = d[0], code = d[1];
        d += 2;
        // A run repeats one byte. With 4 bits its halves alternate, high first: count 5 with code
        // 0x12 gives 1, 2, 1, 2, 1. What goes past the right edge is dropped and does not wrap to
        // the next row.
        if (count > 0) {
            for (unsigned i = 0; i < count && x < width; ++i)
                put(bits == 8 ? code : (i & 1) ? (code & 0x0F) : (code >> 4));
            continue;
        }
        if (code == 0) { // end of line
            x = 0;
            ++y;
        } else if (code == 1) { // end of picture
            return;
        } else if (code == 2) { // move
            if (end - d < 2)
                FailRead(name, "the file is truncated");
            // Both offsets are unsigned, so a move goes only right and up, and x may end beyond
            // the width.
            x += d[0];
            y += d[1];
            d += 2;
        } else { // literal pixels, padded to an even byte count
            // Five 4-bit pixels take 3 bytes and are followed by one byte of padding. Only the
            // pixel bytes are required; the skip below stops at the end of the data if the padding
            // is absent.
            std::size_t bytes = bits == 8 ? code : (code + 1) / 2;
            if (end - d < std::ptrdiff_t(bytes))
                FailRead(name, "the file is truncated");
            for (unsigned i = 0; i < code; ++i)
                put(bits == 8 ? d[i] : (i & 1) ? (d[i / 2] & 0x0F) : (d[i / 2] >> 4));
            bytes += bytes & 1;
            d += std::min<std::ptrdiff_t>(std::ptrdiff_t(bytes), end - d);
        }
        // Ending the top row, or moving past it, completes the picture, so a file without the
        // end-of-picture code is accepted at this point.
        if (y >= height)
            return;
    }
}

} // namespace

Bitmap DecodeBmp(std::span<const std::uint8_t> bytes, const std::string& name) {
    const std::uint8_t* d = bytes.data();
    const std::size_t size = bytes.size();
    if (size == 0)
        FailRead(name, "the file is empty");
    if (size < 2 || d[0] != 'B' || d[1] != 'M')
        FailRead(name, "not a BMP file");
    // Four bytes beyond the file header are needed to read the size of the next header, and the
    // subtraction further down relies on this minimum.
    if (size < kFileHeaderSize + 4)
        FailRead(name, "the file is truncated");
    const std::uint32_t offBits = le32(d + 10);
    const std::uint32_t headerSize = le32(d + 14);
    // Apart from the 12-byte form, 16 bytes is the shortest header that still holds the bit count
    // at offset 14.
    if (headerSize < 12 || (headerSize > 12 && headerSize < 16))
        FailRead(name, "damaged BMP header");
    if (headerSize > size - kFileHeaderSize)
        FailRead(name, "the file is truncated");

    // The header's fields, with fields missing from shorter versions reading zero.
    std::uint8_t h[124] = {};
    // A header longer than the buffer is cut here, but its full length still counts when the
    // palette is located.
    std::memcpy(h, d + kFileHeaderSize, std::min<std::size_t>(headerSize, sizeof h));
    const bool core = headerSize == 12;
    const bool os2 = headerSize == 16 || headerSize == 64;
    std::int64_t width, height;
    unsigned bitCount;
    std::uint32_t compression = kRgb, colorsUsed = 0;
    if (core) {
        width = le16(h + 4);
        // The 12-byte header stores 16-bit sizes; the height is read as signed, so a negative one
        // means top-down here too.
        height = std::int16_t(le16(h + 6));
        bitCount = le16(h + 10);
    } else {
        width = std::int32_t(le32(h + 4));
        height = std::int32_t(le32(h + 8));
        bitCount = le16(h + 14);
        compression = le32(h + 16);
        colorsUsed = le32(h + 32);
    }
    // OS/2 headers use 3 for Huffman coding, not bit masks, so the higher numbers cannot be
    // shared. A 16-byte header has no compression field and reads 0.
    if (os2 && compression > kRle4)
        FailRead(name, "unsupported BMP compression");
    const bool topDown = height < 0;
    // Negated in 64 bits, because the lowest 32-bit height has no positive counterpart in 32 bits.
    const std::int64_t rows = topDown ? -height : height;
    codec::CheckDecodeSize(name, width, rows);

    bool valid;
    switch (compression) {
    case kRgb: valid = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
                       bitCount == 24 || bitCount == 32;
        break;
    // Run-length formats fix their bit depth and are accepted bottom-up only, which is how
    // decodeRle counts rows.
    case kRle8: valid = bitCount == 8 && !topDown; break;
    case kRle4: valid = bitCount == 4 && !topDown; break;
    case kBitfields:
    case kAlphaBitfields: valid = bitCount == 16 || bitCount == 32; break;
    default:
        FailRead(name, "unsupported BMP compression (" + std::to_string(compression) + ")");
    }
    if (!valid)
        FailRead(name, "unsupported BMP format (" + std::to_string(bitCount) + " bits per pixel, compression " +
                           std::to_string(compression) + ")");

    // Bit masks: inside the newer headers, or right after a 40-byte one.
    std::size_t tableStart = kFileHeaderSize + headerSize;
    std::uint32_t masks[3] = {0, 0, 0};
    if (compression == kBitfields || compression == kAlphaBitfields) {
        if (headerSize >= 52) {
            masks[0] = le32(h + 40);
            masks[1] = le32(h + 44);
            masks[2] = le32(h + 48);
        } else {
            // The alpha form stores a fourth mask. It is not used, but must be stepped over so
            // that tableStart points past all the masks.
            const std::size_t count = compression == kAlphaBitfields ? 4 : 3;
            if (size < tableStart + 4 * count)
                FailRead(name, "the file is truncated");
            for (int i = 0; i < 3; ++i)
                masks[i] = le32(d + tableStart + 4 * i);
            tableStart += 4 * count;
        }
    } else if (bitCount == 16) {
        // Without masks of its own, a 16-bit pixel has 5 bits per channel and its top bit is
        // ignored.
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (bitCount == 32) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
    }

    // Keeps the pixel start inside the file and the difference offBits - tableStart from going
    // below zero in the palette count.
    if (offBits < tableStart || offBits >= size)
        FailRead(name, offBits >= size ? "the file is truncated" : "damaged BMP header");

    Palette palette;
    if (bitCount <= 8) {
        const std::size_t entrySize = core ? 3 : 4;
        std::size_t count = colorsUsed == 0 ? std::size_t(1) << bitCount : colorsUsed;
        // The palette is held to what the bit depth can address and what fits before the pixels.
        // With a 40-byte header and pixels at 118, (118 - 54) / 4 leaves 16 entries even if 256
        // are declared.
        count = std::min<std::size_t>({count, std::size_t(1) << bitCount, (offBits - tableStart) / entrySize});
        for (std::size_t i = 0; i < count; ++i)
            std::memcpy(palette.bgr[i], d + tableStart + i * entrySize, 3);
        palette.size = int(count);
    }

    const std::uint8_t* pixels = d + offBits;
    const std::uint8_t* end = d + size;
    Bitmap out{int(width), int(rows)};
    if (compression == kRle8 || compression == kRle4) {
        decodeRle(pixels, end, int(bitCount), palette, out, name);
        return out;
    }

    // Rows are padded to 4 bytes: 5 pixels of 24 bits fill 15 bytes, and the stride is 16.
    const std::size_t stride = ((std::size_t(width) * bitCount + 31) / 32) * 4;
    const std::size_t rowBytes = (std::size_t(width) * bitCount + 7) / 8;
    // The last row's padding may be missing.
    if (std::size_t(end - pixels) < stride * std::size_t(rows - 1) + rowBytes)
        FailRead(name, "the file is truncated");

    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    // With these masks the scaling would return every byte unchanged, so the bytes can be copied
    // directly and the fourth one skipped.
    const bool plain32 = bitCount == 32 && masks[0] == 0x00FF0000 && masks[1] == 0x0000FF00 && masks[2] == 0x000000FF;
    const int w = int(width);
    for (int y = 0; y < int(rows); ++y) {
        // Bottom-up files store the lowest row first, so picture row 0 comes from the last stored
        // row.
        const std::uint8_t* src = pixels + stride * std::size_t(topDown ? y : int(rows) - 1 - y);
        std::uint8_t* dst = out.row(y);
        switch (bitCount) {
        case 24: std::memcpy(dst, src, std::size_t(w) * 3); break;
        case 32:
            if (plain32) {
                for (int x = 0; x < w; ++x, src += 4, dst += 3) {
                    dst[0] = src[0];
                    dst[1] = src[1];
                    dst[2] = src[2];
                }
                break;
            }
            for (int x = 0; x < w; ++x, src += 4, dst += 3) {
                const std::uint32_t v = le32(src);
                dst[0] = blue(v);
                dst[1] = green(v);
                dst[2] = red(v);
            }
            break;
        case 16:
            for (int x = 0; x < w; ++x, src += 2, dst += 3) {
                const std::uint32_t v = le16(src);
                dst[0] = blue(v);
                dst[1] = green(v);
                dst[2] = red(v);
            }
            break;
        default: { // 1, 4 or 8 bits per pixel, most significant bits first
            const unsigned perByte = 8 / bitCount, mask = (1u << bitCount) - 1;
            for (int x = 0; x < w; ++x, dst += 3) {
                // With 4 bits per pixel, x = 2 reads byte 1 shifted by 4, and x = 3 reads the same
                // byte unshifted.
                const unsigned shift = (perByte - 1 - unsigned(x) % perByte) * bitCount;
                std::memcpy(dst, palette[(src[unsigned(x) / perByte] >> shift) & mask], 3);
            }
        }
        }
    }
    return out;
}

std::vector<std::uint8_t> EncodeBmp(const Bitmap& picture) {
    if (picture.empty())
        throw Error("cannot save an empty picture as BMP");
    const std::uint64_t w = std::uint64_t(picture.width()), h = std::uint64_t(picture.height());
    // Rounds the row up to a multiple of 4: for 5 pixels, 15 + 3 = 18 becomes 16.
    const std::uint64_t stride = (w * 3 + 3) & ~std::uint64_t(3);
    const std::uint64_t headers = kFileHeaderSize + kInfoHeaderSize;
    const std::uint64_t fileSize = headers + stride * h;
    // The file size field has 32 bits, and the narrowing casts below depend on this limit.
    if (fileSize > 0xFFFFFFFFull)
        throw Error("picture too large for a BMP file (" + std::to_string(w) + "x" + std::to_string(h) + ")");

    // Starting from zeros covers the row padding and the header fields that are not set below.
    std::vector<std::uint8_t> out(fileSize, 0);
    std::uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, std::uint32_t(fileSize));
    put32(p + 10, std::uint32_t(headers));
    put32(p + 14, kInfoHeaderSize);
    put32(p + 18, std::uint32_t(w));
    put32(p + 22, std::uint32_t(h)); // positive: bottom-up
    put16(p + 26, 1);
    put16(p + 28, 24);
    put32(p + 30, kRgb);
    put32(p + 34, std::uint32_t(stride * h));
    // The top row goes to the end of the file. Pixels already have the file's byte order, so whole
    // rows are copied.
    for (std::uint64_t y = 0; y < h; ++y)
        std::memcpy(p + headers + stride * (h - 1 - y), picture.row(int(y)), std::size_t(w) * 3);
    return out;
}

} // namespace limner
