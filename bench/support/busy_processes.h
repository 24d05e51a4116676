#pragma once

#include <sys/types.h>

#include <vector>

namespace tt::bench {

// Processes that keep a core busy each, at normal priority, once started. Make them first thing
// in main(), while the process is small and has no audio thread: forking a big process holds its
// memory map while the copy is made, which stalls every thread of the app (tens of milliseconds,
// once per process), a load no child's machine puts on it.
class BusyProcesses {
public:
    explicit BusyProcesses(int count);
    BusyProcesses(const BusyProcesses&) = delete;
    BusyProcesses& operator=(const BusyProcesses&) = delete;
    ~BusyProcesses();

    void start();
    void stop();
    int count() const { return static_cast<int>(m_pids.size()); }

private:
    int m_go[2] = {-1, -1};
    std::vector<pid_t> m_pids;
};

}  // namespace tt::bench
