#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tt {

class Surface;

// One download in flight. Destroying or cancelling it stops it; no notification follows.
class Download {
public:
    virtual ~Download() = default;
    virtual void cancel() = 0;
};

// Notifications arrive on the app thread, between other events, never inside a call.
struct DownloadHandlers {
    std::function<void(std::int64_t loaded, std::int64_t total)> progress;  // total -1: unknown
    std::function<void(const std::string& text)> text;                       // text downloads
    std::function<void(std::shared_ptr<Surface> image)> image;               // image downloads
    std::function<void(const std::string& error)> error;
};

// The size a picture is shown at, in stage units: the picture is decoded no larger than that at
// the device's resolution (each side on its own; never larger than the picture). 0 x 0: as large
// as the picture is.
struct ShownSize {
    double width = 0;
    double height = 0;
};

// HTTP downloads with a size cap, a time-out and http/https only.
class Downloader {
public:
    virtual ~Downloader() = default;
    virtual std::unique_ptr<Download> getText(const std::string& url, DownloadHandlers handlers) = 0;
    virtual std::unique_ptr<Download> getImage(const std::string& url, ShownSize shown,
                                               DownloadHandlers handlers) = 0;
    virtual int inFlight() const = 0;
};

}  // namespace tt
