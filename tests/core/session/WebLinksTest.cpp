#include "session/WebLinks.h"

#include <gtest/gtest.h>

using namespace limner;

TEST(WebLinks, PackagerFileOverridesTheDefaults) {
    WebSettings s;
    ParseWebSettings("# Limnerhaven web links\n"
                     "site = https://art.example.net:8443/limner/\r\n"
                     "  donation_account=gifts+limner@example.net  \n"
                     "donation_page = javascript:alert(1)\n" // not a web page: ignored
                     "colour = blue\n"
                     "no equals sign here\n",
                     s);
    EXPECT_EQ(s.site, "https://art.example.net:8443/limner/");
    EXPECT_EQ(s.donationAccount, "gifts+limner@example.net");
    EXPECT_EQ(s.donationPage, WebSettings().donationPage);

    EXPECT_EQ(SiteHost(s.site), "art.example.net:8443");
    EXPECT_EQ(SiteHost("http://user:secret@127.0.0.1:8080"), "127.0.0.1:8080");
    EXPECT_EQ(SiteHost(WebSettings().site), "limnerhaven.example.org");
    EXPECT_EQ(SitePage(s, "/currentversion.txt"), "https://art.example.net:8443/limner/currentversion.txt");

    for (const char* bad : {"ftp://x.org", "http://", "file:///etc/passwd", "https://a b.org", "example.org"})
        EXPECT_FALSE(IsHttpAddress(bad)) << bad;
    EXPECT_TRUE(IsHttpAddress("HTTPS://Example.org"));
}

TEST(WebLinks, DonationAddressIsEncoded) {
    WebSettings s;
    s.donationPage = "https://pay.example.org/give?to={account}&sum={amount}&in={currency}&again={amount}";
    s.donationAccount = "a&b=c@example.org";
    EXPECT_EQ(DonationAddress(s, "1.50", "EUR"),
              "https://pay.example.org/give?to=a%26b%3Dc%40example.org&sum=1.50&in=EUR&again=1.50");
}

TEST(WebLinks, VersionFileAnswers) {
    struct Case {
        std::string bytes;
        VersionAnswer::Kind kind;
        std::string remote;
    };
    const Case cases[] = {
        {"2.50", VersionAnswer::Kind::UpToDate, "2.50"},
        {"2.50\r\n", VersionAnswer::Kind::UpToDate, "2.50"},
        {"2.6\n", VersionAnswer::Kind::NewVersion, "2.6\n"},
        {"2.49", VersionAnswer::Kind::NewVersion, "2.49"}, // older counts as new
        {"2.5", VersionAnswer::Kind::Unreadable, ""},
        {"", VersionAnswer::Kind::Unreadable, ""},
    };
    for (const Case& c : cases) {
        const VersionAnswer a = CompareVersionFile(c.bytes, "2.50");
        EXPECT_EQ(a.kind, c.kind) << c.bytes;
        EXPECT_EQ(a.remote, c.remote) << c.bytes;
    }
}
