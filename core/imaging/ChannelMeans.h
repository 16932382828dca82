#pragma once

#include <cstdint>

namespace limner {

// The mean red, green and blue of the source picture, kept by the session whenever the source
// changes. LocalSharpen and SelectiveContrast weigh pixels against it. The defaults are the
// means of the built-in sample photo shown at start-up.
struct ChannelMeans {
    std::int64_t red = 116;
    std::int64_t green = 149;
    std::int64_t blue = 69;
    friend bool operator==(const ChannelMeans&, const ChannelMeans&) = default;
};

} // namespace limner
