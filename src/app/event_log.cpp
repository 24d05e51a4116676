/*
 * Keeps a bounded queue of events: when it is full, the front gives way to the newcomer, and the
 * losses are counted until take() empties the queue.
 */
#include "app/event_log.h"

namespace tt {

void EventLog::setCapacity(std::size_t capacity) {
    m_capacity = capacity;
    while (m_events.size() > m_capacity) {
        m_events.pop_front();
        ++m_dropped;
    }
}

void EventLog::add(Json event) {
    // With capacity 0 the queue is empty, so the pop_front below would have nothing to remove.
    if (m_capacity == 0) {
        ++m_dropped;
        return;
    }
    if (m_events.size() == m_capacity) {
        m_events.pop_front();
        ++m_dropped;
    }
    m_events.push_back(std::move(event));
}

Json EventLog::take() {
    Json list = Json::array();
    for (auto& e : m_events) list.push(std::move(e));
    m_events.clear();
    m_dropped = 0;
    return list;
}

}  // namespace tt
