// The built app under --drive against the scenario server (a Python http.server in a process of
// its own): the exit panel through redirect chains, answers without a body, pictures whose header
// promises too much, a long and large HTML link text, and the links seen from a hostile server.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRectF>
#include <QTemporaryDir>
#include <QUrl>

#include "scenario_server.h"
#include "shell/exit_messages.h"

namespace tt {
namespace {

// From the start to the main menu in English, Back to show the panel, and the downloads settled.
const QByteArray ToThePanel = "tick 4\ntap langEn\ntick 6\nkey back\nnet wait 15000\n";

std::vector<QJsonObject> drive(const QString& promoServer, const QByteArray& script,
                               const QStringList& more = {}) {
    QProcess p;
    p.start(
        QString(TT_BUILD_DIR) + "/tunetoy",
        QStringList{"--drive", "--ads=none", "--no-parental-gate", "--promo-server=" + promoServer} + more);
    std::vector<QJsonObject> answers;
    if (!p.waitForStarted(10000)) return answers;
    p.write(ToThePanel + script);
    p.closeWriteChannel();
    if (!p.waitForFinished(90000)) {
        p.kill();
        p.waitForFinished();
        return answers;
    }
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (!line.isEmpty()) answers.push_back(QJsonDocument::fromJson(line).object());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return answers;
}

// The answers to the script after ToThePanel (5 commands), each one checked ok.
std::vector<QJsonObject> scriptAnswers(const std::vector<QJsonObject>& all, std::size_t commands) {
    EXPECT_EQ(all.size(), 5 + commands);
    std::vector<QJsonObject> out;
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(all[i]["ok"].toBool()) << QJsonDocument(all[i]).toJson().toStdString();
        if (i >= 5) out.push_back(all[i]);
    }
    EXPECT_EQ(all.size() >= 5 ? all[4]["pending"].toInt() : -1, 0);
    return out;
}

std::vector<QJsonObject> eventsOf(const QJsonObject& answer, const char* type) {
    std::vector<QJsonObject> out;
    for (const QJsonValue& e : answer["events"].toArray())
        if (e.toObject()["t"].toString() == type) out.push_back(e.toObject());
    return out;
}

const QString StoreLink = "https://play.google.com/store/apps/details?id=org.tunetoy.demo";

class ExitPanelScenarios : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()) << server.why().toStdString(); }
    test::ScenarioServer server;
};

// Through chains of three and five redirects (absolute and relative), the three links and the
// three pictures arrive whole, and a tap opens the store's page, a host of the default list.
TEST_F(ExitPanelScenarios, EveryPromotionArrivesThroughRedirectChains) {
    for (const char* chain : {"/hops/3", "/relhops/5"}) {
        const auto a = scriptAnswers(drive(server.base() + chain,
                                           "get ExitClipe\nget ExitClipe/textA1\nget ExitClipe/textA2\n"
                                           "get ExitClipe/textA3\nevents\ntap ExitClipe/demo2Ax\nevents\n"),
                                     7);
        ASSERT_EQ(a.size(), 7u) << chain;
        const QJsonObject fields = a[0]["fields"].toObject();
        for (const char* k : {"image1Ax", "image2Ax", "image3Ax"})
            EXPECT_EQ(fields[k].toInt(), 1) << chain << " " << k;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(a[1 + k]["text"].toString(), StoreLink + QString::number(k + 4)) << chain;
        const auto opened = eventsOf(a[6], "openUrl");
        ASSERT_EQ(opened.size(), 1u) << chain;
        EXPECT_EQ(opened[0]["url"].toString(), StoreLink + "5");
    }
}

// An answer without a body (204) fails like any download that did not arrive: the links keep
// the text placed in the panel and the pictures say so in the status line.
TEST_F(ExitPanelScenarios, AnAnswerWithoutABodyIsAFailedDownload) {
    const auto a = scriptAnswers(
        drive(server.base() + "/status/204", "get ExitClipe/textA1\nget ExitClipe/infoBox\nget ExitClipe\n"),
        3);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0]["text"].toString(), "More apps");
    EXPECT_TRUE(a[1]["visible"].toBool());
    EXPECT_EQ(a[1]["text"].toString(), exit_messages::LoadError);
    EXPECT_EQ(a[2]["fields"].toObject()["image1Ax"].toInt(), 0);
}

// A picture whose header promises 60000 x 60000 pixels is refused as a load error.
TEST_F(ExitPanelScenarios, APictureHeaderPastTheCapIsALoadError) {
    const auto a = scriptAnswers(
        drive(server.base() + "/claims/60000x60000", "get ExitClipe/infoBox\nget ExitClipe\n"), 2);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0]["text"].toString(), exit_messages::LoadError);
    for (const char* k : {"image1Ax", "image2Ax", "image3Ax"})
        EXPECT_EQ(a[1]["fields"].toObject()[k].toInt(), 0) << k;
}

