#pragma once

#include <atomic>

namespace tt::test {

// Allocations (new, delete, malloc, free and their kin) and locks (pthread and GLib mutexes,
// read-write locks, spin locks, semaphores) made on the calling thread while it is armed.
struct Counted {
    long allocations = 0;
    long locks = 0;
};

void armCounting(bool on);  // for the calling thread
Counted counted();          // totals over every thread that was armed

}  // namespace tt::test
