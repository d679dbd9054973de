#include "vcl/comctrls.h"

namespace vcl {

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner) {}
TTrackBar::~TTrackBar() {}
int TTrackBar::get_Min() const { return 0; }
void TTrackBar::set_Min(int) {}
int TTrackBar::get_Max() const { return 10; }
void TTrackBar::set_Max(int) {}
int TTrackBar::get_Position() const { return 0; }
void TTrackBar::set_Position(int) {}
int TTrackBar::get_LineSize() const { return 1; }
void TTrackBar::set_LineSize(int) {}
int TTrackBar::get_PageSize() const { return 2; }
void TTrackBar::set_PageSize(int) {}
int TTrackBar::get_Frequency() const { return 1; }
void TTrackBar::set_Frequency(int) {}
TTrackBarOrientation TTrackBar::get_Orientation() const { return trHorizontal; }
void TTrackBar::set_Orientation(TTrackBarOrientation) {}

}  // namespace vcl
