/*
 * Drives one banner and one interstitial through the advertising extension in the shared services,
 * and does no advert work when that extension is null. Handles are kept between calls, with 0
 * meaning none. Calls into the extension run inside guarded, which turns an exception into a log
 * line, so callers carry on without an advert. Set-up has to come before the visibility calls,
 * which need its banner, and an interstitial must be created and loaded by one call before another
 * can show it.
 */
#include "ads/advert_manager.h"

#include <exception>

#include "platform/host_port.h"
#include "platform/services.h"
#include "platform/sound_port.h"

namespace tt {

AdvertManager::AdvertManager(PlatformServices& services) : m_services(services) {}

void AdvertManager::log(const std::string& line) const {
    if (m_services.host) m_services.host->log(line);
}

// Runs f; any exception is caught and logged as failureLine, or as its own message when
// failureLine is null. Returns whether f completed.
template <class F>
bool AdvertManager::guarded(F&& f, const char* failureLine) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        log(failureLine ? std::string(failureLine) : std::string("advert error: ") + e.what());
    } catch (...) {
        log(failureLine ? std::string(failureLine) : std::string("advert error: unknown failure"));
    }
    return false;
}

void AdvertManager::setUp() {
    AdExtension* ads = m_services.ads;
    if (!ads) return;
    guarded(
        [&] {
            if (!ads->isSupported() || !ads->supportsAdMob()) return;
            ads->selectAdMob();
            AdExtension::RequestConfiguration config = ads->requestConfiguration();
            // A children's app: every request is child-directed, from a user under the age of
            // consent, for adverts rated for general audiences and chosen without personal data.
            config.childDirected = true;
            config.underAgeOfConsent = true;
            config.maxAdContentRating = std::string(MaxAdContentRating);
            config.nonPersonalised = true;
            // The settings were changed in a local copy and reach the extension only here, ahead
            // of the first banner request.
            ads->setRequestConfiguration(config);
            ads->initialise();
            if (m_banner != 0) {
                const AdExtension::Handle old = m_banner;
                // Cleared before the destroy call, so that a throw there cannot leave the member
                // naming the old banner.
                m_banner = 0;
                ads->destroyBanner(old);
            }
            // Stays false until showBanner returns: if loading throws, m_banner is already set but
            // bannerShown() still answers false.
            m_bannerShown = false;
            m_banner = ads->createBanner(m_services.settings.bannerAdUnitId);
            ads->loadBanner(m_banner);
            ads->showBanner(m_banner);
            m_bannerShown = true;
        },
        nullptr);
}

void AdvertManager::setBannerVisible(bool visible) {
    AdExtension* ads = m_services.ads;
    if (!ads || m_banner == 0) {
        log(NoAdLine);
        return;
    }
    const bool done = guarded(
        [&] {
            if (visible)
                ads->showBanner(m_banner);
            else
                ads->hideBanner(m_banner);
        },
        NoAdLine);
    // A failed call keeps the previous state: if hiding a shown banner throws, the flag stays
    // true.
    if (done) m_bannerShown = visible;
}

void AdvertManager::AdMob_setVisibility_T() { setBannerVisible(true); }

void AdvertManager::AdMob_setVisibility_F() { setBannerVisible(false); }

void AdvertManager::AdMob__BanerBaene_install() {
    log("loadInterstitial");
    AdExtension* ads = m_services.ads;
    if (!ads) return;
    guarded(
        [&] {
            if (!ads->isSupported() || !ads->supportsInterstitials()) return;
            // The handle outlives a failed load, so the next call reuses it.
            if (m_interstitial == 0)
                m_interstitial = ads->createInterstitial(m_services.settings.interstitialAdUnitId);
            ads->loadInterstitial(m_interstitial);
        },
        nullptr);
}

void AdvertManager::AdMob_showPending() {
    log("showInterstitial");
    AdExtension* ads = m_services.ads;
    if (!ads || m_interstitial == 0) return;
    guarded(
        [&] {
            if (!ads->isInterstitialLoaded(m_interstitial)) return;
            // Comes after the loaded check, so a call with no advert ready leaves the sounds
            // playing.
            if (m_services.sound) m_services.sound->stopAll();
            ads->showInterstitial(m_interstitial);
        },
        NoAdLine);
}

}  // namespace tt
