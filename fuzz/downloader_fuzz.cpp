// What a promotional server may answer, fed to the downloader over a real socket: a loopback
// server in this process reads each request and writes the input, as it is (status line, headers,
// body), then closes the connection; every connection of one input (redirects lead back here) gets
// the same answer. Whatever the answer, the download ends exactly once and within its limits: a
// text of at most 64 KB, or a picture no larger than 4096 pixels a side and no larger than its
// tile at the device's resolution, or one error; and nothing of it stays alive.
//
// The first byte of the input chooses: bit 0 a picture (else a text), bit 1 a shown size of
// 153 x 103 units, bits 2-3 how the answer is cut into writes (whole, 1 byte, 7 bytes, 100 bytes).
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/surface.h"
#include "platform/net/net_downloader.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

struct Server {
    QTcpServer listener;
    QByteArray answer;
    int piece = 0;  // bytes a write; 0: whole
    QList<QTcpSocket*> sockets;

    void accept() {
        while (QTcpSocket* s = listener.nextPendingConnection()) {
            sockets.append(s);
            auto request = std::make_shared<QByteArray>();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, request] {
                if (request->contains("\r\n\r\n")) return;  // answered already
                *request += s->readAll();
                if (!request->contains("\r\n\r\n")) return;
                for (qsizetype at = 0; at < answer.size() && s->state() == QAbstractSocket::ConnectedState;
                     at += piece > 0 ? piece : answer.size()) {
                    s->write(answer.mid(at, piece > 0 ? piece : answer.size()));
                    s->flush();
                }
                s->disconnectFromHost();
            });
        }
    }

    // Outside any signal of theirs: the sockets go at once (there is no event loop to delete
    // them later).
    void closeAll() {
        for (QTcpSocket* s : sockets) {
            QObject::disconnect(s, nullptr, nullptr, nullptr);
            s->abort();
            delete s;
        }
        sockets.clear();
    }
};

Server* server = nullptr;
tt::NetDownloader* net = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's warnings about what the answers hold (a broken picture, a socket the client left) are
    // expected by the thousand.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication app(*argc, *argv);
    server = new Server;
    check(server->listener.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server->listener, &QTcpServer::newConnection, &server->listener,
                     [] { server->accept(); });
    tt::DownloadLimits limits;
    limits.timeoutMs = 1500;  // an answer that never ends is cut here
    net = new tt::NetDownloader(limits);
    net->setPixelsPerUnit(1.5);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t choice = data[0];
    const bool image = choice & 1;
    const bool tile = choice & 2;
    static const int pieces[] = {0, 1, 7, 100};
    server->answer = QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    server->piece = pieces[(choice >> 2) & 3];

    int notifications = 0;
    std::optional<std::string> text, error;
    std::shared_ptr<tt::Surface> picture;
    tt::DownloadHandlers h;
    h.progress = [](std::int64_t loaded, std::int64_t) { check(loaded >= 0); };
    h.text = [&](const std::string& t) { ++notifications, text = t; };
    h.image = [&](std::shared_ptr<tt::Surface> s) { ++notifications, picture = std::move(s); };
    h.error = [&](const std::string& e) { ++notifications, error = e; };
    const std::string url = "http://127.0.0.1:" + std::to_string(server->listener.serverPort()) +
                            "/drive/4." + (image ? "jpg" : "txt");
    auto download = image ? net->getImage(url, tile ? tt::ShownSize{153, 103} : tt::ShownSize{}, h)
                          : net->getText(url, h);

    QDeadlineTimer deadline(5000);
    while (notifications == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    check(notifications == 1);  // the download's own time-out ends it well before
    if (text) check(!image && text->size() <= 4 * 64 * 1024);  // UTF-8 of at most 64 KB read
    if (picture) {
        check(image);
        check(picture->width() >= 1 && picture->height() >= 1);
        check(picture->width() <= 4096 && picture->height() <= 4096);
        if (tile) check(picture->width() <= 230 && picture->height() <= 155);  // 153 x 103 at 1.5
    }
    if (error) check(!text && !picture);

    download.reset();
    server->closeAll();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
    net->deleteEnded();
    check(net->inFlight() == 0);
    check(notifications == 1);
    return 0;
}
