// Promotional pictures: the resident set of `tunetoy --drive` once the exit panel's three pictures
// have arrived from a loopback server, when each is a 4096 x 4096 PNG (the largest a download may
// be), against three of 120 x 80. A picture is decoded at the size its tile shows it, so both
// cost about the same.
#include <cstdio>
#include <string>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

struct Figures {
    double startMb = 0, afterMb = 0;
    int shown = 0;  // pictures on the panel
    bool ok = false;
};

Figures measure(const QString& base) {
    Figures f;
    QProcess app;
    app.start(QStringLiteral(TT_BUILD_DIR "/tunetoy"), {"--drive", "--ads=none", "--promo-server=" + base});
    if (!app.waitForStarted(10000)) return f;
    app.write("tick 4\nmemory\ntap langEn\ntick 6\nnet wait 30000\nget ExitClipe\nmemory\n");
    app.closeWriteChannel();
    if (!app.waitForFinished(120000) || app.exitCode() != 0) return f;
    int memory = 0;
    for (const QByteArray& line : app.readAllStandardOutput().split('\n')) {
        const QJsonObject a = QJsonDocument::fromJson(line).object();
        if (a.contains("rss"))
            (memory++ == 0 ? f.startMb : f.afterMb) = a["rss"].toDouble() / (1024.0 * 1024.0);
        const QJsonObject fields = a["fields"].toObject();
        for (const char* k : {"image1Ax", "image2Ax", "image3Ax"}) f.shown += fields[k].toInt();
    }
    f.ok = memory == 2;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    QProcess server;
    server.start(QStringLiteral("python3"),
                 {QStringLiteral(TT_SOURCE_DIR "/tests/net/support/scenario_server.py")});
    if (!server.waitForStarted(10000) || !server.waitForReadyRead(20000)) {
        std::fprintf(stderr, "the scenario server does not start\n");
        return 1;
    }
    const QString port = QString::fromUtf8(server.readLine()).split(' ').value(0);
    const QString base = "http://127.0.0.1:" + port;
    const Figures large = measure(base + "/picture/4096x4096");
    const Figures small = measure(base);
    server.closeWriteChannel();
    server.waitForFinished(5000);
    if (!large.ok || !small.ok) {
        std::fprintf(stderr, "tunetoy --drive did not answer\n");
        return 1;
    }
    std::printf(
        "resident set with three 4096 x 4096 promotional pictures shown (%d of 3): %.1f MB | baseline three "
        "120 x 80 pictures (%d of 3) %.1f MB | ratio %.2f\n",
        large.shown, large.afterMb, small.shown, small.afterMb,
        small.afterMb > 0 ? large.afterMb / small.afterMb : 0.0);
    std::printf("  before the main menu: %.1f MB and %.1f MB\n", large.startMb, small.startMb);
    return 0;
}
