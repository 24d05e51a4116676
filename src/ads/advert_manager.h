#pragma once

#include <string>

#include "platform/ad_extension.h"

namespace tt {

struct PlatformServices;

// The banner and the interstitial, over the device's advertising extension. Every request is
// tagged for child-directed treatment and for a user under the age of consent, asks for adverts
// rated MaxAdContentRating at most and non-personalised. No operation throws: failures go to the
// debug log.
class AdvertManager {
public:
    static constexpr const char* NoAdLine = " no ad present to change visibility of!";
    static constexpr const char* MaxAdContentRating = "G";

    explicit AdvertManager(PlatformServices& services);

    // Selects AdMob, tags requests, initialises, then creates, loads and shows a new banner; a
    // banner of an earlier set-up is destroyed first, so at most one exists.
    void setUp();
    void AdMob_setVisibility_T();
    void AdMob_setVisibility_F();
    // Creates the interstitial on first use, then loads it again on every call.
    void AdMob__BanerBaene_install();
    // Stops all sounds and shows the interstitial when one is loaded; the caller goes on at once.
    void AdMob_showPending();

    AdExtension::Handle banner() const { return m_banner; }
    // Whether the banner was last shown (and not hidden since) by a call that succeeded.
    bool bannerShown() const { return m_banner != 0 && m_bannerShown; }
    AdExtension::Handle interstitial() const { return m_interstitial; }

private:
    void setBannerVisible(bool visible);
    void log(const std::string& line) const;
    template <class F>
    bool guarded(F&& f, const char* failureLine);

    PlatformServices& m_services;
    AdExtension::Handle m_banner = 0;
    AdExtension::Handle m_interstitial = 0;
    bool m_bannerShown = false;
};

}  // namespace tt
