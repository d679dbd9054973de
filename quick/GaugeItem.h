// VelmorGauge, the gauge as a Qt Quick item (QML module Velmor.Gauge; the
// QML_NAMED_ELEMENT mark below gives the module's registration and its
// .qmltypes, see quick/CMakeLists.txt).
//
// The item holds one control tree of its own: an offscreen host, with the
// gauge filling it. The gauge draws as it always does; the host composes its
// picture at the window's device pixel ratio and reports the changed parts,
// and the item brings exactly those into its texture: on OpenGL it keeps a
// texture of its own and uploads only the changed parts; on the other back
// ends it paints them into the texture that Qt Quick keeps for a painted item
// (the software back end paints only them; the others upload the texture
// whole). Nothing is drawn when nothing changed, and no widget stands behind
// the item.
//
// The item's size is the gauge's size (at least the gauge's smallest, 40 x
// 40; the implicit size is the gauge's default); mouse presses on the item
// reach the gauge (and a drag that began on the arc of an interactive gauge
// moves its setpoint). While interactive, the item takes the active focus on
// a press and by tab (activeFocusOnTab; as it was before when interactive
// goes off, when the item also lets the focus go), and its keys and wheel
// move the setpoint as GaugeWidget's do. Its properties, enums and signals
// are those of velmor::GaugeWidget, from the one description in
// velmor/GaugeQt.h, with `locale` and `valueText` (the widget's locale() and
// valueText()) besides; the caption is drawn in the application's font, the
// colours the program does not set come from the application's palette
// (followed when it changes, QGuiApplication::setPalette; the Disabled group
// while the item is disabled) and the numbers follow the application's
// default locale, as a GaugeWidget with the defaults has them. QML sees the
// enums as VelmorGauge.High, VelmorGauge.ShowHub ... and as Gauge.High and so
// on. One change of the picture brings one frame.
//
// Further needles (GaugeNeedle, velmor/GaugeNeedle.h): the list property
// `needles` (needles: [GaugeNeedle { value: 3 }], in its order), and every
// GaugeNeedle whose parent is the item and that is on no gauge joins it:
// those declared inside the item, after the listed ones, and those made or
// reparented to it later (new GaugeNeedle(item), Qt.createQmlObject with the
// item as parent), at the next turn of the event loop. A Repeater makes
// items only; for a model's needles an Instantiator with a GaugeNeedle
// delegate calls addNeedle(object) from onObjectAdded (its objects leave
// the gauge when it destroys them). Changing the list leaves the needles
// alive: the item never deletes a needle.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QJSValue>
#include <QLocale>
#include <QQmlListProperty>
#include <QQuickPaintedItem>
#include <QString>
#include <memory>

#include "velmor/GaugeNeedle.h"
#include "velmor/GaugeQt.h"

namespace velmor {

class GaugeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(VelmorGauge)
    VELMOR_GAUGE_QT_OBJECT(velmor::GaugeItem)
    // The locale of the dial's numbers (their decimal and group separators)
    // and of valueText. Default: the application's default locale (QLocale()),
    // followed when the application is told of a new one (a LocaleChange
    // event, as after QLocale::setDefault or a change of the system's);
    // setting it stops that, resetting it starts it again.
    Q_PROPERTY(QLocale locale READ locale WRITE setLocale RESET resetLocale NOTIFY localeChanged FINAL)
    // The value in the item's locale, up to 15 significant digits, through
    // valueTextFormat; empty while there is no value.
    Q_PROPERTY(QString valueText READ valueText NOTIFY valueTextChanged FINAL)
    // QML's side of setTickLabelFormatter: a JavaScript function called with
    // a tick's value that returns its label's text (undefined or null: none).
    // A call that throws or returns no string gets that label the format's
    // text, with one QML warning per function assigned; a value that is no
    // function is refused with a warning.
    Q_PROPERTY(QJSValue tickLabelFormatter READ tickLabelFormatter WRITE setTickLabelFormatter NOTIFY
                   tickLabelFormatterChanged FINAL)
    // QML's side of setValueTextFormatter: a JavaScript function called with
    // the value that returns the value text (valueText, the accessible value
    // text and the readout; undefined or null: none). A call that throws or
    // returns no string gets the format's text, with one QML warning per
    // function assigned; a value that is no function is refused with a
    // warning.
    Q_PROPERTY(QJSValue valueTextFormatter READ valueTextFormatter WRITE setValueTextFormatter NOTIFY
                   valueTextFormatterChanged FINAL)
    // The further needles, in the gauge's order.
    Q_PROPERTY(QQmlListProperty<velmor::GaugeNeedle> needles READ needleList NOTIFY needlesChanged FINAL)
    // What lies around the dial: an invalid colour (the default, and what the
    // reset gives) for the look's own, the control's picture whole; a valid
    // colour fills the item outside the dial's disc (its band ring included,
    // the edge anti-aliased), and "transparent" or a colour with alpha lets
    // what lies under the item show there.
    Q_PROPERTY(QColor background READ background WRITE setBackground RESET resetBackground NOTIFY
                   backgroundChanged FINAL)

public:
    explicit GaugeItem(QQuickItem* parent = nullptr);
    ~GaugeItem() override;
    GaugeItem(const GaugeItem&) = delete;
    GaugeItem& operator=(const GaugeItem&) = delete;

