// The simulated advertising extension loads after its tick delay or on demand, draws the banner
// strip and the interstitial, and makes the interstitial take every press until it is closed.
#include "platform/ads/simulated_ad_extension.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace tt {
namespace {

// Drives the simulated advertising extension directly and checks its loading, drawing, press
// handling, call reports, interval and recorded requests. setUpBanner follows the order a banner
// needs (select, initialise, create, load) and leaves the load in progress, which a test then ends
// with tick, deliverLoads or failLoads. paint renders into a transparent image, so a pixel's alpha
// tells whether an advert was drawn there. The constructor's second argument is the load delay in
// ticks; with zero, ticks alone do not finish a load.
SimulatedAdExtension::Handle setUpBanner(SimulatedAdExtension& ext) {
    ext.selectAdMob();
    ext.initialise();
    const auto h = ext.createBanner("banner-id");
    ext.loadBanner(h);
    return h;
}

QImage paint(const SimulatedAdExtension& ext) {
    QImage image(800, 480, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so this clear is what lets alpha 0 mean that
    // nothing was drawn.
    image.fill(Qt::transparent);
    QPainter p(&image);
    ext.paint(p);
    return image;
}

TEST(SimulatedAdExtension, UnsupportedModeSaysSoAndRefusesEveryCall) {
    SimulatedAdExtension ext(false, 0);
    EXPECT_FALSE(ext.isSupported());
    EXPECT_FALSE(ext.supportsAdMob());
    EXPECT_FALSE(ext.supportsInterstitials());
    EXPECT_THROW(ext.selectAdMob(), AdError);
    EXPECT_THROW(ext.initialise(), AdError);
    EXPECT_THROW(ext.createBanner("x"), AdError);
    EXPECT_THROW(ext.createInterstitial("x"), AdError);
    // No banner can exist in this mode, so any handle will do here.
    EXPECT_THROW(ext.showBanner(1), AdError);
    EXPECT_FALSE(ext.bannerStatus().exists);
}

TEST(SimulatedAdExtension, BadHandlesAndOrderAreAdErrors) {
    SimulatedAdExtension ext(true, 0);
    EXPECT_THROW(ext.createBanner("x"), AdError) << "not initialised";
    ext.selectAdMob();
    ext.initialise();
    EXPECT_THROW(ext.createBanner(""), AdError);
    EXPECT_THROW(ext.showBanner(99), AdError);
    EXPECT_THROW(ext.isInterstitialLoaded(99), AdError);
    const auto i = ext.createInterstitial("inter-id");
    EXPECT_THROW(ext.showInterstitial(i), AdError) << "not loaded";
}

TEST(SimulatedAdExtension, LoadsFinishAfterTheTickDelay) {
    SimulatedAdExtension ext(true, 3);
    // Neither selectAdMob nor initialise is called first, so creating and loading an interstitial
    // has to work before set-up, unlike createBanner in the test above.
    const auto i = ext.createInterstitial("inter-id");
    ext.loadInterstitial(i);
    ext.tick();
    ext.tick();
    EXPECT_FALSE(ext.isInterstitialLoaded(i));
    // The third tick is the boundary: with a delay of 3, two ticks leave the load in progress and
    // the third finishes it.
    ext.tick();
    EXPECT_TRUE(ext.isInterstitialLoaded(i));
    ext.loadInterstitial(i);
    EXPECT_FALSE(ext.isInterstitialLoaded(i)) << "every load starts anew";
}

TEST(SimulatedAdExtension, ZeroDelayLoadsOnlyOnDeliverAndFailEndsLoadsInProgress) {
    SimulatedAdExtension ext(true, 0);
    const auto b = setUpBanner(ext);
    const auto i = ext.createInterstitial("inter-id");
    ext.loadInterstitial(i);
    // If a delay of zero meant "due at once", the first of these ticks would finish both loads.
    for (int n = 0; n < 100; ++n) ext.tick();
    EXPECT_FALSE(ext.isInterstitialLoaded(i));
    EXPECT_FALSE(ext.bannerStatus().loaded);
    ext.deliverLoads();
    EXPECT_TRUE(ext.isInterstitialLoaded(i));
    EXPECT_TRUE(ext.bannerStatus().loaded);

    ext.failLoads();
    EXPECT_TRUE(ext.isInterstitialLoaded(i)) << "a finished load is not failed afterwards";
    // The new load clears the loaded state, failLoads ends it, and deliverLoads then finds nothing
    // to finish.
    ext.loadInterstitial(i);
    ext.failLoads();
    ext.deliverLoads();
    EXPECT_FALSE(ext.isInterstitialLoaded(i)) << "a failed load never completes";
    (void)b;
}

TEST(SimulatedAdExtension, BannerStripDrawsAtBottomCentreOnlyWhenShownAndLoaded) {
    SimulatedAdExtension ext(true, 0);
    const auto b = setUpBanner(ext);
    const Rect r = SimulatedAdExtension::bannerRect();
    // The stage is 800 by 480, so the strip's centre lies at x 400 and its lower edge at y 480.
    EXPECT_DOUBLE_EQ(r.x + r.width / 2, 400);
    EXPECT_DOUBLE_EQ(r.y + r.height, 480);
    // Samples ten pixels in from the strip's left edge, halfway down. A strip 320 wide, for
    // example, would give 400 - 160 + 10 = 250.
    const int cx = 400 - static_cast<int>(r.width / 2) + 10, cy = static_cast<int>(r.y + r.height / 2);

    ext.showBanner(b);
    EXPECT_EQ(qAlpha(paint(ext).pixel(cx, cy)), 0) << "still loading: nothing drawn";
    // A strip that is not drawn must not take the press either, so the result is false and the
    // press is left for the stage.
    EXPECT_FALSE(ext.pointerPress({400, 470}));
    ext.deliverLoads();
    EXPECT_EQ(qAlpha(paint(ext).pixel(cx, cy)), 255);
    EXPECT_EQ(qAlpha(paint(ext).pixel(400, 100)), 0) << "the strip leaves the stage above it alone";
    EXPECT_TRUE(ext.pointerPress({400, 470}));
    EXPECT_FALSE(ext.pointerPress({400, 100}));
    // Hiding keeps the banner and its handle, so it still exists but is not visible; only
    // destroyBanner ends it.
    ext.hideBanner(b);
    EXPECT_EQ(qAlpha(paint(ext).pixel(cx, cy)), 0);
    EXPECT_FALSE(ext.pointerPress({400, 470}));
    EXPECT_TRUE(ext.bannerStatus().exists);
    EXPECT_FALSE(ext.bannerStatus().visible);
    ext.destroyBanner(b);
    EXPECT_FALSE(ext.bannerStatus().exists);
}

TEST(SimulatedAdExtension, InterstitialCoversTheStageAndTakesPressesUntilClosed) {
    SimulatedAdExtension ext(true, 0);
    const auto i = ext.createInterstitial("inter-id");
    ext.loadInterstitial(i);
    ext.deliverLoads();
    // Showing must raise the revision; the test does not fix by how much.
    const auto before = ext.revision();
    ext.showInterstitial(i);
    EXPECT_GT(ext.revision(), before);
    EXPECT_TRUE(ext.coversStage());
    EXPECT_TRUE(ext.interstitialStatus().showing);
    EXPECT_FALSE(ext.isInterstitialLoaded(i)) << "a shown advert is used up";
    EXPECT_EQ(qAlpha(paint(ext).pixel(100, 400)), 255);

    EXPECT_TRUE(ext.pointerPress({100, 100}));
    EXPECT_TRUE(ext.coversStage()) << "a press beside the close button does not close";
    const Rect c = SimulatedAdExtension::closeButtonRect();
    EXPECT_GE(c.width, 60);
    // The press that closes the advert is itself taken and returns true, so it does not also reach
    // the stage. Only the press after it falls through.
    EXPECT_TRUE(ext.pointerPress({c.x + c.width / 2, c.y + c.height / 2}));
    EXPECT_FALSE(ext.coversStage());
    // Closing when nothing is showing is no error; it returns false.
    EXPECT_FALSE(ext.closeInterstitial());
    EXPECT_FALSE(ext.pointerPress({100, 100}));
}

TEST(SimulatedAdExtension, ReportsItsCallsToTheObserver) {
    SimulatedAdExtension ext(true, 0);
    std::vector<std::string> ops;
    ext.setCallObserver([&](const std::string& op) { ops.push_back(op); });
    const auto b = setUpBanner(ext);
    ext.showBanner(b);
    ext.hideBanner(b);
    const auto i = ext.createInterstitial("inter-id");
    ext.loadInterstitial(i);
    ext.deliverLoads();
    ext.showInterstitial(i);
    // The list is compared whole, so it also fixes what goes unreported: the four calls in
    // setUpBanner give the single entry "setup", and creating an interstitial or delivering loads
    // adds none.
    EXPECT_EQ(ops, (std::vector<std::string>{"setup", "bannerShow", "bannerHide", "interstitialLoad",
                                             "interstitialShow"}));
}

// With an interval, an interstitial asked for less than that many seconds after the last one
// showed goes unfilled; one asked for after it loads. Seconds are ticks at 24 a second, or the
// clock given.
TEST(SimulatedAdExtension, IntervalCapsInterstitialsToOnePerInterval) {
    // Runs the same steps on both time sources. Without a clock, wait(179) makes 179 * 24 = 4296
    // ticks; with one, it only moves the captured seconds.
    for (bool ownClock : {false, true}) {
        SimulatedAdExtension ext(true, 0, 180);
        double seconds = 0;
        if (ownClock) ext.setClock([&seconds] { return seconds; });
        auto wait = [&](double s) {
            if (ownClock)
                seconds += s;
            else
                for (int i = 0; i < static_cast<int>(s * 24); ++i) ext.tick();
        };
        ext.selectAdMob();
        ext.initialise();
        const auto h = ext.createInterstitial("i");
        ext.loadInterstitial(h);
        ext.deliverLoads();
        ASSERT_TRUE(ext.isInterstitialLoaded(h)) << "no cap before the first showing";
        ext.showInterstitial(h);
        ext.closeInterstitial();
        wait(179);
        ext.loadInterstitial(h);
        ext.deliverLoads();
        EXPECT_FALSE(ext.isInterstitialLoaded(h)) << "179 s after the last one";
        // The refused request has ended rather than waiting for the interval to pass, so it cannot
        // load by itself later.
        EXPECT_FALSE(ext.loadsPending());
        // One more second makes exactly 180, which is enough. The refused request did not restart
        // the interval, or this load would fail too.
        wait(1);
        ext.loadInterstitial(h);
        ext.deliverLoads();
        EXPECT_TRUE(ext.isInterstitialLoaded(h)) << "180 s after the last one";
    }
    SimulatedAdExtension uncapped(true, 0);
    uncapped.selectAdMob();
    uncapped.initialise();
    const auto h = uncapped.createInterstitial("i");
    // Three rounds with no time passing between them show that leaving out the interval means no
    // cap.
    for (int i = 0; i < 3; ++i) {
        uncapped.loadInterstitial(h);
        uncapped.deliverLoads();
        ASSERT_TRUE(uncapped.isInterstitialLoaded(h)) << i;
        uncapped.showInterstitial(h);
        uncapped.closeInterstitial();
    }
}

// Each load keeps the request configuration in force when it was asked for.
TEST(SimulatedAdExtension, RecordsTheConfigurationOfEveryRequest) {
    SimulatedAdExtension ext(true, 0);
    ext.selectAdMob();
    AdExtension::RequestConfiguration c = ext.requestConfiguration();
    EXPECT_FALSE(c.childDirected || c.underAgeOfConsent || c.nonPersonalised);
    c.childDirected = c.underAgeOfConsent = c.nonPersonalised = true;
    c.maxAdContentRating = "G";
    ext.setRequestConfiguration(c);
    // Neither storing a configuration nor creating an advert counts as a request; only the loads
    // below raise the count.
    EXPECT_EQ(ext.requestCount(), 0);
    ext.initialise();
    ext.loadBanner(ext.createBanner("b"));
    EXPECT_EQ(ext.requestCount(), 1);
    EXPECT_EQ(ext.lastRequest(), c);
    // Resets the configuration after the banner's load, so the second request must record the
    // defaults.
    ext.setRequestConfiguration({});
    ext.loadInterstitial(ext.createInterstitial("i"));
    EXPECT_EQ(ext.requestCount(), 2);
    EXPECT_EQ(ext.lastRequest(), AdExtension::RequestConfiguration{});
}

}  // namespace
}  // namespace tt
