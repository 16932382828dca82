#pragma once

#include <cstdint>
#include <span>

namespace limner {

class Bitmap;

// Per channel, the median of the (2r + 1) x (2r + 1) window, r = size div 2 (an even size is
// raised to the next odd one), clipped to the picture. With n window pixels inside the picture,
// the result is the value at n div 2 in ascending order when n is odd, and the truncated mean of
// the values at n div 2 - 1 and n div 2 when n is even (only near the borders, or in pictures
// smaller than the window). Returns a new picture of the same size; src is not changed.
// A negative size raises limner::Error.
Bitmap MedianFilter(const Bitmap& src, int size);

// Counting sort of the first `count` bytes of list: ascending, or descending when ascending is
// false. count above the list's size raises limner::Error; count <= 0 sorts nothing.
void SortBytes(std::span<std::uint8_t> list, int count, bool ascending);

} // namespace limner
