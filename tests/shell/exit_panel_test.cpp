#include "shell/exit_panel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <set>

#include "picture_bytes.h"
#include "platform/display/bitmap.h"
#include "platform/display/text_field.h"
#include "platform/net/net_downloader.h"
#include "platform/render/renderer.h"
#include "promo_server.h"
#include "shell/exit_messages.h"
#include "shell/grown_up_gate.h"
#include "spin.h"
#include "support/fake_downloader.h"
#include "support/stage_harness.h"

namespace tt {
namespace {

using test::CannedResponse;
using test::encodeImage;
using test::spinUntil;

CannedResponse text(QByteArray body) {
    CannedResponse r;
    r.body = std::move(body);
    return r;
}

CannedResponse picture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    CannedResponse r;
    r.body = encodeImage(image, "PNG");
    r.contentType = "image/png";
    return r;
}

CannedResponse notFound() {
    CannedResponse r;
    r.status = 404;
    return r;
}

CannedResponse silent() {
    CannedResponse r;
    r.silent = true;
    return r;
}

const char* const LinkPaths[] = {"/drive/4.txt", "/drive/5.txt", "/drive/6.txt"};
const char* const PicturePaths[] = {"/drive/4.jpg", "/drive/5.jpg", "/drive/6.jpg"};

class ExitPanelTest : public ::testing::Test {
protected:
    ExitPanelTest() {
        registerExitPanelBehaviour(registry);
        registerGrownUpGate(registry);
        harness = std::make_unique<test::StageHarness>("exit_panel.yaml", registry);
    }

