// The QML item's seeded random-operation driver: pseudo-random bytes decoded
// into operations on a live VelmorGauge in a window (property assignments of
// the right and of wrong types, property resets, resizes, moves to screens of
// other device pixel ratios, presses and drags, waits that let a dynamic
// needle swing), and every few operations the item's picture compared byte
// for byte with that of a VelmorGauge made afresh and given the live one's
// settings as the property system reads them back, in a window of the same
// ratio. The value's history is carried over: the fresh gauge is given the
// smallest and the largest value seen, then the value, so that its markers
// stand where the live one's do. A swung needle rests within a hundredth of
// a radian of its value, not on it: before a comparison a live gauge that
// swung has its dynamics turned off and is laid out again (both steps are in
// the operation log), which puts the needle exactly where a fresh gauge's is.
//
//   velmor-gauge-qml-fuzz-driver [--seed N] [--ops N] [--seconds S] [--every K] [--run-length N]
//
// The options are those of velmor-gauge-fuzz-driver (fuzz_input.h): run i
// uses seed N + i on a new live item; defaults --ops 600, --every 8,
// --run-length 60. On the offscreen
// platform with three screens (tests/lifetimes/screens.json) the driver
// gives them the ratios 1, 1.5 and 2 (QT_SCREEN_SCALE_FACTORS, unless set);
// with one screen the moves do nothing. With VELMOR_FUZZ_PICTURES set to a
// folder the two pictures of a difference are written there. Exit status 0
// when the pictures always agreed, 1 otherwise, 2 for a usage error.
//
// The further needles are edited through the item's needles list (added,
// set, taken off, replaced, destroyed) and copied to the fresh gauge in
// their order. staleAfterMs and peakHoldMs are left out: their pictures
// depend on the time since the last values, and the item has no clock a
// test can set (the control's driver runs them on one).
//
// Adding an operation: a function that decodes one from the bytes, and a
// line in kOperations.
#include <QGuiApplication>
#include <QImage>
#include <QJSValue>
#include <QMetaProperty>
#include <QPointF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>
#include <QTest>
#include <QVariantList>
#include <QVariantMap>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_input.h"

namespace {

// ---- Input --------------------------------------------------------------------

// The input, with the extremes of the values a program hands a property.
class Bytes : public velmor::fuzz::ByteReader {
public:
    using ByteReader::ByteReader;
    double Real() {
        static const double extremes[] = {0.0,
                                          -0.0,
                                          1e300,
                                          -1e300,
                                          DBL_MAX,
                                          -DBL_MAX,
                                          std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::quiet_NaN(),
                                          1e-300,
                                          5e-324,
                                          100.0};
        return RealOr(extremes);
    }
    int Int() {
        static const int extremes[] = {INT_MIN, INT_MAX, -1, 0, 1, 100000, 16777216, -16777216};
        return IntOr(-30, 400, 230, extremes);
    }
};

template <class... T>
std::string Cat(const T&... parts) {
    std::ostringstream s;
    s.precision(17);
    (s << ... << parts);
    return s.str();
}

std::string Show(const QVariant& v) {
    if (!v.isValid()) return "(invalid)";
    if (v.metaType().id() == QMetaType::Double) return Cat(v.toDouble());
    if (v.canConvert<QString>() && !v.toString().isEmpty()) return Cat("'", v.toString().toStdString(), "'");
    return std::string(v.typeName());
}

// ---- The rig ------------------------------------------------------------------------

const QByteArray kSource = "import QtQuick\nimport Velmor.Gauge\nVelmorGauge {}\n";
const QByteArray kNeedleSource = "import Velmor.Gauge\nGaugeNeedle {}\n";

// The live gauge in its window, and the window for the fresh ones.
struct Rig {
    QQmlEngine engine;
    QQuickWindow live, reference;
    std::unique_ptr<QQuickItem> item;
    std::vector<QMetaProperty> writable, readable;
    // The last valid value seen on the live gauge, and whether its needle
    // swung since the last comparison.
    double lastNumber = 0.0;
    bool swung = false;
    // The further needles made for the live gauge (on it or not), and their
    // writable properties.
    std::vector<std::unique_ptr<QObject>> needles;
    std::vector<QMetaProperty> needleWritable;

