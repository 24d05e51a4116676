#include "net_downloader.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <utility>

#include "net_job.h"
#include "platform/display/stage.h"
#include "platform/render/qimage_surface.h"

namespace tt {

namespace {

class NetDownload : public Download {
public:
    explicit NetDownload(NetJob* job) : m_job(job) {}
    ~NetDownload() override { cancel(); }
    void cancel() override {
        if (m_job) m_job->cancel();
        m_job = nullptr;
    }

private:
    QPointer<NetJob> m_job;
};

// Keeps no cookie: what a server sets is neither stored (it would grow with every answer) nor sent
// back (it would follow the child from one download to the next).
class NoCookies : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// The largest the stage is drawn at on this device: fitted to its largest screen.
double screenPixelsPerUnit() {
    double best = 1;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return best;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const double ratio = screen->devicePixelRatio();
        best = std::max(best, std::min(screen->size().width() * ratio / Stage::Width,
                                       screen->size().height() * ratio / Stage::Height));
    }
    return best;
}

}  // namespace

struct NetDownloader::Impl {
    DownloadLimits limits;
    QNetworkAccessManager manager;
    QObject jobs;  // parent of every job and ended reply; declared after the manager, so it goes first
    int inFlight = 0;
    double pixelsPerUnit = 0;  // 0: the screens'
    SurfaceMaker surfaces = [](const QImage& image) { return std::make_shared<QImageSurface>(image); };
};

NetDownloader::NetDownloader(DownloadLimits limits) : m_impl(std::make_unique<Impl>()) {
    m_impl->limits = limits;
    m_impl->manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_impl->manager.setCookieJar(new NoCookies(&m_impl->manager));
}

NetDownloader::~NetDownloader() = default;

std::unique_ptr<Download> NetDownloader::getText(const std::string& url, DownloadHandlers handlers) {
    return start(false, url, {}, std::move(handlers));
}

std::unique_ptr<Download> NetDownloader::getImage(const std::string& url, ShownSize shown,
                                                  DownloadHandlers handlers) {
    return start(true, url, shown, std::move(handlers));
}

std::unique_ptr<Download> NetDownloader::start(bool image, const std::string& url, ShownSize shown,
                                               DownloadHandlers handlers) {
    Impl* impl = m_impl.get();
    // Each batch of downloads starts on fresh connections: connections kept from downloads that
    // were given up or failed can leave Qt's pool for the host stuck, so that no later request
    // is sent until the time-out.
    if (impl->inFlight == 0) impl->manager.clearConnectionCache();
    auto hook = [impl](NetJob::Phase phase) { impl->inFlight += phase == NetJob::Phase::Started ? 1 : -1; };
    // The pixels the picture is shown at, rounded up; a side of 0 (or any nonsense) is not bounded.
    const double scale = pixelsPerUnit();
    auto pixels = [&](double units) {
        const double p = std::ceil(units * scale);
        return std::isfinite(p) && p >= 1 && p < 1e9 ? static_cast<int>(p) : 0;
    };
    const QSize fit(pixels(shown.width), pixels(shown.height));
    auto* job = new NetJob(impl->manager, impl->limits, image, fit, impl->surfaces, std::move(handlers),
                           std::move(hook), &impl->jobs);
    job->start(url);
    return std::make_unique<NetDownload>(job);
}

int NetDownloader::inFlight() const { return m_impl->inFlight; }

int NetDownloader::liveObjects() const { return static_cast<int>(m_impl->jobs.children().size()); }

void NetDownloader::deleteEnded() {
    // Only the downloader's own objects: Qt's network objects wait for their own event loop.
    const QObjectList waiting = m_impl->jobs.children();
    for (QObject* o : waiting) QCoreApplication::sendPostedEvents(o, QEvent::DeferredDelete);
}

void NetDownloader::setSurfaceMaker(SurfaceMaker maker) { m_impl->surfaces = std::move(maker); }

const DownloadLimits& NetDownloader::limits() const { return m_impl->limits; }

void NetDownloader::setPixelsPerUnit(double pixelsPerUnit) {
    m_impl->pixelsPerUnit = std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0 ? pixelsPerUnit : 0;
}

double NetDownloader::pixelsPerUnit() const {
    return m_impl->pixelsPerUnit > 0 ? m_impl->pixelsPerUnit : screenPixelsPerUnit();
}

}  // namespace tt
