#include "app/command_line.h"

#include <cerrno>
#include <cstdlib>

namespace tt {

namespace {

#ifndef TT_DEFAULT_BANNER_AD_UNIT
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

bool parseCount(const std::string& s, int& out) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::atoi(s.c_str());
    return true;
}

}  // namespace

std::string usageText() {
    return "usage: tunetoy [--drive] [--ads=simulated|none] [--ad-load-ticks=N] [--promo-server=URL]\n"
           "               [--developer-id=ID] [--banner-ad-unit=ID] [--interstitial-ad-unit=ID]\n"
           "               [--audio-out=FILE.wav] [--fullscreen] [--offscreen]\n";
}

std::optional<AppOptions> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    o.settings = {TT_DEFAULT_BANNER_AD_UNIT, TT_DEFAULT_INTERSTITIAL_AD_UNIT, TT_DEFAULT_DEVELOPER_ID,
                  TT_DEFAULT_PROMO_SERVER};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string name = a, value;
        bool hasValue = false;
        if (auto eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            hasValue = true;
        }
        auto flag = [&]() {
            if (hasValue) error = "the flag " + name + " takes no value";
            return !hasValue;
        };
        // A flag with a value takes it after '=' or as the next argument.
        auto takeValue = [&]() {
            if (!hasValue) {
                if (i + 1 >= args.size()) {
                    error = "the flag " + name + " needs a value";
                    return false;
                }
                value = args[++i];
            }
            return true;
        };
        if (name == "--drive") {
            if (!flag()) return std::nullopt;
            o.drive = true;
        } else if (name == "--fullscreen") {
            if (!flag()) return std::nullopt;
            o.fullscreen = true;
        } else if (name == "--offscreen") {
            if (!flag()) return std::nullopt;
            o.offscreen = true;
        } else if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--ads") {
            if (!takeValue()) return std::nullopt;
            if (value == "simulated") o.simulatedAds = true;
            else if (value == "none") o.simulatedAds = false;
            else {
                error = "--ads must be simulated or none, not '" + value + "'";
                return std::nullopt;
            }
        } else if (name == "--ad-load-ticks") {
            if (!takeValue()) return std::nullopt;
            if (!parseCount(value, o.adLoadTicks)) {
                error = "--ad-load-ticks needs a whole number of ticks (0 or more), not '" + value + "'";
                return std::nullopt;
            }
        } else if (name == "--promo-server") {
            if (!takeValue()) return std::nullopt;
            if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
                error = "--promo-server needs an http or https address, not '" + value + "'";
                return std::nullopt;
            }
            while (value.size() > 1 && value.back() == '/') value.pop_back();
            o.settings.promoServer = value;
        } else if (name == "--developer-id") {
            if (!takeValue()) return std::nullopt;
            o.settings.developerId = value;
        } else if (name == "--banner-ad-unit") {
            if (!takeValue()) return std::nullopt;
            o.settings.bannerAdUnitId = value;
        } else if (name == "--interstitial-ad-unit") {
            if (!takeValue()) return std::nullopt;
            o.settings.interstitialAdUnitId = value;
        } else if (name == "--audio-out") {
            if (!takeValue()) return std::nullopt;
            if (value.empty()) {
                error = "--audio-out needs a file name";
                return std::nullopt;
            }
            o.audioOut = value;
        } else {
            error = "unknown flag '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace tt
