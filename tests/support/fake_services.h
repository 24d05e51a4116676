#pragma once

#include "fake_downloader.h"
#include "fake_host.h"
#include "fake_sound.h"
#include "fake_surface.h"
#include "platform/services.h"
#include "unsupported_ads.h"

namespace tt::test {

// Recording fakes for every port, wired into services (settings hold plain test values).
// Not copyable: services points into this object.
struct FakeServices {
    FakeServices() {
        services.sound = &sound;
        services.ads = &ads;
        services.net = &net;
        services.host = &host;
        services.surfaces = &surfaces;
        services.settings = {"test-banner", "test-interstitial", "Test+Maker", "http://127.0.0.1:9"};
    }
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    FakeSound sound;
    UnsupportedAds ads;
    FakeDownloader net;
    FakeHost host;
    FakeSurfaceFactory surfaces;
    PlatformServices services;
};

}  // namespace tt::test
