// The downloader against the scenario server, a real HTTP server in a process of its own: redirect
// chains, answers without a body, pictures larger than they are shown.
#include <gtest/gtest.h>

#include <QUrl>
#include <optional>

#include "platform/display/surface.h"
#include "platform/net/net_downloader.h"
#include "scenario_server.h"
#include "spin.h"

namespace tt {
namespace {

struct Outcome {
    std::optional<std::string> text;
    std::shared_ptr<Surface> image;
    std::optional<std::string> error;
    int notifications = 0;
    bool ended() const { return text || image || error; }
};

DownloadHandlers record(Outcome& o) {
    DownloadHandlers h;
    h.text = [&o](const std::string& t) { o.text = t, ++o.notifications; };
    h.image = [&o](std::shared_ptr<Surface> s) { o.image = std::move(s), ++o.notifications; };
    h.error = [&o](const std::string& e) { o.error = e, ++o.notifications; };
    return h;
}

Outcome fetch(NetDownloader& net, bool image, const std::string& address) {
    Outcome o;
    auto download = image ? net.getImage(address, {}, record(o)) : net.getText(address, record(o));
    EXPECT_TRUE(test::spinUntil([&] { return o.ended(); }, 10000)) << address;
    test::spinUntil([&] { return net.inFlight() == 0; }, 1000);
    return o;
}

std::string demoLink(int k) {
    return "https://play.google.com/store/apps/details?id=org.tunetoy.demo" + std::to_string(k);
}

class ScenarioDownloads : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()) << server.why().toStdString(); }
    test::ScenarioServer server;
};

// Every chain of one to five redirects, absolute or relative, ends in the answer of its last
// address, whole and exactly once; the three texts and three pictures of a panel go side by side.
TEST_F(ScenarioDownloads, RedirectChainsOfOneToFiveHopsArriveWhole) {
    NetDownloader net;
    for (const char* kind : {"hops", "relhops"}) {
        for (int hops = 1; hops <= 5; ++hops) {
            const QString prefix = QStringLiteral("/%1/%2").arg(kind).arg(hops);
            std::vector<Outcome> texts(3), pictures(3);
            std::vector<std::unique_ptr<Download>> downloads;
            for (int k = 0; k < 3; ++k) {
                downloads.push_back(net.getText(
                    server.url(prefix + QStringLiteral("/drive/%1.txt").arg(k + 4)), record(texts[k])));
                downloads.push_back(
                    net.getImage(server.url(prefix + QStringLiteral("/drive/%1.jpg").arg(k + 4)), {},
                                 record(pictures[k])));
            }
            ASSERT_TRUE(test::spinUntil([&] { return net.inFlight() == 0; }, 15000)) << kind << " " << hops;
            for (int k = 0; k < 3; ++k) {
                const std::string what =
                    std::string(kind) + " " + std::to_string(hops) + ", slot " + std::to_string(k + 1);
                EXPECT_EQ(texts[k].text, demoLink(k + 4)) << what << ": " << texts[k].error.value_or("");
                EXPECT_EQ(texts[k].notifications, 1) << what;
                ASSERT_TRUE(pictures[k].image) << what << ": " << pictures[k].error.value_or("");
                EXPECT_EQ(pictures[k].image->width(), 120) << what;
                EXPECT_EQ(pictures[k].image->height(), 80) << what;
                EXPECT_EQ(pictures[k].notifications, 1) << what;
            }
        }
    }
}

// An answer is a whole one only with status 200 and a body: a 204, any other 2xx, an empty 200,
// also at the end of a redirect, ends the download in one error, for texts and pictures alike.
TEST_F(ScenarioDownloads, AnswersWithoutABodyOrOtherThan200Fail) {
    NetDownloader net;
    for (const QString prefix : {"/status/204", "/status/201", "/status/202", "/status/203", "/status/206",
                                 "/status/299", "/empty", "/hops/2/status/204", "/hops/1/empty"}) {
        for (const bool image : {false, true}) {
            const std::string what = prefix.toStdString() + (image ? " picture" : " text");
            Outcome o = fetch(net, image, server.url(prefix + (image ? "/drive/4.jpg" : "/drive/4.txt")));
            EXPECT_TRUE(o.error) << what << ": " << o.text.value_or("(a picture)");
            EXPECT_EQ(o.notifications, 1) << what;
        }
    }
    EXPECT_EQ(fetch(net, false, server.url("/drive/4.txt")).text, demoLink(4));
}

