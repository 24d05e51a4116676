#include "net_job.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "picture_decoder.h"
#include "platform/display/surface.h"

namespace tt {

namespace {

bool isWebUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

// Names under .invalid never resolve (RFC 6761), so they are not even looked up. The build's
// default promotional server is one: a run that names no server sends nothing out.
bool isReservedInvalid(const QUrl& url) {
    const QString host = url.host().toLower();
    return host == "invalid" || host.endsWith(".invalid");
}

}  // namespace

NetJob::NetJob(QNetworkAccessManager& manager, const DownloadLimits& limits, bool image, QSize fit,
               NetDownloader::SurfaceMaker surfaces, DownloadHandlers handlers, PhaseHook hook,
               QObject* parent)
    : QObject(parent),
      m_manager(manager),
      m_limits(limits),
      m_image(image),
      m_fit(fit),
      m_surfaces(std::move(surfaces)),
      m_handlers(std::move(handlers)),
      m_hook(std::move(hook)) {
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { fail("timed out"); });
}

NetJob::~NetJob() {
    // Only a job that goes down with its downloader still holds a reply here: the reply goes at
    // once, while its manager still exists, and nothing is told.
    m_state = State::Ended;
    if (m_reply) {
        disconnect(m_reply, nullptr, this, nullptr);
        delete m_reply.data();
    }
}

void NetJob::start(const std::string& url) {
    m_state = State::Running;
    m_hook(Phase::Started);
    const QUrl target(QString::fromStdString(url), QUrl::StrictMode);
    if (!isWebUrl(target) || isReservedInvalid(target)) {
        // Reported from the event loop like any other outcome, never inside the caller's call.
        const std::string why = isWebUrl(target) ? "no such host" : "not an http or https address";
        QTimer::singleShot(0, this, [this, why] { fail(why); });
        return;
    }
    m_https = target.scheme().toLower() == "https";

    QNetworkRequest request(target);
    // Qt follows the redirects itself, to http and https addresses only, never from https to
    // http, at most maxRedirects; each one it follows is checked again below. (With the policy that
    // leaves each step to the caller, Qt 6.4 hands over bytes that are not the answer's, or none,
    // from the second redirect on, and fails the third with the status of the first answer.)
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_limits.maxRedirects);
    request.setTransferTimeout(m_limits.timeoutMs);
    m_reply = m_manager.get(request);
    m_reply->setParent(this);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &NetJob::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &NetJob::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &NetJob::onFinished);
    connect(m_reply, &QNetworkReply::redirected, this, &NetJob::onRedirected);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 loaded, qint64 total) {
        if (m_state != State::Running || !m_handlers.progress) return;
        auto progress = m_handlers.progress;
        progress(loaded, total);
    });
    m_deadline.start(m_limits.timeoutMs);
}

void NetJob::cancel() {
    if (m_state != State::Running) return;
    m_state = State::Ended;
    m_handlers = {};
    m_body = QByteArray();
    dropReply();
    m_deadline.stop();
    m_hook(Phase::Cancelled);
    deleteLater();
}

void NetJob::onMetaData() {
    if (m_state != State::Running) return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    const std::int64_t cap = m_image ? m_limits.maxImageBytes : m_limits.maxTextBytes;
    if (length.isValid() && length.toLongLong() > cap)
        fail("too large: " + length.toString().toStdString() + " bytes");
}

void NetJob::onReadyRead() {
    if (m_state != State::Running) return;
    readAvailable();
}

// What has arrived, read in pieces: the body grows with the bytes that came, never by the cap at
// once (a read of N bytes first sets aside N bytes).
bool NetJob::readAvailable() {
    constexpr qint64 ChunkBytes = 64 * 1024;
    const std::int64_t cap = m_image ? m_limits.maxImageBytes : m_limits.maxTextBytes;
    while (m_body.size() <= cap) {
        const qint64 want =
            std::min<qint64>({m_reply->bytesAvailable(), ChunkBytes, cap + 1 - m_body.size()});
        if (want <= 0) break;
        const qsizetype at = m_body.size();
        m_body.resize(at + want);
        const qint64 got = m_reply->read(m_body.data() + at, want);
        m_body.resize(at + std::max<qint64>(got, 0));
        if (got <= 0) break;
    }
    if (m_body.size() > cap) {
        fail("more than " + std::to_string(cap) + " bytes");
        return false;
    }
    return true;
}

void NetJob::onRedirected(const QUrl& target) {
    if (m_state != State::Running) return;
    const bool downgrade = m_https && target.scheme().toLower() != "https";
    if (!isWebUrl(target) || isReservedInvalid(target) || downgrade) {
        fail("redirected to a refused address");
        return;
    }
    m_https = target.scheme().toLower() == "https";
    m_body.clear();
}

void NetJob::onFinished() {
    if (m_state != State::Running) return;
    if (m_reply->error() != QNetworkReply::NoError) {
        fail(m_reply->errorString().toStdString());
        return;
    }
    // Only a whole answer counts: 200 with a body. Any other status (204 No Content, 206 Partial
    // Content, ...) or an empty body fails like a download that did not arrive.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) {
        fail("HTTP status " + std::to_string(status));
        return;
    }
    if (!readAvailable()) return;
    if (m_body.isEmpty()) {
        fail("an answer without a body");
        return;
    }

    if (!m_image) {
        const std::string text = QString::fromUtf8(m_body).toStdString();
        auto handler = std::move(m_handlers.text);
        end(Phase::Succeeded);
        if (handler) handler(text);
        return;
    }
    std::string why;
    const QImage picture = decodePicture(m_body, m_limits.maxImageSide, m_fit, why);
    std::shared_ptr<Surface> surface = picture.isNull() || !m_surfaces ? nullptr : m_surfaces(picture);
    if (!surface || surface->width() <= 0) {
        fail(why.empty() ? "no surface for the picture" : why);
        return;
    }
    auto handler = std::move(m_handlers.image);
    end(Phase::Succeeded);
    if (handler) handler(std::move(surface));
}

void NetJob::fail(const std::string& why) {
    if (m_state != State::Running) return;
    auto handler = std::move(m_handlers.error);
    end(Phase::Failed);
    if (handler) handler(why);
}

// Everything of the job is settled before the last handler runs: that handler may drop the job's
// handle or start a new download.
void NetJob::end(Phase phase) {
    m_state = State::Ended;
    m_handlers = {};
    m_body = QByteArray();
    dropReply();
    m_deadline.stop();
    m_hook(phase);
    deleteLater();
}

void NetJob::dropReply() {
    if (!m_reply) return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    if (reply->isRunning()) reply->abort();
    // Beside the job, under the downloader: it goes with the downloader if its deletion is still
    // waiting then.
    reply->setParent(parent());
    reply->deleteLater();
}

}  // namespace tt
