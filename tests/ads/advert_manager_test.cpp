// The advert manager tags every request for children, keeps at most one banner, and never lets an
// extension failure escape: each one becomes a debug line.
#include "ads/advert_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services.h"
#include "support/fake_host.h"
#include "support/fake_sound.h"

namespace tt {
namespace {

// Every call goes into one shared journal, with the host's log lines and the sound stops, so that
// the order between them can be checked.
struct Journal {
    // Holds extension calls, sound events and host events in one sequence, while logs repeats just
    // the text of the log events. A test of order compares lines; a test of messages compares
    // logs.
    std::vector<std::string> lines;
    std::vector<std::string> logs;
};

// The three kinds need different handling: AdError carries the extension's own message,
// logic_error stands for other standard exceptions, and NonStd throws an int, which no handler for
// std::exception can catch.
enum class Throw { AdError, StdError, NonStd };

// Stands in for the real extension. Each override passes through call() before it returns a value
// or changes state, so a configured failure leaves the fake as it was, apart from the journal
// entry.
struct FakeExtension : AdExtension {
    explicit FakeExtension(Journal& j) : journal(j) {}

    bool supported = true, admob = true, interstitials = true, loaded = false;
    // The key is the whole text given to call(), arguments included: "loadBanner 1" or
    // "createBanner banner-id", not just "loadBanner". A key that differs in any character never
    // fires.
    std::map<std::string, Throw> throwing;  // method name -> what it throws
    RequestConfiguration written;
    // Banners and interstitials draw on the same counter, so a handle depends on what was created
    // before it. Counting from 1 keeps 0 free, which the tests read as no advert.
    Handle next = 1;

    // Writes the line before it looks for a failure, so a call that throws still appears in the
    // journal. An entry in throwing is not used up: the call fails each time until the entry is
    // removed.
    void call(const std::string& name) {
        journal.lines.push_back(name);
        auto it = throwing.find(name);
        if (it == throwing.end()) return;
        switch (it->second) {
            case Throw::AdError:
                throw AdError(name + " failed");
            case Throw::StdError:
                throw std::logic_error(name + " broke");
            case Throw::NonStd:
                throw 42;
        }
    }
    bool isSupported() override {
        call("isSupported");
        return supported;
    }
    bool supportsAdMob() override {
        call("supportsAdMob");
        return admob;
    }
    void selectAdMob() override { call("selectAdMob"); }
    // Hands back a default configuration, so the values later found in written show what the
    // manager set on top of it.
    RequestConfiguration requestConfiguration() override {
        call("requestConfiguration");
        return {};
    }
    void setRequestConfiguration(const RequestConfiguration& c) override {
        // The journal text tells whether the child flag was set, so a request without the tag
        // breaks the comparison of the whole sequence. A failure for this call would have to be
        // keyed by the text with its suffix.
        call(c.childDirected ? "setRequestConfiguration childDirected" : "setRequestConfiguration");
        written = c;
    }
    void initialise() override { call("initialise"); }
    Handle createBanner(const std::string& id) override {
        // A throw here skips the increment, so a failed creation uses up no handle number.
        call("createBanner " + id);
        return next++;
    }
    void loadBanner(Handle h) override { call("loadBanner " + std::to_string(h)); }
    void showBanner(Handle h) override { call("showBanner " + std::to_string(h)); }
    void hideBanner(Handle h) override { call("hideBanner " + std::to_string(h)); }
    void destroyBanner(Handle h) override { call("destroyBanner " + std::to_string(h)); }
    bool supportsInterstitials() override {
        call("supportsInterstitials");
        return interstitials;
    }
    Handle createInterstitial(const std::string& id) override {
        call("createInterstitial " + id);
        return next++;
    }
    void loadInterstitial(Handle h) override { call("loadInterstitial " + std::to_string(h)); }
    bool isInterstitialLoaded(Handle h) override {
        call("isInterstitialLoaded " + std::to_string(h));
        return loaded;
    }
    void showInterstitial(Handle h) override { call("showInterstitial " + std::to_string(h)); }

