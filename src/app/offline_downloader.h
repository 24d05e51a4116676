#pragma once

#include "platform/net/downloader.h"

namespace tt {

// A downloader for builds without network access: every download fails, its error delivered on
// the app thread after the call returns.
class OfflineDownloader : public Downloader {
public:
    std::unique_ptr<Download> getText(const std::string& url, DownloadHandlers handlers) override;
    std::unique_ptr<Download> getImage(const std::string& url, DownloadHandlers handlers) override;
    int inFlight() const override;

private:
    std::unique_ptr<Download> fail(const std::string& url, DownloadHandlers handlers);
    std::shared_ptr<int> m_inFlight = std::make_shared<int>(0);
};

}  // namespace tt
