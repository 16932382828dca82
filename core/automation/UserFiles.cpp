/*
 * Looks at a path with stat before reading it, so a folder, a device or an oversized file is
 * refused without being opened. The picture reader goes through the byte reader, which starts with
 * the check. Each refusal made here is an Error that begins with the quoted path.
 */
#include "automation/UserFiles.h"

#include "imaging/Codecs.h"
#include "imaging/Error.h"

#include <cctype>
#include <cerrno>
#include <system_error>

#include <sys/stat.h>

namespace limner {

void RequireRegularFile(const std::string& path, std::int64_t maxBytes) {
    auto fail = [&](const std::string& reason) { throw Error("cannot read '" + path + "': " + reason); };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        std::string reason = std::generic_category().message(errno);
        if (!reason.empty())
            reason[0] = char(std::tolower(static_cast<unsigned char>(reason[0])));
        fail(reason);
    }
    if (S_ISDIR(st.st_mode))
        fail("it is a folder, not a file");
    if (!S_ISREG(st.st_mode))
        fail("not a regular file");
    if (st.st_size > maxBytes)
        fail("file too large (over " + std::to_string(maxBytes >> 20) + " MB)");
}

std::vector<std::uint8_t> ReadUserFile(const std::string& path, std::int64_t maxBytes) {
    RequireRegularFile(path, maxBytes);
    std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    // The limit is tested again on the bytes really read, because the file can change between stat
    // and the read. The shift prints whole megabytes: 32 << 20 shows as 32.
    if (std::int64_t(bytes.size()) > maxBytes) // grown since it was looked at
        throw Error("cannot read '" + path + "': file too large (over " + std::to_string(maxBytes >> 20) + " MB)");
    return bytes;
}

Bitmap ReadUserPicture(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadUserFile(path, kMaxFileBytes);
    return DecodePicture(bytes, path);
}

} // namespace limner
