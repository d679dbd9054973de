/// \class velmor::GaugeNeedle velmor/GaugeNeedle.h
/// velmor::GaugeNeedle: a further needle of a gauge (velmor::GaugeWidget or
/// the QML type `VelmorGauge`), drawn under the main needle. It has its own
/// value, colour, width, length and shape and, while the gauge's `dynamic`
/// is on, swings to a new value on its own damped spring (the gauge's
/// springStiffness and springDamping).
///
/// A needle belongs to one gauge at most: the gauge's addNeedle() takes it
/// (up to 16 per gauge; the 17th is refused with a warning), and adding it
/// to another gauge moves it there, as QLayout::addWidget moves a widget.
/// removeNeedle() or the needle's destruction takes it off its gauge; the
/// gauge's destruction leaves it alive and on no gauge. The gauge never
/// deletes a needle: whoever made it owns it (a parent, the QML engine).
/// A needle on no gauge keeps its properties and shows them when it joins
/// one.
///
/// The properties refuse what the gauge cannot draw, leaving the needle as
/// it was and signalling nothing: an invalid colour, a width that is not
/// finite, below 0 or beyond 16 777 215 pixels, a length that is not finite or outside
/// 0 < length <= 1, an unknown shape. A NaN value hides the needle.
#pragma once

#include <QColor>
#include <QObject>

#include "velmor/gaugeqt_export.h"

namespace velmor {

namespace GaugeQt {
class Face;
}  // namespace GaugeQt

class VELMOR_GAUGEQT_API GaugeNeedle : public QObject {
    Q_OBJECT
    /// The value the needle shows on its gauge's scale. Default 0; any
    /// number, NaN hides the needle; beyond the scale it is held at the end
    /// stops.
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged FINAL)
    /// The needle's colour. Default black; an invalid colour is refused,
    /// alpha is dropped.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged FINAL)
    /// The needle's width in pixels. Default 2; finite, 0 to 16 777 215;
    /// drawn rounded to whole pixels.
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged FINAL)
    /// The needle's length as a share of the dial's radius. Default 1;
    /// 0 < length <= 1.
    Q_PROPERTY(double length READ length WRITE setLength NOTIFY lengthChanged FINAL)
    /// The needle's shape. Default Line.
    Q_PROPERTY(Shape shape READ shape WRITE setShape NOTIFY shapeChanged FINAL)

public:
    /// How a needle is drawn from the hub towards the dial's edge; the shape
    /// of the further needles and of a gauge's main needle (its
    /// pointerShape).
    enum Shape : int {
        Line,     ///< a line of its width with round ends
        Tapered,  ///< a bar of its width at the root, a quarter of it at the tip
        Triangle  ///< a triangle on a base of its width at the root
    };
    Q_ENUM(Shape)

    /// A needle on no gauge, with the defaults, in `parent`.
    explicit GaugeNeedle(QObject* parent = nullptr);
    /// Takes the needle off its gauge.
    ~GaugeNeedle() override;
    /// Not copyable, as QObjects are not.
    ///@{
    GaugeNeedle(const GaugeNeedle&) = delete;
    GaugeNeedle& operator=(const GaugeNeedle&) = delete;
    ///@}

    /// The properties' getters.
    ///@{
    double value() const { return value_; }
    QColor color() const { return color_; }
    qreal width() const { return width_; }
    double length() const { return length_; }
    Shape shape() const { return shape_; }
    ///@}

    /// The gauge the needle is on (a velmor::GaugeWidget or a QML
    /// `VelmorGauge`), or nullptr.
    QObject* gauge() const;

public Q_SLOTS:
    /// The properties' setters; a refused or unchanged value changes and
    /// signals nothing.
    ///@{
    void setValue(double value);
    void setColor(const QColor& color);
    void setWidth(qreal width);
    void setLength(double length);
    void setShape(velmor::GaugeNeedle::Shape shape);
    ///@}

Q_SIGNALS:
    /// The properties' NOTIFY signals, with the new value.
    ///@{
    void valueChanged(double value);
    void colorChanged(const QColor& color);
    void widthChanged(qreal width);
    void lengthChanged(double length);
    void shapeChanged(velmor::GaugeNeedle::Shape shape);
    ///@}
    /// The needle joined a gauge or left it (gauge() tells which).
    void gaugeChanged();

private:
    friend class GaugeQt::Face;
    // Shows the needle's properties on its gauge, if any.
    void Show();

    double value_ = 0.0;
    QColor color_{0, 0, 0};
    qreal width_ = 2.0;
    double length_ = 1.0;
    Shape shape_ = Line;
    GaugeQt::Face* face_ = nullptr;  // the gauge's Qt side, while on one
    QObject* gauge_ = nullptr;       // the gauge's Qt object, while on one
};

}  // namespace velmor
