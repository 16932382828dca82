#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace limner {

// A small text file read whole, without ever blocking: only a regular file is opened (a FIFO or a
// device never is), and nothing is returned when it is missing, unreadable or larger than
// maxBytes.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes);

} // namespace limner
