#include "Unit1.h"

#include "DemoLook.h"
#include "vcl/formreader.h"
#include "vcl/sysutils.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(vcl::TComponent* Owner) : vcl::TForm(Owner) {
    vcl::TFormReader reader(this, "Unit1.vfm");
    // Handlers the description names; the controls may fire their change
    // events while the description is read, before any gauge exists, and the
    // handlers then do nothing.
    const auto bind = [this, &reader](const char* name, void (TForm1::*handler)(vcl::TObject*)) {
        reader.RegisterHandler(name, [this, handler](vcl::TObject* sender) { (this->*handler)(sender); });
    };
    bind("FormShow", &TForm1::FormShow);
    bind("Timer1Timer", &TForm1::Timer1Timer);
    bind("CheckBox_AntiAliansClick", &TForm1::CheckBox_AntiAliansClick);
    bind("TrackBar_FullScaleMaxChange", &TForm1::TrackBar_FullScaleMaxChange);
    bind("TrackBar_LengthMainTicksChange", &TForm1::TrackBar_LengthMainTicksChange);
    bind("TrackBar_LengthSubTicksChange", &TForm1::TrackBar_LengthSubTicksChange);
    bind("TrackBar_BandThicknessChange", &TForm1::TrackBar_BandThicknessChange);
    bind("TrackBar_AngleChange", &TForm1::TrackBar_AngleChange);
    bind("TrackBar_TicksPontSizeChange", &TForm1::TrackBar_TicksPontSizeChange);
    bind("TrackBar_ValueFontSizeChange", &TForm1::TrackBar_ValueFontSizeChange);
    bind("TrackBar_HighBandChange", &TForm1::TrackBar_HighBandChange);
    bind("TrackBar_LowBandChange", &TForm1::TrackBar_LowBandChange);
    bind("ColorBox_DisplayColorChange", &TForm1::ColorBox_DisplayColorChange);
    bind("ColorBox_PointColorChange", &TForm1::ColorBox_PointColorChange);
    bind("ColorBox_FontColorChange", &TForm1::ColorBox_FontColorChange);

    reader.Read(Description());

    reader.Bind(Panel1, "Panel1");
    reader.Bind(Timer1, "Timer1");
    reader.Bind(Panel2, "Panel2");
    reader.Bind(CheckBox_AntiAlians, "CheckBox_AntiAlians");
    reader.Bind(TrackBar_FullScaleMax, "TrackBar_FullScaleMax");
    reader.Bind(Label1, "Label1");
    reader.Bind(Label2, "Label2");
    reader.Bind(TrackBar_LengthMainTicks, "TrackBar_LengthMainTicks");
    reader.Bind(Label3, "Label3");
    reader.Bind(TrackBar_LengthSubTicks, "TrackBar_LengthSubTicks");
    reader.Bind(Label4, "Label4");
    reader.Bind(TrackBar_BandThickness, "TrackBar_BandThickness");
    reader.Bind(Label5, "Label5");
    reader.Bind(TrackBar_Angle, "TrackBar_Angle");
    reader.Bind(Label6, "Label6");
    reader.Bind(TrackBar_TicksPontSize, "TrackBar_TicksPontSize");
    reader.Bind(Label7, "Label7");
    reader.Bind(TrackBar_ValueFontSize, "TrackBar_ValueFontSize");
    reader.Bind(Label8, "Label8");
    reader.Bind(TrackBar_HighBand, "TrackBar_HighBand");
    reader.Bind(Label9, "Label9");
    reader.Bind(TrackBar_LowBand, "TrackBar_LowBand");
    reader.Bind(Label10, "Label10");
    reader.Bind(ColorBox_DisplayColor, "ColorBox_DisplayColor");
    reader.Bind(Label11, "Label11");
    reader.Bind(ColorBox_PointColor, "ColorBox_PointColor");
    reader.Bind(Label12, "Label12");
    reader.Bind(ColorBox_FontColor, "ColorBox_FontColor");

    FGauge = nullptr;
}

TForm1::~TForm1() = default;

void TForm1::FormShow(vcl::TObject* /*Sender*/) {
    // The gauge belongs to Panel1, which makes it its child and destroys it
    // with itself; later shows keep it and only set it up again.
    if (!FGauge) FGauge = new velmor::cls_VelmorGauge(Panel1);

    // The settings below are drawn once, at the end.
    FGauge->BeginUpdate();
    FGauge->set_Width(200);
    FGauge->set_Height(100);
    FGauge->set_Align(vcl::alClient);

    ApplyDemoLook(FGauge);
    FGauge->EndUpdate();

    Timer1->set_Enabled(true);
}

