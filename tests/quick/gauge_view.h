// A shown window for Qt Quick tests that compare a VelmorGauge's picture
// with GaugeWidget's: it imports the module from the build tree, makes
// 240x200 gauges from a line of QML and grabs the corner they are drawn in.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QString>
#include <QTest>
#include <QUrl>
#include <cmath>
#include <memory>

namespace velmor_test {

struct GaugeView {
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 200;

    std::unique_ptr<QQuickView> view;

    // Makes the window and waits until it is shown; false (with a test
    // failure) if it never is.
    bool Show() {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral(VELMOR_QML_BUILD_DIR));
        view->resize(300, 240);
        view->show();
        const bool exposed = QTest::qWaitForWindowExposed(view.get());
        EXPECT_TRUE(exposed) << "the test window was never shown";
        return exposed;
    }

    // A gauge of the default test size with `body` (QML property lines)
    // added, put into the window; null (with a test failure) if the QML
    // does not compile.
    std::unique_ptr<QQuickItem> Make(const QByteArray& body, const char* url) const {
        QQmlComponent component(view->engine());
        component.setData(
            "import QtQuick\nimport Velmor.Gauge\nVelmorGauge { width: 240; height: 200; " + body + " }\n",
            QUrl(QString::fromLatin1(url)));
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(component.create()));
        if (!item) {
            ADD_FAILURE() << component.errorString().toStdString();
            return item;
        }
        item->setParentItem(view->contentItem());
        return item;
    }

    // The gauge's corner of the window in device pixels, once pending
    // events (a palette or locale change) are through.
    QImage Grab() const {
        QCoreApplication::processEvents();
        const qreal r = view->effectiveDevicePixelRatio();
        return view->grabWindow()
            .convertToFormat(QImage::Format_RGB32)
            .copy(0, 0, static_cast<int>(std::lround(kWidth * r)),
                  static_cast<int>(std::lround(kHeight * r)));
    }
};

}  // namespace velmor_test
