#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/downloader.h"

namespace tt::test {

// The downloader of every test. Records each request ("text URL", "image URL") in order and
// counts the notifications that reach the caller. Given a real downloader, it passes every request
// on and, after each progress notification once the caller's own handler has run, tells
// afterProgress the URL. Without one, requests stay in flight until answered by hand through
// pending, cancelled, or their download destroyed (a cancelled request's handlers do nothing):
//
//     test::FakeDownloader net;           // or net{realDownloader}
//     ... code under test asks for "http://a/4.txt" ...
//     net.pending[0].handlers.text("link");
class FakeDownloader : public Downloader {
public:
    FakeDownloader() = default;
    explicit FakeDownloader(Downloader& inner) : m_inner(&inner) {}

    std::unique_ptr<Download> getText(const std::string& url, DownloadHandlers handlers) override {
        requests.push_back("text " + url);
        if (m_inner) return m_inner->getText(url, wrap(url, std::move(handlers)));
        return hold(url, std::move(handlers));
    }
    std::unique_ptr<Download> getImage(const std::string& url, ShownSize shown,
                                       DownloadHandlers handlers) override {
        requests.push_back("image " + url);
        shownSizes.push_back(shown);
        if (m_inner) return m_inner->getImage(url, shown, wrap(url, std::move(handlers)));
        return hold(url, std::move(handlers));
    }
    int inFlight() const override { return m_inner ? m_inner->inFlight() : *m_held; }

    std::vector<ShownSize> shownSizes;  // of each picture asked for, in order

    // A request kept while no real downloader answers; its handlers count their notifications.
    struct Pending {
        std::string url;
        DownloadHandlers handlers;
    };

    std::vector<std::string> requests;
    std::vector<Pending> pending;
    int notifications = 0;
    std::function<void(const std::string& url)> afterProgress;

private:
    // A held request is in flight until it is answered, cancelled or its download destroyed.
    struct Flight {
        explicit Flight(std::shared_ptr<int> c) : count(std::move(c)) { ++*count; }
        void end() {
            if (live) --*count;
            live = false;
        }
        std::shared_ptr<int> count;
        bool live = true;
    };
    class Held : public Download {
    public:
        explicit Held(std::shared_ptr<Flight> flight) : m_flight(std::move(flight)) {}
        ~Held() override { cancel(); }
        void cancel() override { m_flight->end(); }

    private:
        std::shared_ptr<Flight> m_flight;
    };

    std::unique_ptr<Download> hold(const std::string& url, DownloadHandlers handlers) {
        auto flight = std::make_shared<Flight>(m_held);
        DownloadHandlers h = wrap(url, std::move(handlers));
        auto ending = [flight](auto f) {
            return [flight, f](auto&&... args) {
                if (!flight->live) return;  // cancelled: nothing reaches the caller any more
                flight->end();
                f(std::forward<decltype(args)>(args)...);
            };
        };
        h.progress = [flight, f = h.progress](std::int64_t loaded, std::int64_t total) {
            if (flight->live) f(loaded, total);
        };
        h.text = ending(h.text);
        h.image = ending(h.image);
        h.error = ending(h.error);
        pending.push_back({url, std::move(h)});
        return std::make_unique<Held>(flight);
    }

    DownloadHandlers wrap(const std::string& url, DownloadHandlers h) {
        DownloadHandlers out;
        out.progress = [this, url, f = h.progress](std::int64_t loaded, std::int64_t total) {
            ++notifications;
            if (f) f(loaded, total);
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

    Downloader* m_inner = nullptr;
    std::shared_ptr<int> m_held = std::make_shared<int>(0);
};

}  // namespace tt::test
