#include "app/recording_host.h"

#include <cstdio>

#include "app/event_log.h"

namespace tt {

void RecordingHost::openUrl(const std::string& url) {
    m_events.add(Json::object({{"t", "openUrl"}, {"url", url}}));
}

void RecordingHost::quit() {
    m_quit = true;
    m_events.add(Json::object({{"t", "quit"}}));
}

void RecordingHost::log(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    m_events.add(Json::object({{"t", "log"}, {"text", line}}));
}

}  // namespace tt
