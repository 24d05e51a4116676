#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <functional>
#include <string>

#include "download_limits.h"
#include "net_downloader.h"

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

namespace tt {

// One request in flight. Lives until it ends or is cancelled, then deletes itself later (never
// inside a signal of its own reply). Handlers are called last in any notification, so a handler
// may cancel the job, or drop its handle, safely.
class NetJob : public QObject {
public:
    enum class Phase { Started, Succeeded, Failed, Cancelled };
    using PhaseHook = std::function<void(Phase)>;

    // fit: the largest a picture is decoded at, each side on its own (a side of 0: no bound).
    NetJob(QNetworkAccessManager& manager, const DownloadLimits& limits, bool image, QSize fit,
           NetDownloader::SurfaceMaker surfaces, DownloadHandlers handlers, PhaseHook hook, QObject* parent);
    ~NetJob() override;

    void start(const std::string& url);
    void cancel();  // no notification follows
    bool active() const { return m_state == State::Running; }

private:
    enum class State { Idle, Running, Ended };

    void onMetaData();
    void onReadyRead();
    void onFinished();
    void onRedirected(const QUrl& target);
    bool readAvailable();
    void fail(const std::string& why);
    void end(Phase phase);
    void dropReply();

    QNetworkAccessManager& m_manager;
    DownloadLimits m_limits;
    bool m_image;
    QSize m_fit;
    NetDownloader::SurfaceMaker m_surfaces;
    DownloadHandlers m_handlers;
    PhaseHook m_hook;
    State m_state = State::Idle;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    QTimer m_deadline;
    bool m_https = false;
};

}  // namespace tt
