#include "imaging/Codecs.h"

#include "imaging/CodecSupport.h"
#include "imaging/Error.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <png.h>

// libpng reports errors by longjmp back into the function that called it. The functions holding
// a setjmp own no C++ objects with destructors; the caller frees everything on every path.

namespace limner {

using codec::FailRead;

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct State {
    png_structp png;
    png_infop info;
    char message[320]; // the reason given to the user
    bool truncated;
    bool decoding;
    // Reading.
    const std::uint8_t* data;
    std::size_t size, pos;
    std::size_t allocationLimit; // the largest block the decoder may ask for
    // Writing: a malloc'ed growing buffer.
    unsigned char* out;
    // outSize bytes of out are filled and outCapacity are allocated; outSize never exceeds
    // outCapacity.
    std::size_t outSize, outCapacity;
};

// Must not return, since libpng cannot continue after an error. It stores the reason and jumps to
// the setjmp of whichever helper is running, which then returns false. snprintf cuts a long text
// to fit the message.
void onError(png_structp png, png_const_charp text) {
    auto* st = static_cast<State*>(png_get_error_ptr(png));
    if (st->truncated)
        std::snprintf(st->message, sizeof st->message, "%s", "the file is truncated");
    else if (st->decoding)
        std::snprintf(st->message, sizeof st->message, "damaged or unsupported PNG file (%s)", text);
    else
        std::snprintf(st->message, sizeof st->message, "%s", text);
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints to stderr; a warning does not stop the work.
void onWarning(png_structp, png_const_charp) {}

// The rows are ours, so what the decoder allocates is bookkeeping and chunk data. Some chunk
// handlers allocate the length a damaged header announces even when they warn that it is too
// large; such a request fails here instead, and the chunk is skipped or the file refused.
png_voidp allocate(png_structp png, png_alloc_size_t size) {
    const auto* st = static_cast<const State*>(png_get_mem_ptr(png));
    return size > st->allocationLimit ? nullptr : std::malloc(size);
}

void release(png_structp, png_voidp block) { std::free(block); }

void readData(png_structp png, png_bytep dst, std::size_t length) {
    auto* st = static_cast<State*>(png_get_io_ptr(png));
    // Written as a subtraction because pos + length could overflow. With size 100 and pos 96, a
    // request for 8 bytes finds 4 left and fails before anything is copied.
    if (st->size - st->pos < length) {
        st->truncated = true;
        png_error(png, "truncated");
    }
    std::memcpy(dst, st->data + st->pos, length);
    st->pos += length;
}

void writeData(png_structp png, png_bytep src, std::size_t length) {
    auto* st = static_cast<State*>(png_get_io_ptr(png));
    if (st->outCapacity - st->outSize < length) {
        // Doubling keeps reallocations rare; the second term covers the first write and any chunk
        // larger than the doubled buffer. From an empty buffer, 8 bytes give max(0, 0 + 8 + 4096)
        // = 4104.
        const std::size_t capacity = std::max(st->outCapacity * 2, st->outSize + length + 4096);
        // Kept in a separate pointer: when realloc fails the old block is still allocated, and
        // st->out must go on pointing at it so that Cleanup can free it.
        auto* grown = static_cast<unsigned char*>(std::realloc(st->out, capacity));
        if (!grown)
            png_error(png, "out of memory");
        st->out = grown;
        st->outCapacity = capacity;
    }
    std::memcpy(st->out + st->outSize, src, length);
    st->outSize += length;
}

// Memory needs no flushing, but a null callback would make libpng use its own flush, which treats
// the I/O pointer as a FILE*.
void flushData(png_structp) {}

bool readHeader(State& st, png_uint_32& width, png_uint_32& height) {
    // Each helper arms its own jump target, because one set in a function that has already
    // returned may not be jumped to.
    if (setjmp(png_jmpbuf(st.png)))
        return false;
    png_set_read_fn(st.png, &st, readData);
    png_read_info(st.png, st.info);
    width = png_get_image_width(st.png, st.info);
    height = png_get_image_height(st.png, st.info);
    return true;
}

// Asks libpng to convert whatever the file holds to 8-bit blue-green-red and reads the rows
// straight into `out`. Needs a successful readHeader on the same State and a bitmap of the size it
// reported.
bool readPixels(State& st, Bitmap& out) {
    if (setjmp(png_jmpbuf(st.png)))
        return false;
    png_structp png = st.png;
    const int colourType = png_get_color_type(png, st.info);
    const int depth = png_get_bit_depth(png, st.info);
    if (depth == 16)
        png_set_scale_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    // Alpha is ignored: an alpha channel, or the one a palette's transparency expands to, is dropped.
    if ((colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, st.info, PNG_INFO_tRNS))
        png_set_strip_alpha(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // libpng delivers red first by default, while the bitmap keeps blue first.
    png_set_bgr(png);
    // Has to come before png_read_update_info. Returns 7 for an interlaced file and 1 otherwise.
    const int passes = png_set_interlace_handling(png);
    // Updates the info to describe the rows after the conversions, which is what the check below
    // must see.
    png_read_update_info(png, st.info);
    // png_read_row writes a whole row into the bitmap without knowing its size, so the row length
    // must match the stride exactly.
    if (png_get_channels(png, st.info) != 3 || png_get_bit_depth(png, st.info) != 8 ||
        png_get_rowbytes(png, st.info) != out.stride()) {
        std::snprintf(st.message, sizeof st.message, "%s", "unsupported PNG layout");
        return false;
    }
    // Every pass covers all rows. An interlaced pass fills in only its own pixels, so the rows
    // must keep what earlier passes wrote.
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < out.height(); ++y)
            png_read_row(png, out.row(y), nullptr);
    // The chunks after the pixels do not change the picture; they are not read.
    return true;
}

// The sum of the three channels decides: (2, 2, 1) gives 5 and passes, (2, 2, 2) gives 6 and does
// not.
bool NearBlack(const std::uint8_t* p) { return int(p[0]) + p[1] + p[2] <= 5; }

// 1 for every near-black pixel joined to the picture's border through near-black pixels (four
// neighbours), when the whole border is near-black: a black margin or background, never the ink
// inside the drawing. A border that is not all near-black means there is no margin, and pen
// strokes or dark areas reaching the edge stay opaque. `keepOpaque` (the drawing inside a frame)
// is never entered.
std::vector<std::uint8_t> EdgeConnectedNearBlack(const Bitmap& picture, const Rect& keepOpaque) {
    // The border tests read the first and last row and column, so the picture must not be empty;
    // EncodePng rejects that case beforehand.
    const int w = picture.width(), h = picture.height();
    std::vector<std::uint8_t> mask(std::size_t(w) * std::size_t(h), 0);
    for (int x = 0; x < w; ++x)
        if (!NearBlack(picture.row(0) + 3 * x) || !NearBlack(picture.row(h - 1) + 3 * x))
            return mask;
    for (int y = 0; y < h; ++y)
        if (!NearBlack(picture.row(y)) || !NearBlack(picture.row(y) + 3 * (w - 1)))
            return mask;
    // Left and top belong to the rectangle, right and bottom do not; an empty rectangle protects
    // nothing.
    auto inside = [&](int x, int y) {
        return x >= keepOpaque.left && x < keepOpaque.right && y >= keepOpaque.top && y < keepOpaque.bottom;
    };
    // An explicit stack instead of recursion, so a large margin cannot exhaust the call stack.
    std::vector<std::uint32_t> pending;
    // Marks a pixel before pushing it, so each one is pushed at most once and the loop below must
    // end. Callers check the bounds.
    auto visit = [&](int x, int y) {
        const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
        if (!mask[i] && !inside(x, y) && NearBlack(picture.row(y) + 3 * x)) {
            mask[i] = 1;
            pending.push_back(std::uint32_t(i));
        }
    };
    for (int x = 0; x < w; ++x) {
        visit(x, 0);
        visit(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        visit(0, y);
        visit(w - 1, y);
    }
    while (!pending.empty()) {
        const std::uint32_t i = pending.back();
        pending.pop_back();
        // Undoes the row-major index: with w = 10, i = 23 is x = 3, y = 2.
        const int x = int(i % std::uint32_t(w)), y = int(i / std::uint32_t(w));
        if (x > 0)
            visit(x - 1, y);
        if (x + 1 < w)
            visit(x + 1, y);
        if (y > 0)
            visit(x, y - 1);
        if (y + 1 < h)
            visit(x, y + 1);
    }
    return mask;
}

// `clear`: per pixel, 1 where BlackTransparent makes it transparent. Everything with a destructor
// lives outside: libpng leaves by longjmp on errors.
bool writePixels(State& st, const Bitmap& picture, PngAlpha alpha, const std::uint8_t* clear, int level,
                 std::uint8_t* line) {
    if (setjmp(png_jmpbuf(st.png)))
        return false;
    png_structp png = st.png;
    const int width = picture.width();
    png_set_write_fn(png, &st, writeData, flushData);
    // The colour type fixes the row layout that the switch below must produce: three bytes per
    // pixel for None, four for the other modes.
    png_set_IHDR(png, st.info, png_uint_32(width), png_uint_32(picture.height()), 8,
                 alpha == PngAlpha::None ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, level);
    png_write_info(png, st.info);
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* s = picture.row(y);
        std::uint8_t* d = line;
        switch (alpha) {
        case PngAlpha::None:
            for (int x = 0; x < width; ++x, s += 3, d += 3) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
            }
            break;
        case PngAlpha::BlackTransparent: {
            // Same row-major order as the mask built by EdgeConnectedNearBlack, one byte per
            // pixel.
            const std::uint8_t* c = clear + std::size_t(y) * std::size_t(width);
            for (int x = 0; x < width; ++x, s += 3, d += 4) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
                d[3] = c[x] ? 0 : 255;
            }
            break;
        }
        case PngAlpha::Opaque:
            for (int x = 0; x < width; ++x, s += 3, d += 4) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
                d[3] = 255;
            }
            break;
        }
        png_write_row(png, line);
    }
    // Writes the closing chunk; the buffer is a complete PNG only once this has succeeded.
    png_write_end(png, st.info);
    return true;
}

} // namespace

