// Hosting controls of this library in a widget of a toolkit application.
#include <QWidget>

#include "vcl/qthost.h"
#include "winwidget_p.h"

namespace vcl {

namespace {

// A windowed control standing for a widget that it does not own. An event
// filter on the widget paints the graphic children, routes presses and
// tooltips to them and follows the widget's geometry.
class THostedControl : public TWinControl {
public:
    THostedControl(TComponent* owner, std::unique_ptr<Impl> impl) : TWinControl(owner, std::move(impl)) {}
};

}  // namespace

TWinControl* HostInWidget(QWidget* widget, TComponent* owner) {
    if (!widget) throw Exception("HostInWidget: no widget given");
    auto im = std::make_unique<TWinControl::Impl>(TWinControl::Impl::Hosted);
    im->widget = widget;
    im->ownsWidget = false;
    auto* c = new THostedControl(owner, std::move(im));
    // Start from the widget's geometry and colours.
    ControlAccess::InitBounds(c, widget->x(), widget->y(), widget->width(), widget->height());
    const QColor bg = widget->palette().color(QPalette::Window);
    ControlAccess::SetColorField(c, RGB(bg.red(), bg.green(), bg.blue()));
    widget->update();
    return c;
}

}  // namespace vcl