    Journal& journal;
};

// The journal is declared before the extension because ext binds a reference to it on
// construction. The services point at members of the fixture, and each test builds its manager as
// a local, so the manager is gone before they are.
struct AdvertManagerTest : ::testing::Test {
    Journal journal;
    test::FakeHost host;
    test::FakeSound sound;
    FakeExtension ext{journal};
    PlatformServices services;
    AdvertManagerTest() {
        host.onEvent = [this](const std::string& e) {
            // A host event that is not a log goes into the sequence unchanged, and the return ends
            // the handler there.
            if (e.rfind("log ", 0) != 0) return journal.lines.push_back(e);
            // The prefix is four characters with its space, but only "log" is put back. The event
            // "log loadInterstitial" becomes "logloadInterstitial", whereas a message that itself
            // begins with a space keeps a visible gap, as in "log no ad present to change
            // visibility of!".
            journal.lines.push_back("log" + e.substr(4));
            journal.logs.push_back(e.substr(4));
        };
        sound.onEvent = [this](const std::string& e) {
            // Everything but "stopAll" is taken as the name of a started sound and marked with
            // "play ", so that it can't be mistaken for an extension call.
            journal.lines.push_back(e == "stopAll" ? e : "play " + e);
        };
        services.host = &host;
        services.sound = &sound;
        services.ads = &ext;
        services.settings.bannerAdUnitId = "banner-id";
        services.settings.interstitialAdUnitId = "inter-id";
    }
    // Returns the lines gathered since the last call and empties both lists. Tests also call it
    // for the clearing alone, to drop the calls of their preparation.
    std::vector<std::string> take() {
        auto out = journal.lines;
        journal.lines.clear();
        journal.logs.clear();
        return out;
    }
};

using Lines = std::vector<std::string>;

// The full sequence is compared because the order matters: the child settings must be written
// before initialise, and so before any banner is created or loaded.
TEST_F(AdvertManagerTest, SetUpTagsRequestsForChildrenAndShowsOneBottomBanner) {
    AdvertManager m(services);
    m.setUp();
    EXPECT_EQ(take(), (Lines{"isSupported", "supportsAdMob", "selectAdMob", "requestConfiguration",
                             "setRequestConfiguration childDirected", "initialise", "createBanner banner-id",
                             "loadBanner 1", "showBanner 1"}));
    EXPECT_TRUE(ext.written.childDirected);
    EXPECT_TRUE(ext.written.underAgeOfConsent);
    EXPECT_EQ(ext.written.maxAdContentRating, "G");
    EXPECT_TRUE(ext.written.nonPersonalised);
    EXPECT_TRUE(m.bannerShown());
    m.AdMob_setVisibility_F();
    EXPECT_EQ(take(), (Lines{"hideBanner 1"}));
    EXPECT_FALSE(m.bannerShown());
}

// The first set-up gets handle 1. The second must destroy 1 before it creates handle 2, so two
// banners never exist together, and later visibility calls must go to 2.
TEST_F(AdvertManagerTest, LaterSetUpDestroysTheEarlierBannerAndActsOnTheNewOne) {
    AdvertManager m(services);
    m.setUp();
    take();
    m.setUp();
    const Lines calls = take();
    const auto destroyed = std::find(calls.begin(), calls.end(), "destroyBanner 1");
    const auto created = std::find(calls.begin(), calls.end(), "createBanner banner-id");
    ASSERT_NE(destroyed, calls.end());
    EXPECT_LT(destroyed, created);
    EXPECT_EQ(m.banner(), 2);
    m.AdMob_setVisibility_T();
    EXPECT_EQ(take(), (Lines{"showBanner 2"}));
}

// The second preparation asks for support again but has no createInterstitial line, and it loads
// the same handle 1.
TEST_F(AdvertManagerTest, InterstitialIsCreatedOnceAndLoadedOnEveryPreparation) {
    AdvertManager m(services);
    m.AdMob__BanerBaene_install();
    m.AdMob__BanerBaene_install();
    EXPECT_EQ(take(), (Lines{"logloadInterstitial", "isSupported", "supportsInterstitials",
                             "createInterstitial inter-id", "loadInterstitial 1", "logloadInterstitial",
                             "isSupported", "supportsInterstitials", "loadInterstitial 1"}));
}

// Goes through three states: nothing created, created but not loaded, and loaded. Only the last
// may reach stopAll, which must come before the show; otherwise sounds would be silenced with no
// advert to follow.
TEST_F(AdvertManagerTest, ShowPendingStopsSoundsAndShowsOnlyALoadedInterstitial) {
    AdvertManager m(services);
    m.AdMob_showPending();
    EXPECT_EQ(take(), (Lines{"logshowInterstitial"})) << "no interstitial yet: nothing is asked";
    m.AdMob__BanerBaene_install();
    take();
    m.AdMob_showPending();
    EXPECT_EQ(take(), (Lines{"logshowInterstitial", "isInterstitialLoaded 1"}));
    ext.loaded = true;
    m.AdMob_showPending();
    EXPECT_EQ(take(),
              (Lines{"logshowInterstitial", "isInterstitialLoaded 1", "stopAll", "showInterstitial 1"}));
}

// Set-up and preparation each stop after the isSupported question. The visibility calls and the
// pending show reach no extension method, since both handles are still 0.
TEST_F(AdvertManagerTest, UnsupportedExtensionRunsWithoutAdvertsAndWritesOnlyTheDebugLines) {
    ext.supported = false;
    AdvertManager m(services);
    m.setUp();
    m.AdMob_setVisibility_F();
    m.AdMob_setVisibility_T();
    m.AdMob__BanerBaene_install();
    m.AdMob_showPending();
    EXPECT_EQ(take(), (Lines{"isSupported", "log no ad present to change visibility of!",
                             "log no ad present to change visibility of!", "logloadInterstitial",
                             "isSupported", "logshowInterstitial"}));
    EXPECT_EQ(m.banner(), 0);
    EXPECT_EQ(m.interstitial(), 0);
}

TEST_F(AdvertManagerTest, NoAdMobStillAllowsInterstitials) {
    ext.admob = false;
    AdvertManager m(services);
    m.setUp();
    EXPECT_EQ(m.banner(), 0);
    m.AdMob__BanerBaene_install();
    // The handle is 1 because no banner was created to take that number first.
    EXPECT_EQ(m.interstitial(), 1);
}

// One row per failure: which operation, which extension call fails and how, and what the manager
// must have logged and kept.
struct FailureCase {
    // Becomes the last part of the test's name through the generator below, so it must be unique
    // among the rows and hold only letters, digits or underscores.
    const char* name;
    // May be nullptr, which gives an empty function that the test skips.
    std::function<void(AdvertManager&)> before;  // state to reach first (no failure yet)
    std::function<void(AdvertManager&)> op;
    std::string failingCall;
    Throw how;
    Lines expectedLogs;
    AdExtension::Handle banner;  // banner handle afterwards
};

class AdvertManagerFailure : public AdvertManagerTest, public ::testing::WithParamInterface<FailureCase> {};

// The order is essential. The preparation runs first, take() then drops its log lines, and only
// then is the failure set. Set earlier, it could hit the preparation: in the InstallLoad row,
// before and op both make the call "loadInterstitial 1".
TEST_P(AdvertManagerFailure, IsCaughtAndLogged) {
    const FailureCase& c = GetParam();
    AdvertManager m(services);
    if (c.before) c.before(m);
    take();
    ext.throwing[c.failingCall] = c.how;
    EXPECT_NO_THROW(c.op(m));
    EXPECT_EQ(journal.logs, c.expectedLogs);
    EXPECT_EQ(m.banner(), c.banner);
}

const auto setUp = [](AdvertManager& m) { m.setUp(); };
const auto install = [](AdvertManager& m) { m.AdMob__BanerBaene_install(); };
const auto show = [](AdvertManager& m) { m.AdMob_setVisibility_T(); };
const auto hide = [](AdvertManager& m) { m.AdMob_setVisibility_F(); };
const auto pending = [](AdvertManager& m) { m.AdMob_showPending(); };
const std::string NoAd = AdvertManager::NoAdLine;

// The banner column shows how far each operation got. A failed creation leaves 0, a failed load
// keeps handle 1, and a failed destroy leaves 0 with no new banner made. Failures in showing,
// hiding or the loaded test log NoAd whatever was thrown, instead of an "advert error" line. The
// interstitial rows expect 0 because they never run setUp.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdvertManagerFailure,
    ::testing::Values(FailureCase{"SetUpSupportTest",
                                  nullptr,
                                  setUp,
                                  "isSupported",
                                  Throw::AdError,
                                  {"advert error: isSupported failed"},
                                  0},
                      FailureCase{"SetUpSelect",
                                  nullptr,
                                  setUp,
                                  "selectAdMob",
                                  Throw::StdError,
                                  {"advert error: selectAdMob broke"},
                                  0},
                      FailureCase{"SetUpInitialise",
                                  nullptr,
                                  setUp,
                                  "initialise",
                                  Throw::NonStd,
                                  {"advert error: unknown failure"},
                                  0},
                      FailureCase{"SetUpCreate",
                                  nullptr,
                                  setUp,
                                  "createBanner banner-id",
                                  Throw::AdError,
                                  {"advert error: createBanner banner-id failed"},
                                  0},
                      FailureCase{"SetUpLoadKeepsTheBanner",
                                  nullptr,
                                  setUp,
                                  "loadBanner 1",
                                  Throw::AdError,
                                  {"advert error: loadBanner 1 failed"},
                                  1},
                      FailureCase{"SetUpDestroyOfEarlierBanner",
                                  setUp,
                                  setUp,
                                  "destroyBanner 1",
                                  Throw::AdError,
                                  {"advert error: destroyBanner 1 failed"},
                                  0},
                      FailureCase{"ShowBanner", setUp, show, "showBanner 1", Throw::AdError, {NoAd}, 1},
                      FailureCase{"HideBanner", setUp, hide, "hideBanner 1", Throw::NonStd, {NoAd}, 1},
                      FailureCase{"InstallCreate",
                                  nullptr,
                                  install,
                                  "createInterstitial inter-id",
                                  Throw::AdError,
                                  {"loadInterstitial", "advert error: createInterstitial inter-id failed"},
                                  0},
                      FailureCase{"InstallLoad",
                                  install,
                                  install,
                                  "loadInterstitial 1",
                                  Throw::StdError,
                                  {"loadInterstitial", "advert error: loadInterstitial 1 broke"},
                                  0},
                      FailureCase{"PendingLoadedTest",
                                  install,
                                  pending,
                                  "isInterstitialLoaded 1",
                                  Throw::AdError,
                                  {"showInterstitial", NoAd},
                                  0},
                      FailureCase{"PendingLoadedTestNonStd",
                                  install,
                                  pending,
                                  "isInterstitialLoaded 1",
                                  Throw::NonStd,
                                  {"showInterstitial", NoAd},
                                  0}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// After the failure the handle must still be 0, as that is what lets the next preparation create
// again rather than load something that doesn't exist.
TEST_F(AdvertManagerTest, FailedInterstitialCreationIsRetriedByTheNextPreparation) {
    AdvertManager m(services);
    ext.throwing["createInterstitial inter-id"] = Throw::AdError;
    m.AdMob__BanerBaene_install();
    EXPECT_EQ(m.interstitial(), 0);
    ext.throwing.clear();
    m.AdMob__BanerBaene_install();
    EXPECT_NE(m.interstitial(), 0);
}

TEST_F(AdvertManagerTest, ThrowingShowAfterSoundsStoppedIsLogged) {
    AdvertManager m(services);
    m.AdMob__BanerBaene_install();
    // Without this the manager would stop at the loaded test and never reach the call that is set
    // to throw.
    ext.loaded = true;
    ext.throwing["showInterstitial 1"] = Throw::AdError;
    take();
    EXPECT_NO_THROW(m.AdMob_showPending());
    EXPECT_EQ(journal.logs, (Lines{"showInterstitial", NoAd}));
}

}  // namespace
}  // namespace tt
