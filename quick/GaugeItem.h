// VelmorGauge, the gauge as a Qt Quick item (QML module Velmor.Gauge,
// registered by GaugePlugin.cpp).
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
// reach the gauge.
#pragma once

#include <QQuickPaintedItem>
#include <QRect>
#include <QRegion>
#include <QString>
#include <memory>

namespace vcl {
class TOffscreenHost;
}

namespace velmor {

class cls_VelmorGauge;

class GaugeItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(bool antiAliased READ antiAliased WRITE setAntiAliased NOTIFY antiAliasedChanged)

public:
    explicit GaugeItem(QQuickItem* parent = nullptr);
    ~GaugeItem() override;
    GaugeItem(const GaugeItem&) = delete;
    GaugeItem& operator=(const GaugeItem&) = delete;

    double value() const;
    void setValue(double v);
    QString caption() const;
    void setCaption(const QString& v);
    bool antiAliased() const;
    void setAntiAliased(bool v);

    void paint(QPainter* painter) override;

signals:
    void valueChanged(double value);
    void captionChanged(const QString& caption);
    void antiAliasedChanged(bool antiAliased);
    // A left press on the dial: the value and the angle (whole degrees) of
    // the pressed point about the dial's centre.
    void clicked(double value, int angleDegrees);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The control this item shows.
    cls_VelmorGauge& velmorGauge() const { return *gauge_; }
    // Takes the window's device pixel ratio.
    void FollowWindowRatio();

    std::unique_ptr<vcl::TOffscreenHost> host_;
    cls_VelmorGauge* gauge_ = nullptr;  // owned by host_
    // What the host composed since the last frame took it, in the picture's
    // device pixels (read by the scene graph while this thread waits).
    QRegion changed_;
    // The window's OpenGL cannot hold the texture of our own: paint.
    bool paintOnly_ = false;
};

}  // namespace velmor
