/*
 * Keeps byte blocks in an unnamed temporary file that is made on the first write. Blocks are
 * appended at end_, and the returned offset together with the block's size is the caller's only
 * handle for reading or releasing it. live_ counts the bytes still held; when it falls to zero the
 * file is emptied and offsets start again from 0.
 */
#include "session/SpillFile.h"

#include "imaging/Error.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace limner {

namespace {

constexpr const char* kNamePrefix = ".limnerhaven-spill-";

// Where unnamed files are not supported the file is made with a name and unlinked at once. A
// process killed in between leaves ".limnerhaven-spill-<pid>-XXXXXX": removed here when that
// process is gone and the file is ours.
void RemoveStaleFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::size_t prefix = std::strlen(kNamePrefix);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, kNamePrefix, prefix) != 0)
            continue;
        char* end = nullptr;
        const long pid = std::strtol(name + prefix, &end, 10);
        // Signal 0 sends nothing and only asks whether the process exists. EPERM means it does but
        // belongs to someone else, so ESRCH alone lets the file go.
        if (pid <= 0 || *end != '-' || pid == ::getpid() || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            (void)::unlinkat(::dirfd(dir), name, 0);
    }
    ::closedir(dir);
}

int OpenIn(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    RemoveStaleFiles(folder);
    std::string path = folder + "/" + kNamePrefix + std::to_string(::getpid()) + "-XXXXXX";
    // mkostemp fills in the X's inside path itself, so the unlink below gets the real name.
    const int named = ::mkostemp(path.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(path.c_str());
    return named;
}

} // namespace

SpillFile::SpillFile(std::string folder) : folder_(std::move(folder)) {}

SpillFile::~SpillFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool SpillFile::open() {
    if (fd_ >= 0)
        return true;
    // A failed attempt is remembered, so later writes return -1 without trying the folders again.
    if (unavailable_)
        return false;
    if (!folder_.empty()) {
        fd_ = OpenIn(folder_);
    } else {
        const char* tmpdir = std::getenv("TMPDIR");
        for (const char* folder : {tmpdir, "/var/tmp", "/tmp"})
            if (folder && *folder && (fd_ = OpenIn(folder)) >= 0)
                break;
    }
    unavailable_ = fd_ < 0;
    return fd_ >= 0;
}

std::int64_t SpillFile::write(std::span<const std::uint8_t> bytes) {
    if (!open())
        return -1;
    const std::int64_t offset = end_;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, off_t(offset + std::int64_t(done)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A full disk: give back what was written; the bytes stay in memory instead, and the
            // next write starts at the same offset.
            (void)::ftruncate(fd_, off_t(offset));
            return -1;
        }
        done += std::size_t(n);
    }
    // end_ moves only once the whole block is written, so a failed write leaves no gap.
    end_ += std::int64_t(bytes.size());
    live_ += bytes.size();
    return offset;
}

std::vector<std::uint8_t> SpillFile::read(std::int64_t offset, std::size_t size) const {
    std::vector<std::uint8_t> bytes(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd_, bytes.data() + done, size - done, off_t(offset + std::int64_t(done)));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes means the end of the file came before the block was complete.
        if (n <= 0)
            throw Error("the undo history cannot be read back from its temporary file: " +
                        std::string(n < 0 ? std::strerror(errno) : "the file is shorter than expected"));
        done += std::size_t(n);
    }
    return bytes;
}

// Offsets of other blocks never shift, and a hole is not reused. After blocks of 100, 200 and 50
// bytes at 0, 100 and 300, releasing the second leaves live_ at 150 and end_ at 350, where the
// next block goes.
void SpillFile::release(std::int64_t offset, std::size_t size) {
    if (fd_ < 0 || size == 0)
        return;
    live_ -= std::min(live_, size);
    if (live_ == 0) {
        // Nothing left: start again from an empty file.
        if (::ftruncate(fd_, 0) == 0)
            end_ = 0;
        return;
    }
    (void)::fallocate(fd_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, off_t(offset), off_t(size));
}

} // namespace limner
