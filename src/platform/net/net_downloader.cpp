#include "net_downloader.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <utility>

#include "net_job.h"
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

}  // namespace

struct NetDownloader::Impl {
    DownloadLimits limits;
    QNetworkAccessManager manager;
    QObject jobs;  // parent of every job and ended reply; declared after the manager, so it goes first
    int inFlight = 0;
    SurfaceMaker surfaces = [](const QImage& image) { return std::make_shared<QImageSurface>(image); };
};

NetDownloader::NetDownloader(DownloadLimits limits) : m_impl(std::make_unique<Impl>()) {
    m_impl->limits = limits;
    m_impl->manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

NetDownloader::~NetDownloader() = default;

std::unique_ptr<Download> NetDownloader::getText(const std::string& url, DownloadHandlers handlers) {
    return start(false, url, std::move(handlers));
}

std::unique_ptr<Download> NetDownloader::getImage(const std::string& url, DownloadHandlers handlers) {
    return start(true, url, std::move(handlers));
}

std::unique_ptr<Download> NetDownloader::start(bool image, const std::string& url,
                                               DownloadHandlers handlers) {
    Impl* impl = m_impl.get();
    // Each batch of downloads starts on fresh connections: connections kept from downloads that
    // were given up or failed can leave Qt's pool for the host stuck, so that no later request
    // is sent until the time-out.
    if (impl->inFlight == 0) impl->manager.clearConnectionCache();
    auto hook = [impl](NetJob::Phase phase) { impl->inFlight += phase == NetJob::Phase::Started ? 1 : -1; };
    auto* job = new NetJob(impl->manager, impl->limits, image, impl->surfaces, std::move(handlers),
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

}  // namespace tt
