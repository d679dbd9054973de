// VelmorGauge's further needles in QML: GaugeNeedle in the `needles` list,
// declared inside the item, made later with the item as parent, from an
// Instantiator; the list's operations; the picture against a GaugeWidget
// with the same needles; the lifetimes of needles and items in either order;
// settled() once per rest; bad needle values refused from QML; lists longer
// than the gauge shows refused whole.
#include <gtest/gtest.h>

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>

#include "Unt_velmorgauge.h"
#include "velmor/GaugeNeedle.h"
#include "velmor/GaugeWidget.h"
#include "warning_log.h"

using velmor::GaugeNeedle;

namespace {

// A view showing the QML `body` (a VelmorGauge with id g, 300 x 240, at the
// top left, perhaps inside an Item).
struct NeedleView {
    QQuickView view;
    std::unique_ptr<QObject> root;
    QQuickItem* gauge = nullptr;

    explicit NeedleView(const QByteArray& body) {
        view.engine()->addImportPath(QStringLiteral(VELMOR_QML_BUILD_DIR));
        QQmlComponent component(view.engine());
        component.setData("import QtQuick\nimport QtQml.Models\nimport Velmor.Gauge\n" + body + "\n",
                          QUrl(QStringLiteral("file:///needles_test.qml")));
        root.reset(component.create());
        if (!root) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        auto* item = qobject_cast<QQuickItem*>(root.get());
        gauge = item->objectName() == QLatin1String("g") ? item : item->findChild<QQuickItem*>("g");
        item->setParentItem(view.contentItem());
        view.resize(300, 240);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view)) ADD_FAILURE() << "no window";
    }
    ~NeedleView() {
        // The needles that QML made go with the objects that own them.
        root.reset();
    }
    QList<GaugeNeedle*> Needles() const {
        QList<GaugeNeedle*> out;
        const QQmlListReference list(gauge, "needles");
        for (qsizetype i = 0; i < list.count(); ++i) out << qobject_cast<GaugeNeedle*>(list.at(i));
        return out;
    }
    // The gauge's part of the window, in device pixels, as a widget's grab
    // gives them on the same screen.
    QImage Grab() {
        QCoreApplication::processEvents();
        const qreal r = view.effectiveDevicePixelRatio();
        QImage part =
            view.grabWindow()
                .convertToFormat(QImage::Format_RGB32)
                .copy(0, 0, static_cast<int>(std::lround(300 * r)), static_cast<int>(std::lround(240 * r)));
        part.setDevicePixelRatio(r);
        return part;
    }
};