    void SetUp() override {
        ASSERT_TRUE(server.listen());
        harness->fakes.services.net = &recorder;
        harness->fakes.services.settings.promoServer = server.base().toStdString();
        harness->fakes.services.settings.developerId = "Test+Maker";
        harness->fakes.services.settings.linkHosts = {"example.org", "placed.example"};
        server.route(LinkPaths[0], text(R"(<a href="https://example.org/app">https://example.org/app</a>)"));
        server.route(LinkPaths[1], text("https://example.org/five"));
        server.route(LinkPaths[2], text("<p>https://example.org/six</p>"));
        server.route(PicturePaths[0], picture(100, 75));
        server.route(PicturePaths[1], picture(64, 64));
        server.route(PicturePaths[2], picture(30, 90));
    }

    // The root enters the panel's frame, which creates it; one tick brings it to its set-up frame.
    Clip& createPanel() {
        harness->root().showFrame(2);
        harness->tick();
        Clip* p = panel();
        EXPECT_TRUE(p);
        return *p;
    }
    Clip* panel() const { return harness->clip("ExitClipe"); }
    void removePanel() { harness->root().showFrame(1); }
    DisplayObject& child(const std::string& name) const {
        DisplayObject* o = panel()->child(name);
        EXPECT_TRUE(o) << name;
        return *o;
    }
    TextField& field(const std::string& name) const { return dynamic_cast<TextField&>(child(name)); }
    bool settle(int ms = 5000) {
        return spinUntil([&] { return recorder.inFlight() == 0; }, ms);
    }
    Point centreOf(const std::string& name) const {
        const Rect b = child(name).boundsOnStage();
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    DisplayObject* tap(const std::string& name) {
        const Point p = centreOf(name);
        return harness->tap(p.x, p.y);
    }
    test::FakeHost& host() const { return harness->fakes.host; }
    GrownUpGate* gate() const { return GrownUpGate::of(harness->root()); }
    // Taps the digits that the open gate asks for; false when no gate shows.
    bool passGate() {
        GrownUpGate* g = gate();
        if (!g || !g->isOpen()) return false;
        const GrownUpGate::Digits digits = g->asked();
        for (int d : digits) {
            const Rect b = harness->find("grownUpGate/key" + std::to_string(d))->boundsOnStage();
            harness->tap(b.x + b.width / 2, b.y + b.height / 2);
        }
        return true;
    }

    BehaviourRegistry registry;
    std::unique_ptr<test::StageHarness> harness;
    test::PromoServer server;
    NetDownloader net;
    test::FakeDownloader recorder{net};
};

// Set-up stops and hides the panel, stops the hand, asks for the three links then the three
// pictures, and prompts for the arrow buttons.
TEST_F(ExitPanelTest, SetUpStartsEveryDownloadAndHidesThePanel) {
    Clip& p = createPanel();
    EXPECT_EQ(p.frame(), 2);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_FALSE(p.visible());
    auto* hand = p.childClip("playHand");
    ASSERT_TRUE(hand);
    EXPECT_FALSE(hand->isPlaying());
    EXPECT_EQ(field("infoBox").plainText(), exit_messages::Prompt);
    const std::string base = server.base().toStdString();
    EXPECT_EQ(recorder.requests,
              (std::vector<std::string>{"text " + base + "/drive/4.txt", "text " + base + "/drive/5.txt",
                                        "text " + base + "/drive/6.txt", "image " + base + "/drive/4.jpg",
                                        "image " + base + "/drive/5.jpg", "image " + base + "/drive/6.jpg"}));
    EXPECT_EQ(recorder.inFlight(), 6);
    harness->tick(5);
    EXPECT_EQ(p.frame(), 2);
}

// Links and pictures that arrive while the panel is hidden are in place when it shows: each
// picture over its placeholder, on top, letting taps through to the placeholder.
TEST_F(ExitPanelTest, PlacesTextsAndPicturesOverTheirSlots) {
    Clip& p = createPanel();
    ASSERT_TRUE(settle());
    EXPECT_EQ(field("textA1").plainText(), "https://example.org/app");
    EXPECT_TRUE(field("textA1").isHtml());
    EXPECT_EQ(field("textA2").plainText(), "https://example.org/five");
    EXPECT_EQ(field("textA3").plainText(), "https://example.org/six");
    EXPECT_FALSE(field("infoBox").visible());
    EXPECT_EQ(field("infoBox").plainText(), "");

    const std::size_t count = p.children().size();
    std::set<std::string> topThree;
    for (std::size_t i = count - 3; i < count; ++i) topThree.insert(p.children()[i]->name());
    EXPECT_EQ(topThree, (std::set<std::string>{"image1Ax", "image2Ax", "image3Ax"}));
    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k);
        DisplayObject& image = child("image" + n + "Ax");
        DisplayObject& slot = child("demo" + n + "Ax");
        EXPECT_EQ(image.type(), DisplayObject::Type::Bitmap);
        EXPECT_FALSE(image.mouseEnabled());
        EXPECT_DOUBLE_EQ(image.x(), slot.x()) << k;
        EXPECT_DOUBLE_EQ(image.y(), slot.y()) << k;
        EXPECT_NEAR(image.width(), slot.width(), 1e-9) << k;
        EXPECT_NEAR(image.height(), slot.height(), 1e-9) << k;
        EXPECT_EQ(p.fields().getInt("image" + n + "Ax"), 1);
        EXPECT_EQ(p.fields().getInt("loader" + n + "Ax"), 0);
    }

    p.setVisible(true);
    tap("image1Ax");
    EXPECT_TRUE(host().urls.empty()) << "the grown-up's gate comes first";
    EXPECT_TRUE(passGate());
    tap("demo2Ax");
    EXPECT_TRUE(passGate());
    EXPECT_EQ(host().urls, (std::vector<std::string>{"https://example.org/app", "https://example.org/five"}));
    EXPECT_TRUE(host().logs.empty());

    // Once its picture shows, a slot's arrow does nothing.
    tap("btnLoad1Ax");
    EXPECT_EQ(recorder.requests.size(), 6u);
    EXPECT_TRUE(child("btnLoad1Ax").visible());
    EXPECT_FALSE(field("infoBox").visible());
    EXPECT_EQ(field("infoBox").plainText(), "");
}

// Each picture is asked for at the size its placeholder takes on the stage (the third one is
// scaled), and is decoded no larger: a large picture comes as a small surface.
TEST_F(ExitPanelTest, PicturesAreAskedForAtTheSizeTheirSlotsShow) {
    server.route(PicturePaths[2], picture(2000, 2000));
    net.setPixelsPerUnit(1);
    createPanel();
    ASSERT_TRUE(settle());
    ASSERT_EQ(recorder.shownSizes.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const Rect slot = child("demo" + std::to_string(k + 1) + "Ax").boundsOnStage();
        EXPECT_DOUBLE_EQ(recorder.shownSizes[k].width, slot.width) << k;
        EXPECT_DOUBLE_EQ(recorder.shownSizes[k].height, slot.height) << k;
    }
    EXPECT_NEAR(recorder.shownSizes[2].width, 101, 1.5);  // 202 units at scale 0.5
    auto* third = dynamic_cast<Bitmap*>(panel()->child("image3Ax"));
    ASSERT_TRUE(third);
    ASSERT_TRUE(third->surface());
    EXPECT_EQ(third->surface()->width(), static_cast<int>(std::ceil(recorder.shownSizes[2].width)));
    EXPECT_EQ(third->surface()->height(), static_cast<int>(std::ceil(recorder.shownSizes[2].height)));
}

// A failed picture says so; its arrow loads it again once, hiding itself.
TEST_F(ExitPanelTest, ArrowLoadsAFailedPictureAgain) {
    for (const char* path : PicturePaths) server.route(path, notFound());
    Clip& p = createPanel();
    p.setVisible(true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(field("infoBox").plainText(), exit_messages::LoadError);
    EXPECT_TRUE(field("infoBox").visible());
    EXPECT_FALSE(p.child("image3Ax"));

    server.route(PicturePaths[2], picture(40, 40));
    tap("btnLoad3Ax");
    EXPECT_EQ(field("infoBox").plainText(), exit_messages::LoadingStarts);
    EXPECT_FALSE(child("btnLoad3Ax").visible());
    EXPECT_FALSE(child("btnLoad3Ax").hasListener(EventType::Click));
    EXPECT_TRUE(child("btnLoad2Ax").visible());
    ASSERT_TRUE(settle());
    ASSERT_TRUE(p.child("image3Ax"));
    EXPECT_DOUBLE_EQ(child("image3Ax").width(), child("demo3Ax").width());
    EXPECT_FALSE(field("infoBox").visible());
    EXPECT_EQ(server.requests(PicturePaths[2]), 2);
    EXPECT_EQ(server.requests(PicturePaths[1]), 1);
}

// An arrow clicked while its picture still loads gives that load up and starts anew.
TEST_F(ExitPanelTest, ArrowRestartsALoadStillRunning) {
    server.route(PicturePaths[0], silent());
    Clip& p = createPanel();
    p.setVisible(true);
    ASSERT_TRUE(spinUntil([&] { return recorder.inFlight() == 1; }));
    ASSERT_TRUE(spinUntil([&] { return server.requests(PicturePaths[0]) == 1; }));

    server.route(PicturePaths[0], picture(10, 10));
    tap("btnLoad1Ax");
    EXPECT_EQ(recorder.inFlight(), 1);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(p.child("image1Ax"));
    EXPECT_EQ(server.requests(PicturePaths[0]), 2);
}

// A slowly sent picture shows its progress in whole kilobytes, rounded down.
TEST_F(ExitPanelTest, ShowsProgressInWholeKilobytes) {
    // Noise does not compress: about 10.5 KB of PNG, padded to exactly 10,500 bytes.
    QImage noise(56, 56, QImage::Format_RGB32);
    auto* rng = QRandomGenerator::global();
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, rng->generate());
    CannedResponse slow;
    slow.body = encodeImage(noise, "PNG");
    ASSERT_LT(slow.body.size(), 10500);
    slow.body.append(QByteArray(10500 - slow.body.size(), '\0'));
    slow.contentType = "image/png";
    slow.chunkBytes = 700;
    slow.chunkDelayMs = 120;
    for (const char* path : PicturePaths) server.route(path, notFound());
    server.route(PicturePaths[1], slow);

    std::vector<std::string> shown;
    const std::string slowUrl = (server.base() + PicturePaths[1]).toStdString();
    recorder.afterProgress = [&](const std::string& url) {
        if (url == slowUrl) shown.push_back(field("infoBox").plainText());
    };
    Clip& p = createPanel();
    p.setVisible(true);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(p.child("image2Ax"));
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), "Loading: 0 KB of 10 KB.");
    EXPECT_EQ(shown.back(), "Loading: 10 KB of 10 KB.");
    for (const std::string& s : shown) EXPECT_EQ(s.rfind("Loading: ", 0), 0u) << s;
}

