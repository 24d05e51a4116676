// The built app under --drive: one JSON answer per command on standard output, nothing else.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// Runs the built program as a child process and checks its answers and exit code. drive writes a
// whole script of commands to its standard input and returns the exit code, the output split into
// lines and the error text; parse turns one line into a JSON object. The exit code stays -1 when
// the program does not start or is killed at the time limit, so tests check it before the lines.
struct DriveRun {
    int exitCode = -1;
    QList<QByteArray> lines;
    QByteArray err;
};

DriveRun drive(const QByteArray& input, const QStringList& extra = {}) {
    QProcess p;
    p.start(QString(TT_BUILD_DIR) + "/tunetoy", QStringList{"--drive"} + extra);
    DriveRun r;
    if (!p.waitForStarted(10000)) return r;
    p.write(input);
    // Ends the child's input, which tells it that no more commands will come.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    QByteArray out = p.readAllStandardOutput();
    r.lines = out.split('\n');
    // Output that ends in a newline splits into one empty piece too many: "a\n" gives "a" and "".
    // Dropping it makes the line count equal the number of answers.
    if (!r.lines.isEmpty() && r.lines.back().isEmpty()) r.lines.pop_back();
    r.err = p.readAllStandardError();
    return r;
}

QJsonObject parse(const QByteArray& line) {
    QJsonParseError e;
    QJsonDocument d = QJsonDocument::fromJson(line, &e);
    EXPECT_EQ(e.error, QJsonParseError::NoError) << line.toStdString();
    return d.object();
}

TEST(DriveE2E, StateAnswersOneLineOnSceneOne) {
    DriveRun r = drive("state\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(r.lines.size(), 1);
    QJsonObject s = parse(r.lines[0]);
    EXPECT_TRUE(s["ok"].toBool());
    EXPECT_EQ(s["scene"].toString(), "Scene 1");
    EXPECT_EQ(s["absFrame"].toInt(), 1);
    EXPECT_TRUE(s["fields"].isObject());
    EXPECT_TRUE(s["banner"].isObject());
    EXPECT_TRUE(s["dragging"].isNull());
}

TEST(DriveE2E, EveryCommandGetsOneAnswerAndErrorsDoNotStopTheRun) {
    DriveRun r = drive("tick 2\nno-such-command\nget no/such/child\ntick x\nevents\nstate\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(r.lines.size(), 6);
    // The run starts on frame 1, so two ticks lead to frame 3.
    EXPECT_EQ(parse(r.lines[0])["frame"].toInt(), 3);
    for (int i : {1, 2, 3}) {
        QJsonObject a = parse(r.lines[i]);
        EXPECT_FALSE(a["ok"].toBool()) << r.lines[i].toStdString();
        EXPECT_FALSE(a["error"].toString().isEmpty());
    }
    QJsonArray events = parse(r.lines[4])["events"].toArray();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events[0].toObject()["t"].toString(), "ad");
    EXPECT_EQ(events[0].toObject()["op"].toString(), "setup");
    // Still frame 3: the failed commands, "tick x" among them, moved nothing.
    EXPECT_EQ(parse(r.lines[5])["absFrame"].toInt(), 3);
}

TEST(DriveE2E, BadFlagExitsNonZeroWithAMessage) {
    QProcess p;
    p.start(QString(TT_BUILD_DIR) + "/tunetoy", {"--ads=sometimes"});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains("--ads"));
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
}

}  // namespace
