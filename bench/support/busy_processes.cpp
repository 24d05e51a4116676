/*
 * Forks its children in the constructor and parks each on a read of one shared pipe; start writes
 * one byte per child to release them, and stop kills and reaps them.
 */
#include "busy_processes.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tt::bench {

BusyProcesses::BusyProcesses(int count) {
    if (count <= 0 || pipe(m_go) != 0) return;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            // Without this the child's own write end would keep the read below from seeing end of
            // file.
            close(m_go[1]);
            char c;
            if (read(m_go[0], &c, 1) != 1) _exit(0);
            volatile unsigned long spin = 0;
            for (;;) spin = spin + 1;
        }
        if (pid > 0) m_pids.push_back(pid);
    }
    close(m_go[0]);
}

BusyProcesses::~BusyProcesses() { stop(); }

void BusyProcesses::start() {
    for (std::size_t i = 0; i < m_pids.size(); ++i)
        if (write(m_go[1], "g", 1) != 1) break;
}

void BusyProcesses::stop() {
    for (pid_t pid : m_pids) kill(pid, SIGKILL);
    for (pid_t pid : m_pids) waitpid(pid, nullptr, 0);
    m_pids.clear();
    if (m_go[1] >= 0) close(m_go[1]);
    m_go[1] = -1;
}

}  // namespace tt::bench