QImage WidgetWith(const QList<GaugeNeedle*>& needles, double value = 0) {
    velmor::GaugeWidget w;
    w.resize(300, 240);
    w.setValue(value);
    for (const GaugeNeedle* n : needles) {
        velmor::TNeedle settings;
        settings.Value = n->value();
        settings.Color = vcl::RGB(n->color().red(), n->color().green(), n->color().blue());
        settings.Width = static_cast<int>(std::lround(n->width()));
        settings.Length = n->length();
        settings.Shape = static_cast<velmor::TNeedleShape>(static_cast<int>(n->shape()));
        w.gauge()->AddNeedle(settings);
    }
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(GaugeItemNeedles, ListedAndDeclaredNeedlesJoinInTheirOrderAndDrawAsOnTheWidget) {
    NeedleView v(R"(
VelmorGauge {
    id: gauge; objectName: "g"; width: 300; height: 240; value: 15
    needles: [
        GaugeNeedle { objectName: "first"; value: 30; color: "blue"; width: 4 },
        GaugeNeedle { objectName: "second"; value: 55; color: "red"; length: 0.7; shape: GaugeNeedle.Triangle }
    ]
    pointerShape: GaugeNeedle.Tapered
    GaugeNeedle { objectName: "third"; value: gauge.value * 4; color: "#008000"; shape: GaugeNeedle.Tapered }
})");
    ASSERT_TRUE(v.gauge);
    const QList<GaugeNeedle*> needles = v.Needles();
    ASSERT_EQ(needles.size(), 3);
    EXPECT_EQ(needles[0]->objectName(), "first");
    EXPECT_EQ(needles[1]->objectName(), "second");
    EXPECT_EQ(needles[2]->objectName(), "third");
    EXPECT_EQ(needles[2]->value(), 60.0);
    EXPECT_EQ(needles[0]->gauge(), v.gauge);
    EXPECT_EQ(v.gauge->property("pointerShape").toInt(), GaugeNeedle::Tapered);
    // The picture: a widget with the main needle tapered and the same three.
    {
        velmor::GaugeWidget w;
        w.resize(300, 240);
        w.setValue(15);
        w.setPointerShape(GaugeNeedle::Tapered);
        for (GaugeNeedle* n : needles) w.addNeedle(n);
        const QImage want = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The widget took them: back to the item.
        for (GaugeNeedle* n : needles)
            QMetaObject::invokeMethod(v.gauge, "addNeedle", Q_ARG(velmor::GaugeNeedle*, n));
        EXPECT_TRUE(v.Grab() == want);
    }
    // A binding moves its needle.
    v.gauge->setProperty("value", 20.0);
    EXPECT_EQ(v.Needles().at(2)->value(), 80.0);
}

TEST(GaugeItemNeedles, TheListsOperationsAddRemoveAndReplaceWithoutDeleting) {
    NeedleView v(R"(
Item {
    property alias gauge: g
    property list<GaugeNeedle> spare: [
        GaugeNeedle { objectName: "a"; value: 10 }, GaugeNeedle { objectName: "b"; value: 20 },
        GaugeNeedle { objectName: "c"; value: 30 }
    ]
    function setAll() { g.needles = spare }
    function setTwo() { g.needles = [spare[2], spare[0]] }
    function dropLast() { g.needles.length = g.needles.length - 1 }
    function replaceFirst() { g.needles[0] = spare[1] }
    VelmorGauge { id: g; objectName: "g"; width: 300; height: 240 }
})");
    ASSERT_TRUE(v.gauge);
    const auto names = [&] {
        QStringList out;
        for (GaugeNeedle* n : v.Needles()) out << n->objectName();
        return out.join(',');
    };
    const auto call = [&](const char* f) { ASSERT_TRUE(QMetaObject::invokeMethod(v.root.get(), f)); };
    call("setAll");
    EXPECT_EQ(names(), "a,b,c");
    call("setTwo");
    EXPECT_EQ(names(), "c,a");
    call("replaceFirst");
    EXPECT_EQ(names(), "b,a");
    call("dropLast");
    EXPECT_EQ(names(), "b");
    // The control holds the same.
    QQmlListReference spare(v.root.get(), "spare");
    ASSERT_EQ(spare.count(), 3);
    auto* a = qobject_cast<GaugeNeedle*>(spare.at(0));
    EXPECT_EQ(a->gauge(), nullptr) << "off the gauge, alive";
    EXPECT_EQ(qobject_cast<GaugeNeedle*>(spare.at(1))->gauge(), v.gauge);
}

TEST(GaugeItemNeedles, NeedlesMadeLaterWithTheItemAsParentOrByAnInstantiatorJoin) {
    NeedleView v(R"(
Item {
    property alias gauge: g
    property int needleCount: 3
    function makeOne(value) {
        return Qt.createQmlObject("import Velmor.Gauge; GaugeNeedle { value: " + value + " }", g)
    }
    VelmorGauge { id: g; objectName: "g"; width: 300; height: 240 }
    readonly property int made: inst.count
    Instantiator {
        id: inst
        model: needleCount
        delegate: GaugeNeedle { value: 10 * (index + 1) }
        onObjectAdded: function(index, object) { g.addNeedle(object) }
    }
})");
    ASSERT_TRUE(v.gauge);
    EXPECT_EQ(v.root->property("made").toInt(), 3);
    QList<GaugeNeedle*> needles = v.Needles();
    ASSERT_EQ(needles.size(), 3);
    EXPECT_EQ(needles[0]->value(), 10.0);
    EXPECT_EQ(needles[2]->value(), 30.0);
    // The model shrinks: the Instantiator destroys its objects, which leave.
    v.root->setProperty("needleCount", 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.Needles().size() == 1; }, 5000));
    // Made in JavaScript with the item as parent: joins at the next turn.
    QVariant made;
    ASSERT_TRUE(QMetaObject::invokeMethod(v.root.get(), "makeOne", Q_RETURN_ARG(QVariant, made),
                                          Q_ARG(QVariant, 77)));
    auto* js = qobject_cast<GaugeNeedle*>(made.value<QObject*>());
    ASSERT_TRUE(js);
    EXPECT_TRUE(QTest::qWaitFor([&] { return js->gauge() == v.gauge; }, 5000));
    EXPECT_EQ(v.Needles().last(), js);
    // And from C++.
    auto* cpp = new GaugeNeedle(v.gauge);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cpp->gauge() == v.gauge; }, 5000));
    EXPECT_EQ(v.Needles().size(), 3);
    // A child taken off stays off.
    QMetaObject::invokeMethod(v.gauge, "removeNeedle", Q_ARG(velmor::GaugeNeedle*, cpp));
    new QObject(v.gauge);
    QCoreApplication::processEvents();
    EXPECT_EQ(cpp->gauge(), nullptr);
}

