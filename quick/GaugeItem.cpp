#include "GaugeItem.h"

#include <QBrush>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QJSValueList>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QQmlInfo>
#include <QQuickWindow>
#include <QRect>
#include <QRegion>
#include <QSGRendererInterface>
#include <QSize>
#include <QTransform>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "GlPictureNode.h"
#include "Unt_velmorgauge.h"
#include "vcl/offscreenhost.h"

VELMOR_GAUGE_QT_DEFINE(velmor::GaugeItem)

namespace velmor {

namespace {

bool ButtonOf(Qt::MouseButton b, vcl::TMouseButton& out) {
    switch (b) {
    case Qt::LeftButton:
        out = vcl::mbLeft;
        return true;
    case Qt::RightButton:
        out = vcl::mbRight;
        return true;
    case Qt::MiddleButton:
        out = vcl::mbMiddle;
        return true;
    default:
        return false;
    }
}

vcl::TShiftState ShiftOf(const QMouseEvent& e) {
    vcl::TShiftState s;
    const Qt::KeyboardModifiers mods = e.modifiers();
    const Qt::MouseButtons buttons = e.buttons();
    if (mods & Qt::ShiftModifier) s << vcl::ssShift;
    if (mods & Qt::AltModifier) s << vcl::ssAlt;
    if (mods & Qt::ControlModifier) s << vcl::ssCtrl;
    if (buttons & Qt::LeftButton) s << vcl::ssLeft;
    if (buttons & Qt::RightButton) s << vcl::ssRight;
    if (buttons & Qt::MiddleButton) s << vcl::ssMiddle;
    if (e.type() == QEvent::MouseButtonDblClick) s << vcl::ssDouble;
    return s;
}

QPoint ControlPoint(const QMouseEvent& e) {
    const QPointF p = e.position();
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

// A control and its Qt side, set up as the item's: the application's font,
// palette and default locale; `held`, its drawing held until the item is
// seen (see GaugeItem::Private::ReleaseIfSeen).
struct ControlSide {
    cls_VelmorGauge* gauge;
    GaugeQt::Face face;

    ControlSide(cls_VelmorGauge* g, QObject* item, bool held = false) : gauge(g), face(*g, held) {
        // The warnings name the item's QML file and line.
        face.setWarningHandler([item](const QString& message) { qmlWarning(item) << message; });
        GaugeQt::SetControlFont(*gauge, QGuiApplication::font());
        face.FollowPalette(QGuiApplication::palette(), true);
        face.FollowLocale(QLocale());
    }
};

// Where the declared properties wait during QML's construction: a control
// of its own, on no host, that draws nothing. The properties' getters read
// it meanwhile, so bindings see the declared values.
struct Staging {
    std::unique_ptr<cls_VelmorGauge> gauge = std::make_unique<cls_VelmorGauge>(nullptr);
    ControlSide side;

    explicit Staging(QObject* item) : side(gauge.get(), item) { gauge->BeginUpdate(); }
};

// Copies one property from one Face to another, through the setter.
using CopyProperty = void (*)(const GaugeQt::Face& from, GaugeQt::Face& to);
#define VELMOR_GAUGE_ITEM_COPY(Type, Arg, name, setter, ...) \
    [](const GaugeQt::Face& from, GaugeQt::Face& to) { to.setter(from.name()); },
constexpr CopyProperty kCopy[] = {VELMOR_GAUGE_PROPERTIES(VELMOR_GAUGE_ITEM_COPY)};
#undef VELMOR_GAUGE_ITEM_COPY
static_assert(std::size(kCopy) == static_cast<std::size_t>(GaugeQt::Property::Count));

// The order in which the declared properties are applied: the limits, the
// bands, everything else in the list's order, then the value (within the
// limits as declared) and last the spring, so that the needle starts at the
// declared value instead of swinging there from 0.
std::vector<GaugeQt::Property> ApplyOrder() {
    using P = GaugeQt::Property;
    const P first[] = {P::minimum, P::maximum, P::lowBand, P::highBand};
    const P last[] = {P::value, P::dynamic};
    std::vector<P> order(std::begin(first), std::end(first));
    for (int i = 0; i < static_cast<int>(P::Count); ++i) {
        const auto p = static_cast<P>(i);
        if (std::find(std::begin(first), std::end(first), p) == std::end(first) &&
            std::find(std::begin(last), std::end(last), p) == std::end(last))
            order.push_back(p);
    }
    order.insert(order.end(), std::begin(last), std::end(last));
    return order;
}

// Tells the items of what the application was told: a new default locale
// (a LocaleChange event that reaches the application object) and a new
// palette (ApplicationPaletteChange, as after QGuiApplication::setPalette;
// Qt Quick's plain items get no palette event of their own). One filter for
// all items, on the application while any item exists.
class ApplicationWatch : public QObject {
public:
    using QObject::QObject;

    struct Follow {
        std::function<void()> locale;
        std::function<void()> palette;
    };

    static void Add(GaugeItem* item, Follow follow) {
        static ApplicationWatch* watch = nullptr;
        if (!watch) {
            // The application owns it.
            watch = new ApplicationWatch(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(watch);
            QObject::connect(watch, &QObject::destroyed, [] { watch = nullptr; });
        }
        watch->items_.push_back({item, std::move(follow)});
        QObject::connect(item, &QObject::destroyed, watch, [item] {
            if (!watch) return;
            auto& items = watch->items_;
            items.erase(
                std::remove_if(items.begin(), items.end(), [item](const auto& e) { return e.first == item; }),
                items.end());
        });
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != QCoreApplication::instance()) return false;
        std::function<void()> Follow::*what = nullptr;
        if (e->type() == QEvent::LocaleChange) what = &Follow::locale;
        if (e->type() == QEvent::ApplicationPaletteChange) what = &Follow::palette;
        if (!what) return false;
        // A copy: following may create or delete items.
        const auto items = items_;
        for (const auto& [item, follow] : items) (follow.*what)();
        return false;
    }

private:
    std::vector<std::pair<GaugeItem*, Follow>> items_;
};

}  // namespace

struct GaugeItem::Private {
    std::unique_ptr<vcl::TOffscreenHost> host = std::make_unique<vcl::TOffscreenHost>();
    // The control, owned by the host, and its Qt side.
    std::unique_ptr<ControlSide> side;
    // While QML constructs the item: the declared properties.
    std::unique_ptr<Staging> staging;
    // What the host composed since the last frame took it, in the picture's
    // device pixels (read by the scene graph while the item's thread waits).
    QRegion changed;
    // The painted node's texture size at its last update.
    QSize paintedSize;
    bool paintedOpaque = true;  // whether that node's texture was made opaque
    // The window's OpenGL cannot hold the texture of our own: paint.
    bool paintOnly = false;
    // The locale as set, or unset to follow the application's default.
    std::optional<QLocale> locale;
    // The locale and valueText as last signalled.
    QLocale shownLocale;
    QString valueText;
    // The tick label function of QML, and whether its failure was reported.
    QJSValue formatter;
    bool formatterWarned = false;
    // The value text function of QML, and whether its failure was reported.
    QJSValue valueFormatter;
    bool valueFormatterWarned = false;
    // The background as set (none: the look's, the control's picture whole).
    std::optional<QColor> background;
    // The dial's disc that a background is painted around: its centre and
    // radius in item pixels (the dial circle with the wider of the band ring
    // and the value arc across it, and a pixel of air), as last painted.
    struct Disc {
        QPointF centre;
        double radius = 0.0;
        bool operator==(const Disc&) const = default;
    };
    Disc paintedDisc;
    Disc DiscNow() const {
        const GaugeQt::Face& face = side->face;
        const QPointF centre = face.pointForValue(face.minimum(), 0.0);
        const QPointF rim = face.pointForValue(face.minimum(), 1.0);
        const double across = std::max(face.bandThickness(), face.valueArc() ? face.valueArcWidth() : 0);
        return {centre, std::hypot(rim.x() - centre.x(), rim.y() - centre.y()) + across / 2.0 + 1.0};
    }
    // Children added since the last AdoptNeedles.
    std::vector<QPointer<QObject>> newChildren;
    bool adoptQueued = false;
    // A list given to `needles` in one piece: QML clears the list and appends
    // its elements one by one, through the list it read for that (each read
    // is told apart by its mark). From the clear (or, while QML constructs
    // the item, the first declared needle) until another read of the list
    // changes it, control returns to the event loop or the construction
    // ends, the needles from before are kept aside; an element beyond the
    // most the gauge shows puts them back and the rest of that list is
    // ignored.
    struct Assignment {
        bool open = false;
        bool declared = false;
        bool refused = false;
        const void* mark = nullptr;
        std::vector<QPointer<GaugeNeedle>> before;
        // Its elements so far.
        std::vector<QPointer<GaugeNeedle>> given;
        // The other gauges it took needles from, with the needles each
        // held before the first was taken, to give them back if the list
        // is refused.
        struct TakenFrom {
            QPointer<QObject> owner;
            GaugeQt::Face* face = nullptr;
            std::vector<QPointer<GaugeNeedle>> needles;
        };
        std::vector<TakenFrom> takenFrom;
    } assignment;
    // The elements of a refused list: they are not taken as the item's
    // children either (a declared list's needles are its children).
    std::vector<QPointer<GaugeNeedle>> refusedNeedles;
    bool assignmentEndQueued = false;
    // The marks that tell the reads of the list apart (one after the other,
    // round).
    std::array<char, 64> listMarks{};
    std::size_t nextListMark = 0;
    // activeFocusOnTab from before interactive was switched on.
    bool focusOnTabBefore = false;

