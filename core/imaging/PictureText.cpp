/*
 * Puts a text into a finished PNG or JPEG held in memory and reads such a text back by hopping
 * from one length field to the next. The adders check the start of the data, build the whole chunk
 * or segment in a separate vector and insert it in one step, so an input they reject is left
 * unchanged. The finders share no state with them and see the picture only through the ReadAt they
 * are given. Until a matching text turns up, a malformed or short file simply means "nothing
 * found"; after that, damage raises an Error.
 */
#include "imaging/PictureText.h"

#include "imaging/Error.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace limner {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature 8, then length 4, type 4, data 13 and CRC 4: IHDR ends at offset 33.
constexpr std::size_t kIhdrEnd = 8 + 4 + 4 + 13 + 4;
constexpr std::size_t kMaxPngText = std::size_t(1) << 20;
// The segment's 16-bit length counts its own two bytes, which leaves 65535 - 2 for the text.
constexpr std::size_t kMaxComment = 65533;
// A walk gives up after this many chunks or segments: no real picture has nearly as many.
constexpr int kMaxWalkSteps = 100000;

std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void PutBe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

bool ReadExactly(const ReadAt& read, std::uint64_t offset, std::uint8_t* dst, std::size_t size) {
    return read(offset, dst, size) == size;
}

bool ValidKeyword(std::string_view k) {
    if (k.empty() || k.size() > 79)
        return false;
    // The cast matters where char is signed: bytes from 161 up would otherwise compare as negative
    // and be refused. Zero is refused too, so a keyword can't contain its own terminator.
    return std::all_of(k.begin(), k.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= 32 && u <= 126) || u >= 161;
    });
}

} // namespace

ReadAt ReadFromMemory(std::span<const std::uint8_t> bytes) {
    // Captures the span, not the bytes, so the memory must outlive the returned function.
    return [bytes](std::uint64_t offset, std::uint8_t* dst, std::size_t size) -> std::size_t {
        // Must come before the subtraction below, which would wrap for an offset past the end.
        if (offset >= bytes.size())
            return 0;
        const std::size_t n = std::min<std::uint64_t>(size, bytes.size() - offset);
        std::memcpy(dst, bytes.data() + offset, n);
        return n;
    };
}

void AddPngText(std::vector<std::uint8_t>& png, std::string_view keyword, std::string_view text) {
    // The size test comes first because the others read up to byte 15.
    if (png.size() < kIhdrEnd || !std::equal(kPngSignature, kPngSignature + 8, png.data()) ||
        std::memcmp(png.data() + 12, "IHDR", 4) != 0 || Be32(png.data() + 8) != 13)
        throw Error("cannot add text to the picture: not a PNG file");
    if (!ValidKeyword(keyword))
        throw Error("cannot add text to the picture: unsuitable PNG keyword");
    if (text.size() > kMaxPngText)
        throw Error("cannot add text to the picture: the text is too long");
    // keyword, 0, compression flag 0, method 0, empty language tag, 0, empty translated keyword, 0
    std::vector<std::uint8_t> chunk(8);
    chunk.insert(chunk.end(), keyword.begin(), keyword.end());
    for (std::uint8_t b : {0, 0, 0, 0, 0})
        chunk.push_back(b);
    chunk.insert(chunk.end(), text.begin(), text.end());
    // Counts the data alone, without the 8 bytes reserved for length and type: a 4-character
    // keyword and 10 bytes of text give 4 + 5 + 10 = 19.
    const std::uint32_t length = std::uint32_t(chunk.size() - 8);
    PutBe32(chunk.data(), length);
    std::memcpy(chunk.data() + 4, "iTXt", 4);
    // The CRC covers type and data but not the length field, hence the start at byte 4 and the 4
    // extra bytes.
    const auto crc = std::uint32_t(crc32(0, chunk.data() + 4, uInt(length + 4)));
    chunk.resize(chunk.size() + 4);
    PutBe32(chunk.data() + chunk.size() - 4, crc);
    // A later text lands in front of an earlier one, so FindPngText returns the latest added under
    // a keyword.
    png.insert(png.begin() + std::ptrdiff_t(kIhdrEnd), chunk.begin(), chunk.end());
}

void AddJpegComment(std::vector<std::uint8_t>& jpeg, std::string_view text) {
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        throw Error("cannot add text to the picture: not a JPEG file");
    if (text.size() > kMaxComment)
        throw Error("cannot add text to the picture: the text is too long");
    std::size_t at = 2;
    if (jpeg[2] == 0xFF && jpeg[3] == 0xE0 && jpeg.size() >= 6) {
        // A damaged APP0 length would put the comment inside it, where no reader looks.
        const std::size_t length = (std::size_t(jpeg[4]) << 8) | jpeg[5];
        // The length includes its own two bytes but not the marker: 16 moves the insertion point
        // from 2 to 20. If it does not fit, the comment goes directly after SOI.
        if (length >= 2 && at + 2 + length <= jpeg.size())
            at += 2 + length;
    }
    const std::size_t length = text.size() + 2;
    std::vector<std::uint8_t> segment{0xFF, 0xFE, std::uint8_t(length >> 8), std::uint8_t(length & 0xFF)};
    segment.insert(segment.end(), text.begin(), text.end());
    jpeg.insert(jpeg.begin() + std::ptrdiff_t(at), segment.begin(), segment.end());
}