void TForm1::Timer1Timer(vcl::TObject* /*Sender*/) {
    unsigned short hour = 0, min = 0, sec = 0, msec = 0;
    vcl::DecodeTime(vcl::Now(), hour, min, sec, msec);
    WalkSignal(msec);
}

void TForm1::WalkSignal(unsigned short msec) {
    if (!FGauge) return;
    FGauge->set_Value(FGauge->get_Value() + WalkDirection(msec));
    // The walk stays within 0 .. 100 whatever the scale: a step outside it
    // (both limits exclusive) starts again from the middle.
    if (FGauge->get_Value() < 0 || FGauge->get_Value() > 100) FGauge->set_Value(50);
    FGauge->set_Caption(vcl::FloatToStr(FGauge->get_Value()));
}

// ---- Control column -------------------------------------------------------
// Each handler copies its control's state into the gauge; none runs before
// the first show has created the gauge.

void TForm1::CheckBox_AntiAliansClick(vcl::TObject* /*Sender*/) {
    if (!FGauge) return;
    FGauge->set_AntiAliased(CheckBox_AntiAlians->get_Checked());
}

void TForm1::TrackBar_FullScaleMaxChange(vcl::TObject* /*Sender*/) {
    if (!FGauge) return;
    const double p = TrackBar_FullScaleMax->get_Position();
    FGauge->set_FullScaleMax(p);
    FGauge->set_HighBand(p * 0.9);
    FGauge->set_LowBand(p * 0.4);
}

void TForm1::TrackBar_LengthMainTicksChange(vcl::TObject* /*Sender*/) {
    if (!FGauge) return;
    FGauge->set_LengthMainTicks(TrackBar_LengthMainTicks->get_Position());
}

void TForm1::TrackBar_LengthSubTicksChange(vcl::TObject* /*Sender*/) {
    if (!FGauge) return;
    FGauge->set_LengthSubTicks(TrackBar_LengthSubTicks->get_Position());
}

void TForm1::TrackBar_BandThicknessChange(vcl::TObject* /*Sender*/) {
    if (!FGauge) return;
    FGauge->set_BandThickness(TrackBar_BandThickness->get_Position());
}

void TForm1::TrackBar_AngleChange(vcl::TObject* /*Sender*/) {
    if (!FGauge) return;
    const int p = TrackBar_Angle->get_Position();
    // Keeps the arc centred on 12 o'clock; integer division truncates toward
    // zero, so 183 starts at -1 and 1 at 89.
    FGauge->set_AngleMin((180 - p) / 2);
    FGauge->set_AngleRange(p);
}

void TForm1::TrackBar_TicksPontSizeChange(vcl::TObject* /*Sender*/) {
    if (!FGauge) return;
    FGauge->get_TicksFont()->set_Size(TrackBar_TicksPontSize->get_Position());
}

void TForm1::TrackBar_ValueFontSizeChange(vcl::TObject* /*Sender*/) {
    if (!FGauge) return;
    FGauge->get_Font()->set_Size(TrackBar_ValueFontSize->get_Position());
}

void TForm1::TrackBar_HighBandChange(vcl::TObject* /*Sender*/) {
    if (!FGauge) return;
    const double p = TrackBar_HighBand->get_Position();
    FGauge->set_HighBand((p * FGauge->get_FullScaleMax()) * 0.01);
}

void TForm1::TrackBar_LowBandChange(vcl::TObject* /*Sender*/) {
    if (!FGauge) return;
    const double p = TrackBar_LowBand->get_Position();
    FGauge->set_LowBand((p * FGauge->get_FullScaleMax()) * 0.01);
}

void TForm1::ColorBox_DisplayColorChange(vcl::TObject* /*Sender*/) {
    if (!FGauge) return;
    FGauge->set_DisplayColor(ColorBox_DisplayColor->get_Selected());
}

void TForm1::ColorBox_PointColorChange(vcl::TObject* /*Sender*/) {
    if (!FGauge) return;
    FGauge->set_PointerColor(ColorBox_PointColor->get_Selected());
}

void TForm1::ColorBox_FontColorChange(vcl::TObject* /*Sender*/) {
    if (!FGauge) return;
    const vcl::TColor c = ColorBox_FontColor->get_Selected();
    FGauge->get_Font()->set_Color(c);
    FGauge->get_TicksFont()->set_Color(c);
}
