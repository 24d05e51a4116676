/*
 * Wraps the caller's handlers before passing a request to the inner downloader, so that each
 * outcome is logged just before the caller hears of it. The start is logged while wrapping, ahead
 * of the inner call.
 */
#include "app/recording_downloader.h"

#include "app/event_log.h"

namespace tt {

DownloadHandlers RecordingDownloader::wrap(const std::string& url, DownloadHandlers h) {
    // The handlers hold a pointer to the log and not to this object, so the log must outlive any
    // download still running.
    EventLog* events = &m_events;
    auto note = [events, url](const char* status) {
        events->add(Json::object({{"t", "download"}, {"url", url}, {"status", status}}));
    };
    note("start");
    DownloadHandlers out;
    // Progress goes to the caller unrecorded.
    out.progress = h.progress;
    out.text = [note, f = h.text](const std::string& text) {
        note("done");
        if (f) f(text);
    };
    out.image = [note, f = h.image](std::shared_ptr<Surface> image) {
        note("done");
        if (f) f(std::move(image));
    };
    out.error = [note, f = h.error](const std::string& error) {
        note("error");
        if (f) f(error);
    };
    return out;
}

std::unique_ptr<Download> RecordingDownloader::getText(const std::string& url, DownloadHandlers handlers) {
    return m_inner.getText(url, wrap(url, std::move(handlers)));
}

std::unique_ptr<Download> RecordingDownloader::getImage(const std::string& url, ShownSize shown,
                                                        DownloadHandlers handlers) {
    return m_inner.getImage(url, shown, wrap(url, std::move(handlers)));
}

}  // namespace tt
