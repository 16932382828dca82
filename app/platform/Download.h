#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace limner::app {

constexpr int kDownloadTimeoutMs = 30000;
constexpr std::int64_t kMaxDownloadBytes = std::int64_t(200) << 20;

// Fetches an http or https address (one GET, redirects followed when they stay as safe) while
// the window keeps painting. Raises limner::Error naming the address on a network or HTTP error,
// after `timeoutMs` without data, or when the body grows beyond `maxBytes`.
std::vector<std::uint8_t> Download(const QString& url, int timeoutMs = kDownloadTimeoutMs,
                                   std::int64_t maxBytes = kMaxDownloadBytes);

} // namespace limner::app
