// GaugeWidget: the control hosted in the widget, its size hints, tooltip and
// reactions to the widget's font, palette, style, enabled state and locale.
#include "velmor/GaugeWidget.h"

#include <QAccessible>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLocale>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "GaugeAccessible.h"
#include "vcl/qthost.h"
#include "vcl/sysutils.h"

VELMOR_GAUGE_QT_DEFINE(velmor::GaugeWidget)

namespace velmor {

namespace {

// The accessible interface is there as soon as the library is loaded.
const bool accessibleInstalled = [] {
    QAccessible::installFactory(&GaugeAccessibleFactory);
    return true;
}();

}  // namespace

// Shows the tooltip: the user's when one is set, otherwise the value. It is
// installed after the host's filter, so it sees the event first.
class TipFilter : public QObject {
public:
    explicit TipFilter(GaugeWidget* widget) : widget_(widget) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != widget_ || e->type() != QEvent::ToolTip) return false;
        const auto* help = static_cast<QHelpEvent*>(e);
        const QString text = widget_->toolTip().isEmpty() ? widget_->valueText() : widget_->toolTip();
        if (text.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, widget_, widget_->rect(), widget_->toolTipDuration());
        }
        return true;
    }

private:
    GaugeWidget* widget_;
};

// Ends the hold on the control's drawing once the widget's picture is
// wanted at its real size: at its first resize event (the control has taken
// the size by then: this filter is installed before the host's, so it runs
// after it), or when it is polished or shown with no resize pending. Until
// then an unshown widget (640x480 to begin with) draws nothing, however many
// settings it is given.
class DrawingHold : public QObject {
public:
    explicit DrawingHold(QWidget* widget) : widget_(widget) {}

    const GaugeQt::Face* face = nullptr;  // the widget's, once made

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != widget_ || !face || !face->drawingHeld()) return false;
        switch (e->type()) {
        case QEvent::Resize:
            face->ReleaseDrawing();
            break;
        case QEvent::Polish:
        case QEvent::Show:
            if (!widget_->testAttribute(Qt::WA_PendingResizeEvent)) face->ReleaseDrawing();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* widget_;
};

struct GaugeWidget::Private {
    vcl::TWinControl* host = nullptr;  // stands for the widget; owns gauge
    cls_VelmorGauge* gauge = nullptr;
    std::unique_ptr<GaugeQt::Face> face;
    std::unique_ptr<DrawingHold> hold;
    std::unique_ptr<TipFilter> tipFilter;

    // Tooltip and accessibility after a new value.
    static void ValueShown(GaugeWidget* w);
};

GaugeQt::Face& GaugeWidget::velmorFace() const { return *d->face; }

GaugeQt::Face& GaugeWidget::velmorNeedleFace() const { return *d->face; }

cls_VelmorGauge* GaugeWidget::gauge() const {
    // Whoever works on the control sees it drawn.
    d->face->ReleaseDrawing();
    return d->gauge;
}