TEST(GaugeItemNeedles, NeedlesAndItemsGoInEitherOrder) {
    // The needle first.
    {
        NeedleView v(
            R"(VelmorGauge { objectName: "g"; width: 300; height: 240; GaugeNeedle { value: 40 } })");
        ASSERT_TRUE(v.gauge);
        QSignalSpy changed(v.gauge, SIGNAL(needlesChanged()));
        delete v.Needles().at(0);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_TRUE(v.Needles().isEmpty());
        EXPECT_TRUE(v.Grab() == WidgetWith({}));
    }
    // The item first: a needle it does not own stays alive, on no gauge.
    GaugeNeedle outside;
    outside.setValue(50);
    {
        NeedleView v(
            R"(VelmorGauge { objectName: "g"; width: 300; height: 240; GaugeNeedle { value: 40 } })");
        ASSERT_TRUE(v.gauge);
        QMetaObject::invokeMethod(v.gauge, "addNeedle", Q_ARG(velmor::GaugeNeedle*, &outside));
        EXPECT_EQ(v.Needles().size(), 2);
        EXPECT_EQ(outside.gauge(), v.gauge);
    }
    EXPECT_EQ(outside.gauge(), nullptr);
    outside.setValue(60);  // nothing left to tell
}

TEST(GaugeItemNeedles, SettledComesOncePerRestAndBadNeedleValuesAreRefused) {
    NeedleView v(R"(
VelmorGauge {
    id: g; objectName: "g"; width: 300; height: 240; dynamic: true; springStiffness: 400; springDamping: 40
    property int rests: 0
    onSettled: rests++
    GaugeNeedle { objectName: "n"; value: 10; width: 3 }
})");
    ASSERT_TRUE(v.gauge);
    EXPECT_TRUE(v.gauge->property("needleSettled").toBool());
    EXPECT_EQ(v.gauge->property("springStiffness").toDouble(), 400.0);
    GaugeNeedle* n = v.Needles().at(0);
    n->setValue(90);
    EXPECT_FALSE(v.gauge->property("needleSettled").toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.gauge->property("rests").toInt() == 1; }, 10000));
    EXPECT_TRUE(v.gauge->property("needleSettled").toBool());
    QTest::qWait(100);
    EXPECT_EQ(v.gauge->property("rests").toInt(), 1);
    // Bad values from QML: the needle keeps its own.
    for (const char* bad : {"NaN", "Infinity", "-1", "1e12"}) {
        QQmlExpression(v.view.engine()->rootContext(), n, QStringLiteral("width = %1").arg(bad)).evaluate();
        EXPECT_EQ(n->width(), 3.0) << bad;
    }
    for (const char* bad : {"NaN", "Infinity", "0", "2"}) {
        QQmlExpression(v.view.engine()->rootContext(), n, QStringLiteral("length = %1").arg(bad)).evaluate();
        EXPECT_EQ(n->length(), 1.0) << bad;
    }
    for (const char* bad : {"NaN", "-Infinity", "0", "-5", "1e9"}) {
        QQmlExpression(v.view.engine()->rootContext(), v.gauge, QStringLiteral("springDamping = %1").arg(bad))
            .evaluate();
        EXPECT_EQ(v.gauge->property("springDamping").toDouble(), 40.0) << bad;
    }
}

namespace {

// `count` GaugeNeedles for a QML list, the i-th named "d<i>" at value 5 i.
QByteArray DeclaredNeedles(int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += QByteArray(i ? ",\n" : "\n") + "        GaugeNeedle { objectName: \"d" +
               QByteArray::number(i) + "\"; value: " + QByteArray::number(5 * i) + " }";
    return out;
}

// The line of the VelmorGauge in a NeedleView's body (after its imports).
int GaugeLine(const QByteArray& body) {
    const qsizetype at = body.indexOf("VelmorGauge {");
    return 3 + 1 + static_cast<int>(body.left(at).count('\n'));
}

}  // namespace