// A picture is decoded no larger than it is shown at the device's resolution, each side on its
// own and never larger than it is; one whose header promises more than 4096 pixels a side is
// refused before it is decoded.
TEST_F(ScenarioDownloads, PicturesDecodeAtTheSizeTheyAreShown) {
    NetDownloader net;
    EXPECT_GE(net.pixelsPerUnit(), 1.0);
    net.setPixelsPerUnit(2);
    const ShownSize tile{153, 103};
    struct Case {
        const char* prefix;
        int width, height;    // of the surface; 0: refused
        const char* refusal;  // part of the error
    };
    for (const Case& c : std::vector<Case>{
             {"/picture/4096x4096", 306, 206, nullptr},
             {"/picture/4096x100", 306, 100, nullptr},
             {"/picture/200x3000", 200, 206, nullptr},
             {"/picture/120x80", 120, 80, nullptr},
             {"/picture/306x206", 306, 206, nullptr},
             {"/picture/4097x16", 0, 0, "too large"},
             {"/claims/60000x60000", 0, 0, "too large: 60000 x 60000"},
             {"/claims/4096x5000", 0, 0, "too large: 4096 x 5000"},
         }) {
        Outcome o;
        auto download = net.getImage(server.url(QString(c.prefix) + "/drive/4.jpg"), tile, record(o));
        ASSERT_TRUE(test::spinUntil([&] { return o.ended(); }, 10000)) << c.prefix;
        if (c.width == 0) {
            EXPECT_NE(o.error.value_or("").find(c.refusal), std::string::npos)
                << c.prefix << ": " << o.error.value_or("");
            continue;
        }
        ASSERT_TRUE(o.image) << c.prefix << ": " << o.error.value_or("");
        EXPECT_EQ(o.image->width(), c.width) << c.prefix;
        EXPECT_EQ(o.image->height(), c.height) << c.prefix;
        EXPECT_EQ(o.image->pixel(c.width / 2, c.height / 2), 0xFF2878DCu) << c.prefix;  // its colour
    }
    // Without a shown size, the picture comes at its own size.
    Outcome whole = fetch(net, true, server.url("/picture/1000x700/drive/4.jpg"));
    ASSERT_TRUE(whole.image) << whole.error.value_or("");
    EXPECT_EQ(whole.image->width(), 1000);
    EXPECT_EQ(whole.image->height(), 700);
}

// What a redirect may do, against real http and https servers: http to https and https to https
// are followed; a redirect from https to http, to another scheme, to a name that never resolves,
// or past the fifth one ends the download in one error, and the refused address is never asked.
TEST(ScenarioRedirectRules, KeepToHttpAndHttpsNeverLessSafeAtMostFive) {
    test::ScenarioServer server;
    ASSERT_TRUE(server.start(true)) << server.why().toStdString();
    NetDownloader net;
    const auto encoded = [](const QString& address) {
        return QString::fromUtf8(QUrl::toPercentEncoding(address));
    };
    struct Case {
        const char* name;
        std::string address;
        const char* refusal;  // part of the error; null: the text arrives
    };
    const std::vector<Case> cases = {
        {"http to https", server.url("/to/" + encoded(server.tlsBase() + "/drive/4.txt") + "/x"), nullptr},
        {"https, five hops", server.tlsUrl("/hops/5/drive/4.txt"), nullptr},
        {"https to https", server.tlsUrl("/to/" + encoded(server.tlsBase() + "/drive/4.txt") + "/x"),
         nullptr},
        {"https to http", server.tlsUrl("/to/" + encoded(server.base() + "/refused/drive/4.txt") + "/x"),
         "Insecure redirect"},
        {"http, six hops", server.url("/hops/6/drive/4.txt"), "Too many redirects"},
        {"https, six hops", server.tlsUrl("/hops/6/drive/4.txt"), "Too many redirects"},
        {"to file:", server.url("/to/" + encoded("file:///etc/passwd") + "/x"), "Unknown protocol"},
        {"to ftp:", server.url("/to/" + encoded("ftp://127.0.0.1/refused") + "/x"), "Unknown protocol"},
        {"to data:", server.url("/to/" + encoded("data:text/plain,https://evil.example/") + "/x"),
         "Unknown protocol"},
        {"to .invalid", server.url("/to/" + encoded("http://promo.tunetoy.invalid/drive/4.txt") + "/x"),
         "refused address"},
    };
    for (const Case& c : cases) {
        Outcome o = fetch(net, false, c.address);
        EXPECT_EQ(o.notifications, 1) << c.name;
        if (!c.refusal)
            EXPECT_EQ(o.text, demoLink(4)) << c.name << ": " << o.error.value_or("");
        else
            EXPECT_NE(o.error.value_or("").find(c.refusal), std::string::npos)
                << c.name << ": " << o.error.value_or("") << o.text.value_or("");
    }
    // The end of a chain is asked for once, by the five-hop chain: six hops are cut before it.
    const QStringList asked = server.requests();
    EXPECT_EQ(asked.count("/hops/0/drive/4.txt"), 1);
    for (const QString& path : asked) EXPECT_FALSE(path.startsWith("/refused")) << path.toStdString();
}

}  // namespace
}  // namespace tt
