#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/downloader.h"

namespace tt::test {

// A downloader that never completes anything: requests are recorded and stay in flight until
// cancelled or destroyed. Tests that need answers use their own fake.
class NoDownloader : public Downloader {
public:
    std::unique_ptr<Download> getText(const std::string& url, DownloadHandlers) override { return start(url); }
    std::unique_ptr<Download> getImage(const std::string& url, DownloadHandlers) override { return start(url); }
    int inFlight() const override { return *m_inFlight; }

    std::vector<std::string> urls;

private:
    class Pending : public Download {
    public:
        explicit Pending(std::shared_ptr<int> count) : m_count(std::move(count)) { ++*m_count; }
        ~Pending() override { cancel(); }
        void cancel() override {
            if (m_live) --*m_count;
            m_live = false;
        }

    private:
        std::shared_ptr<int> m_count;
        bool m_live = true;
    };

    std::unique_ptr<Download> start(const std::string& url) {
        urls.push_back(url);
        return std::make_unique<Pending>(m_inFlight);
    }
    std::shared_ptr<int> m_inFlight = std::make_shared<int>(0);
};

}  // namespace tt::test
