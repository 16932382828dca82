#pragma once

// Shared pieces of the picture codecs; not part of the public interface.

#include <cstdint>
#include <string>

namespace limner::codec {

// Throws Error("cannot read '<name>': <reason>").
[[noreturn]] void FailRead(const std::string& name, const std::string& reason);

// Refuses empty, negative and oversized pictures before anything is allocated for them.
void CheckDecodeSize(const std::string& name, std::int64_t width, std::int64_t height);

// The system's text for an errno value, starting in lower case.
std::string SystemReason(int err);

} // namespace limner::codec
