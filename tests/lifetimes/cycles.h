// Cycles of gauges made and destroyed while their needles swing, shared by
// the lifetime tests and the memory measurement (rss/velmor_rss.cpp):
//  - QuickCycles: a window of VelmorGauge items from a Repeater whose model
//    is replaced every cycle, a Repeater over a ListModel that gains one
//    item and loses its oldest, and a Loader that comes and goes; every gauge
//    dynamic, with a new value each cycle, so that each dies in mid-swing;
//  - WidgetCycles: the same with velmor::GaugeWidgets in a grid layout,
//    some deleted at once and some through deleteLater.
// Each cycle shows one frame (the window is drawn with the new gauges in it)
// before the next one destroys them.
#pragma once

#include <malloc.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "velmor/GaugeWidget.h"

namespace lifetimes {

// The resident set size of this process in KiB, after the allocator gave
// back what it holds free (so that the figure is what is in use, not the
// heap's high-water mark).
inline long ResidentKiB() {
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2) return -1;
    return fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

inline const char* const kScene = R"(
import QtQuick
import Velmor.Gauge
Item {
    id: root
    width: 480; height: 300
    property int count: 0
    property real level: 0
    property int made: 0
    function cycle(i) {
        level = (i * 37) % 100
        count = 2 + i % 4
        list.append({ offset: i % 9 })
        if (list.count > 3) list.remove(0)
        loader.active = !loader.active
    }
    ListModel { id: list }
    Grid {
        columns: 5
        Repeater {
            model: root.count
            VelmorGauge {
                width: 96; height: 72
                dynamic: true
                value: root.level + index * 3
                caption: "r" + index
                Component.onCompleted: root.made++
            }
        }
        Repeater {
            model: list
            VelmorGauge {
                width: 96; height: 72
                dynamic: true
                antiAliased: true
                value: 100 - root.level + model.offset
                Component.onCompleted: root.made++
            }
        }
    }
    Loader {
        id: loader
        y: 150
        active: false
        sourceComponent: VelmorGauge {
            width: 120; height: 90
            dynamic: true
            value: root.level / 2
            options: Gauge.ShowMainTicks | Gauge.ShowHub | Gauge.ShowMinMax
            Component.onCompleted: root.made++
        }
    }
}
)";

// Lets the events of the moment run, and those posted by them (deferred
// deletes among them).
inline void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class QuickCycles {
public:
    explicit QuickCycles(const QString& importPath) {
        view_.engine()->addImportPath(importPath);
        QQmlComponent component(view_.engine());
        component.setData(kScene, QUrl(QStringLiteral("file:///lifetime_cycles.qml")));
        root_.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!root_) {
            error_ = component.errorString().toStdString();
            return;
        }
        root_->setParentItem(view_.contentItem());
        view_.resize(480, 300);
        QObject::connect(&view_, &QQuickWindow::frameSwapped, &view_, [this] { ++frames_; });
        view_.show();
        if (!QTest::qWaitForWindowExposed(&view_)) error_ = "the window was never exposed";
    }
    QuickCycles(const QuickCycles&) = delete;
    QuickCycles& operator=(const QuickCycles&) = delete;
    ~QuickCycles() {
        root_.reset();
        Settle();
    }

    // Empty when the scene is up; otherwise why not.
    const std::string& Error() const { return error_; }
    QQuickView& View() { return view_; }
    // Gauges made so far.
    long Made() const { return root_ ? root_->property("made").toInt() : 0; }

    // One cycle: the models change, the gauges they held go, new ones come
    // and swing towards their values; one frame shows them. False when no
    // frame came.
    bool Cycle(int i) {
        QMetaObject::invokeMethod(root_.get(), "cycle", Q_ARG(QVariant, i));
        const long frames = frames_;
        view_.requestUpdate();
        const bool shown = QTest::qWaitFor([&] { return frames_ > frames; }, 5000);
        Settle();
        return shown;
    }

    // The gauges in the window now.
    std::vector<QObject*> Gauges() const {
        std::vector<QObject*> out;
        Collect(view_.contentItem(), out);
        return out;
    }

private:
    static void Collect(QQuickItem* item, std::vector<QObject*>& out) {
        for (QQuickItem* c : item->childItems()) {
            if (c->inherits("velmor::GaugeItem")) out.push_back(c);
            Collect(c, out);
        }
    }

    QQuickView view_;
    std::unique_ptr<QQuickItem> root_;
    std::string error_;
    long frames_ = 0;
};

class WidgetCycles {
public:
    WidgetCycles() : layout_(new QGridLayout(&window_)) {
        window_.resize(640, 400);
        window_.show();
        if (!QTest::qWaitForWindowExposed(&window_)) error_ = "the window was never exposed";
    }
    WidgetCycles(const WidgetCycles&) = delete;
    WidgetCycles& operator=(const WidgetCycles&) = delete;
    ~WidgetCycles() { Settle(); }

    const std::string& Error() const { return error_; }
    long Made() const { return made_; }
    // The gauges of the last cycle.
    const std::vector<QPointer<velmor::GaugeWidget>>& Current() const { return gauges_; }

    // One cycle: the gauges of the last cycle go (every other one through
    // deleteLater), `count` new ones fill the grid and swing; the window is
    // drawn with them.
    void Cycle(int i, int count) {
        for (std::size_t k = 0; k < gauges_.size(); ++k) {
            if (!gauges_[k]) continue;
            if (k % 2)
                gauges_[k]->deleteLater();
            else
                delete gauges_[k];
        }
        gauges_.clear();
        for (int k = 0; k < count; ++k) {
            auto* g = new velmor::GaugeWidget;
            // The default look, a third of them left anti-aliased.
            g->setDynamic(true);
            g->setAntiAliased(k % 3 == 0);
            layout_->addWidget(g, k / 5, k % 5);
            g->setValue((i * 37 + k * 11) % 100);
            gauges_.emplace_back(g);
            ++made_;
        }
        window_.repaint();
        Settle();
    }

private:
    QWidget window_;
    QGridLayout* layout_;
    std::vector<QPointer<velmor::GaugeWidget>> gauges_;
    std::string error_;
    long made_ = 0;
};

}  // namespace lifetimes
