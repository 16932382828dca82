#include "imaging/Codecs.h"

#include "imaging/CodecSupport.h"
#include "imaging/Error.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

// libjpeg reports errors by calling a function that must not return; it longjmps back into the
// function that called the library. The functions holding a setjmp own no C++ objects with
// destructors: everything they touch lives in the caller's frame or in a plain struct, and the
// caller frees it on every path.

namespace limner {

using codec::FailRead;

namespace {

struct ErrorManager {
    jpeg_error_mgr pub; // first, so the library's pointer converts back
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX + 64]; // the reason given to the user
    bool decoding;
};

void onError(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    if (err->decoding)
        std::snprintf(err->message, sizeof err->message, "damaged or unsupported JPEG file (%s)", text);
    else
        std::snprintf(err->message, sizeof err->message, "%s", text);
    std::longjmp(err->jump, 1);
}

// Warnings about damaged data are tolerated (the library fills in what it cannot decode), except
// running out of data: a truncated file is an error.
void onMessage(j_common_ptr info, int level) {
    if (level >= 0)
        return;
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    ++info->err->num_warnings;
    if (info->err->msg_code == JWRN_JPEG_EOF) {
        std::snprintf(err->message, sizeof err->message, "%s", "the file is truncated");
        std::longjmp(err->jump, 1);
    }
}

void installErrorManager(ErrorManager& err, jpeg_error_mgr*& slot, bool decoding) {
    slot = jpeg_std_error(&err.pub);
    err.decoding = decoding;
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    err.message[0] = 0;
}

// A progressive file may split its data into any number of scans, and each scan passes over the
// whole picture: a few kilobytes of scan headers could keep the decoder busy for minutes. Real
// encoders write a few dozen scans at most.
constexpr int kMaxJpegScans = 100;

struct Decoder {
    jpeg_decompress_struct info;
    ErrorManager err;
    jpeg_progress_mgr progress;
    bool cmyk;
};

// Called by the library as it reads the scans; stops at the first scan past the limit.
void onProgress(j_common_ptr info) {
    const auto* dec = reinterpret_cast<j_decompress_ptr>(info);
    if (dec->input_scan_number <= kMaxJpegScans)
        return;
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    std::snprintf(err->message, sizeof err->message,
                  "damaged or unsupported JPEG file (more than %d progressive scans)", kMaxJpegScans);
    std::longjmp(err->jump, 1);
}

bool readHeader(Decoder& dec, const std::uint8_t* data, std::size_t size) {
    if (setjmp(dec.err.jump))
        return false;
    jpeg_create_decompress(&dec.info);
    dec.progress = {};
    dec.progress.progress_monitor = onProgress;
    dec.info.progress = &dec.progress;
    jpeg_mem_src(&dec.info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&dec.info, TRUE);
    switch (dec.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        dec.info.out_color_space = JCS_EXT_BGR;
        dec.cmyk = false;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        dec.info.out_color_space = JCS_CMYK;
        dec.cmyk = true;
        break;
    default:
        std::snprintf(dec.err.message, sizeof dec.err.message, "%s", "unsupported JPEG colour format");
        return false;
    }
    return true;
}

// Inks to BGR without a profile. Adobe writers store the inks inverted (255 = no ink).
void cmykToBgr(const std::uint8_t* src, std::uint8_t* dst, int width, bool inverted) {
    for (int x = 0; x < width; ++x, src += 4, dst += 3) {
        unsigned c = src[0], m = src[1], y = src[2], k = src[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        dst[0] = std::uint8_t((y * k + 127) / 255);
        dst[1] = std::uint8_t((m * k + 127) / 255);
        dst[2] = std::uint8_t((c * k + 127) / 255);
    }
}

bool readPixels(Decoder& dec, Bitmap& out, std::uint8_t* inkRow) {
    if (setjmp(dec.err.jump))
        return false;
    jpeg_start_decompress(&dec.info);
    if (int(dec.info.output_width) != out.width() || int(dec.info.output_height) != out.height() ||
        dec.info.output_components != (dec.cmyk ? 4 : 3)) {
        std::snprintf(dec.err.message, sizeof dec.err.message, "%s", "unsupported JPEG layout");
        return false;
    }
    const bool inverted = dec.info.saw_Adobe_marker;
    while (dec.info.output_scanline < dec.info.output_height) {
        const int y = int(dec.info.output_scanline);
        JSAMPROW row = dec.cmyk ? inkRow : out.row(y);
        if (jpeg_read_scanlines(&dec.info, &row, 1) != 1) {
            std::snprintf(dec.err.message, sizeof dec.err.message, "%s", "the file is truncated");
            return false;
        }
        if (dec.cmyk)
            cmykToBgr(inkRow, out.row(y), out.width(), inverted);
    }
    // Not finishing: whatever follows the last row (a missing end marker, trailing bytes)
    // does not change the picture.
    return true;
}

struct Encoder {
    jpeg_compress_struct info;
    ErrorManager err;
    unsigned char* buffer; // malloc'ed by the library
    unsigned long size;
};

bool compress(Encoder& enc, const Bitmap& picture, int quality) {
    if (setjmp(enc.err.jump))
        return false;
    jpeg_create_compress(&enc.info);
    jpeg_mem_dest(&enc.info, &enc.buffer, &enc.size);
    enc.info.image_width = JDIMENSION(picture.width());
    enc.info.image_height = JDIMENSION(picture.height());
    enc.info.input_components = 3;
    enc.info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&enc.info); // YCbCr with a JFIF header
    jpeg_set_quality(&enc.info, quality, TRUE);
    jpeg_start_compress(&enc.info, TRUE);
    while (enc.info.next_scanline < enc.info.image_height) {
        // The library only reads the rows it is given.
        JSAMPROW row = const_cast<std::uint8_t*>(picture.row(int(enc.info.next_scanline)));
        jpeg_write_scanlines(&enc.info, &row, 1);
    }
    jpeg_finish_compress(&enc.info);
    return true;
}

} // namespace

Bitmap DecodeJpeg(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.empty())
        FailRead(name, "the file is empty");
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        FailRead(name, "not a JPEG file");

    auto dec = std::make_unique<Decoder>();
    installErrorManager(dec->err, dec->info.err, true);
    struct Cleanup {
        Decoder& d;
        ~Cleanup() { jpeg_destroy_decompress(&d.info); }
    } cleanup{*dec};

    if (!readHeader(*dec, bytes.data(), bytes.size()))
        FailRead(name, dec->err.message);
    codec::CheckDecodeSize(name, dec->info.image_width, dec->info.image_height);

    Bitmap out(int(dec->info.image_width), int(dec->info.image_height));
    std::vector<std::uint8_t> inkRow(dec->cmyk ? std::size_t(out.width()) * 4 : 0);
    if (!readPixels(*dec, out, inkRow.data()))
        FailRead(name, dec->err.message);
    return out;
}

std::vector<std::uint8_t> EncodeJpeg(const Bitmap& picture, int quality) {
    if (picture.empty())
        throw Error("cannot save an empty picture as JPEG");
    auto enc = std::make_unique<Encoder>();
    installErrorManager(enc->err, enc->info.err, false);
    struct Cleanup {
        Encoder& e;
        ~Cleanup() {
            jpeg_destroy_compress(&e.info);
            std::free(e.buffer);
        }
    } cleanup{*enc};

    if (!compress(*enc, picture, quality))
        throw Error(std::string("cannot save the picture as JPEG: ") + enc->err.message);
    return std::vector<std::uint8_t>(enc->buffer, enc->buffer + enc->size);
}

} // namespace limner
