/*
 * Owns a raw byte block whose size picks its allocator: operator new for small blocks,
 * huge-page-aligned memory for large ones. The size is therefore stored beside the pointer and
 * handed back on release, and the two must change together. Copies allocate anew, while moves hand
 * over the block and leave the source empty.
 */
#include "imaging/PixelBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace limner {

namespace {

constexpr std::size_t kHugePage = std::size_t(1) << 21;
// Below this size ordinary pages cost little and the rounding to whole huge pages would waste.
constexpr std::size_t kHugeFrom = 2 * kHugePage;

std::uint8_t* Allocate(std::size_t size) {
    if (size == 0)
        return nullptr;
    if (size < kHugeFrom)
        return static_cast<std::uint8_t*>(::operator new(size));
    // aligned_alloc wants a multiple of the alignment: 5,000,000 bytes become 3 huge pages,
    // 6,291,456 bytes.
    const std::size_t rounded = (size + kHugePage - 1) & ~(kHugePage - 1);
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p)
        throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(p, rounded, MADV_HUGEPAGE); // a hint; ordinary pages when refused
#endif
    return static_cast<std::uint8_t*>(p);
}

// size must be the value given to Allocate, not the rounded one, since it selects the matching
// deallocator.
void Release(std::uint8_t* p, std::size_t size) noexcept {
    if (!p)
        return;
    if (size < kHugeFrom)
        ::operator delete(p);
    else
        std::free(p);
}

} // namespace

PixelBuffer::PixelBuffer(std::size_t size) : data_(Allocate(size)), size_(size) {}

PixelBuffer::PixelBuffer(const PixelBuffer& other) : data_(Allocate(other.size_)), size_(other.size_) {
    if (size_)
        std::memcpy(data_, other.data_, size_);
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
    if (this != &other) {
        // Copying first means a failed allocation throws while this buffer still holds its old
        // bytes.
        PixelBuffer copy(other);
        *this = std::move(copy);
    }
    return *this;
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
    if (this != &other) {
        Release(data_, size_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

PixelBuffer::~PixelBuffer() { Release(data_, size_); }

bool operator==(const PixelBuffer& a, const PixelBuffer& b) {
    // Empty buffers hold null, which memcmp must not receive even for zero bytes.
    return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_) == 0);
}

} // namespace limner