// Yes quits; No hides the panel and leaves the app running.
TEST_F(ExitPanelTest, YesQuitsAndNoHides) {
    Clip& p = createPanel();
    p.setVisible(true);
    tap("button_No");
    EXPECT_FALSE(p.visible());
    EXPECT_EQ(host().quits, 0);
    p.setVisible(true);
    tap("button_yes");
    EXPECT_EQ(host().quits, 1);
}

// More apps opens the developer page when the pointer is released on it, not on the press.
TEST_F(ExitPanelTest, MoreAppsOpensTheDeveloperPageOnRelease) {
    Clip& p = createPanel();
    p.setVisible(true);
    const Point more = centreOf("ourApps1m1");
    harness->stage.pointerPress(more);
    EXPECT_FALSE(gate()->isOpen());
    harness->stage.pointerRelease(more);
    EXPECT_TRUE(host().urls.empty());
    EXPECT_TRUE(passGate());
    EXPECT_EQ(host().urls,
              (std::vector<std::string>{"https://play.google.com/store/apps/dev?id=Test%2BMaker"}));
}

// A link text that may not open (not a web address, not https, a host off the list: the addresses
// seen from a hostile server among them) is refused as a link that did not arrive: one short log
// line, the slot keeps its placed text, and a tap opens that. A placed text off the list opens
// nothing either, with one log line a tap.
TEST_F(ExitPanelTest, HostileLinksAreRefusedAsLinksThatDidNotArrive) {
    const std::vector<QByteArray> hostile = {
        "javascript:alert(1)",
        "file:///etc/passwd",
        "intent://scan/#Intent;scheme=zxing;end",
        "data:text/html,<script>alert(1)</script>",
        "https://example.org/" + QByteArray(3000, 'a'),
        " \t ",
        "http://169.254.169.254/latest/meta-data/iam/security-credentials/",
        "<a href='http://192.168.1.1/admin'>http://192.168.1.1/admin</a>",
        "https://localhost/",
        "https://play.xn--gogle-0nd.com/store/apps/details?id=a.b",
        "http://example.org/app",
        "https://evil.example/app",
    };
    for (std::size_t i = 0; i < hostile.size(); i += 3) {
        for (int k = 0; k < 3; ++k) server.route(LinkPaths[k], text(hostile[i + k]));
        removePanel();
        const std::size_t logsBefore = host().logs.size();
        Clip& p = createPanel();
        p.setVisible(true);
        ASSERT_TRUE(settle());
        ASSERT_EQ(host().logs.size(), logsBefore + 3);
        for (int k = 1; k <= 3; ++k) {
            const std::string& line = host().logs[logsBefore + k - 1];
            EXPECT_NE(line.find("refused the link"), std::string::npos) << line;
            EXPECT_LT(line.size(), 200u);
            EXPECT_EQ(field("textA" + std::to_string(k)).plainText(),
                      "https://placed.example/" + std::to_string(k))
                << hostile[i + k - 1].left(40).constData();
        }
        host().urls.clear();
        for (int k = 1; k <= 3; ++k) {
            tap("demo" + std::to_string(k) + "Ax");
            EXPECT_TRUE(passGate()) << k;
        }
        EXPECT_EQ(host().urls,
                  (std::vector<std::string>{"https://placed.example/1", "https://placed.example/2",
                                            "https://placed.example/3"}));
    }
    EXPECT_EQ(server.requests(LinkPaths[0]), 4);  // every new panel loads everything again

    harness->fakes.services.settings.linkHosts = {"example.org"};
    for (int k = 0; k < 3; ++k) server.route(LinkPaths[k], notFound());
    removePanel();
    Clip& p = createPanel();
    p.setVisible(true);
    ASSERT_TRUE(settle());
    host().urls.clear();
    for (int k = 1; k <= 3; ++k) {
        const std::size_t before = host().logs.size();
        tap("demo" + std::to_string(k) + "Ax");
        ASSERT_EQ(host().logs.size(), before + 1);
        EXPECT_NE(host().logs.back().find("not opening"), std::string::npos) << host().logs.back();
    }
    EXPECT_TRUE(host().urls.empty());
}

