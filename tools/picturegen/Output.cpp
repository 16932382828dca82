/*
 * Moves pictures between memory and files. Bitmaps go through the limner codecs, while raw RGBA
 * bytes are encoded here with libpng into a memory buffer. Each save encodes completely before
 * WriteFileAtomic is called, so a failed encoding throws before the target is touched. Loading
 * RGBA uses libpng's simplified read interface.
 */
#include "Output.h"

#include "imaging/Codecs.h"
#include "imaging/Error.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace picturegen {

using limner::Bitmap;
using limner::Error;

namespace {

struct PngWriter {
    std::vector<std::uint8_t> out;
    // libpng hands over the encoded bytes in pieces; the pointer set by png_set_write_fn leads
    // back to the buffer they are appended to.
    static void write(png_structp p, png_bytep data, png_size_t n) {
        auto* self = static_cast<PngWriter*>(png_get_io_ptr(p));
        self->out.insert(self->out.end(), data, data + n);
    }
    static void flush(png_structp) {}
};

std::vector<std::uint8_t> EncodeRows(int w, int h, int colourType, int channels,
                                     const std::vector<const std::uint8_t*>& rows, bool bgr) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngWriter w8;
    // With no error handler given, libpng reports failure by jumping back here, where both structs
    // are freed before the exception leaves.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw Error("PNG encoding failed");
    }
    png_set_write_fn(png, &w8, &PngWriter::write, &PngWriter::flush);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (bgr) png_set_bgr(png);
    (void)channels;
    for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(rows[std::size_t(y)]));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::move(w8.out);
}

} // namespace

void SavePng(const Bitmap& b, const std::string& path) {
    limner::WriteFileAtomic(path, limner::EncodePng(b, limner::PngAlpha::None, 9));
}

void SavePngRgba(int w, int h, const std::vector<std::uint8_t>& rgba, const std::string& path) {
    std::vector<const std::uint8_t*> rows;
    // The row pointers borrow from rgba, which must hold w * h * 4 bytes.
    for (int y = 0; y < h; ++y) rows.push_back(rgba.data() + std::size_t(y) * w * 4);
    limner::WriteFileAtomic(path, EncodeRows(w, h, PNG_COLOR_TYPE_RGB_ALPHA, 4, rows, false));
}

void SaveJpeg(const Bitmap& b, const std::string& path, int quality) {
    limner::WriteFileAtomic(path, limner::EncodeJpeg(b, quality));
}

Bitmap LoadPicture(const std::string& path) { return limner::ReadPictureFile(path); }

std::vector<std::uint8_t> LoadPngRgba(const std::string& path, int& w, int& h) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) throw Error("cannot read '" + path + "'");
    // Set between the two read calls, this makes libpng convert other PNG layouts to four bytes a
    // pixel, so a 32 x 32 icon gives 4096 bytes.
    img.format = PNG_FORMAT_RGBA;
    w = int(img.width);
    h = int(img.height);
    std::vector<std::uint8_t> px(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) throw Error("cannot decode '" + path + "'");
    return px;
}

} // namespace picturegen
