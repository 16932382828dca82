/*
 * Reads the web settings and builds and checks the addresses made from them, without any network
 * access. An address setting is checked as it is parsed, and a refused value leaves the earlier
 * one in place. Values put into the donation address are percent-encoded first, so they cannot
 * alter its structure.
 */
#include "session/WebLinks.h"

#include "session/PictureNames.h"

namespace limner {
namespace {

// The carriage return counts as a blank, which lets files with CR LF line ends parse like those
// with LF.
std::string_view Trimmed(std::string_view s) {
    const std::string_view blanks = " \t\r";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// What follows "scheme://" up to the path, query or fragment.
std::string_view Authority(std::string_view address) {
    const std::size_t start = address.find("://");
    if (start == std::string_view::npos)
        return {};
    std::string_view rest = address.substr(start + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // The last @ is used, so one inside the password does not cut too early. A port stays:
    // "user:pw@host:8080" gives "host:8080".
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos)
        rest.remove_prefix(at + 1); // never show credentials
    return rest;
}

// Replaces every `key` by `value`.
void ReplaceAll(std::string& text, std::string_view key, const std::string& value) {
    // The search resumes behind the inserted value, so a value that contains the key cannot cause
    // an endless loop.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

} // namespace

bool IsHttpAddress(std::string_view address) {
    const std::string lower = Lower(std::string(address.substr(0, 8)));
    const bool scheme = lower.starts_with("http://") || lower.starts_with("https://");
    return scheme && !Authority(address).empty() && address.find_first_of(" \t\r\n") == std::string_view::npos;
}

void ParseWebSettings(std::string_view text, WebSettings& settings) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Only the first equals sign separates, so a value may contain more of them, as in an
        // address with a query. Keys are case-sensitive, and the last valid line for a key wins.
        const std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos)
            continue;
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string value(Trimmed(line.substr(equals + 1)));
        if (key == "site" && IsHttpAddress(value))
            settings.site = value;
        else if (key == "donation_page" && IsHttpAddress(value))
            settings.donationPage = value;
        else if (key == "donation_account" && !value.empty())
            settings.donationAccount = value;
    }
}

std::string SiteHost(std::string_view address) { return std::string(Authority(address)); }

std::string SitePage(const WebSettings& settings, std::string_view path) {
    std::string site = settings.site;
    // Trailing slashes are dropped so that a path starting with a slash does not produce two in a
    // row. The path has to bring its own slash.
    while (!site.empty() && site.back() == '/')
        site.pop_back();
    return site + std::string(path);
}

std::string PercentEncode(std::string_view text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // A plain char may be signed, and a byte above 127 would then give a negative index into
        // hex. Text is encoded byte by byte: a blank becomes "%20".
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
                           u == '.' || u == '_' || u == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

std::string DonationAddress(const WebSettings& settings, std::string_view amount, std::string_view currency) {
    std::string address = settings.donationPage;
    // Encoding turns braces into "%7B" and "%7D", so an inserted value cannot be mistaken for one
    // of the placeholders replaced after it.
    ReplaceAll(address, "{account}", PercentEncode(settings.donationAccount));
    ReplaceAll(address, "{amount}", PercentEncode(amount));
    ReplaceAll(address, "{currency}", PercentEncode(currency));
    return address;
}

VersionAnswer CompareVersionFile(std::string_view firstBytes, std::string_view localVersion) {
    VersionAnswer answer;
    if (firstBytes.size() < 4)
        return answer;
    // Only the first four bytes count, so a line break after them does no harm. The test is for
    // equality, not order: any difference reports a new version, and a localVersion that is not
    // four characters long never matches.
    answer.remote = std::string(firstBytes.substr(0, 4));
    answer.kind = answer.remote == localVersion ? VersionAnswer::Kind::UpToDate : VersionAnswer::Kind::NewVersion;
    return answer;
}

} // namespace limner
