/*
 * Answers each download request with an error that is queued on the Qt event loop. A flag shared
 * between the returned handle and the queued call lets either one go first, and a shared counter
 * tracks the calls still queued.
 */
#include "app/offline_downloader.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tt {

namespace {

class PendingFailure : public Download {
public:
    explicit PendingFailure(std::shared_ptr<bool> live) : m_live(std::move(live)) {}
    // Dropping the handle cancels the download, so a caller must keep it to receive the error.
    ~PendingFailure() override { cancel(); }
    void cancel() override { *m_live = false; }

private:
    std::shared_ptr<bool> m_live;
};

}  // namespace

std::unique_ptr<Download> OfflineDownloader::fail(const std::string& url, DownloadHandlers handlers) {
    auto live = std::make_shared<bool>(true);
    auto count = m_inFlight;
    ++*count;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [live, count, url, h = std::move(handlers)] {
            // The count falls for cancelled downloads too, but not until their queued call runs.
            --*count;
            if (*live && h.error) h.error("no network access in this build: " + url);
        },
        Qt::QueuedConnection);
    return std::make_unique<PendingFailure>(live);
}

std::unique_ptr<Download> OfflineDownloader::getText(const std::string& url, DownloadHandlers handlers) {
    return fail(url, std::move(handlers));
}

std::unique_ptr<Download> OfflineDownloader::getImage(const std::string& url, DownloadHandlers handlers) {
    return fail(url, std::move(handlers));
}

int OfflineDownloader::inFlight() const {
    return *m_inFlight;
}

}  // namespace tt
