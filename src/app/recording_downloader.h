#pragma once

#include "platform/downloader.h"

namespace tt {

class EventLog;

// Records each download's start and its end (done or error), then passes it on.
class RecordingDownloader : public Downloader {
public:
    RecordingDownloader(EventLog& events, Downloader& inner) : m_events(events), m_inner(inner) {}
    std::unique_ptr<Download> getText(const std::string& url, DownloadHandlers handlers) override;
    std::unique_ptr<Download> getImage(const std::string& url, ShownSize shown,
                                       DownloadHandlers handlers) override;
    int inFlight() const override { return m_inner.inFlight(); }

private:
    DownloadHandlers wrap(const std::string& url, DownloadHandlers handlers);
    EventLog& m_events;
    Downloader& m_inner;
};

}  // namespace tt
