// Waiting for threads on their way out of the process.
//
// Qt joins the threads it starts (a QML engine's type loader, the global
// thread pool's workers) only up to the end of their run(): QThread::wait()
// returns while the thread still unwinds its thread-local data, and such a
// thread can still be running when main() returns. LeakSanitizer's check at
// exit then runs beside it, and it can miss a block whose only pointer is in
// that thread's thread-local storage (the thread's QThreadData, 152 bytes),
// reporting it as leaked although the thread frees it a moment later. The
// test entry point therefore lets such threads end before it returns.
#pragma once

#include <dirent.h>

#include <chrono>
#include <thread>

namespace velmor_test {

/// The number of threads this process has now (its entries in /proc/self/task).
inline int ThreadCount() {
    int n = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] != '.') ++n;
        }
        closedir(tasks);
    }
    return n;
}

/// Waits until the process has no more than `keep` threads. Threads that
/// stay (a driver's or a bus connection's, which live until exit) are not
/// waited for: it gives up once the number of threads has not fallen for
/// `settle`, and after `limit` in any case. True if the number fell to `keep`.
inline bool WaitForThreadsToEnd(int keep, std::chrono::milliseconds settle, std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point lastFall = start;
    int count = ThreadCount();
    while (count > keep) {
        const Clock::time_point now = Clock::now();
        if (now - lastFall >= settle || now - start >= limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const int next = ThreadCount();
        if (next < count) lastFall = Clock::now();
        count = next;
    }
    return true;
}

}  // namespace velmor_test
