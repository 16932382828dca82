/*
 * Reads a file whole and turns failure into an empty optional. The file type is tested before
 * opening, and an Error raised while reading is caught here.
 */
#include "session/SmallFiles.h"

#include "imaging/Codecs.h"
#include "imaging/Error.h"

namespace limner {

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes) {
    if (!IsRegularFile(path))
        return std::nullopt;
    try {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(path, std::int64_t(maxBytes));
        return std::string(bytes.begin(), bytes.end());
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace limner
