// The command line: every flag, its defaults, and a clear message for each bad one.
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace tt {
namespace {

// Feeds argument lists, without the program name, to parseCommandLine and checks what comes back.
// A good list gives a value holding the options; a bad one gives an empty result and puts the
// reason in the caller's error string. Each call starts from the defaults, so a flag from one call
// does not carry over to the next. Help and version are parsed like other options, and the usage
// text must name each flag listed in the last test.
TEST(CommandLine, FlagsSetOptionsAndDefaultsComeFromTheBuild) {
    std::string error;
    auto d = parseCommandLine({}, error);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->drive);
    EXPECT_TRUE(d->simulatedAds);
    // A negative count is refused on the command line, so -1 marks the flag as not given.
    EXPECT_EQ(d->adLoadTicks, -1);
    EXPECT_FALSE(d->settings.bannerAdUnitId.empty());
    EXPECT_FALSE(d->settings.promoServer.empty());
    EXPECT_EQ(d->settings.linkHosts, (std::vector<std::string>{"play.google.com"}));  // the store's own
    EXPECT_TRUE(d->settings.parentalGate) << "the grown-up's gate is on unless turned off";
    EXPECT_FALSE(d->settings.kiosk);
    EXPECT_EQ(d->interstitialIntervalSeconds, 0);
    EXPECT_FALSE(d->gateSeed);

    // Covers both ways of giving a value: joined with an equals sign, or as the next argument, as
    // with --developer-id. The plus sign in that value is kept as it is.
    auto o = parseCommandLine({"--drive", "--ads=none", "--ad-load-ticks=12",
                               "--promo-server=http://127.0.0.1:8080/", "--developer-id", "Maker+Co",
                               "--audio-out=out.wav", "--fullscreen", "--offscreen", "--banner-ad-unit=b1",
                               "--interstitial-ad-unit=i1", "--link-hosts=Apps.Example.org, play.google.com"},
                              error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->drive);
    EXPECT_FALSE(o->simulatedAds);
    EXPECT_EQ(o->adLoadTicks, 12);
    EXPECT_EQ(o->settings.promoServer, "http://127.0.0.1:8080");  // no trailing slash
    EXPECT_EQ(o->settings.developerId, "Maker+Co");
    EXPECT_EQ(o->audioOut, "out.wav");
    EXPECT_TRUE(o->fullscreen);
    EXPECT_TRUE(o->offscreen);
    EXPECT_EQ(o->settings.bannerAdUnitId, "b1");
    EXPECT_EQ(o->settings.interstitialAdUnitId, "i1");
    // Host names are lower-cased, the space after the comma is dropped and the order is kept.
    EXPECT_EQ(o->settings.linkHosts, (std::vector<std::string>{"apps.example.org", "play.google.com"}));
    // An empty value replaces the default list; it does not fall back to it.
    auto none = parseCommandLine({"--link-hosts="}, error);
    ASSERT_TRUE(none) << error;
    EXPECT_TRUE(none->settings.linkHosts.empty());  // no promoted link opens

    auto k = parseCommandLine(
        {"--kiosk", "--no-parental-gate", "--interstitial-interval=180", "--gate-seed=42"}, error);
    ASSERT_TRUE(k) << error;
    EXPECT_TRUE(k->settings.kiosk);
    EXPECT_FALSE(k->settings.parentalGate);
    EXPECT_EQ(k->interstitialIntervalSeconds, 180);
    EXPECT_EQ(k->gateSeed, 42u);
}

TEST(CommandLine, BadFlagsSayWhatIsWrong) {
    struct {
        std::vector<std::string> args;
        // A part of the expected error, searched for anywhere in the text, so the parser may add
        // more around it.
        const char* message;
    } cases[] = {
        {{"--frobnicate"}, "Unknown option 'frobnicate'"},
        {{"drive"}, "unexpected argument 'drive'"},
        {{"--ads=sometimes"}, "--ads must be simulated or none"},
        {{"--ad-load-ticks=-3"}, "--ad-load-ticks needs a whole number"},
        {{"--ad-load-ticks=ten"}, "--ad-load-ticks needs a whole number"},
        {{"--promo-server=ftp://x"}, "--promo-server needs an http or https address"},
        {{"--developer-id"}, "Missing value after '--developer-id'"},
        {{"--drive=yes"}, "Unexpected value after '--drive'"},
        {{"--audio-out="}, "--audio-out needs a file name"},
        {{"--link-hosts=localhost"}, "--link-hosts needs host names separated by commas, not 'localhost'"},
        {{"--link-hosts=play.google.com,169.254.169.254"}, "not '169.254.169.254'"},
        {{"--link-hosts=https://play.google.com"}, "not 'https://play.google.com'"},
        {{"--interstitial-interval=-5"}, "--interstitial-interval needs a whole number of seconds"},
        {{"--interstitial-interval=3m"}, "--interstitial-interval needs a whole number of seconds"},
        {{"--gate-seed=x"}, "--gate-seed needs a whole number"},
        {{"--kiosk=yes"}, "Unexpected value after '--kiosk'"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so a message left from an earlier case cannot satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(parseCommandLine(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(CommandLine, HelpAndVersionAreOptionsAndTheUsageNamesEveryFlag) {
    std::string error;
    auto h = parseCommandLine({"--help"}, error);
    ASSERT_TRUE(h) << error;
    EXPECT_TRUE(h->help);
    auto v = parseCommandLine({"--version"}, error);
    ASSERT_TRUE(v) << error;
    EXPECT_TRUE(v->version);
    EXPECT_FALSE(v->help);

    const std::string usage = usageText();
    // rfind with position 0 can match only at the start: it gives 0 when the text begins with this
    // line and npos otherwise.
    EXPECT_EQ(usage.rfind("Usage: tunetoy [options]\n", 0), 0u) << usage;
    // Flags that take a value are listed with their equals sign, so the usage text must show them
    // in that form. The list is kept by hand: a new flag is checked only once it is added here.
    for (const char* flag : {"--drive", "--ads=", "--ad-load-ticks=", "--promo-server=", "--developer-id=",
                             "--banner-ad-unit=", "--interstitial-ad-unit=", "--audio-out=", "--fullscreen",
                             "--offscreen", "--kiosk", "--no-parental-gate", "--interstitial-interval=",
                             "--gate-seed=", "--version", "--help", "--link-hosts="})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    EXPECT_EQ(versionText().rfind("tunetoy ", 0), 0u);
}

}  // namespace
}  // namespace tt
