#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/ad_extension.h"
#include "platform/render/overlay.h"

namespace tt {

// The desktop's stand-in for the advertising network: a "Test ad" strip at the bottom centre and a
// full-screen interstitial with a close button. Loads finish a set number of ticks after they
// start (0: only when deliverLoads() is called). Unsupported mode answers every support test with
// false and throws AdError from every other call.
//
// Like the network's frequency cap, an interstitial interval (seconds, 0: none) lets at most one
// interstitial show per interval: a load asked for less than the interval after the last one
// showed ends at once unfilled. Time is the extension's own ticks at 24 a second unless a clock
// is given. Each load keeps the request configuration it was asked with.
class SimulatedAdExtension : public AdExtension, public Overlay {
public:
    static constexpr double BannerWidth = 400;  // stage units
    static constexpr double BannerHeight = 50;
    static constexpr double CloseButtonSize = 96;

    struct BannerStatus {
        bool exists = false;
        bool visible = false;
        bool loaded = false;
    };
    struct InterstitialStatus {
        bool exists = false;
        bool loaded = false;
        bool showing = false;
    };
    // op: setup, bannerShow, bannerHide, interstitialLoad, interstitialShow
    using CallObserver = std::function<void(const std::string& op)>;

    SimulatedAdExtension(bool supported, int loadTicks, double interstitialIntervalSeconds = 0);

    // Seconds since some fixed moment; replaces the count of ticks.
    void setClock(std::function<double()> seconds) { m_clock = std::move(seconds); }
    double interstitialInterval() const { return m_interval; }
    // The configuration that the newest load (banner or interstitial) was asked with.
    const RequestConfiguration& lastRequest() const { return m_lastRequest; }
    int requestCount() const { return m_requests; }

    void setCallObserver(CallObserver observer) { m_observer = std::move(observer); }

    // Advances pending loads by one timeline tick.
    void tick();
    // True while a load waits for ticks to finish.
    bool loadsPending() const;
    void deliverLoads();
    void failLoads();
    // Closes a showing interstitial; false when none shows.
    bool closeInterstitial();

    BannerStatus bannerStatus() const;  // of the newest banner that exists
    InterstitialStatus interstitialStatus() const;
    int bannerCount() const { return static_cast<int>(m_banners.size()); }
    bool childDirected() const { return m_config.childDirected; }

    // AdExtension
    bool isSupported() override { return m_supported; }
    bool supportsAdMob() override { return m_supported; }
    void selectAdMob() override;
    RequestConfiguration requestConfiguration() override;
    void setRequestConfiguration(const RequestConfiguration& config) override;
    void initialise() override;
    Handle createBanner(const std::string& adUnitId) override;
    void loadBanner(Handle banner) override;
    void showBanner(Handle banner) override;
    void hideBanner(Handle banner) override;
    void destroyBanner(Handle banner) override;
    bool supportsInterstitials() override { return m_supported; }
    Handle createInterstitial(const std::string& adUnitId) override;
    void loadInterstitial(Handle interstitial) override;
    bool isInterstitialLoaded(Handle interstitial) override;
    void showInterstitial(Handle interstitial) override;

    // Overlay
    void paint(QPainter& painter) const override;
    bool pointerPress(Point p) override;
    bool coversStage() const override { return m_showing != 0; }
    bool hidesStage() const override { return m_showing != 0; }  // the interstitial is opaque
    bool backKey() override { return closeInterstitial(); }
    std::uint64_t revision() const override { return m_revision; }

    static Rect bannerRect();
    static Rect closeButtonRect();

private:
    enum class Load { None, Loading, Loaded, Failed };
    struct Ad {
        std::string adUnitId;
        Load load = Load::None;
        int ticksLeft = 0;
        bool visible = false;
    };

    void requireSupport() const;
    Ad& banner(Handle h);
    Ad& interstitial(Handle h);
    void startLoad(Ad& ad);
    double now() const;
    void changed() { ++m_revision; }
    void notify(const char* op) const;

    bool m_supported;
    int m_loadTicks;
    bool m_admobSelected = false;
    bool m_initialised = false;
    RequestConfiguration m_config;
    RequestConfiguration m_lastRequest;
    int m_requests = 0;
    double m_interval = 0;
    std::optional<double> m_lastShown;  // when the last interstitial showed
    std::uint64_t m_ticks = 0;
    std::function<double()> m_clock;
    Handle m_nextHandle = 1;
    std::map<Handle, Ad> m_banners;
    std::map<Handle, Ad> m_interstitials;
    Handle m_showing = 0;
    std::uint64_t m_revision = 1;
    CallObserver m_observer;
};

}  // namespace tt