    // A further needle made as QML makes one.
    std::unique_ptr<QObject> MakeNeedle() {
        QQmlComponent component(&engine);
        component.setData(kNeedleSource, QUrl(QStringLiteral("file:///qml_fuzz_needle.qml")));
        std::unique_ptr<QObject> made(component.create());
        if (!made) {
            std::fprintf(stderr, "velmor-gauge-qml-fuzz-driver: %s\n", qPrintable(component.errorString()));
            std::exit(2);
        }
        QQmlEngine::setObjectOwnership(made.get(), QQmlEngine::CppOwnership);
        return made;
    }

    std::unique_ptr<QQuickItem> Make(QQuickWindow& window) {
        QQmlComponent component(&engine);
        component.setData(kSource, QUrl(QStringLiteral("file:///qml_fuzz.qml")));
        std::unique_ptr<QQuickItem> made(qobject_cast<QQuickItem*>(component.create()));
        if (!made) {
            std::fprintf(stderr, "velmor-gauge-qml-fuzz-driver: %s\n", qPrintable(component.errorString()));
            std::exit(2);
        }
        QQmlEngine::setObjectOwnership(made.get(), QQmlEngine::CppOwnership);
        made->setParentItem(window.contentItem());
        return made;
    }
};

// A window on the given screen, shown, at that screen's ratio.
void ShowOn(QQuickWindow& w, QScreen* screen) {
    if (!w.isVisible()) {
        w.resize(560, 440);
        w.show();
        if (!QTest::qWaitForWindowExposed(&w)) std::exit(2);
    }
    if (w.screen() == screen) return;
    w.setScreen(screen);
    w.setPosition(screen->geometry().topLeft() + QPoint(20, 20));
    (void)QTest::qWaitFor([&] { return w.effectiveDevicePixelRatio() == screen->devicePixelRatio(); }, 3000);
    w.resize(560, 440);  // the move kept the device pixels, not the size
}

// ---- The operations -----------------------------------------------------------------

struct Op {
    std::string name;
    std::function<void(Rig&)> apply;
};

// A value for a property of `type`: of that type mostly, of another now and then.
QVariant ValueFor(Bytes& in, QMetaType type) {
    if (in.Pick(8) == 0) {
        static const char* const texts[] = {"abc", "42", "-7.5", "1e400", "#ff0000", "true", ""};
        switch (in.Pick(6)) {
        case 0:
            return QString::fromLatin1(texts[in.Pick(static_cast<int>(std::size(texts)))]);
        case 1:
            return QVariant();
        case 2:
            return QVariantList{1, 2};
        case 3:
            return QPointF(3, 4);
        case 4:
            return in.Pick(2) == 0;
        default:
            return in.Real();
        }
    }
    switch (type.id()) {
    case QMetaType::Double:
        return in.Real();
    case QMetaType::Int:
        return in.Int();
    case QMetaType::Bool:
        return in.Pick(2) == 0;
    case QMetaType::QString: {
        static const char* const texts[] = {
            "", "50", "[u]", "Wfj", "a caption longer than the dial is wide", "\xC3\xA9t\xC3\xA9", "x"};
        return QString::fromUtf8(texts[in.Pick(static_cast<int>(std::size(texts)))]);
    }
    case QMetaType::QColor:
        if (in.Pick(10) == 0) return QColor();
        return QColor(in.U8(), in.U8(), in.U8(), in.Pick(4) == 0 ? in.U8() : 255);
    case QMetaType::QFont: {
        // Sizes up to 15: larger glyphs are drawn as outlines, which have
        // been seen to differ by a level of smoothing between two drawings.
        static const char* const families[] = {"DejaVu Sans", "DejaVu Serif", "NanumGothic", "No Such Font"};
        QFont f(QString::fromLatin1(families[in.Pick(4)]));
        f.setPointSize(in.Between(1, 15));
        f.setBold(in.Pick(2) == 0);
        f.setItalic(in.Pick(3) == 0);
        return f;
    }
    default:
        break;
    }
    if (type == QMetaType::fromType<QList<double>>()) {  // tick values
        QList<double> list;
        for (int n = in.Pick(7); n > 0; --n) list.append(in.Real());
        return QVariant::fromValue(list);
    }
    if (type == QMetaType::fromType<QVariantList>()) {  // bands: {from, to, color, name}
        QVariantList list;
        for (int n = in.Pick(5); n > 0; --n) {
            QVariantMap band{{QStringLiteral("from"), in.Real()},
                             {QStringLiteral("to"), in.Real()},
                             {QStringLiteral("color"), QColor(in.U8(), in.U8(), in.U8())},
                             {QStringLiteral("name"), QStringLiteral("b%1").arg(n)}};
            if (in.Pick(8) == 0) band.remove(QStringLiteral("to"));
            list.append(band);
        }
        return list;
    }
    // The options (flags): a mask, bits beyond the nine now and then.
    return QVariant::fromValue(in.Pick(6) == 0 ? static_cast<int>(in.U16())
                                               : static_cast<int>(in.U16() & 0x1FF))
        .value<int>();
}

Op SetPropertyOp(Bytes& in, Rig& rig) {
    const QMetaProperty p =
        rig.writable[static_cast<std::size_t>(in.Pick(static_cast<int>(rig.writable.size())))];
    QVariant v = ValueFor(in, p.metaType());
    if (p.isFlagType() && v.metaType().id() == QMetaType::Int) {
        // An int goes through the flags' own type, as QML passes it.
        QVariant flags(p.metaType(), nullptr);
        if (QMetaType::convert(v.metaType(), v.constData(), p.metaType(), flags.data())) v = flags;
    }
    return {Cat("set ", p.name(), " ", Show(v)), [p, v](Rig& r) { r.item->setProperty(p.name(), v); }};
}

Op ResetPropertyOp(Bytes& in, Rig& rig) {
    const QMetaProperty p =
        rig.writable[static_cast<std::size_t>(in.Pick(static_cast<int>(rig.writable.size())))];
    if (!p.isResettable()) return {Cat("(", p.name(), " has no reset)"), [](Rig&) {}};
    return {Cat("reset ", p.name()), [p](Rig& r) { p.reset(r.item.get()); }};
}

Op ResizeOp(Bytes& in, Rig&) {
    static const double odd[] = {0, 1, 39, 40.4, 40.6, 99.5};
    const bool plain = in.Pick(8) != 0;
    const double w = plain ? in.Between(40, 520) : odd[in.Pick(6)];
    const double h = plain ? in.Between(40, 420) : odd[in.Pick(6)];
    return {Cat("size ", w, "x", h), [w, h](Rig& r) { r.item->setSize(QSizeF(w, h)); }};
}

Op ScreenOp(Bytes& in, Rig&) {
    const int k = in.Pick(3);
    return {Cat("screen ", k), [k](Rig& r) {
                const QList<QScreen*> screens = QGuiApplication::screens();
                ShowOn(r.live, screens.at(k % screens.size()));
            }};
}

Op MouseOp(Bytes& in, Rig&) {
    static const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                              Qt::MiddleButton};
    const Qt::MouseButton b = buttons[in.Pick(4)];
    const QPoint from(in.Between(-10, 540), in.Between(-10, 430));
    const bool drag = in.Pick(2) == 0;
    const QPoint to = drag ? QPoint(in.Between(-10, 540), in.Between(-10, 430)) : from;
    const Qt::KeyboardModifiers mods = in.Pick(4) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
    return {Cat(drag ? "drag " : "click ", b, " ", from.x(), ",", from.y(), " to ", to.x(), ",", to.y()),
            [=](Rig& r) {
                QTest::mousePress(&r.live, b, mods, from);
                if (drag) QTest::mouseMove(&r.live, (from + to) / 2);
                QTest::mouseRelease(&r.live, b, mods, to);
            }};
}

