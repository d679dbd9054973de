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
// reach the gauge. Its properties, enums and signals are those of
// velmor::GaugeWidget, from the one description in velmor/GaugeQt.h; the
// caption is drawn in the application's font and the background is the
// application palette's window colour, as a GaugeWidget with the defaults
// has them. QML sees the enums as Gauge.High, Gauge.ShowHub and so on.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickPaintedItem>
#include <memory>

#include "velmor/GaugeQt.h"

namespace velmor {

class GaugeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(VelmorGauge)
    VELMOR_GAUGE_QT_OBJECT(velmor::GaugeItem)

public:
    explicit GaugeItem(QQuickItem* parent = nullptr);
    ~GaugeItem() override;
    GaugeItem(const GaugeItem&) = delete;
    GaugeItem& operator=(const GaugeItem&) = delete;

    void paint(QPainter* painter) override;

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
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The painted item's node, painting what changed since its last frame.
    QSGNode* UpdatePaintedNode(QSGNode* old, UpdatePaintNodeData* data);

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

}  // namespace velmor
