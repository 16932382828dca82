#pragma once

#include <stdexcept>
#include <string>

namespace limner {

// The one error type of the core: its message is meant for the user as it stands.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

} // namespace limner
