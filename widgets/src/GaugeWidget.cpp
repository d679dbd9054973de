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

namespace {

// The radius that the ticks, the numbers and the hub need.
int NeededRadius(const cls_VelmorGauge& g);
// The widget size whose dial gets `radius` at the current arc.
QSize SizeForRadius(cls_VelmorGauge& g, double radius);

}  // namespace

struct GaugeWidget::Private {
    vcl::TWinControl* host = nullptr;  // stands for the widget; owns gauge
    cls_VelmorGauge* gauge = nullptr;
    std::unique_ptr<GaugeQt::Face> face;
    std::unique_ptr<TipFilter> tipFilter;

    // Tooltip and accessibility after a new value.
    static void ValueShown(GaugeWidget* w);
};

GaugeQt::Face& GaugeWidget::velmorFace() const { return *d->face; }

GaugeQt::Face& GaugeWidget::velmorNeedleFace() const { return *d->face; }

cls_VelmorGauge* GaugeWidget::gauge() const { return d->gauge; }

GaugeWidget::GaugeWidget(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>()) {
    // The control covers the whole widget with its own picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    d->host = vcl::HostInWidget(this);
    d->gauge = new cls_VelmorGauge(d->host);
    d->gauge->set_Align(vcl::alClient);
    d->face = std::make_unique<GaugeQt::Face>(*d->gauge);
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

QSize GaugeWidget::minimumSizeHint() const { return SizeForRadius(*d->gauge, NeededRadius(*d->gauge)); }

QSize GaugeWidget::sizeHint() const { return SizeForRadius(*d->gauge, 2.0 * NeededRadius(*d->gauge)); }

namespace {

int NeededRadius(const cls_VelmorGauge& g) {
    const TOptions options = g.get_Options();
    int ticks = 0;
    if (options.Contains(opShowMainTicks)) ticks = std::max(ticks, g.get_LengthMainTicks());
    if (options.Contains(opShowSubTicks)) ticks = std::max(ticks, g.get_LengthSubTicks());
    int numbers = 0;
    if (options.Contains(opShowTickNumbers)) {
        // The numbers' centres lie one point size plus 3 pixels inside the
        // main ticks; the widest of them must clear the hub.
        const QFontMetrics metrics(GaugeQt::ToQFont(*g.get_TicksFont()));
        const int count = std::clamp(g.get_NumMainTicks(), 1, 1000);
        const double lo = g.get_FullScaleMin(), span = g.get_FullScaleMax() - lo;
        int widest = 0;
        for (int j = 0; j <= count; ++j) {
            const std::string text = vcl::FloatToStrF(lo + span * j / count, vcl::ffGeneral,
                                                      g.get_Precision(), 2, g.get_NumberFormat());
            widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(text)));
        }
        numbers = std::max(0, g.get_LengthMainTicks()) + g.get_TicksFont()->get_Size() + 3 + widest;
    }
    const int hub = options.Contains(opShowHub) ? std::max(0, g.get_HubRadius()) : 0;
    return std::max(ticks, numbers) + hub + std::max(0, g.get_BandThickness()) / 2 + 4;
}

QSize SizeForRadius(cls_VelmorGauge& g, double radius) {
    // The room the control's fit needs for `radius`: each end of the arc
    // limits the radius by an extent over a cosine (the other extent when
    // the cosine is about zero), the half arc by its height as well.
    constexpr double kHalfPi = 1.5707963267948966, kPi = 3.141592653589793, kDegToRad = kPi / 180.0;
    const double start = g.get_AngleMin() * kDegToRad;
    const double m = std::fmod(start, kHalfPi);
    const double o = m + g.get_AngleRange() * kDegToRad;
    const int quadrant = cls_VelmorGauge::GetAngleQuadrant(start);
    const bool firstOrThird = quadrant == 1 || quadrant == 3;
    double w = 0.0, h = 0.0;
    // One end's limit on the dimension it runs along.
    const auto need = [&](bool alongWidth, double cosine) {
        double& along = alongWidth ? w : h;
        double& other = alongWidth ? h : w;
        if (cosine > 1e-100)
            along = std::max(along, radius * cosine);
        else
            other = std::max(other, radius);
    };
    const double hub = std::max(0, g.get_HubRadius());
    if (o <= kHalfPi) {
        need(firstOrThird, std::cos(m));
        need(!firstOrThird, std::cos(kHalfPi - o));
        w = std::max(w, hub);
        h = std::max(h, hub);
    } else if (o <= kPi) {
        need(firstOrThird, 2.0 * std::cos(m));
        need(firstOrThird, 2.0 * std::cos(kPi - o));
        // The half disc sits in the middle: room for the hub beyond its centre.
        double& across = firstOrThird ? h : w;
        across = std::max(across, radius + 2.0 * hub);
    } else {
        w = h = 2.0 * radius;
    }
    const int extraW = g.get_MarginLeft() + g.get_MarginRight() + 2 * g.get_Padding();
    const int extraH = g.get_MarginTop() + g.get_MarginBottom() + 2 * g.get_Padding();
    const vcl::TSizeConstraints* limits = g.get_Constraints();
    return {std::max(limits->get_MinWidth(), static_cast<int>(std::ceil(w)) + extraW),
            std::max(limits->get_MinHeight(), static_cast<int>(std::ceil(h)) + extraH)};
}

}  // namespace

}  // namespace velmor
