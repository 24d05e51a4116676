// The built app under --drive against a promotional server of the test's own: Back on the main
// menu shows the exit panel with what the server sent; its links, No and Yes work; without a
// server it says so and still closes and quits.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "promo_server.h"
#include "shell/exit_messages.h"
#include "spin.h"

namespace tt {
namespace {

using test::CannedResponse;

// What one run of the app left behind. `exitCode` stays -1 unless the app ended by itself, so a
// failed start or a kill can't pass the tests' check for 0. `answers` holds one object per
// non-empty output line, in script order, so the tests find an answer by its command's position.
struct DriveRun {
    int exitCode = -1;
    std::vector<QJsonObject> answers;
    QByteArray err;
};

// Runs the app on the script while this thread keeps serving: the server answers from the same
// event loop that waits for the app. The grown-up's gate is left out: the panel's links and Yes
// act at once (the gate's own end-to-end tests pass through it).
DriveRun drive(const QString& promoServer, const QByteArray& script) {
    QProcess p;
    // `--link-hosts` names the one host that the first test's good link is on; without it the tap
    // on that link would open nothing.
    p.start(QString(TT_BUILD_DIR) + "/tunetoy",
            {"--drive", "--no-parental-gate", "--promo-server=" + promoServer, "--link-hosts=example.org"});
    DriveRun r;
    if (!p.waitForStarted(10000)) return r;
    p.write(script);
    // Closing the channel marks the end of the script. Qt closes it only once the buffered bytes
    // are written, so nothing of the script is lost.
    p.closeWriteChannel();
    // `waitForFinished` would block this thread without running its event loop, and the app's
    // downloads would then get no answer from the server.
    if (!test::spinUntil([&] { return p.state() == QProcess::NotRunning; }, 60000)) {
        p.kill();
        // Waits for the killed process to end, so that `p` is not destroyed while it still runs.
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    // The split leaves an empty piece after the last newline; skipping it keeps the answer count
    // equal to the command count. A line that isn't JSON becomes an empty object, which then fails
    // the check of `ok`.
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (!line.isEmpty()) r.answers.push_back(QJsonDocument::fromJson(line).object());
    r.err = p.readAllStandardError();
    return r;
}

// From the start to the main menu in English, then Back: the exit panel shows.
const QByteArray ToThePanel = "tick 4\ntap langEn\ntick 6\nstate\nkey back\nget ExitClipe\n";
// The number of commands in `ToThePanel`, one answer each: `state` is answer 3, `get ExitClipe`
// answer 5, and a test's own commands start at 6. Change the two together, or the indices below
// point at the wrong answers.
constexpr int AfterToThePanel = 6;

// Gathers the events of one type from the whole run, in order. Answers without an `events` array
// add nothing.
std::vector<QJsonObject> eventsOf(const DriveRun& r, const char* type) {
    std::vector<QJsonObject> out;
    for (const QJsonObject& a : r.answers)
        for (const QJsonValue& e : a["events"].toArray())
            if (e.toObject()["t"].toString() == type) out.push_back(e.toObject());
    return out;
}

// A plain 120 x 80 JPEG, written through the buffer straight into the response's body.
CannedResponse picture() {
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(250, 180, 20));
    CannedResponse r;
    QBuffer buffer(&r.body);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    r.contentType = "image/jpeg";
    return r;
}

CannedResponse text(const QByteArray& body) {
    CannedResponse r;
    r.body = body;
    return r;
}

TEST(ExitPanelDrive, ShowsThePromotionsAndQuits) {
    test::PromoServer server;
    ASSERT_TRUE(server.listen());
    server.route("/drive/4.txt", text(R"(<a href="https://example.org/app">https://example.org/app</a>)"));
    server.route("/drive/5.txt", text("javascript:alert(1)"));
    server.route("/drive/6.txt", text("file:///etc/passwd"));
    for (const char* path : {"/drive/4.jpg", "/drive/5.jpg", "/drive/6.jpg"}) server.route(path, picture());

    const DriveRun r = drive(server.base(), ToThePanel +
                                                "net wait 10000\n"
                                                "get ExitClipe/textA1\n"
                                                "get ExitClipe/infoBox\n"
                                                "get ExitClipe/image1Ax\n"
                                                "get ExitClipe/demo1Ax\n"
                                                "tap ExitClipe/demo1Ax\n"
                                                "tap ExitClipe/demo2Ax\n"
                                                "tap ExitClipe/demo3Ax\n"
                                                "tap ExitClipe/button_No\n"
                                                "get ExitClipe\n"
                                                "key back\n"
                                                "tap ExitClipe/button_yes\n"
                                                "state\n"
                                                "events\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // 6 + 14 = 20 answers. This has to stop the test when it fails, since the lines below index
    // into the list.
    ASSERT_EQ(r.answers.size(), AfterToThePanel + 14u) << r.err.toStdString();
    for (const QJsonObject& a : r.answers)
        EXPECT_TRUE(a["ok"].toBool()) << QJsonDocument(a).toJson().toStdString();
    EXPECT_EQ(r.answers[3]["label"].toString(), "EXitPanel");
    EXPECT_TRUE(r.answers[5]["visible"].toBool());

    // Answer `n + i` belongs to the i-th command after `ToThePanel`, counted from 0: `n + 9` is
    // the `get ExitClipe` after No, `n + 12` the `state` after Yes.
    const std::size_t n = AfterToThePanel;
    EXPECT_EQ(r.answers[n]["pending"].toInt(), 0);
    EXPECT_EQ(r.answers[n + 1]["text"].toString(), "https://example.org/app");
    EXPECT_FALSE(r.answers[n + 2]["visible"].toBool());
    // The picture must cover its placeholder exactly, whatever its own 120 x 80 size.
    const QJsonObject& image = r.answers[n + 3];
    const QJsonObject& slot = r.answers[n + 4];
    for (const char* key : {"x", "y", "width", "height"})
        EXPECT_DOUBLE_EQ(image[key].toDouble(), slot[key].toDouble()) << key;
    EXPECT_FALSE(r.answers[n + 9]["visible"].toBool());
    // Yes does not cut the script short: `state` and `events` after it are still answered.
    EXPECT_TRUE(r.answers[n + 12]["quit"].toBool());
    EXPECT_FALSE(r.answers[n + 12]["banner"].toObject()["visible"].toBool());  // hidden since Back

    std::vector<QJsonObject> opened = eventsOf(r, "openUrl");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["url"].toString(), "https://example.org/app");
    int refusals = 0;
    for (const QJsonObject& e : eventsOf(r, "log")) refusals += e["text"].toString().contains("not opening");
    // One for each tap on the second and third slots, whose served texts are not web addresses.
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(eventsOf(r, "quit").size(), 1u);
    int started = 0, done = 0;
    for (const QJsonObject& e : eventsOf(r, "download")) {
        EXPECT_TRUE(e["url"].toString().startsWith(server.base() + "/drive/"));
        started += e["status"].toString() == "start";
        done += e["status"].toString() == "done";
    }
    EXPECT_EQ(started, 6);
    // The two refused link texts count as done as well: the download succeeded, and only its
    // content was turned down.
    EXPECT_EQ(done, 6);
    // Three texts and three pictures, once each: showing the panel again with the second Back
    // loads nothing anew.
    EXPECT_EQ(server.requests(), 6);
}

TEST(ExitPanelDrive, WithoutAServerShowsTheErrorAndStillClosesAndQuits) {
    test::PromoServer gone;
    ASSERT_TRUE(gone.listen());
    const QString base = gone.base();
    gone.stop();  // the port is ours and nothing answers on it any more

    const DriveRun r = drive(base, ToThePanel +
                                       "net wait 10000\n"
                                       "get ExitClipe/infoBox\n"
                                       "tap ExitClipe/demo1Ax\n"
                                       "tap ExitClipe/button_No\n"
                                       "get ExitClipe\n"
                                       "key back\n"
                                       "tap ExitClipe/button_yes\n"
                                       "state\n"
                                       "events\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // 6 + 9 = 15 answers; `n + 4` is the panel after No and `n + 7` the `state` after Yes.
    ASSERT_EQ(r.answers.size(), AfterToThePanel + 9u) << r.err.toStdString();
    const std::size_t n = AfterToThePanel;
    EXPECT_EQ(r.answers[n]["pending"].toInt(), 0);
    EXPECT_EQ(r.answers[n + 1]["text"].toString(), exit_messages::LoadError);
    EXPECT_TRUE(r.answers[n + 1]["visible"].toBool());
    EXPECT_FALSE(r.answers[n + 4]["visible"].toBool());
    EXPECT_TRUE(r.answers[n + 7]["quit"].toBool());
    // The tap on the first slot opens nothing, as no link arrived for it.
    EXPECT_TRUE(eventsOf(r, "openUrl").empty());
    int errors = 0;
    for (const QJsonObject& e : eventsOf(r, "download")) errors += e["status"].toString() == "error";
    // Each of the six downloads reports its own error, though the panel shows a single message.
    EXPECT_EQ(errors, 6);
}

}  // namespace
}  // namespace tt
