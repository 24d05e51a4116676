#pragma once

#include <stdexcept>
#include <string>

namespace tt {

// An advertising extension failure; the advert manager catches it and logs it.
struct AdError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The device's advertising extension, as the advert manager uses it. Any call may throw AdError.
class AdExtension {
public:
    // What every advert request says about its audience.
    struct RequestConfiguration {
        bool childDirected = false;      // tag for child-directed treatment
        bool underAgeOfConsent = false;  // tag for a user under the age of consent
        std::string maxAdContentRating;  // the highest content rating served ("G"); empty: not set
        bool nonPersonalised = false;    // adverts chosen without personal data
        bool operator==(const RequestConfiguration&) const = default;
    };
    using Handle = int;  // 0: none

    virtual ~AdExtension() = default;

    virtual bool isSupported() = 0;
    virtual bool supportsAdMob() = 0;
    virtual void selectAdMob() = 0;
    virtual RequestConfiguration requestConfiguration() = 0;
    virtual void setRequestConfiguration(const RequestConfiguration& config) = 0;
    virtual void initialise() = 0;

    // Banner: adaptive size, placed at the bottom, centred horizontally.
    virtual Handle createBanner(const std::string& adUnitId) = 0;
    virtual void loadBanner(Handle banner) = 0;  // with a default ad request
    virtual void showBanner(Handle banner) = 0;
    virtual void hideBanner(Handle banner) = 0;
    virtual void destroyBanner(Handle banner) = 0;

    virtual bool supportsInterstitials() = 0;
    virtual Handle createInterstitial(const std::string& adUnitId) = 0;
    virtual void loadInterstitial(Handle interstitial) = 0;  // with a default ad request
    virtual bool isInterstitialLoaded(Handle interstitial) = 0;
    virtual void showInterstitial(Handle interstitial) = 0;
};

}  // namespace tt
