#pragma once

// Picture files: decoding BMP, JPEG, PNG and GIF into 24-bit pictures, encoding JPEG, PNG and BMP,
// safe file writing and the JFIF density header.
//
// Every failure raises limner::Error whose message names the file ("cannot read 'x.jpg': not a
// JPEG file"). Decoders check the picture size from the header before allocating anything, so a
// tiny file announcing a huge picture is refused cheaply.
//
// Decoding rules shared by all formats:
// - The result is always a 24-bit Bitmap.
// - Alpha is ignored: the colour channels are kept as stored, nothing is blended. A transparent
//   black pixel reads back black, so a PNG written with PngAlpha::BlackTransparent decodes to the
//   picture it was made from. (GIF is the exception: it has no colour behind its transparent
//   index, which therefore reads white.)
// - Palette, grey and 16-bit samples are expanded or reduced to 8-bit colour.
// - JPEG: grey and colour files decode directly; CMYK and YCCK are converted to RGB without a
//   colour profile (Adobe files store the inks inverted, which is honoured).
// - GIF: only the first frame is decoded, placed on a white canvas of the logical screen size.

#include "imaging/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace limner {

// Largest picture a decoder accepts.
constexpr int kMaxDecodeSide = 30000;
constexpr std::int64_t kMaxDecodePixels = 400'000'000;
// Largest file ReadFileBytes reads.
constexpr std::int64_t kMaxFileBytes = std::int64_t(512) << 20;

enum class PictureFormat { Unknown, Bmp, Jpeg, Png, Gif };

// "BMP", "JPEG", "PNG", "GIF" or "unknown".
const char* PictureFormatName(PictureFormat format);

// Format by the first five bytes (bytes beyond size count as zero), tested in this order:
// "BM" at 0 -> BMP; "GIF" at 0 -> GIF; "PNG" at 1 -> PNG; 0xFF 0xD8 at 0 -> JPEG.
PictureFormat SniffPictureFormat(const std::uint8_t* data, std::size_t size);

// The whole file. Error naming the file when it is missing, unreadable, a folder or larger than
// maxBytes.
//
// Paths come from users (dialogs, drops, the command line, lists), and everything runs on the
// user-interface thread, so nothing here may block: only a regular file is opened (stat first,
// then a non-blocking open checked again on the descriptor), and no more than the size it had
// when it was opened is read. FIFOs, devices and sockets are refused; /proc and /sys entries
// that claim no size read as empty.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::int64_t maxBytes = kMaxFileBytes);

// At most `count` bytes from the start of the file, under the same rules.
std::vector<std::uint8_t> ReadFileHead(const std::string& path, std::size_t count);

// The path names a regular file (following links) that ReadFileBytes may read. Never throws.
bool IsRegularFile(const std::string& path);

// Decodes by content (SniffPictureFormat), whatever the file's extension. `name` is only used in
// error messages. Error for empty data and unknown formats.
Bitmap DecodePicture(std::span<const std::uint8_t> bytes, const std::string& name);
Bitmap DecodeJpeg(std::span<const std::uint8_t> bytes, const std::string& name);
Bitmap DecodePng(std::span<const std::uint8_t> bytes, const std::string& name);
// 1, 4, 8 (also RLE), 16, 24 and 32 bits per pixel, BI_RGB and BI_BITFIELDS, either row order.
Bitmap DecodeBmp(std::span<const std::uint8_t> bytes, const std::string& name);
Bitmap DecodeGif(std::span<const std::uint8_t> bytes, const std::string& name);

// ReadFileBytes + DecodePicture, errors naming `path`.
Bitmap ReadPictureFile(const std::string& path);

// A picture fetched from the web: sniffed from its first bytes; an unknown format raises
// Error("Unrecognized file format!"). `name` (the address, say) appears in decoder errors.
Bitmap DecodeDownloadedPicture(std::span<const std::uint8_t> bytes);
Bitmap DecodeDownloadedPicture(std::span<const std::uint8_t> bytes, const std::string& name);

// PNG output flavours, all 8 bits per sample:
// None: RGB. BlackTransparent (the normal save): RGBA, alpha 0 for the near-black pixels
// (blue + green + red <= 5) that are joined to the picture's border through near-black pixels,
// left, right, up or down, and 255 elsewhere: a black margin or background becomes transparent
// while black ink and dark areas inside the drawing stay opaque. Opaque: RGBA with every alpha
// 255 (the save while a render is running).
enum class PngAlpha { None, BlackTransparent, Opaque };

// The encoders refuse an empty picture (Error).
// Baseline 24-bit colour JPEG with a JFIF header (density unit 0, 1:1) at quality 1..100.
std::vector<std::uint8_t> EncodeJpeg(const Bitmap& picture, int quality);
// compressionLevel is zlib's 0..9.
std::vector<std::uint8_t> EncodePng(const Bitmap& picture, PngAlpha alpha, int compressionLevel = 3);
// 24-bit bottom-up BMP, rows padded to 4 bytes, BITMAPINFOHEADER.
std::vector<std::uint8_t> EncodeBmp(const Bitmap& picture);

// Writes a temporary file in the target's folder, flushes it to disk and renames it over the
// target. On failure no temporary file is left, the target is untouched, and the Error names
// the file. An existing target keeps its permission bits.
void WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes);

// JFIF density. The header is the first "JFIF\0" within the first 50 bytes; with p its offset,
// the unit byte is at p + 7, X density at p + 8 and Y density at p + 10, both big-endian.
constexpr int kDefaultDpi = 72;
constexpr int kMinDpi = 72;
constexpr int kMaxDpi = 2400;

// X density clamped to 72..2400, whatever the unit; 72 without a JFIF header or when the file
// cannot be read. Never throws.
int ReadJpegDpi(const std::string& path);
int ReadJpegDpi(std::span<const std::uint8_t> bytes);

// Sets unit 1 (dots per inch) and both densities to dpi (clamped to 1..65535). Data without a
// JFIF header in its first 50 bytes is left as it is.
void PatchJpegDpi(std::vector<std::uint8_t>& jpegBytes, int dpi);
// The same on an existing file, patched in place. A file without a JFIF header is left as it
// is; Error naming the file when it cannot be opened for reading and writing.
void WriteJpegDpi(const std::string& path, int dpi);

} // namespace limner