TEST(GaugeItemNeedles, ADeclaredListLongerThanTheGaugeShowsIsRefusedWhole) {
    const int most = velmor::cls_VelmorGauge::MaxNeedles;
    const struct {
        int declared;
        int kept;  // the declared list taken whole, or none of it
    } rows[] = {{most, most}, {most + 1, 0}, {most + 4, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.declared);
        const QByteArray body =
            "Item {\n    VelmorGauge {\n        objectName: \"g\"; width: 300; height: 240\n"
            "        needles: [" +
            DeclaredNeedles(row.declared) + "]\n    }\n}";
        WarningLog warnings;
        NeedleView v(body);
        ASSERT_TRUE(v.gauge);
        const QStringList said = warnings.Take();
        const QList<GaugeNeedle*> needles = v.Needles();
        ASSERT_EQ(needles.size(), row.kept);
        for (int i = 0; i < row.kept; ++i) EXPECT_EQ(needles[i]->objectName(), QStringLiteral("d%1").arg(i));
        if (row.kept == row.declared) {
            EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
        } else {
            ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
            EXPECT_TRUE(said[0].contains(QStringLiteral("needles_test.qml:%1:").arg(GaugeLine(body))))
                << said[0].toStdString();
            EXPECT_TRUE(said[0].contains(QStringLiteral("needles"))) << said[0].toStdString();
        }
        // Nor were the refused ones taken as the item's children.
        EXPECT_TRUE(v.Grab() == WidgetWith(needles));
    }
}

TEST(GaugeItemNeedles, AListFromJavaScriptLongerThanTheGaugeShowsLeavesTheNeedlesAsTheyWere) {
    const QByteArray body = R"(
Item {
    id: root
    property alias gauge: g
    property var made: []
    Component { id: maker; GaugeNeedle {} }
    // `count` new needles, the i-th at value 3 i + `from`, named "<from>.<i>".
    function make(count, from) {
        const out = []
        for (let i = 0; i < count; ++i)
            out.push(maker.createObject(root, { value: 3 * i + from, objectName: from + "." + i }))
        made = made.concat(out)
        return out
    }
    function assign(count, from) { g.needles = make(count, from) }
    function assignThenPush(count, from) { g.needles = make(count, from); g.needles.push(make(1, 99)[0]) }
    function push(from) { g.needles.push(make(1, from)[0]) }
    VelmorGauge { id: g; objectName: "g"; width: 300; height: 240; value: 20 }
})";
    const int most = velmor::cls_VelmorGauge::MaxNeedles;
    const struct {
        const char* function;
        int count;     // needles made and given
        int from;      // the first one's value
        int kept;      // how many the gauge holds afterwards
        int firstOf;   // the value its first one started with
        int warnings;  // 0 or 1
    } rows[] = {
        {"assign", 2, 1, 2, 1, 0},                 // two needles first
        {"assign", most + 1, 2, 2, 1, 1},          // refused: the two stay
        {"assign", most + 5, 2, 2, 1, 1},          // still one warning
        {"assign", most, 4, most, 4, 0},           // taken whole
        {"push", 1, 5, most, 4, 1},                // a 17th refused alone
        {"assign", 0, 6, 0, 0, 0},                 // emptied
        {"assignThenPush", most, 7, most, 7, 1},   // the list stays, the push is refused
        {"assign", 3, 8, 3, 8, 0},                 // taken
        {"assignThenPush", most + 1, 9, 4, 8, 1},  // refused; the push after it is no part of it
    };
    WarningLog warnings;
    NeedleView v(body);
    ASSERT_TRUE(v.gauge);
    const int line = GaugeLine(body);
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.function) + " " + std::to_string(row.count) + " from " +
                     std::to_string(row.from));
        const QList<GaugeNeedle*> before = v.Needles();
        bool called = false;
        if (QByteArray(row.function) == "push")
            called = QMetaObject::invokeMethod(v.root.get(), row.function, Q_ARG(QVariant, row.from));
        else
            called = QMetaObject::invokeMethod(v.root.get(), row.function, Q_ARG(QVariant, row.count),
                                               Q_ARG(QVariant, row.from));
        ASSERT_TRUE(called);
        QCoreApplication::processEvents();
        const QStringList said = warnings.Take();
        ASSERT_EQ(said.size(), row.warnings) << said.join('\n').toStdString();
        for (const QString& w : said)
            EXPECT_TRUE(w.contains(QStringLiteral("needles_test.qml:%1:").arg(line))) << w.toStdString();
        const QList<GaugeNeedle*> needles = v.Needles();
        ASSERT_EQ(needles.size(), row.kept);
        if (row.kept == 0) continue;
        EXPECT_EQ(needles[0]->objectName(), QStringLiteral("%1.0").arg(row.firstOf));
        for (int i = 0; i < row.kept; ++i) {
            EXPECT_EQ(needles[i]->gauge(), v.gauge) << i;
            if (needles[i]->objectName().startsWith(QStringLiteral("%1.").arg(row.firstOf))) {
                EXPECT_EQ(needles[i]->value(), 3.0 * i + row.firstOf) << i;
            } else {
                EXPECT_EQ(needles[i]->objectName(), "99.0") << i;  // pushed
            }
        }
        // Refused: the very needles from before, in their order.
        if (row.firstOf != row.from) {
            EXPECT_EQ(needles.mid(0, before.size()), before);
        }
    }
    // What it shows is what it holds, and every needle it left is free.
    EXPECT_TRUE(v.Grab() == WidgetWith(v.Needles(), 20));
    for (const QVariant& m : v.root->property("made").toList()) {
        auto* n = qobject_cast<GaugeNeedle*>(m.value<QObject*>());
        ASSERT_TRUE(n);
        if (!v.Needles().contains(n)) {
            EXPECT_EQ(n->gauge(), nullptr) << n->objectName().toStdString();
        }
    }
}