GaugeWidget::GaugeWidget(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>()) {
    // The control covers the whole widget with its own picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Before the host's filter, so that it sees each event after it.
    d->hold = std::make_unique<DrawingHold>(this);
    installEventFilter(d->hold.get());
    d->host = vcl::HostInWidget(this);
    d->gauge = new cls_VelmorGauge(d->host);
    d->face = std::make_unique<GaugeQt::Face>(*d->gauge, true);
    d->hold->face = d->face.get();
    d->gauge->set_Align(vcl::alClient);
    GaugeQt::SetControlFont(*d->gauge, font());
    velmorGaugeConnect();
    velmorGaugeFollowPalette(palette(), isEnabled());
    d->face->FollowLocale(locale());
    d->tipFilter = std::make_unique<TipFilter>(this);
    installEventFilter(d->tipFilter.get());

    connect(this, &GaugeWidget::valueChanged, this, [this] { Private::ValueShown(this); });
    connect(this, &GaugeWidget::captionChanged, this, [this] {
        QAccessibleEvent ev(this, QAccessible::NameChanged);
        gaugeAccessibleUpdate(&ev);
    });
    const auto described = [this] {
        QAccessibleEvent ev(this, QAccessible::DescriptionChanged);
        gaugeAccessibleUpdate(&ev);
    };
    connect(this, &GaugeWidget::bandChanged, this, described);
    connect(this, &GaugeWidget::bandIndexChanged, this, described);
    connect(this, &GaugeWidget::bandsChanged, this, described);
    // What the size hints depend on.
    const auto hint = [this] { updateGeometry(); };
    connect(this, &GaugeWidget::minimumChanged, this, hint);
    connect(this, &GaugeWidget::maximumChanged, this, hint);
    connect(this, &GaugeWidget::precisionChanged, this, hint);
    connect(this, &GaugeWidget::angleMinChanged, this, hint);
    connect(this, &GaugeWidget::angleRangeChanged, this, hint);
    connect(this, &GaugeWidget::numMainTicksChanged, this, hint);
    connect(this, &GaugeWidget::lengthMainTicksChanged, this, hint);
    connect(this, &GaugeWidget::lengthSubTicksChanged, this, hint);
    connect(this, &GaugeWidget::bandThicknessChanged, this, hint);
    connect(this, &GaugeWidget::hubRadiusChanged, this, hint);
    connect(this, &GaugeWidget::ticksFontChanged, this, hint);
    connect(this, &GaugeWidget::optionsChanged, this, hint);
    connect(this, &GaugeWidget::scaleTypeChanged, this, hint);
    connect(this, &GaugeWidget::reversedChanged, this, hint);
    connect(this, &GaugeWidget::tickValuesChanged, this, hint);
    connect(this, &GaugeWidget::tickLabelFormatChanged, this, hint);
    connect(this, &GaugeWidget::tickLabelNotationChanged, this, hint);
    connect(this, &GaugeWidget::avoidLabelCollisionsChanged, this, hint);
    connect(this, &GaugeWidget::fontsFollowSizeChanged, this, hint);
}

GaugeWidget::~GaugeWidget() {
    removeEventFilter(d->tipFilter.get());
    removeEventFilter(d->hold.get());
    // The needles stay, on no gauge.
    d->face->DetachNeedles();
    // The host owns the control and goes first, while the widget is whole.
    delete d->host;
    d->host = nullptr;
    d->gauge = nullptr;
}

QString GaugeWidget::valueText() const {
    if (!d->gauge->get_ValidValue()) return {};
    return d->face->valueText(d->gauge->get_Value(), locale());
}

void GaugeWidget::Private::ValueShown(GaugeWidget* w) {
    const cls_VelmorGauge& g = *w->d->gauge;
    QAccessibleValueChangeEvent ev(w, g.get_ValidValue() ? QVariant(g.get_Value()) : QVariant());
    gaugeAccessibleUpdate(&ev);
    // A tooltip on show follows the value.
    if (QToolTip::isVisible() && w->toolTip().isEmpty() && w->underMouse()) {
        const QString text = w->valueText();
        if (!text.isEmpty()) QToolTip::showText(QCursor::pos(), text, w, w->rect(), w->toolTipDuration());
    }
}

void GaugeWidget::changeEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::FontChange:
        GaugeQt::SetControlFont(*d->gauge, font());
        updateGeometry();
        update();
        break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
        velmorGaugeFollowPalette(palette(), isEnabled());
        update();
        break;
    case QEvent::LocaleChange:
        d->face->FollowLocale(locale());
        break;
    default:
        break;
    }
    QWidget::changeEvent(e);
}

namespace {

// The widget size whose dial gets `radius`, from the control's layout.
QSize SizeForRadius(cls_VelmorGauge& g, int radius) {
    const vcl::TRect room = g.SizeForRadius(radius);
    const vcl::TSizeConstraints* limits = g.get_Constraints();
    return {std::max(limits->get_MinWidth(), room.Right), std::max(limits->get_MinHeight(), room.Bottom)};
}

}  // namespace

// The least room: ticks, labels and hub inside the dial (the labels thinned
// by avoidLabelCollisions where they would meet); the preferred: twice that
// radius, or more where the labels at the ticks font as set would meet.
QSize GaugeWidget::minimumSizeHint() const { return SizeForRadius(*d->gauge, d->gauge->NeededRadius(false)); }

QSize GaugeWidget::sizeHint() const {
    cls_VelmorGauge& g = *d->gauge;
    return SizeForRadius(g, std::max(2 * g.NeededRadius(false), g.NeededRadius(true)));
}

}  // namespace velmor
