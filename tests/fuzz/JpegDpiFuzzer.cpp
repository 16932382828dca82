// The JFIF density header: reading it from bytes and from a file, patching it in memory and in
// place. Beyond "no crash", the four functions must agree with each other.

#include "FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

using namespace limner;

namespace {

// A file in memory for the path-taking functions; /proc/self/fd/N reopens it.
class MemoryFile {
public:
    MemoryFile() : fd_(::memfd_create("fuzz-jpeg", MFD_CLOEXEC)) { fuzz::Check(fd_ >= 0, "memfd_create"); }
    ~MemoryFile() { ::close(fd_); }
    void store(const std::vector<std::uint8_t>& bytes) {
        fuzz::Check(::ftruncate(fd_, 0) == 0, "ftruncate");
        fuzz::Check(::pwrite(fd_, bytes.data(), bytes.size(), 0) == ssize_t(bytes.size()), "pwrite");
    }
    std::vector<std::uint8_t> load(std::size_t size) const {
        std::vector<std::uint8_t> bytes(size + 1);
        const ssize_t n = ::pread(fd_, bytes.data(), bytes.size(), 0);
        fuzz::Check(n >= 0, "pread");
        bytes.resize(std::size_t(n));
        return bytes;
    }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int dpi = in.ConsumeIntegral<int>();
    const std::vector<std::uint8_t> original = in.ConsumeRemainingBytes<std::uint8_t>();

    const int read = ReadJpegDpi(original);
    fuzz::Check(read >= kMinDpi && read <= kMaxDpi, "the density read is within 72..2400");

    std::vector<std::uint8_t> patched = original;
    PatchJpegDpi(patched, dpi);
    fuzz::Check(patched.size() == original.size(), "patching never changes the size");
    std::size_t changed = 0, first = patched.size(), last = 0;
    for (std::size_t i = 0; i < patched.size(); ++i)
        if (patched[i] != original[i]) {
            ++changed;
            first = std::min(first, i);
            last = i;
        }
    fuzz::Check(changed == 0 || (last - first < 5 && last < 62), "patching touches only the density fields");
    if (patched != original || ReadJpegDpi(patched) != read) {
        const int expected = std::clamp(std::clamp(dpi, 1, 65535), kMinDpi, kMaxDpi);
        fuzz::Check(ReadJpegDpi(patched) == expected, "a patched header reads back the density");
    }

    // The file functions do the same as the byte functions.
    static MemoryFile file;
    file.store(original);
    fuzz::Check(ReadJpegDpi(file.path()) == read, "reading a file agrees with reading its bytes");
    try {
        WriteJpegDpi(file.path(), dpi);
        fuzz::Check(file.load(original.size()) == patched, "patching a file agrees with patching its bytes");
    } catch (const Error&) {
        fuzz::Fail("a memory file can always be patched");
    }
    return 0;
}
