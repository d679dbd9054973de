/// \class velmor::GaugeWidget velmor/GaugeWidget.h
/// velmor::GaugeWidget: the dial gauge as a Qt widget. It owns one
/// cls_VelmorGauge that fills it and follows its size; gauge() gives full
/// access to that control.
///
/// Properties (Q_PROPERTY ... FINAL, camelCase, QColor/QString/QFont; setters
/// and reset functions are public slots, every property has a NOTIFY signal
/// nameChanged(value) and a RESET function resetName() back to its default):
/// value, minimum, maximum (the full-scale limits), lowBand, highBand,
/// caption, precision, angleMin, angleRange, angleExceed (degrees),
/// antiAliased, dynamic (the damped needle), numMainTicks, numSubTicks,
/// lengthMainTicks, lengthSubTicks, bandThickness, pointerWidth, hubRadius,
/// the nine colours (bodyColor, displayColor, ticksColor, pointerColor,
/// hubColor, borderColor, lowBandColor, midBandColor, highBandColor),
/// ticksFont, options, the scale's scaleType, reversed, tickValues, bands
/// (a list of maps {from, to, color, name}; bandList() and setBandList() as
/// structs), the labels' tickLabelFormat, tickLabelNotation, valueTextFormat,
/// avoidLabelCollisions and fontsFollowSize, the preset look (Classic,
/// Modern, the default, or Flat: it fills in what the program never set, in
/// any order), the needles'
/// pointerShape (velmor::GaugeNeedle::Shape), springStiffness and
/// springDamping (the damped needles' spring), the setpoint's setpoint (NaN
/// for none), setpointColor, interactive, setpointStep, setpointMinimum and
/// setpointMaximum (the scale's ends until set), the readout's
/// readoutVisible, readoutPlace (UnderHub, DialCentre) and readoutUnits;
/// read-only currentBand (NOTIFY
/// bandChanged), currentBandIndex (NOTIFY bandIndexChanged),
/// currentBandName, validValue, maxValue, minValue, needleSettled (NOTIFY
/// needleSettledChanged). The caption is drawn in the widget's own font.
/// setTickLabelFormatter() gives the tick labels' texts from a function;
/// angleForValue(), valueForAngle(), pointForValue() and tickLabels() say
/// where things are.
/// velmor/GaugeQt.h gives the defaults and the rules every setter keeps.
///
/// The order in which properties are set does not matter (a form or a list
/// of setters gives the same gauge in any order): a minimum at or above the
/// maximum moves the maximum up, a maximum at or below the minimum moves the
/// minimum down (as QAbstractSlider does, by the smallest span the control
/// takes), the bands stay as set, and currentBand is the value's band between
/// the bands as they are now, with bandChanged whenever it changes. Otherwise
/// a value the control refuses leaves every property as it was and signals
/// nothing, an unchanged value signals nothing, and a change signals each
/// property it changed once. value reads NaN while the gauge shows no value.
///
/// The enums are the widget's own: velmor::GaugeWidget::Band (Low, Mid, High)
/// and the flags velmor::GaugeWidget::Options of velmor::GaugeWidget::Option
/// (ShowMainTicks, ShowSubTicks, ShowTickNumbers, ShowLowBand, ShowMidBand,
/// ShowHighBand, ShowMinMax, ShowHub, ShowCaption, AllOptions), as Designer,
/// uic and qDebug write them.
///
/// Colours the program never set (or reset) follow the widget's palette. In
/// the looks Modern and Flat the face is the palette's Base, the text and
/// ticks its Text, the needle and hub its Highlight (each held to a readable
/// contrast), the bands a green, amber and red for a light or a dark face. In
/// Classic: the face (displayColor) Midlight, the frame around it (bodyColor) Window, the
/// ticks, numbers, caption and needle WindowText, the hub and borderColor
/// Mid; the band colours keep the control's green, yellow and red. A palette
/// or style change redraws at once. A style sheet's background (a colour, a
/// gradient, an image, a border) is drawn by the style around the dial: around
/// the face where the look leaves a frame round it (Classic), around the
/// dial's circle where the face fills the widget (Modern, Flat); the face
/// keeps the colour of the palette underneath the sheet (the nearest parent's
/// that no style sheet changed, or the application's). A disabled gauge is
/// drawn greyed: the palette's Disabled group, and the colours without a role
/// or set by the program blended half-way towards the face.
///
/// Signals besides the NOTIFY ones: bandChanged(velmor::GaugeWidget::Band),
/// exceeding(double value) for each value outside the scale, clicked(double
/// value, int angleDegrees) for a left press (the scale value and angle under
/// the pointer), settled() each time the needles come to rest after a motion,
/// setpointEdited(double) for each change of the setpoint that the user made
/// (after its setpointChanged, which comes for the program's changes too) and
/// setpointEditingFinished() when the user's edit ends (the mouse button's or
/// the key's release, each turn of the wheel).
/// Slot resetExtremes() restarts the max/min markers.
///
/// Further needles (velmor::GaugeNeedle, up to 16): addNeedle(),
/// removeNeedle(), needles(), clearNeedles() and needlesChanged(). The widget
/// shows a needle while it is added and never deletes it; its destruction
/// leaves the needles alive, on no gauge.
///
/// The dial's numbers and the tooltip use the widget's locale() (its decimal
/// and group separators) and follow a change of it. The tooltip shows the
/// value unless a tooltip was set with setToolTip. Accessibility: a dial with
/// the value's range (read-only), named by accessibleName() or else the
/// caption and described by its band; keyboard focus is off by default
/// (setFocusPolicy(Qt::TabFocus) turns it on). The size policy is Expanding
/// both ways.
///
/// With interactive on, the user moves the setpoint: a press on the arc puts
/// it there and a drag moves it along; Up and Right step it up by
/// setpointStep, Down and Left down (on a reversed scale Right down and Left
/// up, the way the marker moves round the dial), Page Up and Page Down ten
/// steps, Home
/// and End to its minimum and maximum; the wheel one step per notch. The
/// focus policy is then Qt::StrongFocus (click and tab), and the one before
/// again when interactive goes off. Keys and wheel events the gauge does not
/// take (not interactive, no setpoint) go to the parent. For assistive
/// technology the dial's value is then the setpoint (settable, one value
/// change event per change) and its description names the measured value.
#pragma once

