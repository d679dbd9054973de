// GaugeNeedle: a further needle's properties, checked as the control checks
// them, and shown on its gauge through the gauge's Face.
#include "velmor/GaugeNeedle.h"

#include <cmath>

#include "velmor/GaugeQt.h"

namespace velmor {

namespace {
// The control's limit on lengths in pixels.
constexpr qreal kMaxWidth = 16777215.0;
}  // namespace

GaugeNeedle::GaugeNeedle(QObject* parent) : QObject(parent) {}

// Tells the face before the members and the QObject base are torn down, so the pointer it receives
// still has its fields.
GaugeNeedle::~GaugeNeedle() {
    if (face_) face_->NeedleDestroyed(this);
}

QObject* GaugeNeedle::gauge() const { return gauge_; }

// With no face the new value just stays in its field.
void GaugeNeedle::Show() {
    if (face_) face_->NeedleChanged(this);
}

// The field is stored and the face told before the signal, so a slot already reads the new value.
void GaugeNeedle::setValue(double value) {
    if (GaugeQt::Same(value, value_)) return;
    value_ = value;
    Show();
    Q_EMIT valueChanged(value);
}

// Alpha is dropped before comparing, so half-transparent red on an opaque red needle changes
// nothing and emits nothing.
void GaugeNeedle::setColor(const QColor& color) {
    if (!color.isValid()) return;
    const QColor rgb = color.toRgb();
    const QColor opaque(rgb.red(), rgb.green(), rgb.blue());
    if (opaque == color_) return;
    color_ = opaque;
    Show();
    Q_EMIT colorChanged(opaque);
}

// Zero is accepted. NaN would pass every comparison here, hence the isfinite test.
void GaugeNeedle::setWidth(qreal width) {
    if (!std::isfinite(width) || width < 0.0 || width > kMaxWidth || width == width_) return;
    width_ = width;
    Show();
    Q_EMIT widthChanged(width);
}

void GaugeNeedle::setLength(double length) {
    if (!std::isfinite(length) || !(length > 0.0) || length > 1.0 || length == length_) return;
    length_ = length;
    Show();
    Q_EMIT lengthChanged(length);
}

// The range test relies on Line being the lowest enumerator and Triangle the highest.
void GaugeNeedle::setShape(Shape shape) {
    const int s = static_cast<int>(shape);
    if (s < Line || s > Triangle || shape == shape_) return;
    shape_ = shape;
    Show();
    Q_EMIT shapeChanged(shape);
}

}  // namespace velmor