TEST(GaugeItemNeedles, ARefusedListGivesTheNeedlesItTookFromAnotherGaugeBack) {
    // g holds three needles; taker is given lists that take some of them.
    const QByteArray body = R"(
Item {
    id: root
    Component { id: maker; GaugeNeedle {} }
    function find(name) {
        for (let i = 0; i < g.needles.length; ++i)
            if (g.needles[i].objectName === name) return g.needles[i]
        return null
    }
    // taker's list: g's needles of `names`, then `extra` new ones.
    function take(names, extra) {
        const list = names.map(find)
        for (let i = 0; i < extra; ++i) list.push(maker.createObject(root, { value: 50 + i }))
        taker.needles = list
    }
    VelmorGauge {
        id: g; objectName: "g"; width: 300; height: 240; value: 20
        needles: [GaugeNeedle { objectName: "o0"; value: 10; color: "red" },
                  GaugeNeedle { objectName: "o1"; value: 40; color: "blue"; width: 5 },
                  GaugeNeedle { objectName: "o2"; value: 70; color: "green"; shape: GaugeNeedle.Triangle }]
    }
    VelmorGauge {
        id: taker; objectName: "taker"; y: 300; width: 300; height: 240
        needles: [GaugeNeedle { objectName: "t0"; value: 5 }]
    }
})";
    const int most = velmor::cls_VelmorGauge::MaxNeedles;
    const struct {
        QStringList names;
        int extra;
        QStringList source;  // g's needles afterwards
        QStringList taken;   // taker's needles afterwards (names; new ones are "")
        int warnings;
    } rows[] = {
        {{"o1"}, most, {"o0", "o1", "o2"}, {"t0"}, 1},            // one taken, then refused
        {{"o2", "o0"}, most - 1, {"o0", "o1", "o2"}, {"t0"}, 1},  // two out of order
        {{"o1"}, 0, {"o0", "o2"}, {"o1"}, 0},                     // taken: it moves
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.names.join(',').toStdString() + " + " + std::to_string(row.extra));
        WarningLog warnings;
        NeedleView v(body);
        ASSERT_TRUE(v.gauge);
        auto* taker = v.root->findChild<QQuickItem*>("taker");
        ASSERT_TRUE(taker);
        const QImage before = v.Grab();
        warnings.Take();
        ASSERT_TRUE(QMetaObject::invokeMethod(v.root.get(), "take", Q_ARG(QVariant, QVariant(row.names)),
                                              Q_ARG(QVariant, row.extra)));
        QCoreApplication::processEvents();
        EXPECT_EQ(warnings.Take().size(), row.warnings);
        QStringList source;
        for (GaugeNeedle* n : v.Needles()) {
            source << n->objectName();
            EXPECT_EQ(n->gauge(), v.gauge) << n->objectName().toStdString();
        }
        EXPECT_EQ(source.join(u',').toStdString(), row.source.join(u',').toStdString());
        QStringList taken;
        const QQmlListReference list(taker, "needles");
        for (qsizetype i = 0; i < list.count(); ++i) {
            auto* n = qobject_cast<GaugeNeedle*>(list.at(i));
            taken << n->objectName();
            EXPECT_EQ(n->gauge(), taker);
        }
        EXPECT_EQ(taken.join(u',').toStdString(), row.taken.join(u',').toStdString());
        // g shows what it holds; refused, the very picture from before.
        const QImage after = v.Grab();
        EXPECT_TRUE(after == WidgetWith(v.Needles(), 20));
        if (row.warnings > 0) {
            EXPECT_TRUE(after == before);
        }
    }
}
