// The measuring side of the many-gauges benchmark, shared by our program and
// the peer program (built against another Qt major version, so only Qt API
// that both have is used here).
//
// A run feeds every gauge a new value at a fixed rate for a given time and
// reports the process's CPU use over that time (user + system from
// /proc/self/stat, percent of one core) and the frames a second that reached
// the window system: a frame is one repaint pass of a top-level window
// (the toolkit's update request) that painted at least one widget.
#pragma once

#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace dashboard {

struct Options {
    int count = 100;
    double rate = 60.0;    // value updates per second and gauge
    double seconds = 5.0;  // measured time
    double warmup = 1.0;   // seconds before the measurement starts
    std::string mode = "1x";
};

// Parses --count N --rate HZ --seconds S --warmup S --mode M; false (with a
// message) on anything else.
inline bool ParseOptions(int argc, char** argv, Options& o, const char* modes) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) {
            std::fprintf(stderr, "%s: %s needs a value\n", argv[0], a.c_str());
            return false;
        }
        ++i;
        if (a == "--count")
            o.count = std::atoi(v);
        else if (a == "--rate")
            o.rate = std::atof(v);
        else if (a == "--seconds")
            o.seconds = std::atof(v);
        else if (a == "--warmup")
            o.warmup = std::atof(v);
        else if (a == "--mode")
            o.mode = v;
        else {
            std::fprintf(stderr, "%s: unknown option %s\n", argv[0], a.c_str());
            return false;
        }
    }
    if (o.count < 1 || o.rate <= 0 || o.seconds <= 0 || o.warmup < 0 ||
        std::string(" ").append(modes).append(" ").find(" " + o.mode + " ") == std::string::npos) {
        std::fprintf(stderr, "%s: --count >= 1, --rate > 0, --seconds > 0, --mode one of: %s\n", argv[0],
                     modes);
        return false;
    }
    return true;
}

// CPU seconds (user + system) of this process so far.
inline double CpuSeconds() {
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1;
    char buf[1024];
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    // The fields after the command name (in parentheses, may hold spaces):
    // utime is the 12th, stime the 13th.
    const char* p = std::strrchr(buf, ')');
    if (!p) return -1;
    unsigned long long ut = 0, st = 0;
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &ut, &st) != 2) return -1;
    return static_cast<double>(ut + st) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Counts frames: an update request to a window followed by at least one paint.
class FrameCounter : public QObject {
public:
    long frames = 0;
    long paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->isWindow()) painted_ = false;
        } else if (e->type() == QEvent::Paint) {
            ++paints;
            if (!painted_) {
                ++frames;
                painted_ = true;
            }
        }
        return false;
    }

private:
    bool painted_ = true;
};

// Calls `tick(k)` at k / rate seconds from the start (k = 0, 1, ...), each
// call timed to its own deadline so that late ticks do not drift the rate.
// Measures from `warmup` on for `seconds`, then prints one result line and
// quits the event loop. Returns the loop's exit status.
inline int Run(const Options& o, const char* program, const std::function<void(long)>& tick) {
    FrameCounter counter;
    qApp->installEventFilter(&counter);
    QElapsedTimer clock;
    clock.start();
    const double period = 1.0 / o.rate;
    long k = 0;
    long ticksAtStart = 0, framesAtStart = 0, paintsAtStart = 0;
    double cpuAtStart = 0, wallAtStart = 0;
    bool measuring = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const double now = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
        if (!measuring && now >= o.warmup) {
            measuring = true;
            ticksAtStart = k;
            framesAtStart = counter.frames;
            paintsAtStart = counter.paints;
            cpuAtStart = CpuSeconds();
            wallAtStart = now;
        }
        if (measuring && now >= wallAtStart + o.seconds) {
            const double cpu = CpuSeconds() - cpuAtStart, wall = now - wallAtStart;
            std::printf(
                "%s count=%d mode=%s rate=%.0f seconds=%.1f cpu_percent=%.1f fps=%.1f paints_per_s=%.0f "
                "ticks_per_s=%.1f\n",
                program, o.count, o.mode.c_str(), o.rate, wall, 100.0 * cpu / wall,
                static_cast<double>(counter.frames - framesAtStart) / wall,
                static_cast<double>(counter.paints - paintsAtStart) / wall,
                static_cast<double>(k - ticksAtStart) / wall);
            std::fflush(stdout);
            QCoreApplication::exit(0);
            return;
        }
        tick(k++);
        // The next deadline; ticks that are late by more than a period are
        // dropped rather than bunched.
        double next = static_cast<double>(k) * period;
        const double after = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
        if (next < after - period) {
            k = static_cast<long>(std::ceil(after / period));
            next = static_cast<double>(k) * period;
        }
        timer.start(std::max(0, static_cast<int>(std::lround((next - after) * 1000.0))));
    });
    timer.start(0);
    const int rc = QApplication::exec();
    qApp->removeEventFilter(&counter);
    return rc;
}

// The value of gauge `i` at tick `k`: a walk up and down by one around 50,
// each gauge in its own phase, within 0 .. 100.
inline double Value(int i, long k) {
    const long t = k + 13L * i;
    const long phase = t % 56;  // 28 steps up, 28 down
    return 36.0 + static_cast<double>(phase < 28 ? phase : 56 - phase);
}

// Columns of the grid that holds `count` cells.
inline int Columns(int count) { return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))); }

}  // namespace dashboard
