/*
 * Derives a seed from the steady clock's milliseconds, keeping the low 32 bits.
 */
#include "imaging/Rng.h"

#include <chrono>

namespace limner {

std::uint32_t ClockSeed() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace limner
