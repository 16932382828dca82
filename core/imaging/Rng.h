#pragma once

#include <cstdint>

namespace limner {

// The program's pseudo-random generator. Every draw first advances the seed
// (seed * 134775813 + 1 modulo 2^32), then Random(n) takes the high 32 bits of seed * n.
// Random(0) returns 0 and still advances; a negative n is taken as its unsigned 32-bit value.
class Rng {
public:
    explicit Rng(std::uint32_t seed = 0) : seed_(seed), start_(seed) {}

    // Reading the state counts as using it (see usedStart).
    std::uint32_t seed() const {
        read_ = true;
        return seed_;
    }
    void setSeed(std::uint32_t seed) {
        if (!reseeded_) {
            reseeded_ = true;
            usedBeforeReseed_ = read_ || seed_ != start_;
        }
        seed_ = seed;
    }

    // Whether the work since the generator was made (or since restartWatch) depended on the
    // state it started from: something was drawn or the state read before the work set a seed
    // of its own. Work that did not can be repeated with any starting state. (The state comes
    // back to the start only after 2^32 draws.)
    bool usedStart() const { return reseeded_ ? usedBeforeReseed_ : read_ || seed_ != start_; }
    // The state the watched work starts from, without counting as a read.
    std::uint32_t restartWatch() {
        start_ = seed_;
        read_ = reseeded_ = usedBeforeReseed_ = false;
        return seed_;
    }

    std::int32_t Random(std::int32_t n) {
        advance();
        return std::int32_t((std::uint64_t(seed_) * std::uint32_t(n)) >> 32);
    }
    // A value in [0, 1): the advanced seed divided by 2^32.
    double RandomFloat() {
        advance();
        return double(seed_) / 4294967296.0;
    }

private:
    void advance() { seed_ = seed_ * 134775813u + 1u; }
    std::uint32_t seed_;
    std::uint32_t start_;
    mutable bool read_ = false;
    bool reseeded_ = false, usedBeforeReseed_ = false;
};

// A seed from the clock, as taken once at start-up.
std::uint32_t ClockSeed();

} // namespace limner