std::optional<std::string> FindPngText(const ReadAt& read, std::string_view keyword, std::size_t maxBytes) {
    std::uint8_t head[8];
    if (!ReadExactly(read, 0, head, 8) || !std::equal(kPngSignature, kPngSignature + 8, head))
        return std::nullopt;
    // Room for the keyword, the flags and short language tags besides the text.
    const std::size_t slack = keyword.size() + 256;
    std::uint64_t pos = 8;
    for (int step = 0; step < kMaxWalkSteps; ++step) {
        if (!ReadExactly(read, pos, head, 8))
            return std::nullopt;
        const std::uint32_t length = Be32(head);
        if (length > 0x7FFFFFFFu || std::memcmp(head + 4, "IEND", 4) == 0)
            return std::nullopt;
        // Strictly greater, so the keyword and its terminating zero both lie within the chunk's
        // data.
        if (std::memcmp(head + 4, "iTXt", 4) == 0 && length > keyword.size()) {
            std::string name(keyword.size() + 1, '\0');
            if (!ReadExactly(read, pos + 8, reinterpret_cast<std::uint8_t*>(name.data()), name.size()))
                return std::nullopt;
            // Checking the terminator keeps a search for "Note" from matching "Notes".
            if (name.compare(0, keyword.size(), keyword) == 0 && name.back() == '\0') {
                // A rough limit applied before allocating, so a damaged length can't demand a huge
                // buffer. With maxBytes 1000 and a 4-byte keyword it is 1260.
                if (length > maxBytes + slack)
                    throw Error("its text is too large (" + std::to_string(length) + " bytes)");
                // Type, data and CRC, so the CRC can be checked.
                std::vector<std::uint8_t> chunk(std::size_t(length) + 8);
                if (!ReadExactly(read, pos + 4, chunk.data(), chunk.size()))
                    throw Error("its text is cut short");
                const auto crc = std::uint32_t(crc32(0, chunk.data(), uInt(length + 4)));
                if (crc != Be32(chunk.data() + length + 4))
                    throw Error("its text is damaged (wrong checksum)");
                const std::uint8_t* data = chunk.data() + 4;
                const std::uint8_t* end = data + length;
                const std::uint8_t* p = data + keyword.size() + 1;
                if (end - p < 2)
                    throw Error("its text is damaged");
                if (p[0] != 0)
                    throw Error("its text is compressed, which this program does not read");
                p += 2;
                for (int field = 0; field < 2; ++field) { // language tag, translated keyword
                    p = std::find(p, end, std::uint8_t(0));
                    if (p == end)
                        throw Error("its text is damaged");
                    ++p;
                }
                // The exact limit, now that the text's start is known; the slack above may have
                // let a longer one through.
                if (std::size_t(end - p) > maxBytes)
                    throw Error("its text is too large (" + std::to_string(end - p) + " bytes)");
                return std::string(reinterpret_cast<const char*>(p), std::size_t(end - p));
            }
        }
        // Length, type and CRC take 12 bytes besides the data: from IHDR at 8, 8 + 13 + 12 = 33.
        pos += std::uint64_t(length) + 12;
    }
    return std::nullopt;
}

std::optional<std::string> FindJpegComment(const ReadAt& read, std::string_view prefix, std::size_t maxBytes) {
    std::uint8_t head[4];
    if (!ReadExactly(read, 0, head, 2) || head[0] != 0xFF || head[1] != 0xD8)
        return std::nullopt;
    std::uint64_t pos = 2;
    for (int step = 0; step < kMaxWalkSteps; ++step) {
        if (!ReadExactly(read, pos, head, 2) || head[0] != 0xFF)
            return std::nullopt;
        const std::uint8_t marker = head[1];
        // Advances one byte only, since the next 0xFF may be the one that begins the marker.
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) // end of picture, start of scan
            return std::nullopt;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
            pos += 2;
            continue;
        }
        if (!ReadExactly(read, pos + 2, head + 2, 2))
            return std::nullopt;
        const std::size_t length = (std::size_t(head[2]) << 8) | head[3];
        // A smaller value would wrap the subtraction below.
        if (length < 2)
            return std::nullopt;
        const std::size_t size = length - 2;
        if (marker == 0xFE && size >= prefix.size()) {
            std::string start(prefix.size(), '\0');
            if (!ReadExactly(read, pos + 4, reinterpret_cast<std::uint8_t*>(start.data()), start.size()))
                return std::nullopt;
            if (start == prefix) {
                // Only a matching comment is measured; others are skipped whatever their size.
                if (size > maxBytes)
                    throw Error("its text is too large (" + std::to_string(size) + " bytes)");
                std::string text(size, '\0');
                if (!ReadExactly(read, pos + 4, reinterpret_cast<std::uint8_t*>(text.data()), size))
                    throw Error("its text is cut short");
                // The prefix is still at the front of the returned text.
                return text;
            }
        }
        pos += 2 + length;
    }
    return std::nullopt;
}

} // namespace limner