// A link that did not arrive (no answer, an error status, an answer without a body) leaves the
// text as placed, and a tap opens that.
TEST_F(ExitPanelTest, TapOpensThePlacedTextWhenNoLinkArrived) {
    server.route(LinkPaths[0], silent());
    server.route(LinkPaths[1], notFound());
    server.route(LinkPaths[2], text(""));
    Clip& p = createPanel();
    p.setVisible(true);
    ASSERT_TRUE(spinUntil([&] { return recorder.inFlight() == 1; }));
    tap("demo1Ax");
    EXPECT_TRUE(passGate());
    tap("demo2Ax");
    EXPECT_TRUE(passGate());
    tap("demo3Ax");
    EXPECT_TRUE(passGate());
    EXPECT_EQ(host().urls, (std::vector<std::string>{"https://placed.example/1", "https://placed.example/2",
                                                     "https://placed.example/3"}));
}

// Link texts show and draw as HTML that loads nothing, and a very long one is cut to 16 KB.
TEST_F(ExitPanelTest, LinkTextsLoadNothingAndAreCut) {
    const QByteArray img = "https://example.org/app<img src=\"" + server.base().toUtf8() + "/tracker.png\">";
    server.route(LinkPaths[0], text(img));
    server.route(LinkPaths[1], text("<link rel=stylesheet href=\"" + server.base().toUtf8() +
                                    "/style.css\">https://example.org/five"));
    server.route(LinkPaths[2], text("<p>https://example.org/six</p><!-- " + QByteArray(20000, 'b') + " -->"));
    Clip& p = createPanel();
    p.setVisible(true);
    ASSERT_TRUE(settle());
    Renderer renderer;
    EXPECT_FALSE(renderer.renderImage(harness->stage, 1).isNull());  // the fields are drawn, too
    test::spinFor(300);
    EXPECT_EQ(server.requests("/tracker.png"), 0);
    EXPECT_EQ(server.requests("/style.css"), 0);
    EXPECT_NE(field("textA1").plainText().find("https://example.org/app"), std::string::npos);
    EXPECT_LE(field("textA3").content().size(), 16u * 1024);
    EXPECT_GT(field("textA3").content().size(), 16u * 1024 - 8);
}