Bitmap DecodePng(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.empty())
        FailRead(name, "the file is empty");
    if (bytes.size() < sizeof kSignature || !std::equal(kSignature, kSignature + 8, bytes.data()))
        FailRead(name, "not a PNG file");

    auto st = std::make_unique<State>();
    st->decoding = true;
    st->data = bytes.data();
    st->size = bytes.size();
    // Nothing in the file is longer than the file; compressed text and profiles get room to
    // expand.
    st->allocationLimit = std::max<std::size_t>(bytes.size(), 8 << 20);
    st->png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, st.get(), onError, onWarning, st.get(), allocate,
                                       release);
    if (st->png)
        st->info = png_create_info_struct(st->png);
    struct Cleanup {
        State& s;
        ~Cleanup() { png_destroy_read_struct(s.png ? &s.png : nullptr, s.info ? &s.info : nullptr, nullptr); }
    } cleanup{*st};
    if (!st->png || !st->info)
        FailRead(name, "out of memory");
    // A chunk is read whole before its checksum is known: a damaged length must not make the
    // decoder ask for gigabytes.
    png_set_chunk_malloc_max(st->png, st->allocationLimit);

    png_uint_32 width = 0, height = 0;
    if (!readHeader(*st, width, height))
        FailRead(name, st->message);
    codec::CheckDecodeSize(name, width, height);
    Bitmap out{int(width), int(height)};
    if (!readPixels(*st, out))
        FailRead(name, st->message);
    return out;
}

