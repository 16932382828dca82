#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace limner {

// A private scratch file for data that need not stay in memory. It has no name (or loses it at
// once), so nobody else can open it and it disappears with the process, however that ends.
// Space given back is returned to the file system.
class SpillFile {
public:
    // Where the file goes: `folder`, or else $TMPDIR, /var/tmp and /tmp, the first that works.
    explicit SpillFile(std::string folder = {});
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    // Stores the bytes; their offset, or -1 when the file cannot be made or written (a full
    // disk): the caller keeps them in memory.
    std::int64_t write(std::span<const std::uint8_t> bytes);
    // Bytes stored earlier. Error when the file cannot be read.
    std::vector<std::uint8_t> read(std::int64_t offset, std::size_t size) const;
    // The bytes at offset are no longer needed.
    void release(std::int64_t offset, std::size_t size);
    // Bytes stored and not released.
    std::size_t bytes() const { return live_; }

private:
    bool open();

    std::string folder_;
    int fd_ = -1;
    bool unavailable_ = false;
    std::int64_t end_ = 0;
    std::size_t live_ = 0;
};

} // namespace limner
