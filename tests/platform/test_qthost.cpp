// Hosting controls in a plain widget of a toolkit application.
#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "vcl/controls.h"
#include "vcl/extctrls.h"
#include "vcl/qthost.h"

using namespace vcl;

namespace {

TEST(QtHost, HostedControlTakesTheWidgetsGeometryAndFollowsItsSize) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(10, 20, 10, 20);
    auto* host = new QWidget;
    layout->addWidget(host);
    window.resize(300, 240);
    window.show();
    // The margins leave 300 - 10 - 10 = 280 by 240 - 20 - 20 = 200. The layout is applied through
    // events, so hosting waits until the widget has its real size.
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->size() == QSize(280, 200); }, 5000));

    // Hosted without an owner, the control belongs to the caller. Declared after window, it is
    // destroyed before the widget it sits on.
    std::unique_ptr<TWinControl> root(HostInWidget(host));
    // The position is the widget's place in its parent, so the right edge is 10 + 280 and the
    // bottom edge 20 + 200.
    EXPECT_EQ(root->get_BoundsRect(), TRect(10, 20, 290, 220));
    EXPECT_EQ(root->get_Parent(), nullptr);
    auto* gauge = new TGraphicControl(root.get());
    gauge->set_Parent(root.get());
    gauge->set_Align(alClient);
    // A child's bounds count from the root's own corner, so the margins do not appear here.
    EXPECT_EQ(gauge->get_BoundsRect(), TRect(0, 0, 280, 200));

    // The host's layout resizes the widget: the alignment follows.
    window.resize(400, 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return gauge->get_BoundsRect() == TRect(0, 0, 380, 260); }, 5000));
    EXPECT_EQ(root->get_Width(), 380);
}

TEST(QtHost, ColourOfTheHostIsInheritedByParentColorChildren) {
    QWidget host;
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, QColor(10, 20, 30));
    host.setPalette(pal);
    // The palette is set before this call, so the test covers only a colour already present at
    // hosting.
    std::unique_ptr<TWinControl> root(HostInWidget(&host));
    auto* c = new TGraphicControl(root.get());
    c->set_ParentColor(true);
    c->set_Parent(root.get());
    EXPECT_EQ(c->get_Color(), RGB(10, 20, 30));
}

TEST(QtHost, ControlOwnedByAComponentGoesWithItAndLeavesTheWidgetUsable) {
    QWidget host;
    host.resize(100, 100);
    host.show();
    auto* owner = new TComponent(nullptr);
    // A raw pointer, since the owner deletes the root; a unique_ptr here would delete it twice.
    TWinControl* root = HostInWidget(&host, owner);
    EXPECT_EQ(root->get_Owner(), owner);
    auto* panel = new TPanel(root);
    panel->set_Parent(root);
    panel->SetBounds(5, 5, 50, 50);
    // The one child widget is the panel's; the root adds none to the host.
    ASSERT_EQ(host.findChildren<QWidget*>().size(), 1);
    delete owner;  // deletes root and, through it, the panel and its widget
    EXPECT_TRUE(host.findChildren<QWidget*>().isEmpty());
    // The host keeps working without the filter of the deleted control.
    host.resize(120, 80);
    host.repaint();
    QTest::mouseClick(&host, Qt::LeftButton);
    EXPECT_EQ(host.size(), QSize(120, 80));
}

TEST(QtHost, NullWidgetIsRefused) { EXPECT_THROW(HostInWidget(nullptr), Exception); }

}  // namespace
