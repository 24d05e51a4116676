#include "platform/net/net_downloader.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <optional>

#include "app/process_memory.h"
#include "picture_bytes.h"
#include "platform/display/surface.h"
#include "promo_server.h"
#include "spin.h"

namespace tt {
namespace {

using test::CannedResponse;
using test::encodeImage;
using test::PromoServer;
using test::spinUntil;

QImage swatch(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 255));
    image.setPixel(0, 0, qRgb(255, 0, 0));
    return image;
}

std::uint32_t crc32(const QByteArray& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A valid small PNG whose header claims another size (a decompression bomb's first bytes).
QByteArray pngClaiming(quint32 w, quint32 h) {
    QByteArray png = encodeImage(swatch(1, 1), "PNG");
    const qsizetype ihdr = png.indexOf("IHDR");
    for (int i = 0; i < 4; ++i) {
        png[ihdr + 4 + i] = static_cast<char>((w >> (24 - 8 * i)) & 0xFF);
        png[ihdr + 8 + i] = static_cast<char>((h >> (24 - 8 * i)) & 0xFF);
    }
    const std::uint32_t crc = crc32(png.mid(ihdr, 4 + 13));
    for (int i = 0; i < 4; ++i) png[ihdr + 17 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    return png;
}

CannedResponse picture(QByteArray bytes, QByteArray type = "image/jpeg") {
    CannedResponse r;
    r.body = std::move(bytes);
    r.contentType = std::move(type);
    return r;
}

// What one download reported.
struct Outcome {
    std::optional<std::string> text;
    std::shared_ptr<Surface> image;
    std::optional<std::string> error;
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    int notifications = 0;
    bool ended() const { return text || image || error; }
};

DownloadHandlers record(Outcome& o) {
    DownloadHandlers h;
    h.progress = [&o](std::int64_t loaded, std::int64_t total) { o.progress.emplace_back(loaded, total); };
    h.text = [&o](const std::string& t) { o.text = t, ++o.notifications; };
    h.image = [&o](std::shared_ptr<Surface> s) { o.image = std::move(s), ++o.notifications; };
    h.error = [&o](const std::string& e) { o.error = e, ++o.notifications; };
    return h;
}

class NetDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }
    std::string url(const char* path) const { return (server.base() + path).toStdString(); }

    Outcome fetch(NetDownloader& net, bool image, const std::string& address) {
        Outcome o;
        auto download = image ? net.getImage(address, {}, record(o)) : net.getText(address, record(o));
        EXPECT_TRUE(spinUntil([&] { return o.ended(); }, 8000)) << address;
        return o;
    }

    PromoServer server;
};

// A link text arrives whole and the downloader counts it in flight until it has been handed over.
TEST_F(NetDownloaderTest, TextArrivesAndIsCountedInFlightUntilDelivered) {
    CannedResponse r;
    r.body = "https://example.org/app \xC3\xA9";
    server.route("/drive/4.txt", r);
    NetDownloader net;

    Outcome o;
    auto download = net.getText(url("/drive/4.txt"), record(o));
    EXPECT_EQ(net.inFlight(), 1);
    ASSERT_TRUE(spinUntil([&] { return o.ended(); }));
    EXPECT_EQ(o.text, "https://example.org/app \xC3\xA9");
    EXPECT_EQ(o.notifications, 1);
    EXPECT_EQ(net.inFlight(), 0);
}

// Pictures up to the size limit become surfaces of their own size and pixels.
TEST_F(NetDownloaderTest, PicturesDecodeToSurfaces) {
    server.route("/drive/4.jpg", picture(encodeImage(swatch(40, 30), "JPG")));
    server.route("/drive/5.jpg", picture(encodeImage(swatch(3, 2), "PNG"), "image/png"));
    NetDownloader net;

    Outcome jpeg = fetch(net, true, url("/drive/4.jpg"));
    ASSERT_TRUE(jpeg.image) << jpeg.error.value_or("");
    EXPECT_EQ(jpeg.image->width(), 40);
    EXPECT_EQ(jpeg.image->height(), 30);

    Outcome png = fetch(net, true, url("/drive/5.jpg"));
    ASSERT_TRUE(png.image) << png.error.value_or("");
    EXPECT_EQ(png.image->width(), 3);
    EXPECT_EQ(png.image->height(), 2);
    EXPECT_EQ(png.image->pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(png.image->pixel(2, 1), 0xFF0000FFu);

    server.route("/drive/6.jpg", picture(encodeImage(swatch(4096, 2), "PNG"), "image/png"));
    Outcome widest = fetch(net, true, url("/drive/6.jpg"));
    ASSERT_TRUE(widest.image) << widest.error.value_or("");
    EXPECT_EQ(widest.image->width(), 4096);
}

// Whatever the server sends, a download ends in exactly one error, and nothing crashes.
TEST_F(NetDownloaderTest, HostileAnswersEndInOneError) {
    const QByteArray jpeg = encodeImage(swatch(200, 150), "JPG");
    const QByteArray png = encodeImage(swatch(200, 150), "PNG");
    const QByteArray overSize(4 * 1024 * 1024 + 1, 'x');

    struct Case {
        const char* name;
        bool image;
        CannedResponse response;
        const char* reason;  // part of the error message
    };
    CannedResponse notFound;
    notFound.status = 404;
    notFound.body = "missing";
    CannedResponse serverError;
    serverError.status = 500;
    CannedResponse cutTransfer = picture(jpeg.left(jpeg.size() / 2));
    cutTransfer.declaredLength = jpeg.size();
    CannedResponse longText;
    longText.body = QByteArray(70 * 1024, 'a');
    CannedResponse longTextUnannounced = longText;
    longTextUnannounced.sendLength = false;
    CannedResponse bigPicture = picture(overSize);
    CannedResponse bigPictureUnannounced = bigPicture;
    bigPictureUnannounced.sendLength = false;
    CannedResponse toFile;
    toFile.status = 302;
    toFile.headers = {{"Location", "file:///etc/passwd"}};
    CannedResponse toFtp;
    toFtp.status = 301;
    toFtp.headers = {{"Location", "ftp://127.0.0.1/x"}};
    CannedResponse svg =
        picture("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>", "image/svg+xml");

    const std::vector<Case> cases = {
        {"404", false, notFound, "server replied"},
        {"404 picture", true, notFound, "server replied"},
        {"500", true, serverError, "server replied"},
        {"transfer cut short", true, cutTransfer, "closed"},
        {"text over 64 KB, announced", false, longText, "too large"},
        {"text over 64 KB, not announced", false, longTextUnannounced, "more than 65536 bytes"},
        {"picture over 4 MB, announced", true, bigPicture, "too large"},
        {"picture over 4 MB, not announced", true, bigPictureUnannounced, "more than 4194304 bytes"},
        {"not a picture", true, picture("<html>busy</html>", "text/html"), "not a picture"},
        {"PNG cut short", true, picture(png.left(png.size() - 40), "image/png"), "undecodable"},
        {"JPEG cut short", true, picture(jpeg.left(jpeg.size() * 2 / 3)), "cut short"},
        {"wider than 4096", true, picture(encodeImage(swatch(4097, 2), "PNG"), "image/png"), "too large"},
        {"taller than 4096", true, picture(encodeImage(swatch(2, 4097), "PNG"), "image/png"), "too large"},
        {"header claims 60000 x 60000", true, picture(pngClaiming(60000, 60000), "image/png"), "too large"},
        {"SVG", true, svg, "unsupported"},
        {"redirect to file:", false, toFile, ""},
        {"redirect to ftp:", true, toFtp, ""},
    };
    NetDownloader net;
    int n = 0;
    for (const Case& c : cases) {
        const QByteArray path = "/case" + QByteArray::number(n++);
        server.route(path, c.response);
        Outcome o = fetch(net, c.image, url(path.constData()));
        EXPECT_TRUE(o.error) << c.name;
        EXPECT_NE(o.error.value_or("").find(c.reason), std::string::npos)
            << c.name << ": " << o.error.value_or("");
        EXPECT_EQ(o.notifications, 1) << c.name;
        EXPECT_EQ(net.inFlight(), 0) << c.name;
    }
}

// Redirects to another http address are followed; the answer at the end is what arrives.
TEST_F(NetDownloaderTest, FollowsRedirectsToHttp) {
    CannedResponse moved;
    moved.status = 302;
    moved.headers = {{"Location", (server.base() + "/drive/4.txt").toUtf8()}};
    server.route("/old", moved);
    CannedResponse target;
    target.body = "https://example.org/app";
    server.route("/drive/4.txt", target);
    NetDownloader net;
    Outcome o = fetch(net, false, url("/old"));
    EXPECT_EQ(o.text, "https://example.org/app");
    EXPECT_EQ(server.requests("/drive/4.txt"), 1);
}

// A server's cookies are neither kept nor sent back: each download is asked for alone, and
// nothing a server sets piles up answer after answer.
TEST_F(NetDownloaderTest, KeepsNoCookies) {
    CannedResponse r;
    r.body = "https://example.org/app";
    r.headers = {{"Set-Cookie", "child=42; Path=/; Max-Age=3600"}, {"Set-Cookie", "other=1"}};
    server.route("/drive/4.txt", r);
    NetDownloader net;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fetch(net, false, url("/drive/4.txt")).text, "https://example.org/app");
    ASSERT_EQ(server.heads().size(), 3);
    for (const QByteArray& head : server.heads())
        EXPECT_FALSE(head.toLower().contains("cookie")) << head.toStdString();
}

// Only http and https addresses with a real host are asked for; others fail from the event loop,
// not inside the call.
TEST_F(NetDownloaderTest, RefusesOtherSchemesWithoutARequest) {
    NetDownloader net;
    for (const std::string address :
         {"file:///etc/passwd", "javascript:alert(1)", "data:text/plain,hi", "ftp://127.0.0.1/x", "qrc:/x",
          "", "http://", "not a url", "http://promo.tunetoy.invalid/drive/4.txt"}) {
        Outcome o;
        auto download = net.getText(address, record(o));
        EXPECT_FALSE(o.ended()) << "reported inside the call: " << address;
        EXPECT_EQ(net.inFlight(), 1);
        ASSERT_TRUE(spinUntil([&] { return o.ended(); })) << address;
        EXPECT_TRUE(o.error) << address;
        EXPECT_EQ(net.inFlight(), 0);
        if (address.find(".invalid") != std::string::npos) {
            EXPECT_EQ(o.error, "no such host");
        }
    }
    EXPECT_EQ(server.requests(), 0);
}

// A server that keeps a download waiting past the time-out ends it with an error.
TEST_F(NetDownloaderTest, TimesOut) {
    CannedResponse silent;
    silent.silent = true;
    server.route("/drive/4.txt", silent);
    CannedResponse drip = picture(QByteArray(4000, 'x'));
    drip.chunkBytes = 100;  // keeps the connection busy, 40 chunks over 2 s
    drip.chunkDelayMs = 50;
    server.route("/drive/4.jpg", drip);

    DownloadLimits limits;
    limits.timeoutMs = 400;
    NetDownloader net(limits);
    for (auto [image, path] : {std::pair{false, "/drive/4.txt"}, std::pair{true, "/drive/4.jpg"}}) {
        QElapsedTimer clock;
        clock.start();
        Outcome o = fetch(net, image, url(path));
        EXPECT_TRUE(o.error) << path;
        EXPECT_GE(clock.elapsed(), 350) << path;
        EXPECT_LT(clock.elapsed(), 1500) << path;
    }
}

// A slowly sent picture reports its progress several times, growing, against the announced total.
TEST_F(NetDownloaderTest, ReportsProgressOfASlowTransfer) {
    CannedResponse slow = picture(encodeImage(swatch(64, 64), "PNG"), "image/png");
    const std::int64_t total = slow.body.size();
    slow.chunkBytes = static_cast<int>(total / 6 + 1);
    slow.chunkDelayMs = 80;
    server.route("/drive/6.jpg", slow);
    NetDownloader net;
    Outcome o = fetch(net, true, url("/drive/6.jpg"));
    ASSERT_TRUE(o.image);
    ASSERT_GE(o.progress.size(), 3u);
    for (std::size_t i = 1; i < o.progress.size(); ++i)
        EXPECT_GE(o.progress[i].first, o.progress[i - 1].first);
    EXPECT_EQ(o.progress.back(), std::make_pair(total, total));
}

// After cancel, or once the handle is gone, nothing more is told, even for a download that was
// about to end; a handle dropped from inside its own notification is safe.
TEST_F(NetDownloaderTest, NothingArrivesAfterCancel) {
    CannedResponse slow = picture(encodeImage(swatch(64, 64), "PNG"), "image/png");
    slow.chunkBytes = 200;
    slow.chunkDelayMs = 30;
    server.route("/slow.png", slow);
    CannedResponse late;
    late.body = "hello";
    late.chunkBytes = 1;  // still arriving when its handle goes
    late.chunkDelayMs = 50;
    server.route("/late.txt", late);
    NetDownloader net;

    Outcome cancelled;
    auto a = net.getImage(url("/slow.png"), {}, record(cancelled));
    Outcome dropped;
    auto b = net.getText(url("/late.txt"), record(dropped));
    ASSERT_TRUE(spinUntil([&] { return server.requests() == 2; }));
    a->cancel();
    b.reset();
    EXPECT_EQ(net.inFlight(), 0);

    std::unique_ptr<Download> self;
    Outcome inner;
    DownloadHandlers h = record(inner);
    h.progress = [&](std::int64_t, std::int64_t) {
        ++inner.notifications;
        self.reset();
    };
    self = net.getImage(url("/slow.png"), {}, h);
    ASSERT_TRUE(spinUntil([&] { return inner.notifications > 0; }));
    test::spinFor(600);
    EXPECT_EQ(cancelled.notifications + static_cast<int>(cancelled.progress.size()), 0);
    EXPECT_EQ(dropped.notifications, 0);
    EXPECT_EQ(inner.notifications, 1);
    EXPECT_EQ(net.inFlight(), 0);
    a.reset();
}

// The downloader may go first: its downloads stop and their handles stay safe to drop.
TEST_F(NetDownloaderTest, HandlesOutliveTheDownloader) {
    CannedResponse slow;
    slow.body = QByteArray(3000, 'a');
    slow.chunkBytes = 100;
    slow.chunkDelayMs = 20;
    server.route("/slow.txt", slow);
    Outcome o;
    std::unique_ptr<Download> handle;
    {
        NetDownloader net;
        handle = net.getText(url("/slow.txt"), record(o));
        ASSERT_TRUE(spinUntil([&] { return server.requests() == 1; }));
    }
    test::spinFor(200);
    handle->cancel();
    handle.reset();
    EXPECT_EQ(o.notifications, 0);
}

// A picture of about 300 KB that comes in small pieces, slowly.
CannedResponse slowBigPicture() {
    QImage noise(280, 280, QImage::Format_RGB32);
    quint32 x = 99;
    for (int y = 0; y < noise.height(); ++y)
        for (int i = 0; i < noise.width(); ++i) noise.setPixel(i, y, (x = x * 1664525u + 1013904223u) >> 8);
    CannedResponse r = picture(encodeImage(noise, "PNG"), "image/png");
    r.chunkBytes = 8 * 1024;
    r.chunkDelayMs = 10;
    return r;
}

// A download holds about what has arrived, not its whole cap: three pictures on their way, each
// with some tens of kilobytes come, hold far less than one 4 MB cap together (the figure also
// counts what the test's own server holds to send, under 1 MB).
TEST_F(NetDownloaderTest, ADownloadOnItsWayHoldsWhatHasArrived) {
    const CannedResponse slow = slowBigPicture();
    server.route("/big.png", slow);
    NetDownloader net;
    ASSERT_EQ(net.limits().maxImageBytes, 4 * 1024 * 1024);
    const std::int64_t before = processMemory().heapBytes;
    ASSERT_GT(before, 0) << "no heap figure on this system";
    std::vector<Outcome> outcomes(3);
    std::vector<std::unique_ptr<Download>> downloads;
    for (Outcome& o : outcomes) downloads.push_back(net.getImage(url("/big.png"), {}, record(o)));
    ASSERT_TRUE(spinUntil(
        [&] {
            for (const Outcome& o : outcomes)
                if (o.progress.empty() || o.progress.back().first < 64 * 1024) return false;
            return true;
        },
        10000));
    const std::int64_t during = processMemory().heapBytes;
    for (const Outcome& o : outcomes) EXPECT_FALSE(o.ended());
    std::printf("three pictures on their way hold %.2f MB\n", static_cast<double>(during - before) / 1e6);
    EXPECT_LT(during - before, 3 * 1024 * 1024);
}

// As the window runs: downloads given up inside the event loop (a screen's handler drops them) are
// deleted, with their replies, once the loop has them; none stay alive.
TEST_F(NetDownloaderTest, DownloadsGivenUpInTheEventLoopAreDeleted) {
    server.route("/big.png", slowBigPicture());
    NetDownloader net;
    std::vector<Outcome> outcomes(3);
    std::vector<std::unique_ptr<Download>> downloads;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        for (Outcome& o : outcomes) downloads.push_back(net.getImage(url("/big.png"), {}, record(o)));
    });
    QTimer leave;
    leave.setInterval(20);
    QObject::connect(&leave, &QTimer::timeout, &loop, [&] {
        if (server.requests() < 3 || outcomes[0].progress.empty()) return;
        downloads.clear();  // the screen goes: its downloads are cancelled
        leave.stop();
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
    });
    leave.start();
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(downloads.empty());
    EXPECT_EQ(net.inFlight(), 0);
    EXPECT_EQ(net.liveObjects(), 0);
}

}  // namespace
}  // namespace tt
