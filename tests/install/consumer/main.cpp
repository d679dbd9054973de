// Hosts a gauge in a panel of a form, using only the installed headers and
// libraries, and checks that it takes a value. Exit status 0 when every check
// holds.
#include <Unt_velmorgauge.h>
#include <vcl/extctrls.h>
#include <vcl/forms.h>
#include <vcl/graphics.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Failed checks are only counted, so one run reports them all; main turns the count into the exit
// status.
int failures = 0;

void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++failures;
}

}  // namespace

int main() {
    // An application object is made here only when the library has none yet. This pointer then
    // owns it, and it must outlive the form.
    std::unique_ptr<vcl::TApplication> ownApplication;
    if (!vcl::Application) {
        ownApplication = std::make_unique<vcl::TApplication>(nullptr);
        vcl::Application = ownApplication.get();
    }
    vcl::Application->Initialize();

    auto* form = new vcl::TForm(vcl::Application);
    form->set_Caption("consumer");
    form->set_ClientWidth(320);
    form->set_ClientHeight(240);
    auto* panel = new vcl::TPanel(form);
    panel->set_Parent(form);
    panel->set_Align(vcl::alClient);

    // Unlike the panel above, the gauge gets no set_Parent call: the first check relies on the
    // constructor's owner argument alone.
    auto* gauge = new velmor::cls_VelmorGauge(panel);
    check(gauge->get_Owner() == panel && gauge->get_Parent() == panel,
          "the gauge's owner is made its parent");
    gauge->set_Width(200);
    gauge->set_Height(200);
    check(gauge->get_FullScaleMax() == 100.0 && gauge->get_ValueRange() == 100.0,
          "the default scale runs from 0 to 100");

    gauge->set_Value(85);
    check(gauge->get_Value() == 85.0, "Value reads back what was set");
    check(gauge->get_MaxValue() == 85.0, "MaxValue follows the largest value");
    check(gauge->get_CurrentBand() == velmor::bnHigh, "85 lies in the high band");
    check(gauge->get_Hint() == "85", "the hint holds the value text");
    // A value below the earlier 85 moves the gauge down from the high band, so band and hint must
    // both change again.
    gauge->set_Value(12.5);
    check(gauge->get_CurrentBand() == velmor::bnLow, "12.5 lies in the low band");
    check(gauge->get_Hint() == "12.5", "the hint follows the value");

    form->Show();
    vcl::Application->ProcessMessages();

    // The drawing primitives work through the installed library.
    vcl::TBitmap bitmap;
    bitmap.set_PixelFormat(vcl::pf24bit);
    bitmap.SetSize(4, 4);
    bitmap.get_Canvas()->get_Brush()->set_Color(vcl::clRed);
    bitmap.get_Canvas()->FillRect(vcl::TRect(0, 0, 4, 4));
    // Row 3 is the last of the four, so the fill has to reach the bottom edge. The bytes of a
    // pixel lie in the order blue, green, red.
    const std::uint8_t* px = bitmap.ScanLine(3);
    check(px[0] == 0 && px[1] == 0 && px[2] == 255, "a red fill gives blue 0, green 0, red 255");

    // The form goes while the application that owns it still exists.
    delete form;  // destroys the panel and, with it, the gauge
    if (ownApplication) {
        // The global pointer is cleared first so that it never points to a destroyed object. An
        // application that was already there is left alone.
        vcl::Application = nullptr;
        ownApplication.reset();
    }
    std::printf("consumer: %d failure(s)\n", failures);
    return failures == 0 ? 0 : 1;
}