// A long, large HTML link text draws inside its field: the panel drawn with it and with the
// store's short links differs only inside the three fields' boxes (a quarter of the text's size
// around them, and a pixel of smoothing), at 1 and 2 pixels a unit.
TEST_F(ExitPanelScenarios, ALongLargeLinkTextDrawsOnlyInItsBox) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray fields = "get ExitClipe/textA1\nget ExitClipe/textA2\nget ExitClipe/textA3\n";
    auto shots = [&](const QString& base, const QString& name) {
        const QByteArray script = fields + "shot " + dir.filePath(name + "1.png").toUtf8() + "\nshot " +
                                  dir.filePath(name + "2.png").toUtf8() + " 2\n";
        // The long text's plain text is a store link, so it is shown (no link is refused here).
        return scriptAnswers(drive(base, script), 5);
    };
    const auto shortLinks = shots(server.base(), "short");
    const auto longLinks = shots(server.base() + "/longlink", "long");
    ASSERT_EQ(longLinks.size(), 5u);
    ASSERT_EQ(shortLinks.size(), 5u);
    std::vector<QRectF> boxes;
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(longLinks[k]["text"].toString().startsWith(StoreLink)) << k;
        EXPECT_GT(longLinks[k]["text"].toString().size(), 1500) << k;
        const QJsonArray b = longLinks[k]["bounds"].toArray();
        boxes.emplace_back(b[0].toDouble() - 4.5, b[1].toDouble() - 4.5, b[2].toDouble() + 9,
                           b[3].toDouble() + 9);
    }
    for (const int scale : {1, 2}) {
        const QImage a(dir.filePath("short" + QString::number(scale) + ".png"));
        const QImage b(dir.filePath("long" + QString::number(scale) + ".png"));
        ASSERT_FALSE(a.isNull());
        ASSERT_EQ(a.size(), b.size());
        int inside = 0, outside = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                if (a.pixel(x, y) == b.pixel(x, y)) continue;
                const QPointF at((x + 0.5) / scale, (y + 0.5) / scale);
                bool in = false;
                for (const QRectF& box : boxes) in = in || box.adjusted(-1, -1, 1, 1).contains(at);
                (in ? inside : outside) += 1;
            }
        EXPECT_GT(inside, 100) << scale;  // the texts differ where they are drawn
        EXPECT_EQ(outside, 0) << scale;
    }
}

// The links seen opened from a hostile server (a cloud metadata address, a printer's admin page,
// this machine, a look-alike of the store's name) are refused as links that did not arrive: the
// slot keeps its placed text, one log line says so, and a tap opens nothing.
TEST_F(ExitPanelScenarios, LinksOffTheMakersListOpenNothing) {
    for (const QString link : {"http://169.254.169.254/latest/meta-data/iam/security-credentials/",
                               "http://192.168.1.1/admin/config.html", "https://localhost:631/admin",
                               "https://play.xn--gogle-0nd.com/store/apps/details?id=a.b",
                               "http://play.google.com/store/apps/details?id=a.b"}) {
        const QString encoded = QString::fromUtf8(QUrl::toPercentEncoding(link));
        const auto a = scriptAnswers(drive(server.base() + "/link/" + encoded,
                                           "get ExitClipe/textA1\nevents\ntap ExitClipe/demo1Ax\nevents\n"),
                                     4);
        ASSERT_EQ(a.size(), 4u) << link.toStdString();
        EXPECT_EQ(a[0]["text"].toString(), "More apps") << link.toStdString();
        int refused = 0;
        for (const QJsonObject& e : eventsOf(a[1], "log"))
            refused += e["text"].toString().contains("refused the link");
        EXPECT_EQ(refused, 3) << link.toStdString();
        EXPECT_TRUE(eventsOf(a[1], "openUrl").empty()) << link.toStdString();
        EXPECT_TRUE(eventsOf(a[3], "openUrl").empty()) << link.toStdString();
    }
    // A maker who widens the list opens a link on the host it adds.
    const auto widened = scriptAnswers(
        drive(server.base() + "/link/" +
                  QString::fromUtf8(QUrl::toPercentEncoding("https://apps.example.org/x")),
              "tap ExitClipe/demo1Ax\nevents\n", {"--link-hosts=play.google.com,apps.example.org"}),
        2);
    ASSERT_EQ(widened.size(), 2u);
    const auto opened = eventsOf(widened[1], "openUrl");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["url"].toString(), "https://apps.example.org/x");
}

}  // namespace
}  // namespace tt