Op WaitOp(Bytes& in, Rig&) {
    const int ms = in.Between(0, 40);
    return {Cat("wait ", ms, " ms"), [ms](Rig&) { QTest::qWait(ms); }};
}

// Edits of the needles list as QML makes them: a needle added with some of
// its properties set, one of a listed needle's properties set, the last one
// taken off, the list cleared, a listed needle replaced by a new one or
// destroyed (which takes it off).
QQmlListReference Listed(Rig& r) { return QQmlListReference(r.item.get(), "needles"); }

Op NeedlesOp(Bytes& in, Rig& rig) {
    const int which = in.Pick(6);
    if (which <= 1) {
        std::vector<std::pair<QMetaProperty, QVariant>> settings;
        std::string name = "needle added";
        for (const QMetaProperty& p : rig.needleWritable) {
            if (in.Pick(3) == 0) continue;
            settings.emplace_back(p, ValueFor(in, p.metaType()));
            name += Cat(" ", p.name(), " ", Show(settings.back().second));
        }
        return {name, [settings](Rig& r) {
                    r.needles.push_back(r.MakeNeedle());
                    for (const auto& [p, v] : settings) r.needles.back()->setProperty(p.name(), v);
                    Listed(r).append(r.needles.back().get());
                }};
    }
    const int i = in.Pick(17);
    switch (which) {
    case 2: {
        const QMetaProperty p = rig.needleWritable[static_cast<std::size_t>(
            in.Pick(static_cast<int>(rig.needleWritable.size())))];
        const QVariant v = ValueFor(in, p.metaType());
        return {Cat("needle ", i, " set ", p.name(), " ", Show(v)), [i, p, v](Rig& r) {
                    QQmlListReference list = Listed(r);
                    if (list.count() > 0) list.at(i % list.count())->setProperty(p.name(), v);
                }};
    }
    case 3:
        return {"needles: the last taken off", [](Rig& r) { Listed(r).removeLast(); }};
    case 4:
        return {"needles cleared", [](Rig& r) { Listed(r).clear(); }};
    default: {
        const bool destroy = in.Pick(2) == 0;
        return {Cat("needle ", i, destroy ? " destroyed" : " replaced by a new one"), [i, destroy](Rig& r) {
                    QQmlListReference list = Listed(r);
                    if (list.count() == 0) return;
                    const qsizetype k = i % list.count();
                    if (!destroy) {
                        r.needles.push_back(r.MakeNeedle());
                        list.replace(k, r.needles.back().get());
                        return;
                    }
                    QObject* gone = list.at(k);
                    std::erase_if(r.needles, [gone](const auto& n) { return n.get() == gone; });
                }};
    }
    }
}