    cls_VelmorGauge& gauge() const { return *side->gauge; }
    // The host's colour: the application palette's Window.
    void FollowWindowColor() const {
        const QColor window = QGuiApplication::palette().color(QPalette::Window);
        host->set_Color(vcl::RGB(window.red(), window.green(), window.blue()));
    }
    // The control draws from the moment its picture can be seen: the item
    // in a window and of a size. Until then the settings wait undrawn.
    void ReleaseIfSeen(const QQuickItem& item) const {
        if (item.window() && item.width() > 0 && item.height() > 0) side->face.ReleaseDrawing();
    }
    // Takes the window's device pixel ratio.
    void FollowWindowRatio(const QQuickWindow* w) const {
        if (w) host->set_DevicePixelRatio(w->effectiveDevicePixelRatio());
    }
};

GaugeQt::Face& GaugeItem::velmorFace() const { return d->staging ? d->staging->side.face : d->side->face; }

// The needles go straight to the control that shows them, also while QML
// constructs the item (the limits that come later place them again).
GaugeQt::Face& GaugeItem::velmorNeedleFace() const { return d->side->face; }

GaugeItem::GaugeItem(QQuickItem* parent) : QQuickPaintedItem(parent), d(std::make_unique<Private>()) {
    vcl::TOffscreenHost& host = *d->host;
    d->FollowWindowColor();
    auto* gauge = new cls_VelmorGauge(&host);
    host.SetBounds(0, 0, gauge->get_Width(), gauge->get_Height());
    gauge->set_Align(vcl::alClient);
    // The colours the program never set, as a GaugeWidget with the
    // application's palette has them, and the numbers in the default locale.
    d->side = std::make_unique<ControlSide>(gauge, this, true);
    // Whatever the host must compose again is composed before the next
    // frame, on this thread; the render thread only copies pixels. The item
    // asks for that frame here, not from the polish: an update() made while
    // the window polishes asks the software render loop for one frame more,
    // an empty one, after the one that shows the change.
    host.set_OnRepaintRequest([this](vcl::TObject*, const vcl::TRect&) {
        polish();
        QQuickItem::update();
    });
    velmorGaugeConnect();
    ApplicationWatch::Add(this, {[this] {
                                     if (!d->locale) FollowLocale();
                                 },
                                 [this] { FollowPalette(); }});
    // Tab focus while the user may move the setpoint.
    connect(this, &GaugeItem::interactiveChanged, this, [this](bool on) {
        if (on) {
            d->focusOnTabBefore = activeFocusOnTab();
            setActiveFocusOnTab(true);
        } else {
            // Qt keeps the tab focus of the item that has the focus: it lets
            // the focus go first, as it takes no keys any more.
            if (!d->focusOnTabBefore && hasActiveFocus()) setFocus(false);
            setActiveFocusOnTab(d->focusOnTabBefore);
        }
    });
    connect(this, &GaugeItem::valueChanged, this, &GaugeItem::NoteValueText);
    connect(this, &GaugeItem::validValueChanged, this, &GaugeItem::NoteValueText);
    connect(this, &GaugeItem::valueTextFormatChanged, this, &GaugeItem::NoteValueText);
    connect(this, &GaugeItem::valueTextNotationChanged, this, &GaugeItem::NoteValueText);
    connect(this, &GaugeItem::valueTextFormatterChanged, this, &GaugeItem::NoteValueText);
    d->valueText = valueText();
    setOpaquePainting(true);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
    setImplicitSize(gauge->get_Width(), gauge->get_Height());
}

GaugeItem::~GaugeItem() {
    // The needles stay, on no gauge.
    d->side->face.DetachNeedles();
    d->host->set_OnRepaintRequest(nullptr);
    d->staging.reset();
    // The control goes with its host; its Qt side after it.
    d->host.reset();
}

QLocale GaugeItem::locale() const { return d->shownLocale; }

void GaugeItem::setLocale(const QLocale& locale) {
    d->locale = locale;
    FollowLocale();
}

void GaugeItem::resetLocale() {
    d->locale.reset();
    FollowLocale();
}

void GaugeItem::FollowLocale() {
    const QLocale now = d->locale.value_or(QLocale());
    const bool changed = now != d->shownLocale;
    d->shownLocale = now;
    d->side->face.FollowLocale(now);
    if (d->staging) d->staging->side.face.FollowLocale(now);
    if (changed) Q_EMIT localeChanged(now);
    NoteValueText();
}

void GaugeItem::FollowPalette() {
    const QPalette palette = QGuiApplication::palette();
    d->FollowWindowColor();
    // While QML constructs the item the control that draws follows too.
    if (d->staging) d->side->face.FollowPalette(palette, isEnabled());
    velmorGaugeFollowPalette(palette, isEnabled());
}

QString GaugeItem::valueText() const {
    const GaugeQt::Face& face = velmorFace();
    if (!face.validValue()) return {};
    return face.valueText(face.value(), locale());
}

void GaugeItem::NoteValueText() {
    const QString text = valueText();
    if (text == d->valueText) return;
    d->valueText = text;
    Q_EMIT valueTextChanged(text);
}

void GaugeItem::classBegin() {
    QQuickPaintedItem::classBegin();
    d->staging = std::make_unique<Staging>(this);
}

void GaugeItem::componentComplete() {
    QQuickPaintedItem::componentComplete();
    if (!d->staging) return;
    const std::unique_ptr<Staging> staging = std::move(d->staging);
    const GaugeQt::Face& declared = staging->side.face;
    // What the getters have read so far: only what differs from it signals.
    const GaugeQt::Snapshot seen = declared.CaptureAll();
    GaugeQt::Face& face = d->side->face;
    // The declared values are no events: neither exceeding for a declared
    // value beyond the scale nor bandChanged for the band they give (the
    // Face takes that band as reported), as the staging control has none.
    const bool blocked = blockSignals(true);
    d->gauge().BeginUpdate();
    static const std::vector<GaugeQt::Property> order = ApplyOrder();
    for (const GaugeQt::Property p : order)
        if (declared.isSet(p)) kCopy[static_cast<std::size_t>(p)](declared, face);
    d->gauge().EndUpdate();
    d->ReleaseIfSeen(*this);
    face.SignalBand();
    blockSignals(blocked);
    velmorGaugeNotify(seen);
    EndNeedleAssignment();
    AdoptNeedles(true);
}

namespace {

using NeedleList = QQmlListProperty<GaugeNeedle>;

GaugeItem* ItemOf(NeedleList* list) { return static_cast<GaugeItem*>(list->object); }

}  // namespace

QQmlListProperty<GaugeNeedle> GaugeItem::needleList() {
    void* mark = &d->listMarks.at(d->nextListMark);
    d->nextListMark = (d->nextListMark + 1) % d->listMarks.size();
    return NeedleList(
        this, mark, [](NeedleList* l, GaugeNeedle* n) { ItemOf(l)->AppendListedNeedle(l->data, n); },
        [](NeedleList* l) { return static_cast<qsizetype>(ItemOf(l)->needles().size()); },
        [](NeedleList* l, qsizetype i) -> GaugeNeedle* {
            const QList<GaugeNeedle*> all = ItemOf(l)->needles();
            return i >= 0 && i < all.size() ? all.at(i) : nullptr;
        },
        [](NeedleList* l) { ItemOf(l)->ClearListedNeedles(l->data); },
        [](NeedleList* l, qsizetype i, GaugeNeedle* n) {
            // The needles from `i` on again, with `n` at `i`.
            GaugeItem* item = ItemOf(l);
            item->ListChangedBy(l->data);
            QList<GaugeNeedle*> all = item->needles();
            if (!n || i < 0 || i >= all.size() || all.at(i) == n) return;
            for (qsizetype j = i; j < all.size(); ++j) item->removeNeedle(all.at(j));
            all[i] = n;
            for (qsizetype j = i; j < all.size(); ++j)
                if (j == i || all.at(j) != n) item->addNeedle(all.at(j));
        },
        [](NeedleList* l) {
            GaugeItem* item = ItemOf(l);
            item->ListChangedBy(l->data);
            const QList<GaugeNeedle*> all = item->needles();
            if (!all.isEmpty()) item->removeNeedle(all.last());
        });
}

void GaugeItem::ListChangedBy(const void* mark) {
    const Private::Assignment& a = d->assignment;
    if (a.open && !a.declared && a.mark != mark) EndNeedleAssignment();
}

void GaugeItem::OpenNeedleAssignment(const void* mark) {
    Private::Assignment& a = d->assignment;
    a = {};
    a.open = true;
    a.declared = !isComponentComplete();
    a.mark = mark;
    for (GaugeNeedle* n : needles()) a.before.emplace_back(n);
    // A declared list ends with the construction.
    if (a.declared || d->assignmentEndQueued) return;
    d->assignmentEndQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            d->assignmentEndQueued = false;
            EndNeedleAssignment();
            d->refusedNeedles.clear();
        },
        Qt::QueuedConnection);
}

