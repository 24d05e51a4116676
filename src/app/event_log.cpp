#include "app/event_log.h"

namespace tt {

Json EventLog::take() {
    Json list = Json::array();
    for (auto& e : m_events) list.push(std::move(e));
    m_events.clear();
    return list;
}

}  // namespace tt
