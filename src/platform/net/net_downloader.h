#pragma once

#include <functional>
#include <memory>
#include <string>

#include "download_limits.h"
#include "platform/downloader.h"

class QImage;

namespace tt {

// Downloads over HTTP(S) with the limits above. Notifications run on the thread that owns the
// downloader (the app thread), from its event loop.
class NetDownloader : public Downloader {
public:
    // Turns a decoded picture into the surface type the renderer draws.
    using SurfaceMaker = std::function<std::shared_ptr<Surface>(const QImage& image)>;

    explicit NetDownloader(DownloadLimits limits = {});
    ~NetDownloader() override;
    NetDownloader(const NetDownloader&) = delete;
    NetDownloader& operator=(const NetDownloader&) = delete;

    std::unique_ptr<Download> getText(const std::string& url, DownloadHandlers handlers) override;
    std::unique_ptr<Download> getImage(const std::string& url, ShownSize shown,
                                       DownloadHandlers handlers) override;
    int inFlight() const override;
    // Download objects alive: jobs and replies, running or ended and waiting for their deletion.
    int liveObjects() const;
    // Deletes at once the jobs and replies that wait for their deletion: what an event loop does
    // for them once the handler that ended them has returned. For a run without an event loop,
    // between two of its steps (never inside a notification).
    void deleteEnded();

    void setSurfaceMaker(SurfaceMaker maker);
    const DownloadLimits& limits() const;
    // Device pixels per stage unit that a shown size is decoded at. By default the largest the
    // stage can be drawn at on the device: fitted to its largest screen, at its pixel ratio, and
    // at least 1. A value of 0 or less goes back to that.
    void setPixelsPerUnit(double pixelsPerUnit);
    double pixelsPerUnit() const;

private:
    struct Impl;
    std::unique_ptr<Download> start(bool image, const std::string& url, ShownSize shown,
                                    DownloadHandlers handlers);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace tt
