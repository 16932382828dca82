/*
 * Reads and rewrites the density fields of a JPEG's JFIF header without decoding the picture.
 * findJfif locates the tag and the other functions address the fields relative to it, whether the
 * bytes come from memory or from the head of a file. Without a complete header, reading falls back
 * to kDefaultDpi and patching changes nothing. WriteJpegDpi throws when the file cannot be opened
 * or written.
 */
#include "imaging/Codecs.h"

#include "imaging/CodecSupport.h"
#include "imaging/Error.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace limner {

namespace {

constexpr std::size_t kHeaderSearch = 50;
// From the "J": unit at +7, X density at +8, Y density at +10.
constexpr std::size_t kUnitOffset = 7, kXOffset = 8, kYOffset = 10, kFieldsEnd = 12;

// Offset of the first "JFIF\0" lying wholly within the first 50 bytes, or -1.
long findJfif(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t tag[5] = {'J', 'F', 'I', 'F', 0};
    const std::size_t n = std::min(size, kHeaderSearch);
    // Written as p + 5 <= n because n is unsigned: n - 5 would wrap for a shorter buffer. The last
    // start tried is 45.
    for (std::size_t p = 0; p + 5 <= n; ++p)
        if (std::equal(tag, tag + 5, data + p))
            return long(p);
    return -1;
}

int clampDpi(int density) { return std::clamp(density, kMinDpi, kMaxDpi); }

int clampDensity(int dpi) { return std::clamp(dpi, 1, 65535); }

// Stores one density for both X and Y, high byte first: 300 is 0x012C, so the bytes are 1 and 44.
// The caller must guarantee kFieldsEnd bytes from the tag.
void putDensity(std::uint8_t* fields, int dpi) {
    const int v = clampDensity(dpi);
    fields[kUnitOffset] = 1;
    fields[kXOffset] = std::uint8_t(v >> 8);
    fields[kXOffset + 1] = std::uint8_t(v & 0xFF);
    fields[kYOffset] = std::uint8_t(v >> 8);
    fields[kYOffset + 1] = std::uint8_t(v & 0xFF);
}

// Reads up to size bytes at offset; returns the count read.
std::size_t readAt(int fd, std::uint8_t* buf, std::size_t size, off_t offset) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, buf + got, size - got, offset + off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    return got;
}

} // namespace

int ReadJpegDpi(std::span<const std::uint8_t> bytes) {
    const long p = findJfif(bytes.data(), bytes.size());
    // Only the X density is used, so the header may be cut off right after it.
    if (p < 0 || std::size_t(p) + kXOffset + 2 > bytes.size())
        return kDefaultDpi;
    const std::uint8_t* x = bytes.data() + p + kXOffset;
    return clampDpi((int(x[0]) << 8) | x[1]);
}

int ReadJpegDpi(const std::string& path) {
    try {
        // The header may start near byte 50, so its fields can lie a little beyond.
        return ReadJpegDpi(ReadFileHead(path, kHeaderSearch + kFieldsEnd));
    } catch (const Error&) {
        return kDefaultDpi;
    }
}

void PatchJpegDpi(std::vector<std::uint8_t>& jpegBytes, int dpi) {
    const long p = findJfif(jpegBytes.data(), jpegBytes.size());
    if (p < 0 || std::size_t(p) + kFieldsEnd > jpegBytes.size())
        return;
    putDensity(jpegBytes.data() + p, dpi);
}

void WriteJpegDpi(const std::string& path, int dpi) {
    // The file type is known only after fstat, so O_NONBLOCK keeps the open from waiting on a
    // special file and O_NOCTTY from adopting a terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw Error("cannot write '" + path + "': " + codec::SystemReason(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw Error("cannot write '" + path + "': it is not a regular file");
    }
    std::uint8_t head[kHeaderSearch + kFieldsEnd];
    const std::size_t got = readAt(fd, head, sizeof head, 0);
    const long p = findJfif(head, got);
    int err = 0;
    // Only patch fields that are wholly inside the file: never grow it.
    if (p >= 0 && std::size_t(p) + kFieldsEnd <= got) {
        std::uint8_t* fields = head + p;
        putDensity(fields, dpi);
        const std::size_t len = kFieldsEnd - kUnitOffset;
        // Overwrites just the 5 bytes from +7 to +11 in place. A short write sets no errno, so it
        // is reported as EIO.
        const ssize_t n = ::pwrite(fd, fields + kUnitOffset, len, off_t(p) + off_t(kUnitOffset));
        if (n != ssize_t(len))
            err = n < 0 ? errno : EIO;
    }
    // close can report a delayed write error, but an earlier error is kept as the cause.
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0)
        throw Error("cannot write '" + path + "': " + codec::SystemReason(err));
}

} // namespace limner
