/*
 * Reads and writes whole files, picks a decoder from the leading bytes, and holds the error and
 * size helpers the codecs share. Reading goes through OpenRegularFile, which vets the path and
 * reports the size, and then ReadUpTo, which never reads past that size. Writing fills a temporary
 * file beside the target and renames it into place as the last step that can fail. System calls
 * report through errno, which has to be read or saved before another call changes it.
 */
#include "imaging/Codecs.h"

#include "imaging/CodecSupport.h"
#include "imaging/Error.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace limner {

namespace codec {

void FailRead(const std::string& name, const std::string& reason) {
    throw Error("cannot read '" + name + "': " + reason);
}

void CheckDecodeSize(const std::string& name, std::int64_t width, std::int64_t height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width <= 0 || height <= 0)
        FailRead(name, "invalid picture size (" + size + ")");
    // The sides are tested first, so the product is formed only for sides up to 30000 and cannot
    // overflow. A 20001x20000 picture passes the side test but fails on its 400,020,000 pixels.
    if (width > kMaxDecodeSide || height > kMaxDecodeSide || width * height > kMaxDecodePixels)
        FailRead(name, "picture too large (" + size + ")");
}

std::string SystemReason(int err) {
    std::string text = std::generic_category().message(err);
    // The cast is needed because tolower is undefined for negative char values.
    if (!text.empty())
        text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

} // namespace codec

using codec::FailRead;
using codec::SystemReason;

namespace {

// Closes a descriptor on every path.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    // The source gives up its descriptor, so exactly one object closes it; OpenRegularFile relies
    // on this to return one.
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes now and reports the result (a failed close can mean lost data).
    int close() {
        const int rc = ::close(fd_);
        // Forgotten even when the close failed, so the destructor cannot close the same number
        // again after it has been reused.
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

// Loops because write may take only part of the data. On false, errno still holds the reason for
// the caller.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Eight base-36 digits mixed from clock, process id and a counter, so calls in the same tick still
// differ. A clash remains possible; the exclusive open in WriteFileAtomic settles it.
std::string uniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    std::uint64_t v = ticks ^ (std::uint64_t(::getpid()) << 32) ^ (std::uint64_t(counter++) * 0x9E3779B97F4A7C15ull);
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string s;
    for (int i = 0; i < 8; ++i) {
        s += digits[v % 36];
        v /= 36;
    }
    return s;
}

} // namespace

const char* PictureFormatName(PictureFormat format) {
    switch (format) {
    case PictureFormat::Bmp: return "BMP";
    case PictureFormat::Jpeg: return "JPEG";
    case PictureFormat::Png: return "PNG";
    case PictureFormat::Gif: return "GIF";
    case PictureFormat::Unknown: break;
    }
    return "unknown";
}

PictureFormat SniffPictureFormat(const std::uint8_t* data, std::size_t size) {
    std::uint8_t b[5] = {0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < 5 && i < size; ++i)
        b[i] = data[i];
    // The four signatures differ in their second byte, so no data can match two of them.
    if (b[0] == 'B' && b[1] == 'M')
        return PictureFormat::Bmp;
    if (b[0] == 'G' && b[1] == 'I' && b[2] == 'F')
        return PictureFormat::Gif;
    if (b[1] == 'P' && b[2] == 'N' && b[3] == 'G')
        return PictureFormat::Png;
    if (b[0] == 0xFF && b[1] == 0xD8)
        return PictureFormat::Jpeg;
    return PictureFormat::Unknown;
}

namespace {

// The shifts round down: a limit of 1.5 MB reads "over 1 MB", and limits below 1 MB are given in
// KB.
std::string TooLarge(std::int64_t maxBytes) {
    if (maxBytes >= (std::int64_t(1) << 20))
        return "file too large (over " + std::to_string(maxBytes >> 20) + " MB)";
    return "file too large (over " + std::to_string(maxBytes >> 10) + " KB)";
}

// Why a file of this kind is not read, or nullptr for a regular file.
const char* RefusedKind(mode_t mode) {
    if (S_ISREG(mode))
        return nullptr;
    if (S_ISDIR(mode))
        return "it is a folder, not a file";
    if (S_ISFIFO(mode) || S_ISSOCK(mode))
        return "it is a pipe or socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a file";
    return "it is not a regular file";
}

// A regular file of at most maxBytes, open for reading; its size at the time it was opened.
// The stat comes first so that a FIFO is never opened (an open would wait for a writer), and
// the open is non-blocking in case the path changed in between; fstat then checks again.
FileDescriptor OpenRegularFile(const std::string& path, std::int64_t maxBytes, std::int64_t& size) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        FailRead(path, SystemReason(errno));
    if (const char* refused = RefusedKind(st.st_mode))
        FailRead(path, refused);
    // O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the
    // descriptor out of programs started later.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        FailRead(path, SystemReason(errno));
    // Overwrites st, so the kind and size used from here on belong to the opened file, whatever
    // the path names by now. If a check throws, fd closes itself.
    if (::fstat(fd.get(), &st) != 0)
        FailRead(path, SystemReason(errno));
    if (const char* refused = RefusedKind(st.st_mode))
        FailRead(path, refused);
    if (st.st_size > maxBytes)
        FailRead(path, TooLarge(maxBytes));
    size = st.st_size;
    return fd;
}

