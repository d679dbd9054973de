// Test entry point: every suite runs with a toolkit application object, on
// the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>

#include "thread_exit.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    // The threads Qt has stopped (the thread pool's, the QML type loaders')
    // leave before the process does, so that the leak check at exit does not
    // run beside them (see thread_exit.h). A thread that lives until exit (a
    // bus connection's on a real display) costs a short wait.
    using std::chrono::milliseconds;
    velmor_test::WaitForThreadsToEnd(1, milliseconds(200), milliseconds(2000));
    return result;
}
