// TTimer: runs on the event loop while enabled, keeps its period when it is
// enabled again while running. Only counts and orderings are asserted, with
// wide margins; no test depends on exact timing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include "vcl/extctrls.h"

using namespace vcl;

namespace {

struct TimerFixture : ::testing::Test {
    TTimer timer{nullptr};
    int fired = 0;
    void SetUp() override {
        timer.set_Enabled(false);
        timer.set_OnTimer([this](TObject* s) {
            EXPECT_EQ(s, &timer);
            ++fired;
        });
    }
    // Runs the event loop for about `ms`, calling `each` every ~step ms.
    void RunFor(int ms, int step, const std::function<void()>& each) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            if (each) each();
            QTest::qWait(step);
        }
    }
};

TEST_F(TimerFixture, DefaultsAndDisabledTimerNeverFires) {
    TTimer fresh(nullptr);
    EXPECT_EQ(fresh.get_Interval(), 1000u);
    EXPECT_TRUE(fresh.get_Enabled());
    timer.set_Interval(5);
    RunFor(100, 10, nullptr);
    EXPECT_EQ(fired, 0);
}

TEST_F(TimerFixture, EnabledTimerFiresRepeatedly) {
    timer.set_Interval(10);
    timer.set_Enabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired >= 3; }, 5000));
    timer.set_Enabled(false);
    const int stopped = fired;
    RunFor(80, 10, nullptr);
    EXPECT_EQ(fired, stopped);
}

TEST_F(TimerFixture, ZeroIntervalDoesNotRun) {
    timer.set_Interval(0);
    timer.set_Enabled(true);
    RunFor(60, 10, nullptr);
    EXPECT_EQ(fired, 0);
}

// A 30 ms timer enabled again every ~10 ms: if enabling a running timer
// restarted its period it would never fire; it keeps its period, so it
// fires about every 30 ms all the same.
TEST_F(TimerFixture, EnablingARunningTimerDoesNotRestartItsPeriod) {
    timer.set_Interval(30);
    timer.set_Enabled(true);
    RunFor(400, 10, [this] { timer.set_Enabled(true); });
    EXPECT_GE(fired, 3);
}

// The counter-check of the test above: switching it off and on again
// restarts the period, so toggling every ~10 ms holds a 200 ms timer back.
TEST_F(TimerFixture, DisablingAndEnablingRestartsThePeriod) {
    timer.set_Interval(200);
    timer.set_Enabled(true);
    int kept = 0;
    RunFor(700, 10, [&] {
        timer.set_Enabled(false);
        timer.set_Enabled(true);
        ++kept;
    });
    timer.set_Enabled(false);
    // Without the restarts it would have fired 3 times.
    EXPECT_LE(fired, 1);
    EXPECT_GT(kept, 5);
}

TEST_F(TimerFixture, HandlerMayDisableItsOwnTimer) {
    timer.set_Interval(5);
    timer.set_OnTimer([this](TObject*) {
        ++fired;
        timer.set_Enabled(false);
    });
    timer.set_Enabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired == 1; }, 5000));
    RunFor(50, 10, nullptr);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.get_Enabled());
}

TEST(Timer, OwnedTimerIsDestroyedWithItsOwner) {
    auto* owner = new TComponent(nullptr);
    auto* t = new TTimer(owner);
    t->set_Interval(1);
    int fired = 0;
    t->set_OnTimer([&](TObject*) { ++fired; });
    delete owner;  // stops and deletes the timer
    QTest::qWait(30);
    EXPECT_EQ(fired, 0);
}

}  // namespace