void GaugeItem::EndNeedleAssignment() { d->assignment = {}; }

void GaugeItem::ClearListedNeedles(const void* mark) {
    ListChangedBy(mark);
    // A new list: the one before it, if any, is over.
    if (!d->assignment.open || !d->assignment.declared) OpenNeedleAssignment(mark);
    clearNeedles();
}

void GaugeItem::AppendListedNeedle(const void* mark, GaugeNeedle* needle) {
    ListChangedBy(mark);
    Private::Assignment& a = d->assignment;
    if (!a.open && !isComponentComplete()) OpenNeedleAssignment(mark);
    if (!a.open) {
        // One needle pushed: taken or refused alone.
        addNeedle(needle);
        return;
    }
    a.given.emplace_back(needle);
    if (a.refused) {
        d->refusedNeedles.emplace_back(needle);
        return;
    }
    if (!needle || needle->gauge() == this ||
        static_cast<int>(needles().size()) < cls_VelmorGauge::MaxNeedles) {
        if (needle) NoteTakenFrom(*needle);
        addNeedle(needle);
        return;
    }
    // One element too many: the whole list is refused.
    a.refused = true;
    for (const QPointer<GaugeNeedle>& n : a.given) d->refusedNeedles.push_back(n);
    clearNeedles();
    for (const QPointer<GaugeNeedle>& n : a.before)
        if (n && !n->gauge()) addNeedle(n);
    GiveTakenNeedlesBack();
    qmlWarning(this) << "needles: a gauge shows at most " << cls_VelmorGauge::MaxNeedles
                     << " further needles; the list given was refused and the needles stay as they were";
}