    void paint(QPainter* painter) override;

    QLocale locale() const;
    QString valueText() const;
    QJSValue tickLabelFormatter() const;
    void setTickLabelFormatter(const QJSValue& formatter);
    QJSValue valueTextFormatter() const;
    void setValueTextFormatter(const QJSValue& formatter);
    QQmlListProperty<GaugeNeedle> needleList();
    QColor background() const;

public Q_SLOTS:
    void setLocale(const QLocale& locale);
    void resetLocale();
    void setBackground(const QColor& color);
    void resetBackground();

Q_SIGNALS:
    void localeChanged(const QLocale& locale);
    void valueTextChanged(const QString& valueText);
    void tickLabelFormatterChanged();
    void valueTextFormatterChanged();
    void backgroundChanged(const QColor& background);

public:
protected:
    // Between the two, while QML gives the item its declared properties,
    // they are kept aside; componentComplete applies them in one batch and
    // an order of its own (limits, bands, the rest, value, dynamic), so the
    // order in which QML assigns them does not matter.
    void classBegin() override;
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // While interactive: the setpoint's keys and wheel (GaugeQt::Face::UserKey
    // and UserWheel); the rest, and all of them otherwise, go on to the parent.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // A GaugeNeedle given the item as its parent joins it.
    void childEvent(QChildEvent* event) override;

private:
    // Gives the control the item's locale; signals what that changed.
    void FollowLocale();
    // Gives the colours the program never set the application's palette
    // (its Disabled group while the item is disabled); signals what that
    // changed and redraws at once.
    void FollowPalette();
    // Emits valueTextChanged if valueText changed since it last did.
    void NoteValueText();
    // Adds the children that are needles on no gauge (all of them, or those
    // added since the last call).
    void AdoptNeedles(bool all);
    // The `needles` list's clear and append, through the list read with the
    // given mark: a list given whole is taken or refused whole (see
    // Private::Assignment).
    void ClearListedNeedles(const void* mark);
    void AppendListedNeedle(const void* mark, GaugeNeedle* needle);
    // Remembers the needles of the other gauge `needle` is on before the
    // list being given takes it, once per gauge.
    void NoteTakenFrom(const GaugeNeedle& needle);
    // A refused list gives the needles it took back to their gauges, in
    // their order there.
    void GiveTakenNeedlesBack();
    // Ends a list being given when a list read with another mark changes.
    void ListChangedBy(const void* mark);
    // Keeps the needles aside as a list begins to be given; forgets them.
    void OpenNeedleAssignment(const void* mark);
    void EndNeedleAssignment();
    // The painted item's node, painting what changed since its last frame.
    QSGNode* UpdatePaintedNode(QSGNode* old, UpdatePaintNodeData* data);
    // Takes a new background: how the item paints, and the whole picture again.
    void BackgroundChanged();
    // Paints the whole picture again at the next frame, the background
    // around the dial's disc as it is now.
    void PaintWholeAgain();

    struct Private;
    std::unique_ptr<Private> d;
};

// The item's enums under the name Gauge too (Gauge.High, Gauge.ShowHub ...):
// a name of enums alone, whose enums are those of GaugeItem.
namespace GaugeEnums {
Q_NAMESPACE
QML_NAMED_ELEMENT(Gauge)
QML_NAMESPACE_EXTENDED(velmor::GaugeItem)
}  // namespace GaugeEnums

// GaugeNeedle (velmor/GaugeNeedle.h, in the Qt face's library) as a QML type
// of the module.
struct GaugeNeedleForeign {
    Q_GADGET
    QML_FOREIGN(velmor::GaugeNeedle)
    QML_NAMED_ELEMENT(GaugeNeedle)
};

}  // namespace velmor