std::vector<std::uint8_t> EncodePng(const Bitmap& picture, PngAlpha alpha, int compressionLevel,
                                    const Rect& keepOpaque) {
    if (picture.empty())
        throw Error("cannot save an empty picture as PNG");
    auto st = std::make_unique<State>();
    st->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, st.get(), onError, onWarning);
    if (st->png)
        st->info = png_create_info_struct(st->png);
    struct Cleanup {
        State& s;
        ~Cleanup() {
            png_destroy_write_struct(s.png ? &s.png : nullptr, s.info ? &s.info : nullptr);
            std::free(s.out);
        }
    } cleanup{*st};
    if (!st->png || !st->info)
        throw Error("cannot save the picture as PNG: out of memory");

    // Sized for the four-byte layout; a picture 100 pixels wide gets 400 bytes, of which mode None
    // uses 300.
    std::vector<std::uint8_t> line(std::size_t(picture.width()) * 4);
    // Empty in the other modes, where writePixels does not read it.
    const std::vector<std::uint8_t> clear =
        alpha == PngAlpha::BlackTransparent ? EdgeConnectedNearBlack(picture, keepOpaque) : std::vector<std::uint8_t>();
    // A level outside the range is pulled to the nearest end: 12 becomes 9 and -1 becomes 0.
    if (!writePixels(*st, picture, alpha, clear.data(), std::clamp(compressionLevel, 0, 9), line.data()))
        throw Error(std::string("cannot save the picture as PNG: ") + st->message);
    // The copy is made before Cleanup frees st->out.
    return std::vector<std::uint8_t>(st->out, st->out + st->outSize);
}

} // namespace limner
