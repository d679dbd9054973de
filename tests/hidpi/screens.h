// The test screens of the hidpi suite (screens.json: device pixel ratios 1,
// 1.5 and 2 side by side) and moving a shown window between them.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace hidpi {

inline QScreen* Screen(int index) { return QGuiApplication::screens().at(index); }

// Moves a shown window onto a screen and waits until it draws at its ratio.
inline void MoveTo(QWidget* window, int screen) {
    QScreen* s = Screen(screen);
    window->windowHandle()->setScreen(s);
    window->move(s->geometry().topLeft() + QPoint(40, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->devicePixelRatioF() == s->devicePixelRatio(); }, 5000));
    QApplication::processEvents();
}

}  // namespace hidpi
