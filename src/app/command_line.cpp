/*
 * Turns the program's arguments into AppOptions and produces the help and version texts. Parsing
 * and help each build a local Flags, which owns the option objects together with a Qt parser set
 * up with them. Parsing starts from the build's defaults, lets the flags replace them, and stops
 * at the first bad value with one line in error. Nothing here prints or exits; that is left to the
 * caller.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>

#include "shell/exit_link.h"

namespace tt {

namespace {

#ifndef TT_DEFAULT_BANNER_AD_UNIT
// These fallbacks apply only when the build does not define the macro itself. A definition must
// expand to a string literal, quotes included.
#define TT_DEFAULT_BANNER_AD_UNIT ""
#endif
#ifndef TT_DEFAULT_INTERSTITIAL_AD_UNIT
#define TT_DEFAULT_INTERSTITIAL_AD_UNIT ""
#endif
#ifndef TT_DEFAULT_DEVELOPER_ID
#define TT_DEFAULT_DEVELOPER_ID ""
#endif
#ifndef TT_DEFAULT_PROMO_SERVER
#define TT_DEFAULT_PROMO_SERVER ""
#endif
#ifndef TT_DEFAULT_LINK_HOSTS
#define TT_DEFAULT_LINK_HOSTS ""
#endif
#ifndef TT_VERSION
#define TT_VERSION "0"
#endif

// The parser with every option of the app. Options are kept by the caller: the parser refers to them.
struct Flags {
    // A plain option rather than Qt's built-in help option, so that parsing only records that it
    // was given.
    QCommandLineOption help{{"h", "help"}, "Show this help and leave."};
    QCommandLineOption version{"version", "Show the version and leave."};
    QCommandLineOption drive{"drive", "Run the automation driver: commands on standard input, one JSON answer per line."};
    QCommandLineOption ads{"ads", "The simulated advertising extension, or none (\"not supported\").", "simulated|none"};
    QCommandLineOption adLoadTicks{"ad-load-ticks", "Simulated adverts load N timeline frames after a load starts.", "N"};
    QCommandLineOption promoServer{"promo-server", "Base address of the promotional server of the exit panel.", "URL"};
    QCommandLineOption developerId{"developer-id", "The maker's developer id for the store's developer page.", "ID"};
    QCommandLineOption linkHosts{
        "link-hosts", "The hosts a promoted link may open (https only), separated by commas.", "HOST,..."};
    QCommandLineOption bannerAdUnit{"banner-ad-unit", "Banner advert unit id.", "ID"};
    QCommandLineOption interstitialAdUnit{"interstitial-ad-unit", "Interstitial advert unit id.", "ID"};
    QCommandLineOption audioOut{"audio-out", "Also write the sound mix to a WAV file.", "FILE.wav"};
    QCommandLineOption fullscreen{"fullscreen", "Open full screen (F11 switches)."};
    QCommandLineOption offscreen{"offscreen", "Without a window: render every resting screen to out/tour/."};
    QCommandLineOption kiosk{"kiosk",
                             "Hold the screen: full screen, no pointer, the app's keys never leave it, "
                             "quitting asks the grown-up's gate."};
    QCommandLineOption noParentalGate{"no-parental-gate",
                                      "Open addresses and quit without the grown-up's gate."};
    QCommandLineOption interstitialInterval{
        "interstitial-interval", "Show at most one interstitial advert in SECONDS (0: no cap).", "SECONDS"};
    QCommandLineOption gateSeed{"gate-seed",
                                "Seed of the grown-up's gate's numbers (default: a new one each run).", "N"};
    QCommandLineParser parser;

    Flags() {
        parser.setApplicationDescription("Tunetoy: meet the instruments, play them, sing along and play music games.");
        // Makes one dash work like two: -drive is read as --drive and not as the separate letters
        // d, r, i, v and e.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        // usageText keeps its own list of the same options, so a new option has to be added both
        // here and there.
        parser.addOptions({help, version, drive, ads, adLoadTicks, promoServer, developerId, linkHosts,
                           bannerAdUnit, interstitialAdUnit, audioOut, fullscreen, offscreen, kiosk,
                           noParentalGate, interstitialInterval, gateSeed});
    }
};

// Accepts decimal digits only, so a sign, a space or an empty string is refused. The limit of nine
// digits keeps the largest value, 999999999, within an int. On refusal out is left unchanged.
bool parseCount(const QString& s, int& out) {
    if (s.isEmpty() || s.size() > 9) return false;
    for (QChar c : s)
        if (c < '0' || c > '9') return false;
    out = s.toInt();
    return true;
}

}  // namespace

// The help text, written out here so that it needs no running application (the parser's own takes
// the program's path from one).
std::string usageText() {
    Flags f;
    std::string text = "Usage: tunetoy [options]\n" + f.parser.applicationDescription().toStdString() + "\n\nOptions:\n";
    for (const QCommandLineOption* o :
         {&f.help, &f.version, &f.drive, &f.ads, &f.adLoadTicks, &f.promoServer, &f.developerId, &f.linkHosts,
          &f.bannerAdUnit, &f.interstitialAdUnit, &f.audioOut, &f.fullscreen, &f.offscreen, &f.kiosk,
          &f.noParentalGate, &f.interstitialInterval, &f.gateSeed}) {
        std::string names;
        // One-letter names get one dash and longer ones two, which gives "-h, --help".
        for (const QString& n : o->names()) names += (names.empty() ? "" : ", ") + std::string(n.size() == 1 ? "-" : "--") + n.toStdString();
        if (!o->valueName().isEmpty()) names += "=" + o->valueName().toStdString();
        // Pads to column 32 but keeps at least two spaces before the description. "-h, --help" has
        // 10 characters and grows to 32; "--interstitial-interval=SECONDS" has 31 and grows to 33,
        // so its description starts one column later.
        names.resize(std::max<std::size_t>(names.size() + 2, 32), ' ');
        text += "  " + names + o->description().toStdString() + "\n";
    }
    return text;
}

std::string versionText() {
    return std::string("tunetoy ") + TT_VERSION + "\n";
}

std::optional<AppOptions> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    // The values go in by position, so their order has to match that of the fields in Settings.
    o.settings = {TT_DEFAULT_BANNER_AD_UNIT, TT_DEFAULT_INTERSTITIAL_AD_UNIT, TT_DEFAULT_DEVELOPER_ID,
                  TT_DEFAULT_PROMO_SERVER};
    Flags f;
    // The parser takes the first entry for the program's name and skips it, but args begins after
    // that name, so one is put in front.
    QStringList list{QStringLiteral("tunetoy")};
    for (const std::string& a : args) list << QString::fromStdString(a);
    if (!f.parser.parse(list)) {
        error = f.parser.errorText().toStdString();
        return std::nullopt;
    }
    if (!f.parser.positionalArguments().isEmpty()) {
        error = "unexpected argument '" + f.parser.positionalArguments().front().toStdString() + "'";
        return std::nullopt;
    }
    o.help = f.parser.isSet(f.help);
    o.version = f.parser.isSet(f.version);
    o.drive = f.parser.isSet(f.drive);
    o.fullscreen = f.parser.isSet(f.fullscreen);
    o.offscreen = f.parser.isSet(f.offscreen);
    // Without the flag simulatedAds keeps its default of true. The two words are compared exactly,
    // capitals included.
    if (f.parser.isSet(f.ads)) {
        const QString v = f.parser.value(f.ads);
        if (v == "simulated") o.simulatedAds = true;
        else if (v == "none") o.simulatedAds = false;
        else {
            error = "--ads must be simulated or none, not '" + v.toStdString() + "'";
            return std::nullopt;
        }
    }
    // The value is parsed only when the flag is set, so without it adLoadTicks stays -1 and the
    // mode's default remains in force.
    if (f.parser.isSet(f.adLoadTicks) && !parseCount(f.parser.value(f.adLoadTicks), o.adLoadTicks)) {
        error = "--ad-load-ticks needs a whole number of ticks (0 or more), not '" +
                f.parser.value(f.adLoadTicks).toStdString() + "'";
        return std::nullopt;
    }
    if (f.parser.isSet(f.promoServer)) {
        std::string v = f.parser.value(f.promoServer).toStdString();
        // Both prefixes must stand at the very start and in lower case. Trailing slashes are then
        // removed, however many there are.
        if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) {
            error = "--promo-server needs an http or https address, not '" + v + "'";
            return std::nullopt;
        }
        while (v.size() > 1 && v.back() == '/') v.pop_back();
        o.settings.promoServer = v;
    }
    if (f.parser.isSet(f.developerId)) o.settings.developerId = f.parser.value(f.developerId).toStdString();
    std::string badHost;
    const bool hostsGiven = f.parser.isSet(f.linkHosts);
    // The build's list goes through the same check as the flag's, and hostsGiven decides which of
    // the two the message blames. A list given as a flag replaces the build's list rather than
    // adding to it.
    if (!parseLinkHosts(
            hostsGiven ? f.parser.value(f.linkHosts).toStdString() : std::string(TT_DEFAULT_LINK_HOSTS),
            o.settings.linkHosts, badHost)) {
        error = std::string(hostsGiven ? "--link-hosts" : "the build's TT_LINK_HOSTS") +
                " needs host names separated by commas, not '" + badHost + "'";
        return std::nullopt;
    }
    if (f.parser.isSet(f.bannerAdUnit)) o.settings.bannerAdUnitId = f.parser.value(f.bannerAdUnit).toStdString();
    if (f.parser.isSet(f.interstitialAdUnit))
        o.settings.interstitialAdUnitId = f.parser.value(f.interstitialAdUnit).toStdString();
    o.settings.kiosk = f.parser.isSet(f.kiosk);
    // The flag is worded negatively, so the gate is on unless it is given, whether or not kiosk is
    // set.
    o.settings.parentalGate = !f.parser.isSet(f.noParentalGate);
    if (f.parser.isSet(f.interstitialInterval) &&
        !parseCount(f.parser.value(f.interstitialInterval), o.interstitialIntervalSeconds)) {
        error = "--interstitial-interval needs a whole number of seconds (0 or more), not '" +
                f.parser.value(f.interstitialInterval).toStdString() + "'";
        return std::nullopt;
    }
    if (f.parser.isSet(f.gateSeed)) {
        // Read into a local first because gateSeed is an optional: leaving the flag out keeps it
        // empty, while --gate-seed=0 is a real seed of zero.
        int seed = 0;
        if (!parseCount(f.parser.value(f.gateSeed), seed)) {
            error = "--gate-seed needs a whole number (0 or more), not '" +
                    f.parser.value(f.gateSeed).toStdString() + "'";
            return std::nullopt;
        }
        o.gateSeed = static_cast<std::uint64_t>(seed);
    }
    if (f.parser.isSet(f.audioOut)) {
        o.audioOut = f.parser.value(f.audioOut).toStdString();
        // An empty value, as in "--audio-out=", would look the same as the default, which means no
        // file, so it is refused instead of being ignored.
        if (o.audioOut.empty()) {
            error = "--audio-out needs a file name";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace tt