// Nor does a link text read a local file: a red picture it names never shows.
TEST_F(ExitPanelTest, LinkTextsReadNoLocalFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage red(120, 30, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    const QString file = dir.filePath("red.png");
    ASSERT_TRUE(red.save(file));
    const QByteArray link = "https://example.org/app<img src=\"file://" + file.toUtf8() + "\">";
    for (const char* path : LinkPaths) server.route(path, text(link));
    Clip& p = createPanel();
    p.setVisible(true);
    ASSERT_TRUE(settle());
    const QImage shot = Renderer().renderImage(harness->stage, 1);
    ASSERT_FALSE(shot.isNull());
    int redPixels = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb c = shot.pixel(x, y);
            redPixels += qRed(c) > 240 && qGreen(c) < 20 && qBlue(c) < 20;
        }
    EXPECT_EQ(redPixels, 0);
    EXPECT_TRUE(field("textA1").isHtml());
}

// With nothing listening, the panel says the pictures failed and still closes and quits.
TEST_F(ExitPanelTest, WithoutAServerShowsTheErrorAndStillWorks) {
    server.stop();
    Clip& p = createPanel();
    p.setVisible(true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(field("infoBox").plainText(), exit_messages::LoadError);
    EXPECT_EQ(field("textA1").plainText(), "https://placed.example/1");
    tap("button_No");
    EXPECT_FALSE(p.visible());
    p.setVisible(true);
    tap("button_yes");
    EXPECT_EQ(host().quits, 1);
}

// A picture over the limits counts as a load error.
TEST_F(ExitPanelTest, OversizedPictureIsALoadError) {
    for (const char* path : PicturePaths) server.route(path, notFound());
    server.route(PicturePaths[0], picture(5000, 10));
    Clip& p = createPanel();
    p.setVisible(true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(field("infoBox").plainText(), exit_messages::LoadError);
    EXPECT_FALSE(p.child("image1Ax"));
}

// A panel removed with its downloads running cancels them; nothing of them arrives afterwards.
TEST_F(ExitPanelTest, RemovedPanelCancelsItsDownloads) {
    for (int k = 0; k < 3; ++k) {
        CannedResponse slowText = text("https://example.org/late");
        slowText.chunkBytes = 4;
        slowText.chunkDelayMs = 40;
        server.route(LinkPaths[k], slowText);
        CannedResponse slowPicture = picture(20, 20);
        slowPicture.chunkBytes = 16;
        slowPicture.chunkDelayMs = 20;
        server.route(PicturePaths[k], slowPicture);
    }
    createPanel();
    ASSERT_TRUE(spinUntil([&] { return server.requests() == 6; }));
    test::spinFor(100);
    EXPECT_EQ(recorder.inFlight(), 6);
    removePanel();
    EXPECT_FALSE(panel());
    EXPECT_EQ(recorder.inFlight(), 0);
    const int seen = recorder.notifications;
    test::spinFor(800);
    EXPECT_EQ(recorder.notifications, seen);
}

// Every link, "More apps" and (in kiosk mode) Yes wait behind the grown-up's gate: a gate closed
// opens nothing, and a screen without a gate opens nothing and says so.
TEST_F(ExitPanelTest, EveryWayOutWaitsForTheGate) {
    Clip& p = createPanel();
    p.setVisible(true);
    ASSERT_TRUE(settle());
    tap("demo3Ax");
    ASSERT_TRUE(gate()->isOpen());
    const Rect close = harness->find("grownUpGate/btnClose")->boundsOnStage();
    harness->tap(close.x + close.width / 2, close.y + close.height / 2);
    EXPECT_FALSE(gate()->isOpen());
    EXPECT_TRUE(p.visible()) << "the panel is as it was";

    harness->fakes.services.settings.kiosk = true;
    tap("button_yes");
    EXPECT_EQ(host().quits, 0);
    EXPECT_TRUE(passGate());
    EXPECT_EQ(host().quits, 1);
    EXPECT_TRUE(host().urls.empty());

    harness->root().removeChild(harness->find("grownUpGate"));
    const std::size_t logs = host().logs.size();
    tap("demo1Ax");
    tap("button_yes");
    harness->stage.pointerPress(centreOf("ourApps1m1"));
    harness->stage.pointerRelease(centreOf("ourApps1m1"));
    EXPECT_TRUE(host().urls.empty());
    EXPECT_EQ(host().quits, 1);
    ASSERT_EQ(host().logs.size(), logs + 3);
    EXPECT_EQ(host().logs[logs], "no grown-up's gate on this screen: not opening https://example.org/app");
    EXPECT_EQ(host().logs[logs + 1], "no grown-up's gate on this screen: not quitting");
}

// The panel speaks the chosen language: its status line in the language's words (Arabic right to
// left in its own font), and in Arabic its Yes and No change places and the hand turns round.
TEST_F(ExitPanelTest, SpeaksTheChosenLanguageAndRunsRightToLeftInArabic) {
    struct Case {
        int language;
        std::string prompt;
        bool rightToLeft;
    };
    const Case cases[] = {
        {1, exitText(ExitText::Prompt, 1), true},
        {2, exit_messages::Prompt, false},
        {3, "Touchez la flèche pour charger l’image.", false},
    };
    for (const Case& c : cases) {
        removePanel();
        harness->root().fields().setInt("FrameLang", c.language);
        Clip& p = createPanel();
        EXPECT_EQ(field("infoBox").plainText(), c.prompt) << c.language;
        EXPECT_EQ(field("infoBox").style().rightToLeft, c.rightToLeft) << c.language;
        EXPECT_EQ(field("infoBox").style().font, c.rightToLeft ? "Noto Sans Arabic" : "Andika") << c.language;
        EXPECT_EQ(field("textA1").plainText(), "https://placed.example/1") << "a placed address stays";
        const Rect no = child("button_No").boundsOnStage();
        const Rect yes = child("button_yes").boundsOnStage();
        const Rect hand = child("playHand").boundsOnStage();
        // The fixture places Yes at 100, No at 580 (120 wide) and the hand at 720 (60 wide).
        EXPECT_DOUBLE_EQ(no.x, c.rightToLeft ? 100 : 580) << c.language;
        EXPECT_DOUBLE_EQ(yes.x, c.rightToLeft ? 580 : 100) << c.language;
        EXPECT_NEAR(hand.x, c.rightToLeft ? 20 : 720, 1e-9) << c.language;
        EXPECT_EQ(child("playHand").scaleX(), c.rightToLeft ? -1 : 1) << c.language;
        p.setVisible(true);
        tap("button_No");
        EXPECT_FALSE(p.visible()) << "No is still No, wherever it stands";
    }
}

// The progress line in each language: whole kilobytes, rounded down, Arabic in Arabic-Indic digits.
TEST(ExitMessages, ProgressInEachLanguage) {
    EXPECT_EQ(loadingMessage(1536, 10240, 2), "Loading: 1 KB of 10 KB.");
    EXPECT_EQ(loadingMessage(1023, -1, 2), "Loading: 0 KB of 0 KB.");
    EXPECT_EQ(loadingMessage(1536, 10240, 3), "Chargement\u00A0: 1\u00A0Ko sur 10\u00A0Ko.");
    EXPECT_EQ(loadingMessage(25 * 1024, 120 * 1024, 1), "جارٍ التحميل: ٢٥ كيلوبايت من ١٢٠ كيلوبايت.");
    EXPECT_EQ(arabicIndicDigits("a0123456789b"), "a٠١٢٣٤٥٦٧٨٩b");
    for (ExitText t :
         {ExitText::Prompt, ExitText::LoadError, ExitText::LoadingStarts, ExitText::PlacedLink}) {
        EXPECT_NE(exitText(t, 1), exitText(t, 2));
        EXPECT_NE(exitText(t, 3), exitText(t, 2));
        EXPECT_EQ(exitText(t, 0), exitText(t, 2)) << "no language chosen: English";
    }
}

}  // namespace
}  // namespace tt
