#pragma once

#include <string>
#include <vector>

namespace tt {

class AdExtension;
class Downloader;
class HostPort;
class RandomSource;
class SoundPort;
class SurfaceFactory;

// Settings supplied on the command line, with defaults set at build time.
struct Settings {
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string developerId;
    std::string promoServer;  // scheme and host, e.g. "http://127.0.0.1:8080"
    // The hosts a promoted link may open (https only), lower case, e.g. "play.google.com".
    std::vector<std::string> linkHosts;
    bool parentalGate = true;  // false: addresses open and the app quits without the grown-up's gate
    bool kiosk = false;  // the app holds the screen: its own keys never leave it, quitting passes the gate
};

// What behaviour code may ask of the device. The app sets every member (real adapters); a test sets
// the fakes it needs and may leave the others null. Code checks a port before it uses it: a call to
// a port that is not there does nothing.
struct PlatformServices {
    SoundPort* sound = nullptr;
    AdExtension* ads = nullptr;
    Downloader* net = nullptr;
    HostPort* host = nullptr;
    SurfaceFactory* surfaces = nullptr;
    RandomSource* random = nullptr;
    Settings settings;
};

}  // namespace tt
