#pragma once

#include <vector>

#include "app/json.h"

namespace tt {

// The events that the driver reports (sounds, log lines, addresses, quit, advert calls,
// downloads), oldest first, until taken.
class EventLog {
public:
    void add(Json event) { m_events.push_back(std::move(event)); }
    Json take();

private:
    std::vector<Json> m_events;
};

}  // namespace tt
