#include "shell/exit_link.h"

#include <gtest/gtest.h>

#include "shell/exit_messages.h"

namespace tt {
namespace {

// Only absolute http and https addresses with a host are web addresses, whatever the server sends.
TEST(ExitLinkTest, WebAddressesAreHttpOrHttpsWithAHost) {
    const std::string longPath = "https://example.org/" + std::string(MaxLinkLength - 20, 'a');
    ASSERT_EQ(longPath.size(), MaxLinkLength);
    struct Case {
        std::string text;
        std::optional<std::string> opened;
    };
    const std::vector<Case> cases = {
        {"https://example.org/app", "https://example.org/app"},
        {"http://example.org", "http://example.org"},
        {"  https://example.org/app?id=1#top\r\n", "https://example.org/app?id=1#top"},
        {"HTTPS://Example.ORG/App", "HTTPS://Example.ORG/App"},
        {"https://play.google.com:443/store/apps/details?id=a.b",
         "https://play.google.com:443/store/apps/details?id=a.b"},
        {"http://127.0.0.1:8080/x", "http://127.0.0.1:8080/x"},
        {"http://[::1]:8080/x", "http://[::1]:8080/x"},
        {"https://example.org/caf\xC3\xA9", "https://example.org/caf\xC3\xA9"},
        {longPath, longPath},
        {longPath + "a", std::nullopt},
        {"https://example.org/" + std::string(3000, 'a'), std::nullopt},
        {"", std::nullopt},
        {" \t\n", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"JavaScript://example.org/%0Aalert(1)", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"intent://scan/#Intent;scheme=zxing;package=com.google.zxing.client.android;end", std::nullopt},
        {"data:text/html,<script>alert(1)</script>", std::nullopt},
        {"ftp://example.org/x", std::nullopt},
        {"market://details?id=a.b", std::nullopt},
        {"http://", std::nullopt},
        {"https:///path", std::nullopt},
        {"https://:443/x", std::nullopt},
        {"http:example.org", std::nullopt},
        {"//example.org/x", std::nullopt},
        {"example.org", std::nullopt},
        {"https://user:pass@example.org/", std::nullopt},
        {"https://play.google.com@evil.example/", std::nullopt},
        {"https://exa mple.org/", std::nullopt},
        {"https://example.org/a b", std::nullopt},
        {"https://example.org\\@evil.example/", std::nullopt},
        {"https://example.org/\x01", std::nullopt},
        {"https://example.org:99999/", std::nullopt},
        {"https://example.org:/", std::nullopt},
        {"https://example..org/", std::nullopt},
        {"https://.example.org/", std::nullopt},
        {"https://ex_ample.org/", std::nullopt},
        {"https://[example.org]/", std::nullopt},
        {"https://example.org\n/javascript:x", std::nullopt},
        // What the device's own address check refuses never reaches it.
        {"http://05-/x", std::nullopt},
        {"https://-example.org/", std::nullopt},
        {"https://example-.org/", std::nullopt},
        {"https://a." + std::string(64, 'b') + ".org/", std::nullopt},
        {"https://a." + std::string(63, 'b') + ".org/", "https://a." + std::string(63, 'b') + ".org/"},
        {"https://example.org./x", "https://example.org./x"},
        {"https://xn--caf-dma.example/", "https://xn--caf-dma.example/"},
        {"http://[1:2]/", std::nullopt},
        {"http://[:::]/", std::nullopt},
        {"http://[1::2::3]/", std::nullopt},
        {"http://[1:2:3:4:5:6:7:8:9]/", std::nullopt},
        {"http://[::]/", "http://[::]/"},
        {"http://[::ffff:10.0.0.1]/", "http://[::ffff:10.0.0.1]/"},
        {"http://[1:2:3:4:5:6:7:8]/", "http://[1:2:3:4:5:6:7:8]/"},
        {"http://[1.2.3.4]/", std::nullopt},
        {"http://[::0.010.110.1]/", std::nullopt},
        {"http://[::1.2.3.256]/", std::nullopt},
        {"http://[::1.2.3]/", std::nullopt},
        {"https://example.org/a%2Fb", "https://example.org/a%2Fb"},
        {"https://example.org/100%", std::nullopt},
        {"https://example.org/%zz", std::nullopt},
        {"https://example.org/a\"b", std::nullopt},
        {"https://example.org/<script>", std::nullopt},
        {"https://example.org/{x}|^`", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(webAddress(c.text), c.opened) << quoteForLog(c.text);
}

// A promoted link opens only over https on a host of the maker's list: the addresses seen opened
// from a hostile server (a cloud metadata address, a printer's admin page, this machine, a name
// that looks like the store's) open nothing.
TEST(ExitLinkTest, OpensOnlyHttpsOnAListedHost) {
    const std::vector<std::string> hosts = {"play.google.com", "apps.example.org"};
    const std::string store = "https://play.google.com/store/apps/details?id=org.tunetoy.demo";
    struct Case {
        std::string text;
        bool opens;
    };
    const std::vector<Case> cases = {
        {store, true},
        {"  " + store + "\n", true},
        {"HTTPS://Play.Google.COM/store", true},
        {"https://play.google.com./store", true},
        {"https://play.google.com:443/store", true},
        {"https://apps.example.org", true},
        {"http://play.google.com/store/apps/details?id=x", false},
        {"http://169.254.169.254/latest/meta-data/iam/security-credentials/", false},
        {"https://169.254.169.254/latest/meta-data/", false},
        {"http://metadata.google.internal/computeMetadata/v1/", false},
        {"http://192.168.1.1/admin", false},
        {"https://printer.local:631/admin", false},
        {"https://localhost/", false},
        {"https://localhost:8080/play.google.com", false},
        {"https://127.0.0.1/", false},
        {"https://[::1]/", false},
        {"https://play.xn--gogle-0nd.com/store", false},  // play.gооgle.com, with Cyrillic o's
        {"https://xn--pla-6na.google.com/store", false},  // a look-alike first label
        {"https://play.google.com.evil.example/store", false},
        {"https://play.google.community/store", false},
        {"https://evil.example/play.google.com", false},
        {"https://play.google.com@evil.example/", false},
        {"https://www.play.google.com/store", false},
        {"https://google.com/store", false},
        {"javascript:location='https://play.google.com'", false},
        {"More apps", false},
    };
    for (const Case& c : cases) {
        const auto opened = openableLink(c.text, hosts);
        EXPECT_EQ(opened.has_value(), c.opens) << c.text;
        if (opened) {
            EXPECT_EQ(opened, webAddress(c.text)) << c.text;
        }
    }
    EXPECT_FALSE(openableLink(store, {}));  // an empty list opens nothing
}

// A host list holds DNS names with a dot and a top-level label of letters: never an address or a
// bare machine name.
TEST(ExitLinkTest, LinkHostNamesAreDnsNames) {
    for (const char* good : {"play.google.com", "apps.example.org", "xn--caf-dma.example", "a-b.co"})
        EXPECT_TRUE(isLinkHostName(good)) << good;
    for (const char* bad : {"", "localhost", "169.254.169.254", "[::1]", "play.google.com.", ".example.org",
                            "https://play.google.com", "play.google.com:443", "play.google.com/store",
                            "a b.org", "ex_ample.org", "example.123"})
        EXPECT_FALSE(isLinkHostName(bad)) << bad;
    EXPECT_EQ(hostOf("https://Play.Google.COM.:443/x"), "play.google.com");
    EXPECT_EQ(hostOf("http://[::1]:8080/x"), "[::1]");
}

// A long link text is cut to 16 KB without splitting a character.
TEST(ExitLinkTest, CutsLongTextsAtACharacterBoundary) {
    EXPECT_EQ(cutLinkText("<a href='x'>x</a>"), "<a href='x'>x</a>");
    EXPECT_EQ(cutLinkText(std::string(MaxLinkTextBytes, 'a')).size(), MaxLinkTextBytes);
    EXPECT_EQ(cutLinkText(std::string(MaxLinkTextBytes * 4, 'a')).size(), MaxLinkTextBytes);
    // A two-byte character across the limit goes whole.
    const std::string straddling = std::string(MaxLinkTextBytes - 1, 'a') + "\xC3\xA9" + "tail";
    EXPECT_EQ(cutLinkText(straddling), std::string(MaxLinkTextBytes - 1, 'a'));
}

// Log lines stay one short line, whatever the text holds.
TEST(ExitLinkTest, QuotesTextsForTheLog) {
    EXPECT_EQ(quoteForLog("javascript:alert(1)"), "\"javascript:alert(1)\"");
    EXPECT_EQ(quoteForLog("a\nb\tc"), "\"a?b?c\"");
    EXPECT_EQ(quoteForLog(std::string(3000, 'x')), "\"" + std::string(80, 'x') + "...\"");
    EXPECT_EQ(quoteForLog(std::string(79, 'x') + "\xC3\xA9" + "yy"),
              "\"" + std::string(79, 'x') + "\xC3\xA9...\"");
    // Bytes that only continue a character do not make the line longer than one character more.
    EXPECT_EQ(quoteForLog(std::string(79, 'x') + std::string(100000, '\x93')),
              "\"" + std::string(79, 'x') + std::string(4, '\x93') + "...\"");
}

// Progress reads in whole kilobytes, rounded down.
TEST(ExitLinkTest, LoadingMessagesRoundDown) {
    struct Case {
        std::int64_t loaded, total;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {0, 0, "Loading: 0 KB of 0 KB."},
             {1023, 1023, "Loading: 0 KB of 0 KB."},
             {1024, 10240, "Loading: 1 KB of 10 KB."},
             {1536, 10240, "Loading: 1 KB of 10 KB."},
             {10239, 10240, "Loading: 9 KB of 10 KB."},
             {4 * 1024 * 1024, 4 * 1024 * 1024, "Loading: 4096 KB of 4096 KB."},
             {5000, -1, "Loading: 4 KB of 0 KB."},
         })
        EXPECT_EQ(loadingMessage(c.loaded, c.total), c.message) << c.loaded << " of " << c.total;
}

}  // namespace
}  // namespace tt
