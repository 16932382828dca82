#pragma once

// Files the user names (script files, pictures of a batch) are checked before they are opened:
// a FIFO, a device or a folder would block or mislead the reader.

#include "imaging/Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace limner {

// Largest script file read (a table of 100 000 rows of short cells fits with room to spare).
constexpr std::int64_t kMaxScriptFileBytes = std::int64_t(32) << 20;

// Error naming the file unless it is an existing regular file of at most maxBytes bytes.
// Looks at the file without opening it.
void RequireRegularFile(const std::string& path, std::int64_t maxBytes);

// The whole file after RequireRegularFile.
std::vector<std::uint8_t> ReadUserFile(const std::string& path, std::int64_t maxBytes);

// A picture file the user chose, decoded by its content after RequireRegularFile.
Bitmap ReadUserPicture(const std::string& path);

} // namespace limner