#include <QWidget>
#include <memory>

#include "Unt_velmorgauge.h"
#include "velmor/GaugeQt.h"
#include "velmor/widgets_export.h"

namespace velmor {

class VELMOR_WIDGETS_API GaugeWidget : public QWidget {
    Q_OBJECT
    VELMOR_GAUGE_QT_OBJECT(velmor::GaugeWidget)

public:
    /// A gauge with the control's defaults and the colours of the widget's
    /// palette, in `parent`.
    explicit GaugeWidget(QWidget* parent = nullptr);
    /// Deletes the control with the widget.
    ~GaugeWidget() override;
    /// Not copyable, as QObjects are not.
    ///@{
    GaugeWidget(const GaugeWidget&) = delete;
    GaugeWidget& operator=(const GaugeWidget&) = delete;
    ///@}

    /// The control itself. Changes made on it directly are shown at once but
    /// signal only through its events (bandChanged, exceeding, clicked); the
    /// widget uses the control's OnChangingBand, OnExceeding and OnMouseDown.
    /// A colour set on it directly counts as set by the program from the
    /// next palette change on. Until the widget is first polished, shown or
    /// resized the control draws nothing (an unshown widget's settings cost
    /// no drawing); asking for the control ends that wait at once.
    cls_VelmorGauge* gauge() const;

    /// Room for the arc, its ticks, numbers and hub at the current settings,
    /// from the control's own layout (cls_VelmorGauge::NeededRadius and
    /// SizeForRadius): the minimum keeps the numbers clear of the hub (and,
    /// with avoidLabelCollisions, the fit keeps them apart); the preferred
    /// size is twice that radius, or more where the labels would meet there.
    /// The labels are measured in the font drawn at the size found: the ticks
    /// font as set, or as it grows with the dial under fontsFollowSize (the
    /// default look).
    ///@{
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    ///@}

    /// The value as the default tooltip shows it: the decimal separator of
    /// the widget's locale(), up to 15 significant digits, through
    /// valueTextFormat; empty while there is no value.
    QString valueText() const;

protected:
    /// The widget's font becomes the caption's; a new palette, style or
    /// enabled state redraws the colours, a new locale the numbers.
    void changeEvent(QEvent* e) override;
    /// While interactive (and a setpoint is set) the keys and the wheel move
    /// the setpoint (GaugeQt::Face::UserKey and UserWheel); otherwise they
    /// go to the parent as QWidget passes them on.
    ///@{
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    ///@}

private:
    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace velmor
