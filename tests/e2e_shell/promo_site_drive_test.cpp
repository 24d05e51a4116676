// The maker's side of the exit panel: a folder built by tunetoy-promo from the fixture list and
// served by Python's own static web server on a loopback port, as the README shows. Through
// --drive, in each language, the exit panel shows each picture in its tile and opens each store
// address only after the grown-up's gate.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver_session.h"
#include "gate_reading.h"

namespace tt::e2e {
namespace {

const std::vector<std::string> StoreAddresses = {
    "https://play.google.com/store/apps/details?id=org.tunetoy.app",
    "https://play.google.com/store/apps/details?id=org.tunetoy.guitar",
    "https://play.google.com/store/apps/details?id=org.tunetoy.drums",
};

// Mean difference per channel (0 to 255) between a part of the stage's picture and a picture
// drawn over it, two pixels in from its edges (where drawing and scaling may blur it).
double difference(const QImage& shot, const QRect& area, const QImage& picture) {
    const QImage expected = picture.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    int n = 0;
    for (int y = 2; y < area.height() - 2; ++y)
        for (int x = 2; x < area.width() - 2; ++x, ++n) {
            const QRgb a = shot.pixel(area.x() + x, area.y() + y);
            const QRgb b = expected.pixel(x, y);
            sum +=
                std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    return n ? sum / (3.0 * n) : 255;
}

class PromoSiteDrive : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        site = dir.filePath("site");
        QProcess tool;
        tool.start(QString(TT_BUILD_DIR) + "/tools/promo/tunetoy-promo",
                   {QString(TT_TEST_FIXTURES) + "/promo/apps.yaml", site});
        ASSERT_TRUE(tool.waitForFinished(30000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start("python3", {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", site});
        ASSERT_TRUE(server.waitForStarted(10000));
        const QRegularExpression port("port (\\d+)");
        QByteArray said;
        while (!port.match(QString::fromUtf8(said)).hasMatch()) {
            ASSERT_TRUE(server.waitForReadyRead(10000)) << said.toStdString();
            said += server.readAll();
        }
        base = "http://127.0.0.1:" + port.match(QString::fromUtf8(said)).captured(1);
    }
    void TearDown() override {
        server.kill();
        server.waitForFinished(5000);
    }

    QTemporaryDir dir;
    QString site;
    QProcess server;
    QString base;
};

TEST_F(PromoSiteDrive, TheExitPanelShowsEachPictureAndOpensEachAddressAfterTheGate) {
    for (int l = 1; l <= 3; ++l) {
        DriverSession app({"--promo-server=" + base});
        ASSERT_TRUE(app.started());
        app.send("tick 3");
        app.send(l == 1 ? "tap langAr" : l == 2 ? "tap langEn" : "tap langFr");
        app.send("tick 10");
        app.send("key back");
        EXPECT_EQ(DriverSession::valueAt(app.send("net wait 10000"), "pending"), "0");
        app.send("tick 1");

        const QString shotFile = dir.filePath("panel" + QString::number(l) + ".png");
        ASSERT_EQ(DriverSession::valueAt(app.send("shot " + shotFile.toStdString()), "ok"), "true");
        const QImage shot(shotFile);
        ASSERT_FALSE(shot.isNull());
        for (int k = 1; k <= 3; ++k) {
            const std::string n = std::to_string(k);
            const QJsonObject image = app.send("get ExitClipe/image" + n + "Ax");
            ASSERT_EQ(DriverSession::valueAt(image, "ok"), "true") << "slot " << k << " shows no picture";
            const QJsonObject tile = app.send("get ExitClipe/demo" + n + "Ax");
            for (const char* key : {"x", "y", "width", "height"})
                EXPECT_EQ(DriverSession::valueAt(image, key), DriverSession::valueAt(tile, key))
                    << k << " " << key;
            // What the stage shows in the tile is the picture the tool wrote for the slot.
            const QJsonArray b = image["bounds"].toArray();
            const QRect area(static_cast<int>(std::lround(b[0].toDouble())),
                             static_cast<int>(std::lround(b[1].toDouble())),
                             static_cast<int>(std::lround(b[2].toDouble())),
                             static_cast<int>(std::lround(b[3].toDouble())));
            const QImage written(site + "/drive/" + QString::number(3 + k) + ".jpg");
            ASSERT_FALSE(written.isNull());
            EXPECT_LT(difference(shot, area, written), 6) << "slot " << k << " in language " << l;
            if (k > 1) {
                const QImage other(site + "/drive/" + QString::number(2 + k) + ".jpg");
                EXPECT_GT(difference(shot, area, other), 6)
                    << "slot " << k << " shows slot " << k - 1 << "'s picture";
            }
        }

        Gate gate{app, l};
        app.send("events");
        for (int k = 1; k <= 3; ++k) {
            app.send("tap ExitClipe/demo" + std::to_string(k) + "Ax");
            ASSERT_TRUE(gate.open()) << "slot " << k;
            const auto opened = eventsOfType(gate.pass(), "openUrl");
            ASSERT_EQ(opened.size(), 1u) << "slot " << k;
            EXPECT_EQ(opened[0]["url"].toString().toStdString(), StoreAddresses[k - 1]);
        }
    }
}

}  // namespace
}  // namespace tt::e2e
