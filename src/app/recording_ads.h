/*
 * Puts a recorder in front of another advert extension, behind the same interface, so that callers
 * need not know it is there. Queries and set-up calls are answered inline by the inner extension,
 * while the calls worth an event go through note() in the source file. Handles come from the inner
 * extension and return to it unchanged.
 */
#pragma once

#include "platform/ad_extension.h"

namespace tt {

class EventLog;

// Records the advert calls that the driver reports (setup, bannerShow, bannerHide,
// interstitialLoad, interstitialShow), then passes every call on, failures included.
class RecordingAds : public AdExtension {
public:
    // Both objects are held by reference and not owned, so they must outlive this one.
    RecordingAds(EventLog& events, AdExtension& inner) : m_events(events), m_inner(inner) {}

    bool isSupported() override { return m_inner.isSupported(); }
    bool supportsAdMob() override { return m_inner.supportsAdMob(); }
    void selectAdMob() override { m_inner.selectAdMob(); }
    RequestConfiguration requestConfiguration() override { return m_inner.requestConfiguration(); }
    void setRequestConfiguration(const RequestConfiguration& config) override { m_inner.setRequestConfiguration(config); }
    void initialise() override;
    Handle createBanner(const std::string& adUnitId) override { return m_inner.createBanner(adUnitId); }
    // Loading a banner leaves no event, unlike loading an interstitial.
    void loadBanner(Handle banner) override { m_inner.loadBanner(banner); }
    void showBanner(Handle banner) override;
    void hideBanner(Handle banner) override;
    void destroyBanner(Handle banner) override { m_inner.destroyBanner(banner); }
    bool supportsInterstitials() override { return m_inner.supportsInterstitials(); }
    Handle createInterstitial(const std::string& adUnitId) override { return m_inner.createInterstitial(adUnitId); }
    void loadInterstitial(Handle interstitial) override;
    bool isInterstitialLoaded(Handle interstitial) override { return m_inner.isInterstitialLoaded(interstitial); }
    void showInterstitial(Handle interstitial) override;

private:
    void note(const char* op);
    EventLog& m_events;
    AdExtension& m_inner;
};

}  // namespace tt
