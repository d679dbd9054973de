// GaugeWidget: the control hosted in the widget, its size hints, tooltip and
// reactions to the widget's font, palette, style, enabled state and locale.
#include "velmor/GaugeWidget.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>
#include <QWheelEvent>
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

// A style sheet's background (and border) around the dial. The host paints
// the widget, then the control's picture over all of it; this filter, which
// sees the paint events before the host's, lets that happen and then lays the
// style's own drawing of the widget's background (PE_Widget, as a style sheet
// draws it: colour, gradient, image, border) over the part around the dial:
// around the face where the look leaves a frame round it (Classic), around
// the dial's circle where the face fills the widget (Modern, Flat). Nothing
// of this runs without a style sheet that draws something for the widget.
class StyleBackground : public QObject {
public:
    explicit StyleBackground(GaugeWidget* widget) : widget_(widget) {}

    // Whether a style sheet draws a background or border for the widget.
    bool Active() {
        if (!known_) {
            known_ = true;
            active_ = false;
            if (widget_->testAttribute(Qt::WA_StyleSheet)) {
                const QImage probe = Draw(QSize(32, 32), 1.0);
                for (int y = 0; y < probe.height() && !active_; ++y) {
                    const auto* line = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
                    for (int x = 0; x < probe.width() && !active_; ++x) active_ = qAlpha(line[x]) != 0;
                }
            }
        }
        return active_;
    }
    // The style, the palette, the enabled state or the style sheet changed.
    void Forget() {
        known_ = false;
        around_ = QImage();
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != widget_ || e->type() != QEvent::Paint || inside_ || !Active()) return false;
        inside_ = true;
        QCoreApplication::sendEvent(widget_, e);  // the widget and the control's picture
        inside_ = false;
        const QImage& around = Around();
        if (!around.isNull()) {
            QPainter p(widget_);
            p.drawImage(QPointF(0, 0), around);
        }
        return true;
    }

private:
    // The style's drawing of the widget's background at `size`, on a
    // transparent picture.
    QImage Draw(const QSize& size, double ratio) const {
        QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QStyleOption option;
        option.initFrom(widget_);
        option.rect = QRect(QPoint(0, 0), size);
        QPainter p(&image);
        // As a painter on the widget itself draws the sheet's pictures at
        // a ratio other than 1: scaled smoothly.
        p.setRenderHint(QPainter::SmoothPixmapTransform, ratio != 1.0);
        widget_->style()->drawPrimitive(QStyle::PE_Widget, &option, &p, widget_);
        return image;
    }

    // What the dial keeps: the face's rectangle (with the lowered edge drawn
    // along its right and bottom sides) or the dial's circle (with the band
    // ring and the value arc, which lie across it), in control pixels.
    struct Dial {
        bool circle = false;
        QRectF box;
        bool operator==(const Dial&) const = default;
    };
    Dial DialNow() const {
        const cls_VelmorGauge& g = *widget_->gauge();
        const int w = widget_->width(), h = widget_->height();
        const int left = g.get_MarginLeft(), top = g.get_MarginTop();
        const int right = g.get_MarginRight(), bottom = g.get_MarginBottom();
        Dial dial;
        if (left + top + right + bottom > 0) {
            dial.box = QRectF(left, top, w - left - right + 1, h - top - bottom + 1);
            return dial;
        }
        const vcl::TPoint c = g.PointForValue(g.get_FullScaleMin(), 0.0);
        const vcl::TPoint e = g.PointForValue(g.get_FullScaleMin(), 1.0);
        const int ring = std::max(g.get_BandThickness(), g.get_ValueArc() ? g.get_ValueArcWidth() : 0);
        const double r = std::hypot(e.x - c.x, e.y - c.y) + ring / 2.0 + 1.0;
        dial.circle = true;
        dial.box = QRectF(c.x + 0.5 - r, c.y + 0.5 - r, 2 * r, 2 * r);
        return dial;
    }

    // The style's background with the dial cut out, at the widget's size
    // and device pixel ratio (made again when any of them changed).
    const QImage& Around() {
        const QSize size = widget_->size();
        const double ratio = widget_->devicePixelRatioF();
        const Dial dial = DialNow();
        if (!around_.isNull() && size == size_ && ratio == ratio_ && dial == dial_) return around_;
        size_ = size;
        ratio_ = ratio;
        dial_ = dial;
        around_ = size.isEmpty() ? QImage() : Draw(size, ratio);
        if (around_.isNull()) return around_;
        QPainter p(&around_);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        if (dial.circle) {
            p.setRenderHint(QPainter::Antialiasing);
            p.drawEllipse(dial.box);
        } else {
            p.drawRect(dial.box);
        }
        return around_;
    }

    GaugeWidget* widget_;
    bool known_ = false, active_ = false, inside_ = false;
    QImage around_;
    QSize size_;
    double ratio_ = 0;
    Dial dial_;
};

