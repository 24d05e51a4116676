/*
 * Logs each host request as an event before forwarding it, so the record comes ahead of anything
 * the inner host does.
 */
#include "app/recording_host.h"

#include <cstdio>

#include "app/event_log.h"

namespace tt {

void RecordingHost::openUrl(const std::string& url) {
    m_events.add(Json::object({{"t", "openUrl"}, {"url", url}}));
    if (m_inner) m_inner->openUrl(url);
}

void RecordingHost::quit() {
    // Nothing here clears the flag again: one request marks the whole run.
    m_quit = true;
    m_events.add(Json::object({{"t", "quit"}}));
    if (m_inner) m_inner->quit();
}

void RecordingHost::log(const std::string& line) {
    m_events.add(Json::object({{"t", "log"}, {"text", line}}));
    if (m_inner) m_inner->log(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace tt
