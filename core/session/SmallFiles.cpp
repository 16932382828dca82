/*
 * Reads a whole file into memory in one call, checking its type by path before opening and again
 * on the open descriptor, and judging its size by the bytes that actually arrive.
 */
#include "session/SmallFiles.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace limner {

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || std::size_t(st.st_size) > maxBytes)
        return std::nullopt;
    // Non-blocking, in case something else was put in its place since the stat.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // One byte more than the limit lets a file that grew after the stat show itself: with
        // maxBytes 10, an 11-byte file fills the buffer, used becomes 11 and nothing is returned.
        // An empty file gives an empty string, not nullopt.
        std::string bytes(maxBytes + 1, '\0');
        std::size_t used = 0;
        bool failed = false;
        while (used < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                failed = true;
                break;
            }
            if (n == 0)
                break;
            used += std::size_t(n);
        }
        if (!failed && used <= maxBytes) {
            bytes.resize(used);
            text = std::move(bytes);
        }
    }
    ::close(fd);
    return text;
}

} // namespace limner
