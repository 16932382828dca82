#pragma once

#include <string>
#include <string_view>

namespace limner {

// Where the program's web links lead. Packagers change them without rebuilding through a small
// "key = value" file (see ParseWebSettings); these are the values without one.
struct WebSettings {
    // The product web site: the version file, the download page and the online help live under it.
    std::string site = "https://limnerhaven.example.org";
    // The donation page; "{account}", "{amount}" and "{currency}" are replaced by the receiving
    // account, the amount ("1.50") and the currency code ("USD", "EUR"), each percent-encoded.
    std::string donationPage =
        "https://donate.example.org/donate?business={account}&amount={amount}&currency_code={currency}";
    std::string donationAccount = "donations@limnerhaven.example.org";

    friend bool operator==(const WebSettings&, const WebSettings&) = default;
};

// Reads "key = value" lines over `settings`: the keys "site", "donation_page" and
// "donation_account"; blank lines and lines starting with '#' are skipped, so are unknown keys,
// and so is an address that is not an http or https one.
void ParseWebSettings(std::string_view text, WebSettings& settings);

// "http://" or "https://" (case-insensitive) followed by a host.
bool IsHttpAddress(std::string_view address);

// The host of an address, with its port when it has one: "limnerhaven.example.org",
// "127.0.0.1:8080". Texts name the site by it.
std::string SiteHost(std::string_view address);

// A page of the site: the site's address without trailing slashes, then `path` ("/currentversion.txt").
std::string SitePage(const WebSettings& settings, std::string_view path);

// The donation page for an amount ("1.50") in a currency ("USD").
std::string DonationAddress(const WebSettings& settings, std::string_view amount, std::string_view currency);

// Percent-encoding of everything but letters, digits and "-._~".
std::string PercentEncode(std::string_view text);

// What the version file says, compared with the program's own four-character version ("2.50").
// Its first four bytes are the version, each byte taken as one character; fewer than four bytes
// say nothing. Any difference counts as a new version, an older one included.
struct VersionAnswer {
    enum class Kind { UpToDate, NewVersion, Unreadable } kind = Kind::Unreadable;
    std::string remote; // the four bytes, for the question
};
VersionAnswer CompareVersionFile(std::string_view firstBytes, std::string_view localVersion);

} // namespace limner
