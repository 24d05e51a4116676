/*
 * Lets a test see which downloads were asked for and step in while they run. Each request is
 * logged and forwarded with handlers from wrap, which count a callback before passing it to the
 * caller's handler.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/downloader.h"

namespace tt::test {

// Passes every request on to a real downloader and records what was asked, in order. After each
// progress notification, once the caller's own handler has run, afterProgress is told the URL.
class RecordingDownloader : public Downloader {
public:
    explicit RecordingDownloader(Downloader& inner) : m_inner(inner) {}

    std::unique_ptr<Download> getText(const std::string& url, DownloadHandlers handlers) override {
        // Logged before forwarding, so the entry is there even if a handler runs during the call;
        // getText("a") adds "text a".
        requests.push_back("text " + url);
        return m_inner.getText(url, wrap(url, std::move(handlers)));
    }
    std::unique_ptr<Download> getImage(const std::string& url, DownloadHandlers handlers) override {
        requests.push_back("image " + url);
        return m_inner.getImage(url, wrap(url, std::move(handlers)));
    }
    int inFlight() const override { return m_inner.inFlight(); }

    std::vector<std::string> requests;
    // Counts callbacks of all four kinds, even those the caller gave no handler for: two progress
    // calls and one text make 3.
    int notifications = 0;
    std::function<void(const std::string& url)> afterProgress;

private:
    // The handlers capture this, so the recorder must outlive any download that can still call
    // them; url is copied because the reference may not last.
    DownloadHandlers wrap(const std::string& url, DownloadHandlers h) {
        DownloadHandlers out;
        out.progress = [this, url, f = h.progress](std::int64_t loaded, std::int64_t total) {
            ++notifications;
            if (f) f(loaded, total);
            // Read at each call, so a test can set or replace it after the request has started.
            if (afterProgress) afterProgress(url);
        };
        out.text = [this, f = h.text](const std::string& text) {
            ++notifications;
            if (f) f(text);
        };
        out.image = [this, f = h.image](std::shared_ptr<Surface> image) {
            ++notifications;
            if (f) f(std::move(image));
        };
        out.error = [this, f = h.error](const std::string& error) {
            ++notifications;
            if (f) f(error);
        };
        return out;
    }

    Downloader& m_inner;
};

}  // namespace tt::test