void GaugeItem::NoteTakenFrom(const GaugeNeedle& needle) {
    GaugeQt::Face* from = GaugeQt::Face::FaceOf(needle);
    if (!from || from == &velmorNeedleFace()) return;
    std::vector<Private::Assignment::TakenFrom>& taken = d->assignment.takenFrom;
    if (std::any_of(taken.begin(), taken.end(), [&](const auto& t) { return t.face == from; })) return;
    Private::Assignment::TakenFrom t{needle.gauge(), from, {}};
    for (GaugeNeedle* n : from->needles()) t.needles.emplace_back(n);
    taken.push_back(std::move(t));
}

void GaugeItem::GiveTakenNeedlesBack() {
    const std::vector<Private::Assignment::TakenFrom> taken = std::move(d->assignment.takenFrom);
    d->assignment.takenFrom.clear();
    for (const Private::Assignment::TakenFrom& t : taken) {
        if (!t.owner) continue;  // that gauge is gone
        // From the first needle it misses on, its needles again in their
        // order; those before it stay untouched.
        const QList<GaugeNeedle*> now = t.face->needles();
        std::size_t first = 0;
        while (first < t.needles.size() && static_cast<qsizetype>(first) < now.size() &&
               t.needles[first] == now.at(static_cast<qsizetype>(first)))
            ++first;
        for (qsizetype i = static_cast<qsizetype>(first); i < now.size(); ++i)
            t.face->removeNeedle(now.at(i));
        for (std::size_t i = first; i < t.needles.size(); ++i)
            if (t.needles[i] && !t.needles[i]->gauge()) t.face->addNeedle(t.needles[i], t.owner);
    }
}

