#include "imaging/Codecs.h"

#include "imaging/CodecSupport.h"
#include "imaging/Error.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace limner {

namespace {

std::atomic<std::int64_t> decodePixelLimit{kMaxDecodePixels};

} // namespace

void SetDecodePixelLimit(std::int64_t pixels) { decodePixelLimit = std::clamp<std::int64_t>(pixels, 1, kMaxDecodePixels); }

namespace codec {

void FailRead(const std::string& name, const std::string& reason) {
    throw Error("cannot read '" + name + "': " + reason);
}

void CheckDecodeSize(const std::string& name, std::int64_t width, std::int64_t height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width <= 0 || height <= 0)
        FailRead(name, "invalid picture size (" + size + ")");
    if (width > kMaxDecodeSide || height > kMaxDecodeSide || width * height > decodePixelLimit)
        FailRead(name, "picture too large (" + size + ")");
}

std::string SystemReason(int err) {
    std::string text = std::generic_category().message(err);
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
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

// A failure the tests asked for (SimulateWriteFailure): 0 for none.
std::atomic<int> simulatedError{0};
std::atomic<std::size_t> simulatedAfter{0};

bool IsCreateError(int err) { return err == EACCES || err == EPERM || err == EROFS; }

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    const int simulated = simulatedError;
    if (simulated != 0 && !IsCreateError(simulated)) {
        // The disk fills up after the first bytes: they are written, the rest fails.
        const std::size_t room = std::min(size, simulatedAfter.load());
        if (room < size) {
            if (room > 0 && ::write(fd, data, room) < 0)
                return false;
            errno = simulated;
            return false;
        }
    }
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

// Temporary files are named ".<target name>.<process id>-<8 letters or digits>.tmp", in the
// target's folder.
std::string temporaryPrefix(const std::string& base) { return "." + base.substr(0, 64) + "."; }

bool isTemporaryTail(const std::string& tail, long& pid) {
    // "<digits>-<8 of [0-9a-z]>.tmp"
    const std::size_t dash = tail.find('-');
    if (dash == std::string::npos || dash == 0 || dash > 10 || tail.size() != dash + 1 + 8 + 4 ||
        tail.compare(tail.size() - 4, 4, ".tmp") != 0)
        return false;
    pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (tail[i] < '0' || tail[i] > '9')
            return false;
        pid = pid * 10 + (tail[i] - '0');
    }
    for (std::size_t i = dash + 1; i < dash + 9; ++i)
        if (!std::isdigit(static_cast<unsigned char>(tail[i])) && !(tail[i] >= 'a' && tail[i] <= 'z'))
            return false;
    return pid > 0;
}

// Temporary files of this target left by writers that were killed before they could finish: the
// process named in the file's name no longer exists, and the file is ours. A live writer's
// file is never touched (its process exists, or it is this process).
void removeStaleTemporaries(const std::string& folder, const std::string& base) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const std::string prefix = temporaryPrefix(base);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        long pid = 0;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            !isTemporaryTail(name.substr(prefix.size()), pid) || pid == ::getpid())
            continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            (void)::unlinkat(::dirfd(dir), name.c_str(), 0);
    }
    ::closedir(dir);
}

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

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        FailRead(path, SystemReason(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        FailRead(path, SystemReason(errno));
    if (S_ISDIR(st.st_mode))
        FailRead(path, "it is a folder, not a file");
    const std::string tooLarge = "file too large (over " + std::to_string(kMaxFileBytes >> 20) + " MB)";
    if (S_ISREG(st.st_mode) && st.st_size > kMaxFileBytes)
        FailRead(path, tooLarge);

    std::vector<std::uint8_t> bytes;
    std::size_t used = 0;
    bytes.resize(S_ISREG(st.st_mode) ? std::size_t(st.st_size) + 1 : std::size_t(64) << 10);
    for (;;) {
        if (used == bytes.size()) {
            if (std::int64_t(used) > kMaxFileBytes)
                FailRead(path, tooLarge);
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            FailRead(path, SystemReason(errno));
        }
        if (n == 0)
            break;
        used += std::size_t(n);
    }
    if (std::int64_t(used) > kMaxFileBytes)
        FailRead(path, tooLarge);
    bytes.resize(used);
    return bytes;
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
    if (SniffPictureFormat(bytes.data(), bytes.size()) == PictureFormat::Unknown)
        throw Error("Unrecognized file format!");
    return DecodePicture(bytes, name);
}

void WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
    auto fail = [&](const std::string& reason) -> void {
        throw Error("cannot write '" + path + "': " + reason);
    };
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
        // A rename would replace a read-only file regardless; refuse as a plain write would.
        if (::access(path.c_str(), W_OK) != 0)
            fail(SystemReason(errno));
    }

    if (IsCreateError(simulatedError))
        fail(SystemReason(simulatedError));

    // Short hidden name in the same folder, so the rename stays on one file system.
    std::string temp;
    FileDescriptor fd;
    for (int attempt = 0; attempt < 100 && fd.get() < 0; ++attempt) {
        temp = folder + temporaryPrefix(base) + std::to_string(::getpid()) + "-" + uniqueSuffix() + ".tmp";
        fd.reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.get() < 0 && errno != EEXIST)
            fail(SystemReason(errno));
    }
    if (fd.get() < 0)
        fail("cannot create a temporary file");

    int err = 0;
    if (!writeAll(fd.get(), bytes.data(), bytes.size()))
        err = errno;
    if (err == 0 && exists)
        (void)::fchmod(fd.get(), target.st_mode & 07777);
    if (err == 0 && ::fsync(fd.get()) != 0)
        err = errno;
    if (fd.close() != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        fail(SystemReason(err));
    }
    // Make the rename itself durable; a failure here loses nothing already written.
    FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        (void)::fsync(dir.get());
    removeStaleTemporaries(folder, base);
}

void SimulateWriteFailure(int error, std::size_t afterBytes) {
    simulatedAfter = afterBytes;
    simulatedError = error;
}

} // namespace limner
