// The built app under --drive, round after round of "main menu, leave before the pictures have
// arrived": the downloads it gives up are deleted and their memory comes back, so the live download
// objects and the heap stay flat however many rounds a child makes.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <vector>

#include "picture_bytes.h"
#include "promo_server.h"
#include "spin.h"

namespace tt {
namespace {

constexpr int Rounds = 24;

// A picture of about 2 MB that arrives slowly: a round leaves while it is on its way.
test::CannedResponse slowPicture() {
    QImage noise(900, 900, QImage::Format_RGB32);
    quint32 x = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int i = 0; i < noise.width(); ++i) noise.setPixel(i, y, (x = x * 1664525u + 1013904223u) >> 8);
    test::CannedResponse r;
    r.body = test::encodeImage(noise, "PNG");
    r.contentType = "image/png";
    r.chunkBytes = 16 * 1024;
    r.chunkDelayMs = 5;
    return r;
}

TEST(DownloadMemoryDrive, LeavingTheMainMenuBeforeThePicturesArriveKeepsMemoryFlat) {
    test::PromoServer server(1000, 120000);
    ASSERT_TRUE(server.listen());
    const test::CannedResponse picture = slowPicture();
    ASSERT_GT(picture.body.size(), 1500 * 1000);
    for (const char* path : {"/drive/4.jpg", "/drive/5.jpg", "/drive/6.jpg"}) server.route(path, picture);

    // Main menu in English; each round waits until some of each picture has come, leaves for a
    // section, comes back with Back, and asks for the memory figures.
    QByteArray script = "tick 4\ntap langEn\ntick 6\n";
    for (int i = 0; i < Rounds; ++i)
        script += "net wait 120\ntap act/section1/a\ntick 6\nkey back\ntick 6\nmemory\n";
    script += "state\n";

    QProcess p;
    p.start(QString(TT_BUILD_DIR) + "/tunetoy", {"--drive", "--ads=none", "--promo-server=" + server.base()});
    ASSERT_TRUE(p.waitForStarted(10000));
    p.write(script);
    p.closeWriteChannel();
    ASSERT_TRUE(test::spinUntil([&] { return p.state() == QProcess::NotRunning; }, 240000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    std::vector<QJsonObject> memory;
    QJsonObject last;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (line.isEmpty()) continue;
        last = QJsonDocument::fromJson(line).object();
        EXPECT_TRUE(last["ok"].toBool()) << line.toStdString();
        if (last.contains("heap")) memory.push_back(last);
    }
    ASSERT_EQ(memory.size(), static_cast<std::size_t>(Rounds));
    EXPECT_EQ(last["scene"].toString(), "Scene 2");
    EXPECT_GE(server.requests("/drive/4.jpg"), Rounds);  // every round asked for the pictures again

    // At most the running downloads of the one panel on screen (three texts and three pictures)
    // and their replies are alive; nothing of the rounds before.
    for (const QJsonObject& m : memory)
        EXPECT_LE(m["downloads"].toInt(), 6) << "round memory " << m["downloads"].toInt();

    // After a few rounds to warm up, the heap grows by less than one picture's cap over all of
    // the rest (it grew by about 12 MB per round when each read set aside 4 MB and given-up
    // downloads were never deleted).
    const double warm = memory[3]["heap"].toDouble();
    const double end = memory.back()["heap"].toDouble();
    const double perRound = (end - warm) / (Rounds - 4);
    std::printf(
        "heap after round 4: %.1f MB, after round %d: %.1f MB (%.2f MB per round); resident %.1f MB\n",
        warm / 1e6, Rounds, end / 1e6, perRound / 1e6, memory.back()["rss"].toDouble() / 1e6);
    EXPECT_LT(end - warm, 4.0 * 1024 * 1024);
}

}  // namespace
}  // namespace tt
