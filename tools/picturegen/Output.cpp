#include "Output.h"

#include "imaging/Error.h"

#include <png.h>
#include <jpeglib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace picturegen {

using limner::Bitmap;
using limner::Error;

namespace {

void WriteAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) throw Error("cannot write '" + tmp + "'");
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!f) throw Error("cannot write '" + tmp + "'");
    }
    std::filesystem::rename(tmp, path);
}

struct PngWriter {
    std::vector<std::uint8_t> out;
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
    std::vector<const std::uint8_t*> rows;
    for (int y = 0; y < b.height(); ++y) rows.push_back(b.row(y));
    WriteAtomically(path, EncodeRows(b.width(), b.height(), PNG_COLOR_TYPE_RGB, 3, rows, true));
}

void SavePngRgba(int w, int h, const std::vector<std::uint8_t>& rgba, const std::string& path) {
    std::vector<const std::uint8_t*> rows;
    for (int y = 0; y < h; ++y) rows.push_back(rgba.data() + std::size_t(y) * w * 4);
    WriteAtomically(path, EncodeRows(w, h, PNG_COLOR_TYPE_RGB_ALPHA, 4, rows, false));
}

void SaveJpeg(const Bitmap& b, const std::string& path, int quality) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(b.width());
    c.image_height = JDIMENSION(b.height());
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    c.optimize_coding = TRUE;
    jpeg_start_compress(&c, TRUE);
    std::vector<std::uint8_t> rgb(std::size_t(b.width()) * 3);
    while (c.next_scanline < c.image_height) {
        const std::uint8_t* p = b.row(int(c.next_scanline));
        for (int x = 0; x < b.width(); ++x) {
            rgb[3 * x] = p[3 * x + 2];
            rgb[3 * x + 1] = p[3 * x + 1];
            rgb[3 * x + 2] = p[3 * x];
        }
        JSAMPROW row = rgb.data();
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<std::uint8_t> bytes(mem, mem + size);
    free(mem);
    WriteAtomically(path, bytes);
}

Bitmap LoadPicture(const std::string& path) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) throw Error("cannot read '" + path + "'");
    img.format = PNG_FORMAT_BGR;
    Bitmap b(int(img.width), int(img.height));
    if (!png_image_finish_read(&img, nullptr, b.data(), 0, nullptr)) throw Error("cannot decode '" + path + "'");
    return b;
}

} // namespace picturegen
