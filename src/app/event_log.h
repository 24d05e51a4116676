#pragma once

#include <cstddef>
#include <deque>

#include "app/json.h"

namespace tt {

// The events that the driver reports (sounds, log lines, addresses, quit, advert calls,
// downloads), oldest first, until taken. It holds at most its capacity: past it the oldest go,
// and are counted. A window run, where nobody takes them, keeps none.
class EventLog {
public:
    static constexpr std::size_t DriveCapacity = 10000;

    explicit EventLog(std::size_t capacity = DriveCapacity) : m_capacity(capacity) {}
    void setCapacity(std::size_t capacity);
    void add(Json event);
    Json take();  // and forgets them; dropped() starts again from 0
    std::size_t dropped() const { return m_dropped; }
    std::size_t size() const { return m_events.size(); }

private:
    std::size_t m_capacity;
    std::size_t m_dropped = 0;
    std::deque<Json> m_events;
};

}  // namespace tt