Op ResetExtremesOp(Bytes&, Rig&) {
    return {"resetExtremes", [](Rig& r) { QMetaObject::invokeMethod(r.item.get(), "resetExtremes"); }};
}

// The operations and how often each comes (property assignments most).
const struct {
    Op (*decode)(Bytes&, Rig&);
    int weight;
} kOperations[] = {
    {SetPropertyOp, 12}, {ResetPropertyOp, 2}, {ResizeOp, 2},        {ScreenOp, 1},
    {MouseOp, 2},        {WaitOp, 2},          {ResetExtremesOp, 1}, {NeedlesOp, 2},
};

Op Decode(Bytes& in, Rig& rig) {
    int total = 0;
    for (const auto& o : kOperations) total += o.weight;
    int k = in.Pick(total);
    for (const auto& o : kOperations) {
        if (k < o.weight) return o.decode(in, rig);
        k -= o.weight;
    }
    return kOperations[0].decode(in, rig);
}

// ---- The comparison ------------------------------------------------------------------

// Equality with NaN equal to NaN, inside lists and maps too. A script value
// (a formatter) is the live gauge's own, handed on, and a list of objects
// (the needles) shows in the picture: neither is compared.
bool Same(const QVariant& a, const QVariant& b) {
    if (a.metaType() == QMetaType::fromType<QJSValue>()) return true;
    if (QByteArray(a.typeName()).startsWith("QQmlListProperty")) return true;
    if (a.metaType().id() == QMetaType::Double && b.metaType().id() == QMetaType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    if (a.metaType() == QMetaType::fromType<QList<double>>() ||
        a.metaType().id() == QMetaType::QVariantList) {
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size()) return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!Same(x[i], y[i])) return false;
        return true;
    }
    if (a.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap x = a.toMap(), y = b.toMap();
        if (x.keys() != y.keys()) return false;
        for (auto i = x.begin(); i != x.end(); ++i)
            if (!Same(i.value(), y.value(i.key()))) return false;
        return true;
    }
    return a == b;
}