void GaugeItem::childEvent(QChildEvent* event) {
    QQuickPaintedItem::childEvent(event);
    if (event->type() != QEvent::ChildAdded) return;
    // A child made with the item as its parent is no GaugeNeedle yet while
    // it is told: it is looked at later.
    d->newChildren.emplace_back(event->child());
    if (d->adoptQueued || !isComponentComplete()) return;
    d->adoptQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { AdoptNeedles(false); }, Qt::QueuedConnection);
}

void GaugeItem::AdoptNeedles(bool all) {
    d->adoptQueued = false;
    std::vector<QPointer<QObject>> fresh = std::move(d->newChildren);
    d->newChildren.clear();
    if (all) {
        fresh.clear();
        for (QObject* child : children()) fresh.emplace_back(child);
    }
    const std::vector<QPointer<GaugeNeedle>> refused = std::move(d->refusedNeedles);
    d->refusedNeedles.clear();
    for (const QPointer<QObject>& child : fresh) {
        auto* needle = qobject_cast<GaugeNeedle*>(child.data());
        if (needle && needle->parent() == this && !needle->gauge() &&
            std::find(refused.begin(), refused.end(), needle) == refused.end())
            addNeedle(needle);
    }
}

void GaugeItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() == oldGeometry.size()) return;
    d->host->SetBounds(0, 0, static_cast<int>(std::lround(newGeometry.width())),
                       static_cast<int>(std::lround(newGeometry.height())));
    d->ReleaseIfSeen(*this);
}

