#pragma once

// Text carried inside a picture file beside its pixels: an uncompressed PNG iTXt chunk, or a
// JPEG comment (COM) segment. Adding text never touches the pixel data or the JFIF density, so
// a decoder reads the same picture with or without it.
//
// The finders walk the file's chunk or segment headers and read only the text they look for,
// so they stay cheap on large pictures. They read through a ReadAt function, from memory or a
// file alike.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace limner {

// Reads up to `size` bytes at `offset` into dst and returns how many it read (fewer only at the
// end of the data).
using ReadAt = std::function<std::size_t(std::uint64_t offset, std::uint8_t* dst, std::size_t size)>;
ReadAt ReadFromMemory(std::span<const std::uint8_t> bytes);

// Inserts an iTXt chunk (keyword, no language tag, UTF-8 text) right after IHDR, so readers
// that stop at the pixels still see it. Error for data that does not start with a PNG
// signature and IHDR, for a keyword that is not 1..79 printable Latin-1 characters, and for
// text over 1 MB.
void AddPngText(std::vector<std::uint8_t>& png, std::string_view keyword, std::string_view text);

// Inserts a COM segment after SOI and the JFIF APP0 segment (the density stays where readers
// look for it). Error for data that does not start with SOI and for text over 65533 bytes.
void AddJpegComment(std::vector<std::uint8_t>& jpeg, std::string_view text);

// The text of the first uncompressed iTXt chunk with this keyword, nothing when there is none.
// Error when that chunk holds more than maxBytes of text, is compressed, or fails its CRC.
// The walk stops at IEND or at the first chunk that does not fit in the file.
std::optional<std::string> FindPngText(const ReadAt& read, std::string_view keyword, std::size_t maxBytes);

// The text of the first COM segment before the scan data whose text starts with `prefix`;
// nothing when there is none. Error when that segment holds more than maxBytes.
std::optional<std::string> FindJpegComment(const ReadAt& read, std::string_view prefix, std::size_t maxBytes);

} // namespace limner