namespace {

// The widget's palette as the colours take it under a style sheet's
// background: a style sheet sets its background brush as the palette's
// Window, Base, Button and background role, which would make it the face of
// the looks that take Base. Those roles come from the palette the widget
// inherits instead: the nearest ancestor's that no style sheet changed, or
// the application's.
QPalette PaletteBeneath(const QWidget& widget) {
    QPalette palette = widget.palette();
    const QWidget* from = widget.parentWidget();
    while (from && from->testAttribute(Qt::WA_StyleSheetTarget)) from = from->parentWidget();
    const QPalette inherited = from ? from->palette() : QApplication::palette(&widget);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const QPalette::ColorRole role :
             {QPalette::Window, QPalette::Base, QPalette::Button, widget.backgroundRole()})
            palette.setBrush(group, role, inherited.brush(group, role));
    return palette;
}

}  // namespace

struct GaugeWidget::Private {
    vcl::TWinControl* host = nullptr;  // stands for the widget; owns gauge
    cls_VelmorGauge* gauge = nullptr;
    std::unique_ptr<GaugeQt::Face> face;
    std::unique_ptr<DrawingHold> hold;
    std::unique_ptr<TipFilter> tipFilter;
    std::unique_ptr<StyleBackground> styleBackground;
    // The focus policy from before interactive was switched on.
    Qt::FocusPolicy focusBefore = Qt::NoFocus;

    // Tooltip and accessibility after a new value.
    static void ValueShown(GaugeWidget* w);
    // The colours the program never set from the widget's palette (see
    // PaletteBeneath under a style sheet's background).
    static void FollowPalette(GaugeWidget* w);
};

void GaugeWidget::Private::FollowPalette(GaugeWidget* w) {
    StyleBackground& styled = *w->d->styleBackground;
    styled.Forget();
    w->velmorGaugeFollowPalette(styled.Active() ? PaletteBeneath(*w) : w->palette(), w->isEnabled());
}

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
    d->face->FollowLocale(locale());
    d->tipFilter = std::make_unique<TipFilter>(this);
    installEventFilter(d->tipFilter.get());
    // Installed last, so that it sees the paint events first.
    d->styleBackground = std::make_unique<StyleBackground>(this);
    installEventFilter(d->styleBackground.get());
    Private::FollowPalette(this);

    connect(this, &GaugeWidget::valueChanged, this, [this] {
        // While interactive the accessible value is the setpoint.
        if (!interactive()) Private::ValueShown(this);
    });
    connect(this, &GaugeWidget::setpointChanged, this, [this](double setpoint) {
        if (!interactive()) return;
        QAccessibleValueChangeEvent ev(this, std::isnan(setpoint) ? QVariant() : QVariant(setpoint));
        gaugeAccessibleUpdate(&ev);
    });
    // Click and tab focus while the user may move the setpoint.
    connect(this, &GaugeWidget::interactiveChanged, this, [this](bool on) {
        if (on) {
            d->focusBefore = focusPolicy();
            setFocusPolicy(Qt::StrongFocus);
        } else {
            setFocusPolicy(d->focusBefore);
        }
    });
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
    removeEventFilter(d->styleBackground.get());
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

void GaugeWidget::keyPressEvent(QKeyEvent* e) {
    if (!d->face->UserKey(e->key(), false, e->isAutoRepeat())) QWidget::keyPressEvent(e);
}

void GaugeWidget::keyReleaseEvent(QKeyEvent* e) {
    if (!d->face->UserKey(e->key(), true, e->isAutoRepeat())) QWidget::keyReleaseEvent(e);
}

void GaugeWidget::wheelEvent(QWheelEvent* e) {
    if (d->face->UserWheel(e->angleDelta(), e->inverted()))
        e->accept();
    else
        QWidget::wheelEvent(e);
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
        Private::FollowPalette(this);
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
// radius, or more where the labels would meet (each measured in the font
// drawn at the radius: as set, or grown with the dial under fontsFollowSize).
QSize GaugeWidget::minimumSizeHint() const { return SizeForRadius(*d->gauge, d->gauge->NeededRadius(false)); }

QSize GaugeWidget::sizeHint() const {
    cls_VelmorGauge& g = *d->gauge;
    return SizeForRadius(g, std::max(2 * g.NeededRadius(false), g.NeededRadius(true)));
}

}  // namespace velmor
