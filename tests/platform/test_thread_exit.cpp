// The test entry point's wait for threads on their way out (thread_exit.h):
// it counts the process's threads, returns once a thread that is ending has
// left the process, and gives up on one that stays.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "thread_exit.h"

namespace {

using std::chrono::milliseconds;

// A thread held until released; shared with the thread, which may outlive
// the test's frame when it is detached.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    bool ended = false;

    void Wait() {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [this] { return open; });
    }
    void Open() {
        {
            std::lock_guard<std::mutex> lock(m);
            open = true;
        }
        cv.notify_all();
    }
    bool Ended() {
        std::lock_guard<std::mutex> lock(m);
        return ended;
    }
};

TEST(ThreadExit, ThreadsAreCountedAsTheyComeAndGo) {
    const int before = velmor_test::ThreadCount();
    ASSERT_GE(before, 1);
    auto gate = std::make_shared<Gate>();
    std::thread held([gate] { gate->Wait(); });
    EXPECT_EQ(velmor_test::ThreadCount(), before + 1);
    gate->Open();
    held.join();
    EXPECT_EQ(velmor_test::ThreadCount(), before);
}

TEST(ThreadExit, TheWaitOutlastsAThreadOnItsWayOutAndGivesUpOnOneThatStays) {
    const int before = velmor_test::ThreadCount();
    auto gate = std::make_shared<Gate>();
    // Detached, as Qt's threads are: nobody joins it, it just ends.
    std::thread([gate] {
        gate->Wait();
        std::this_thread::sleep_for(milliseconds(100));
        std::lock_guard<std::mutex> lock(gate->m);
        gate->ended = true;
    }).detach();
    // Until it is released the thread stays: the wait gives up on it.
    EXPECT_FALSE(velmor_test::WaitForThreadsToEnd(before, milliseconds(50), milliseconds(2000)));
    EXPECT_EQ(velmor_test::ThreadCount(), before + 1);
    EXPECT_FALSE(gate->Ended());
    // Released, it sleeps and ends on its own; the wait sees it gone.
    gate->Open();
    EXPECT_TRUE(velmor_test::WaitForThreadsToEnd(before, milliseconds(20000), milliseconds(20000)));
    EXPECT_TRUE(gate->Ended());
    EXPECT_EQ(velmor_test::ThreadCount(), before);
}

}  // namespace
