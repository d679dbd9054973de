// Unit1: the demonstration window "Velmor Gauge Test". The left panel holds
// one dial gauge, created at the first show; a 10 ms timer walks its value
// up and down; the column on the right changes its look.
#pragma once

#include <string>

#include "Unt_velmorgauge.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm1 : public vcl::TForm {
public:
    // Components, built from the form description and owned by the form.
    vcl::TPanel* Panel1 = nullptr;
    vcl::TTimer* Timer1 = nullptr;
    vcl::TPanel* Panel2 = nullptr;
    vcl::TCheckBox* CheckBox_AntiAlians = nullptr;
    vcl::TTrackBar* TrackBar_FullScaleMax = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TLabel* Label2 = nullptr;
    vcl::TTrackBar* TrackBar_LengthMainTicks = nullptr;
    vcl::TLabel* Label3 = nullptr;
    vcl::TTrackBar* TrackBar_LengthSubTicks = nullptr;
    vcl::TLabel* Label4 = nullptr;
    vcl::TTrackBar* TrackBar_BandThickness = nullptr;
    vcl::TLabel* Label5 = nullptr;
    vcl::TTrackBar* TrackBar_Angle = nullptr;
    vcl::TLabel* Label6 = nullptr;
    vcl::TTrackBar* TrackBar_TicksPontSize = nullptr;
    vcl::TLabel* Label7 = nullptr;
    vcl::TTrackBar* TrackBar_ValueFontSize = nullptr;
    vcl::TLabel* Label8 = nullptr;
    vcl::TTrackBar* TrackBar_HighBand = nullptr;
    vcl::TLabel* Label9 = nullptr;
    vcl::TTrackBar* TrackBar_LowBand = nullptr;
    vcl::TLabel* Label10 = nullptr;
    vcl::TColorBox* ColorBox_DisplayColor = nullptr;
    vcl::TLabel* Label11 = nullptr;
    vcl::TColorBox* ColorBox_PointColor = nullptr;
    vcl::TLabel* Label12 = nullptr;
    vcl::TColorBox* ColorBox_FontColor = nullptr;

    // Builds every component from the form description; no gauge yet.
    explicit TForm1(vcl::TComponent* Owner);
    ~TForm1() override;

    // Event handlers named by the form description.
    void FormShow(vcl::TObject* Sender);
    void Timer1Timer(vcl::TObject* Sender);
    void CheckBox_AntiAliansClick(vcl::TObject* Sender);
    void TrackBar_FullScaleMaxChange(vcl::TObject* Sender);
    void TrackBar_LengthMainTicksChange(vcl::TObject* Sender);
    void TrackBar_LengthSubTicksChange(vcl::TObject* Sender);
    void TrackBar_BandThicknessChange(vcl::TObject* Sender);
    void TrackBar_AngleChange(vcl::TObject* Sender);
    void TrackBar_TicksPontSizeChange(vcl::TObject* Sender);
    void TrackBar_ValueFontSizeChange(vcl::TObject* Sender);
    void TrackBar_HighBandChange(vcl::TObject* Sender);
    void TrackBar_LowBandChange(vcl::TObject* Sender);
    void ColorBox_DisplayColorChange(vcl::TObject* Sender);
    void ColorBox_PointColorChange(vcl::TObject* Sender);
    void ColorBox_FontColorChange(vcl::TObject* Sender);

    // The gauge created by the first show; null before it.
    velmor::cls_VelmorGauge* get_Gauge() const { return FGauge; }

    // One step of the simulated signal for a clock reading whose millisecond
    // part is `msec`: what Timer1Timer does after reading the clock.
    void WalkSignal(unsigned short msec);
    // The direction of the walk for a millisecond reading: +1 when even, -1 when odd.
    static int WalkDirection(unsigned short msec) { return msec % 2 == 0 ? 1 : -1; }

    // The form description this window is built from (embedded at build time).
    static const std::string& Description();

private:
    velmor::cls_VelmorGauge* FGauge = nullptr;
};

// The main window, created by the application object.
extern TForm1* Form1;
