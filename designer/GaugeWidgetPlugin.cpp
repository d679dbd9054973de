/*
 * Describes the gauge to Qt Designer and builds instances for its forms. Designer reads the
 * descriptive strings and the icon for its widget box, then creates each gauge through the factory
 * method, starting from the XML given here. The only state is a flag set on initialization.
 */
#include "GaugeWidgetPlugin.h"

#include <QIcon>
#include <QPixmap>

#include "velmor/GaugeWidget.h"

namespace velmor {

GaugeWidgetPlugin::GaugeWidgetPlugin(QObject* parent) : QObject(parent) {}

// Must equal the class attribute in domXml(), namespace included, or Designer can't match the XML
// to this plugin.
QString GaugeWidgetPlugin::name() const { return QStringLiteral("velmor::GaugeWidget"); }

QString GaugeWidgetPlugin::group() const { return QStringLiteral("Velmor"); }

QString GaugeWidgetPlugin::toolTip() const { return QStringLiteral("Velmor dial gauge"); }

QString GaugeWidgetPlugin::whatsThis() const {
    return QStringLiteral(
        "A dial gauge: a circular scale with ticks, numbers, three coloured bands, a caption and a needle "
        "that jumps to its value or swings there.");
}

QString GaugeWidgetPlugin::includeFile() const { return QStringLiteral("velmor/GaugeWidget.h"); }

QIcon GaugeWidgetPlugin::icon() const {
    // The gauge's own picture, as small as the widget box shows it.
    GaugeWidget gauge;
    gauge.setOptions(GaugeWidget::ShowLowBand | GaugeWidget::ShowMidBand | GaugeWidget::ShowHighBand |
                     GaugeWidget::ShowHub | GaugeWidget::ShowMainTicks);
    gauge.setNumMainTicks(4);
    gauge.setLengthMainTicks(8);
    gauge.setBandThickness(6);
    gauge.setPointerWidth(3);
    gauge.setValue(65);
    gauge.setAntiAliased(true);
    // The control's defaults of 10 each for margin and padding would take 40 of the 64 pixels
    // across; 0 and 2 take 4.
    gauge.gauge()->set_Margin(0);
    gauge.gauge()->set_Padding(2);
    gauge.resize(64, 64);
    // grab() renders the unshown widget at its current size, so resize() must come first; the icon
    // keeps the pixels after the local gauge is destroyed.
    return QIcon(gauge.grab());
}

bool GaugeWidgetPlugin::isContainer() const { return false; }

// The parent, when given, owns the new gauge and deletes it.
QWidget* GaugeWidgetPlugin::createWidget(QWidget* parent) { return new GaugeWidget(parent); }

bool GaugeWidgetPlugin::isInitialized() const { return initialized_; }

void GaugeWidgetPlugin::initialize(QDesignerFormEditorInterface* /*core*/) { initialized_ = true; }

QString GaugeWidgetPlugin::domXml() const {
    return QStringLiteral(
        "<ui language=\"c++\">\n"
        " <widget class=\"velmor::GaugeWidget\" name=\"gaugeWidget\">\n"
        "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>225</width><height>180</height></rect>"
        "</property>\n"
        " </widget>\n"
        "</ui>\n");
}

}  // namespace velmor
