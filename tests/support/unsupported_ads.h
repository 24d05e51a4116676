/*
 * Plays a device that has no advertising, so that tests can see how a caller copes and which calls
 * it still makes. The three capability queries record their name and answer false; the remaining
 * methods go through fail, which records the name and then throws AdError.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/ad_extension.h"

namespace tt::test {

// A device without advertising: isSupported() is false and every other call throws AdError.
// calls records the name of each call.
class UnsupportedAds : public AdExtension {
public:
    // The comma operator runs the void note first and then yields the answer.
    bool isSupported() override { return note("isSupported"), false; }
    bool supportsAdMob() override { return note("supportsAdMob"), false; }
    void selectAdMob() override { fail("selectAdMob"); }
    // The value after the comma only satisfies the return type; fail throws before it is reached.
    RequestConfiguration requestConfiguration() override { return fail("requestConfiguration"), RequestConfiguration{}; }
    void setRequestConfiguration(const RequestConfiguration&) override { fail("setRequestConfiguration"); }
    void initialise() override { fail("initialise"); }
    Handle createBanner(const std::string&) override { return fail("createBanner"), 0; }
    void loadBanner(Handle) override { fail("loadBanner"); }
    void showBanner(Handle) override { fail("showBanner"); }
    void hideBanner(Handle) override { fail("hideBanner"); }
    void destroyBanner(Handle) override { fail("destroyBanner"); }
    bool supportsInterstitials() override { return note("supportsInterstitials"), false; }
    Handle createInterstitial(const std::string&) override { return fail("createInterstitial"), 0; }
    void loadInterstitial(Handle) override { fail("loadInterstitial"); }
    bool isInterstitialLoaded(Handle) override { return fail("isInterstitialLoaded"), false; }
    void showInterstitial(Handle) override { fail("showInterstitial"); }

    // Names in call order, repeats included, without arguments. Public so that a test can compare
    // or clear it.
    std::vector<std::string> calls;

private:
    void note(const char* call) { calls.emplace_back(call); }
    void fail(const char* call) {
        // Recorded before the throw, so refused calls appear in the list too.
        note(call);
        throw AdError(std::string("advertising is not supported: ") + call);
    }
};

}  // namespace tt::test