double Number(QObject* o, const char* name) { return o->property(name).toDouble(); }

QImage Picture(QQuickWindow& window, const QQuickItem& item) {
    QCoreApplication::processEvents();
    const QImage all = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    const qreal r = window.effectiveDevicePixelRatio();
    const QRect area(0, 0, static_cast<int>(std::lround(item.width() * r)),
                     static_cast<int>(std::lround(item.height() * r)));
    // An empty item has no picture (and QImage::copy of an empty rectangle
    // would give the whole window, with what Qt leaves of the item's old
    // place outside it).
    const QRect part = area & all.rect();
    return part.isEmpty() ? QImage() : all.copy(part);
}

// Puts a needle that swung exactly on the value, as a fresh gauge has it:
// dynamics off, then the arc a degree shorter (or longer) and back, which
// lays the gauge out again and so re-places the needle; the markers stay.
void Settle(Rig& r, std::vector<std::string>& done) {
    QObject* g = r.item.get();
    if (g->property("dynamic").toBool()) {
        done.push_back("(settle) set dynamic false");
        g->setProperty("dynamic", false);
    }
    const int range = g->property("angleRange").toInt();
    done.push_back(Cat("(settle) set angleRange ", range > 1 ? range - 1 : range + 1, ", then ", range));
    g->setProperty("angleRange", range > 1 ? range - 1 : range + 1);
    g->setProperty("angleRange", range);
}

std::string Compare(Rig& r, std::vector<std::string>& done) {
    if (r.swung) Settle(r, done);
    r.swung = r.item->property("dynamic").toBool();
    QObject* live = r.item.get();
    ShowOn(r.reference, r.live.screen());
    // The fresh gauge's needles outlive it, as the live one's do.
    std::vector<std::unique_ptr<QObject>> freshNeedles;
    std::unique_ptr<QQuickItem> fresh = r.Make(r.reference);
    fresh->setSize(r.item->size());
    // The limits first, then everything else but the value, then the value's
    // history: the smallest value seen, a reset of the markers, the largest,
    // then the value (or the last number, then NaN).
    for (const char* name : {"minimum", "maximum"}) fresh->setProperty(name, live->property(name));
    for (const QMetaProperty& p : r.writable)
        if (std::strcmp(p.name(), "value") != 0) fresh->setProperty(p.name(), p.read(live));
    // Copies of the further needles, in the live gauge's order.
    QQmlListReference liveNeedles(live, "needles"), freshList(fresh.get(), "needles");
    for (qsizetype i = 0; i < liveNeedles.count(); ++i) {
        freshNeedles.push_back(r.MakeNeedle());
        for (const QMetaProperty& p : r.needleWritable)
            freshNeedles.back()->setProperty(p.name(), p.read(liveNeedles.at(i)));
        freshList.append(freshNeedles.back().get());
    }
    const double value = Number(live, "value");
    fresh->setProperty("value", Number(live, "minValue"));
    QMetaObject::invokeMethod(fresh.get(), "resetExtremes");
    fresh->setProperty("value", Number(live, "maxValue"));
    fresh->setProperty("value", std::isnan(value) ? r.lastNumber : value);
    if (std::isnan(value)) fresh->setProperty("value", value);
    for (const QMetaProperty& p : r.readable) {
        const QVariant a = p.read(live), b = p.read(fresh.get());
        if (!Same(a, b))
            return Cat("the fresh gauge's ", p.name(), " is ", Show(b), ", the live one's ", Show(a));
    }
    if (freshList.count() != liveNeedles.count())
        return Cat("the fresh gauge has ", freshList.count(), " further needles, the live one ",
                   liveNeedles.count());
    for (qsizetype i = 0; i < liveNeedles.count(); ++i)
        for (const QMetaProperty& p : r.needleWritable)
            if (!Same(p.read(liveNeedles.at(i)), p.read(freshList.at(i))))
                return Cat("the fresh gauge's needle ", i, " has ", p.name(), " ",
                           Show(p.read(freshList.at(i))), ", the live one's ",
                           Show(p.read(liveNeedles.at(i))));
    const QImage got = Picture(r.live, *r.item);
    const QImage want = Picture(r.reference, *fresh);
    if (got == want) return "";
    if (const char* dir = std::getenv("VELMOR_FUZZ_PICTURES"); dir && *dir) {
        got.save(QString::fromLocal8Bit(dir) + QStringLiteral("/live.png"));
        want.save(QString::fromLocal8Bit(dir) + QStringLiteral("/fresh.png"));
    }
    return Cat("the pictures differ (", got.width(), "x", got.height(), " and ", want.width(), "x",
               want.height(), ", ratio ", r.live.effectiveDevicePixelRatio(), "; value ", value, ", markers ",
               Number(live, "minValue"), " .. ", Number(live, "maxValue"), ", scale ",
               Number(live, "minimum"), " .. ", Number(live, "maximum"), ")");
}