void GaugeItem::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) d->FollowWindowRatio(window());
    // A disabled item is drawn with the palette's Disabled group.
    if (change == ItemEnabledHasChanged) FollowPalette();
    if (change == ItemSceneChange) d->ReleaseIfSeen(*this);
    // Another window's scene graph makes a new node, whose texture must be
    // painted whole, not only where the picture changed since the last frame
    // (a part asked for later narrows a plain update() down to that part).
    if (change == ItemSceneChange && data.window) update(boundingRect().toAlignedRect());
}

void GaugeItem::updatePolish() {
    d->FollowWindowRatio(window());
    d->ReleaseIfSeen(*this);
    const vcl::TRect r = d->host->Render();
    // A disc that moved or grew is painted around whole again, also where
    // the picture stayed (the rim's point, rounded to a pixel, moves with the
    // minimum's angle, which a limit change can move).
    if (d->background && d->DiscNow() != d->paintedDisc) {
        PaintWholeAgain();
        return;
    }
    if (r.IsEmpty()) return;
    // The device pixels that the control pixels touch.
    const double ratio = d->host->get_DevicePixelRatio();
    const QPoint from(static_cast<int>(std::floor(r.Left * ratio)),
                      static_cast<int>(std::floor(r.Top * ratio)));
    const QPoint to(static_cast<int>(std::ceil(r.Right * ratio)),
                    static_cast<int>(std::ceil(r.Bottom * ratio)));
    d->changed += QRect(from, to - QPoint(1, 1));
    // The item is marked for this frame already: this only adds the part to
    // paint.
    update(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

QColor GaugeItem::background() const { return d->background.value_or(QColor()); }

void GaugeItem::setBackground(const QColor& color) {
    if (!color.isValid()) {
        resetBackground();
        return;
    }
    if (d->background == color) return;
    d->background = color;
    BackgroundChanged();
}

void GaugeItem::resetBackground() {
    if (!d->background) return;
    d->background.reset();
    BackgroundChanged();
}

void GaugeItem::BackgroundChanged() {
    setOpaquePainting(!d->background || d->background->alpha() == 255);
    PaintWholeAgain();
    Q_EMIT backgroundChanged(background());
}

void GaugeItem::PaintWholeAgain() {
    if (d->background) d->paintedDisc = d->DiscNow();
    d->changed +=
        QRect(QPoint(0, 0), (size() * (window() ? window()->effectiveDevicePixelRatio() : 1.0)).toSize());
    update(boundingRect().toAlignedRect());
}

QSGNode* GaugeItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) {
    QQuickWindow* w = window();
    const bool gl = w && w->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
    if (!gl || d->paintOnly || d->background) {
        // A background around the dial is painted (QPainter clips the disc),
        // also where the picture had a texture of its own so far.
        if (dynamic_cast<GlPictureNode*>(old)) {
            delete old;
            old = nullptr;
        }
        return UpdatePaintedNode(old, data);
    }
    const vcl::TSurfacePixels s = d->host->get_Surface();
    if (!s.bits || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    auto* node = dynamic_cast<GlPictureNode*>(old);
    if (old && !node) return UpdatePaintedNode(old, data);  // painted so far
    if (!node) {
        node = GlPictureNode::Create(w);
        if (!node) {
            d->paintOnly = true;
            return UpdatePaintedNode(old, data);
        }
    }
    const QImage picture(s.bits, s.width, s.height, s.bytesPerLine, QImage::Format_RGB32);
    node->Update(picture, d->changed,
                 QRectF(0, 0, s.width / s.devicePixelRatio, s.height / s.devicePixelRatio));
    d->changed = QRegion();
    return node;
}

QSGNode* GaugeItem::UpdatePaintedNode(QSGNode* old, UpdatePaintNodeData* data) {
    // The painted item's node paints the whole picture again when asked
    // without a part to paint; a frame asked for a change that composed
    // nothing leaves it as it is.
    const QSize texture = (size() * window()->effectiveDevicePixelRatio()).toSize();
    // A texture made for the other kind of painting (a background with or
    // without alpha) keeps what that kind left where the item covers a
    // device pixel only in part: a new node paints it as a new item does.
    if (old && opaquePainting() != d->paintedOpaque) {
        delete old;
        old = nullptr;
    }
    d->paintedOpaque = opaquePainting();
    if (old && d->changed.isEmpty() && texture == d->paintedSize) return old;
    d->changed = QRegion();
    d->paintedSize = texture;
    return QQuickPaintedItem::updatePaintNode(old, data);
}

void GaugeItem::paint(QPainter* painter) {
    const vcl::TSurfacePixels s = d->host->get_Surface();
    if (!s.bits) return;
    const QImage picture(s.bits, s.width, s.height, s.bytesPerLine, QImage::Format_RGB32);
    // The texture is the item's size times the window's ratio, as the
    // picture is: the part to paint goes over pixel for pixel, unscaled.
    const QRectF area = painter->hasClipping() ? painter->clipBoundingRect() : boundingRect();
    const QRect device = painter->transform().mapRect(area).toAlignedRect() & picture.rect();
    if (device.isEmpty()) return;
    painter->save();
    painter->resetTransform();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    if (!d->background) {
        painter->drawImage(device.topLeft(), picture, device);
        painter->restore();
        return;
    }
    // The background around the dial, then the dial's disc from the picture
    // over it: the dial circle with the wider of the band ring and the value
    // arc across it, and a pixel of air.
    painter->fillRect(device, *d->background);
    const Private::Disc& disc = d->paintedDisc;
    const QPointF centre = disc.centre;
    const double radius = disc.radius;
    const double ratio = s.devicePixelRatio;
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(picture));
    painter->drawEllipse(centre * ratio, radius * ratio, radius * ratio);
    painter->restore();
}

QJSValue GaugeItem::tickLabelFormatter() const { return d->formatter; }

void GaugeItem::setTickLabelFormatter(const QJSValue& formatter) {
    if (formatter.strictlyEquals(d->formatter)) return;
    const bool none = formatter.isUndefined() || formatter.isNull();
    if (!none && !formatter.isCallable()) {
        qmlWarning(this) << "tickLabelFormatter: not a function: " << formatter.toString();
        return;
    }
    d->formatter = formatter;
    d->formatterWarned = false;
    // Always on the control that draws, also while QML constructs the item.
    GaugeQt::Face& face = d->side->face;
    if (none) {
        face.setTickLabelFormatter(nullptr);
    } else {
        face.setTickLabelFormatter([this](double value) {
            const QJSValue text = d->formatter.call(QJSValueList{QJSValue(value)});
            if (text.isString()) return text.toString();
            if (!d->formatterWarned) {
                d->formatterWarned = true;
                qmlWarning(this) << "tickLabelFormatter(" << value << ") "
                                 << (text.isError()
                                         ? QStringLiteral("threw ") + text.toString()
                                         : QStringLiteral("returned no string: ") + text.toString())
                                 << "; the labels it fails take tickLabelFormat";
            }
            // The control gives this label the format's text.
            throw std::runtime_error("tickLabelFormatter failed");
        });
    }
    Q_EMIT tickLabelFormatterChanged();
}

QJSValue GaugeItem::valueTextFormatter() const { return d->valueFormatter; }

void GaugeItem::setValueTextFormatter(const QJSValue& formatter) {
    if (formatter.strictlyEquals(d->valueFormatter)) return;
    const bool none = formatter.isUndefined() || formatter.isNull();
    if (!none && !formatter.isCallable()) {
        qmlWarning(this) << "valueTextFormatter: not a function: " << formatter.toString();
        return;
    }
    d->valueFormatter = formatter;
    d->valueFormatterWarned = false;
    std::function<QString(double)> call;
    if (!none) {
        call = [this](double value) {
            const QJSValue text = d->valueFormatter.call(QJSValueList{QJSValue(value)});
            if (text.isString()) return text.toString();
            if (!d->valueFormatterWarned) {
                d->valueFormatterWarned = true;
                qmlWarning(this) << "valueTextFormatter(" << value << ") "
                                 << (text.isError()
                                         ? QStringLiteral("threw ") + text.toString()
                                         : QStringLiteral("returned no string: ") + text.toString())
                                 << "; the value text takes valueTextFormat";
            }
            // The control gives the value text the format's text.
            throw std::runtime_error("valueTextFormatter failed");
        };
    }
    // On the control that draws the readout, and on the one that holds the
    // declared properties while QML constructs the item (valueText reads it).
    d->side->face.setValueTextFormatter(call);
    if (d->staging) d->staging->side.face.setValueTextFormatter(call);
    Q_EMIT valueTextFormatterChanged();
}

void GaugeItem::mousePressEvent(QMouseEvent* event) {
    vcl::TMouseButton b;
    if (!ButtonOf(event->button(), b)) {
        event->ignore();
        return;
    }
    // Click focus while the user may move the setpoint.
    if (interactive()) forceActiveFocus(Qt::MouseFocusReason);
    const QPoint p = ControlPoint(*event);
    d->host->DeliverMouseDown(b, ShiftOf(*event), p.x(), p.y());
    event->accept();
}

void GaugeItem::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = ControlPoint(*event);
    d->host->DeliverMouseMove(ShiftOf(*event), p.x(), p.y());
    event->accept();
}

void GaugeItem::keyPressEvent(QKeyEvent* event) {
    if (!velmorFace().UserKey(event->key(), false, event->isAutoRepeat()))
        QQuickPaintedItem::keyPressEvent(event);
}

void GaugeItem::keyReleaseEvent(QKeyEvent* event) {
    if (!velmorFace().UserKey(event->key(), true, event->isAutoRepeat()))
        QQuickPaintedItem::keyReleaseEvent(event);
}

void GaugeItem::wheelEvent(QWheelEvent* event) {
    if (velmorFace().UserWheel(event->angleDelta(), event->inverted()))
        event->accept();
    else
        QQuickPaintedItem::wheelEvent(event);
}

void GaugeItem::mouseReleaseEvent(QMouseEvent* event) {
    vcl::TMouseButton b;
    if (!ButtonOf(event->button(), b)) {
        event->ignore();
        return;
    }
    const QPoint p = ControlPoint(*event);
    d->host->DeliverMouseUp(b, ShiftOf(*event), p.x(), p.y());
    event->accept();
}

}  // namespace velmor
