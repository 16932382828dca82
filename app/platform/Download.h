#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace limner::app {

constexpr int kDownloadTimeoutMs = 30000;
constexpr std::int64_t kMaxDownloadBytes = std::int64_t(200) << 20;

// What a download may take before it is given up.
struct DownloadLimits {
    int idleMs = kDownloadTimeoutMs;       // no data at all for this long
    int totalMs = 10 * 60 * 1000;          // the whole download, however steadily data arrives
    std::int64_t maxBytes = kMaxDownloadBytes;
    int maxRedirects = 10;
};

// The limits Download(url) uses; tests lower them.
DownloadLimits& DownloadDefaults();

// Fetches an http or https address (one GET, redirects followed when they stay as safe) while
// the window keeps painting. Raises limner::Error naming the address on a network or HTTP error,
// a redirection loop, a body (announced or received) beyond the byte limit, or a time limit.
std::vector<std::uint8_t> Download(const QString& url);
std::vector<std::uint8_t> Download(const QString& url, const DownloadLimits& limits);

} // namespace limner::app
