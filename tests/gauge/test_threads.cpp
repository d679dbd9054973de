// The gauge on a worker thread: every call is refused and reported. A debug
// build stops the program at the first one; a release build writes a warning
// and leaves the gauge exactly as it was.
#include <QString>
#include <QtGlobal>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gauge_fixture.h"

namespace velmor::test {
namespace {

// What a worker thread would do with a gauge: its own setters and operations,
// and the control's inherited ones.
void UseFromWorker(CountingGauge* g) {
    std::thread worker([g] {
        g->set_Value(42.0);
        g->set_Caption("from a worker");
        g->set_AntiAliased(true);
        g->set_Width(300);
        g->SetCenteredLayout(200);
        g->Reset();
    });
    worker.join();
}

#ifdef NDEBUG

std::mutex gMessagesMutex;
std::vector<std::string> gMessages;

void Collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtWarningMsg) return;
    const std::lock_guard<std::mutex> lock(gMessagesMutex);
    gMessages.push_back(message.toStdString());
}

TEST_F(GaugeHost, AWorkerThreadIsRefusedWithAWarning) {
    gauge->set_Value(10.0);
    gauge->ResetCounts();
    gMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    UseFromWorker(gauge);
    qInstallMessageHandler(previous);

    EXPECT_EQ(gauge->get_Value(), 10.0);
    EXPECT_EQ(gauge->get_Caption(), "[u]");
    EXPECT_FALSE(gauge->get_AntiAliased());
    EXPECT_EQ(gauge->get_Width(), 225);
    EXPECT_EQ(gauge->get_AngleRange(), 120);
    EXPECT_EQ(gauge->get_MaxValue(), 10.0);
    EXPECT_TRUE(gauge->NothingRefreshed());

    // One warning per call, each naming the entry point.
    ASSERT_EQ(gMessages.size(), 6u);
    for (const char* name :
         {"set_Value", "set_Caption", "set_AntiAliased", "SetBounds", "SetCenteredLayout", "Reset"}) {
        bool found = false;
        for (const std::string& m : gMessages)
            found = found || (m.find(name) != std::string::npos && m.find("GUI thread") != std::string::npos);
        EXPECT_TRUE(found) << name;
    }
    // The GUI thread goes on as before.
    gauge->set_Value(20.0);
    EXPECT_EQ(gauge->get_Value(), 20.0);
}

#else

TEST_F(GaugeHost, AWorkerThreadStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(UseFromWorker(gauge), "set_Value.*called from a thread other than the GUI thread");
}

#endif

}  // namespace
}  // namespace velmor::test