// One run of operations on a new live gauge. Empty when the pictures always
// agreed; otherwise what differed and the operations that led there.
std::string Run(const std::vector<std::uint8_t>& bytes, std::size_t maxOps, int every, std::size_t& applied) {
    Bytes in(bytes.data(), bytes.size());
    Rig rig;
    rig.engine.addImportPath(QStringLiteral(VELMOR_QML_BUILD_DIR));
    ShowOn(rig.live, QGuiApplication::primaryScreen());
    rig.item = rig.Make(rig.live);
    const QMetaObject* needleMeta = rig.MakeNeedle()->metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < needleMeta->propertyCount(); ++i)
        if (needleMeta->property(i).isWritable()) rig.needleWritable.push_back(needleMeta->property(i));
    const QMetaObject* meta = rig.item->metaObject();
    for (int i = QQuickPaintedItem::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        rig.readable.push_back(p);
        // staleAfterMs and peakHoldMs make the picture depend on the time
        // since the last values, which a fresh gauge does not share.
        if (p.isWritable() && std::strcmp(p.name(), "staleAfterMs") != 0 &&
            std::strcmp(p.name(), "peakHoldMs") != 0)
            rig.writable.push_back(p);
    }
    std::vector<std::string> done;
    std::string result;
    std::size_t ops = 0;
    while (!in.Empty() && ops < maxOps && result.empty()) {
        const Op op = Decode(in, rig);
        done.push_back(op.name);
        op.apply(rig);
        ++ops;
        QCoreApplication::processEvents();
        if (rig.item->property("dynamic").toBool()) rig.swung = true;
        if (const double v = Number(rig.item.get(), "value"); !std::isnan(v)) rig.lastNumber = v;
        if (every > 0 && ops % static_cast<std::size_t>(every) == 0) result = Compare(rig, done);
    }
    if (result.empty()) result = Compare(rig, done);
    applied = ops;
    if (result.empty()) return result;
    result += Cat("\nafter ", done.size(), " steps:");
    for (const std::string& name : done) result += "\n  " + name;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("QT_SCREEN_SCALE_FACTORS")) setenv("QT_SCREEN_SCALE_FACTORS", "1;1.5;2", 1);
    if (!std::getenv("QT_QPA_UPDATE_IDLE_TIME")) setenv("QT_QPA_UPDATE_IDLE_TIME", "0", 1);
    const velmor::fuzz::RunOptions o = velmor::fuzz::ParseRunOptions(
        argc, argv, "velmor-gauge-qml-fuzz-driver", {.seed = 1, .ops = 600, .every = 8, .runLength = 60});
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    const velmor::fuzz::SeededResult r = velmor::fuzz::RunSeeded(
        o, [&o](const std::vector<std::uint8_t>& bytes, std::size_t maxOps, std::size_t& applied) {
            return Run(bytes, maxOps, static_cast<int>(o.every), applied);
        });
    if (!r.difference.empty()) {
        std::fprintf(stderr, "velmor-gauge-qml-fuzz-driver: run with seed %lld: %s\n", r.failedSeed,
                     r.difference.c_str());
        return 1;
    }
    std::printf(
        "velmor-gauge-qml-fuzz-driver: %lld operations in %lld runs (seeds %lld .. %lld), %.1f s: the live "
        "and the fresh gauges' pictures always agreed\n",
        r.operations, r.runs, o.seed, o.seed + r.runs - 1, r.seconds);
    return 0;
}
