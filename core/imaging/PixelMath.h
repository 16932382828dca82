#pragma once

#include <cfloat>
#include <cstdint>

static_assert(FLT_EVAL_METHOD == 0, "floating-point steps must round to their own type");

namespace limner {

// Clamp to 0..255, the one clamp of the pixel formulas.
constexpr std::uint8_t ClampByte(std::int64_t v) { return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// Round half to even of |x| < 2^51, the same as std::nearbyint in the default rounding mode but
// without a library call: adding 1.5 * 2^52 leaves no bits below the unit.
inline double RoundHalfEven(double x) {
    constexpr double kShift = 6755399441055744.0;
    const double shifted = x + kShift;
    return shifted - kShift;
}

} // namespace limner
