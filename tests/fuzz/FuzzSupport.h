#pragma once

// Shared by the libFuzzer targets: what every target may assume and check.

#include "imaging/Codecs.h"
#include "imaging/Error.h"

#include <cstdlib>
#include <cstdio>

namespace limner::fuzz {

// Pictures up to 16 megapixels: enough for every decoder path, and small enough that a header
// announcing the largest picture allowed cannot exhaust the run's memory.
constexpr std::int64_t kFuzzPixelLimit = std::int64_t(16) << 20;

// A broken property: abort so that libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

inline void Check(bool ok, const char* what) {
    if (!ok)
        Fail(what);
}

} // namespace limner::fuzz
