#pragma once

#include <cstddef>
#include <cstdint>

namespace limner {

// The bytes of one picture. Large buffers are asked for in huge pages where the system offers
// them: the first touch of a 12-megapixel picture then costs a few page faults instead of
// thousands, which on virtual machines outweighs a simple filter's own work. A new buffer is
// not initialised; copies are deep.
class PixelBuffer {
public:
    PixelBuffer() = default;
    explicit PixelBuffer(std::size_t size);
    PixelBuffer(const PixelBuffer& other);
    PixelBuffer(PixelBuffer&& other) noexcept : data_(other.data_), size_(other.size_) {
        other.data_ = nullptr;
        other.size_ = 0;
    }
    PixelBuffer& operator=(const PixelBuffer& other);
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    ~PixelBuffer();

    std::uint8_t* data() { return data_; }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

    friend bool operator==(const PixelBuffer& a, const PixelBuffer& b);

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace limner
