/*
 * Logs selected advert calls as events of type "ad" and hands each on to the wrapped extension.
 * The event is added first, so it precedes anything the inner call logs and stays even if that
 * call throws.
 */
#include "app/recording_ads.h"

#include "app/event_log.h"

namespace tt {

void RecordingAds::note(const char* op) {
    m_events.add(Json::object({{"t", "ad"}, {"op", op}}));
}

void RecordingAds::initialise() {
    note("setup");
    m_inner.initialise();
}

void RecordingAds::showBanner(Handle banner) {
    note("bannerShow");
    m_inner.showBanner(banner);
}

void RecordingAds::hideBanner(Handle banner) {
    note("bannerHide");
    m_inner.hideBanner(banner);
}

void RecordingAds::loadInterstitial(Handle interstitial) {
    note("interstitialLoad");
    m_inner.loadInterstitial(interstitial);
}

void RecordingAds::showInterstitial(Handle interstitial) {
    note("interstitialShow");
    m_inner.showInterstitial(interstitial);
}

}  // namespace tt