// Up to `count` bytes from the descriptor's start; fewer only at the end of the file.
std::vector<std::uint8_t> ReadUpTo(int fd, std::size_t count, const std::string& path) {
    std::vector<std::uint8_t> bytes(count);
    std::size_t used = 0;
    while (used < count) {
        const ssize_t n = ::read(fd, bytes.data() + used, count - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Possible only because the descriptor was opened non-blocking; otherwise the read
            // would wait.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                FailRead(path, "it has nothing to read now (not an ordinary file)");
            FailRead(path, SystemReason(errno));
        }
        // A file that shrank after it was opened ends early; the shorter data is returned without
        // an error.
        if (n == 0)
            break;
        used += std::size_t(n);
    }
    bytes.resize(used);
    return bytes;
}

} // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::int64_t maxBytes) {
    std::int64_t size = 0;
    FileDescriptor fd = OpenRegularFile(path, maxBytes, size);
    // What the file held when it was opened: a file that keeps growing cannot hold us here.
    return ReadUpTo(fd.get(), std::size_t(size), path);
}

std::vector<std::uint8_t> ReadFileHead(const std::string& path, std::size_t count) {
    std::int64_t size = 0;
    // No size limit here, since only the head is read; the min below keeps the buffer no larger
    // than the file.
    FileDescriptor fd = OpenRegularFile(path, std::numeric_limits<std::int64_t>::max(), size);
    return ReadUpTo(fd.get(), std::min(count, std::size_t(size)), path);
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Bitmap DecodePicture(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.empty())
        FailRead(name, "the file is empty");
    switch (SniffPictureFormat(bytes.data(), bytes.size())) {
    case PictureFormat::Bmp: return DecodeBmp(bytes, name);
    case PictureFormat::Jpeg: return DecodeJpeg(bytes, name);
    case PictureFormat::Png: return DecodePng(bytes, name);
    case PictureFormat::Gif: return DecodeGif(bytes, name);
    case PictureFormat::Unknown: break;
    }
    // FailRead does not return, so no value is needed after the switch.
    FailRead(name, "not a picture file (BMP, JPEG, PNG or GIF expected)");
}

Bitmap ReadPictureFile(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return DecodePicture(bytes, path);
}

Bitmap DecodeDownloadedPicture(std::span<const std::uint8_t> bytes) {
    return DecodeDownloadedPicture(bytes, "downloaded picture");
}

Bitmap DecodeDownloadedPicture(std::span<const std::uint8_t> bytes, const std::string& name) {
    // Tested before DecodePicture so that its own message is used. Empty data sniffs as Unknown
    // and gets this message too, not "the file is empty".
    if (SniffPictureFormat(bytes.data(), bytes.size()) == PictureFormat::Unknown)
        throw Error("Unrecognized file format!");
    return DecodePicture(bytes, name);
}

void WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
    auto fail = [&](const std::string& reason) -> void {
        throw Error("cannot write '" + path + "': " + reason);
    };
    // "pics/a.jpg" splits into "pics/" and "a.jpg". A bare name leaves the folder empty, meaning
    // the current one; "pics/" leaves no base and is refused.
    const std::size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    if (base.empty() || base == "." || base == "..")
        fail("not a file name");

    struct stat target {};
    const bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists) {
        if (S_ISDIR(target.st_mode))
            fail("it is a folder");
        // The rename would put a file in place of a device or pipe.
        if (!S_ISREG(target.st_mode))
            fail("it is not a regular file");
        // A rename would replace a read-only file regardless; refuse as a plain write would.
        if (::access(path.c_str(), W_OK) != 0)
            fail(SystemReason(errno));
    }

    // Short hidden name in the same folder, so the rename stays on one file system.
    std::string temp;
    FileDescriptor fd;
    for (int attempt = 0; attempt < 100 && fd.get() < 0; ++attempt) {
        // Cutting the base to 64 bytes keeps the temporary name at 78 or fewer, so a long target
        // name does not push it over the file system's limit.
        temp = folder + "." + base.substr(0, 64) + "." + uniqueSuffix() + ".tmp";
        // O_EXCL fails on an existing name instead of overwriting it, and the loop then tries
        // another suffix. The errno of the open survives reset, which has nothing to close while
        // fd is -1.
        fd.reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.get() < 0 && errno != EEXIST)
            fail(SystemReason(errno));
    }
    if (fd.get() < 0)
        fail("cannot create a temporary file");

    // Holds the first failure. Later steps are then skipped, except the close, and a single exit
    // below removes the temporary file.
    int err = 0;
    if (!writeAll(fd.get(), bytes.data(), bytes.size()))
        err = errno;
    // Done before the rename, so the new file does not appear under the target's name with other
    // permissions. A failure here does not stop the save.
    if (err == 0 && exists)
        (void)::fchmod(fd.get(), target.st_mode & 07777);
    // Must come before the rename; otherwise a crash could leave the target's name on a file whose
    // data never reached the disk.
    if (err == 0 && ::fsync(fd.get()) != 0)
        err = errno;
    if (fd.close() != 0 && err == 0)
        err = errno;
    // The rename swaps the file in one step: other programs see the old content or the complete
    // new one.
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        // Uses the saved err, since unlink may have changed errno.
        fail(SystemReason(err));
    }
    // Make the rename itself durable; a failure here loses nothing already written.
    FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        (void)::fsync(dir.get());
}

} // namespace limner
