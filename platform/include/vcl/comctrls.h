// Track bars.
#pragma once

#include "vcl/controls.h"
#include "vcl/export.h"

namespace vcl {

enum TTrackBarOrientation { trHorizontal, trVertical };

// A slider over Min .. Max. Dragging moves Position by single steps, the
// arrow keys by LineSize and the page keys by PageSize (Right/Down and
// PageDown increase, Left/Up and PageUp decrease, Home/End go to Min/Max);
// clicking the groove pages by PageSize; a tick mark is drawn every
// Frequency positions (below a horizontal bar; a vertical one has Min at the
// top). OnChange runs at every change of Position,
// whoever made it. Defaults: Min 0, Max 10, Position 0, LineSize 1,
// PageSize 2, Frequency 1, horizontal.
class VCL_API TTrackBar : public TWinControl {
public:
    explicit TTrackBar(TComponent* AOwner);
    ~TTrackBar() override;
    int get_Min() const;
    void set_Min(int v);
    int get_Max() const;
    void set_Max(int v);
    int get_Position() const;
    void set_Position(int v);
    int get_LineSize() const;
    void set_LineSize(int v);
    int get_PageSize() const;
    void set_PageSize(int v);
    int get_Frequency() const;
    void set_Frequency(int v);
    TTrackBarOrientation get_Orientation() const;
    void set_Orientation(TTrackBarOrientation v);
    TNotifyEvent get_OnChange() const { return onChange_; }
    void set_OnChange(TNotifyEvent v) { onChange_ = std::move(v); }

private:
    friend struct TrackBarAccess;
    TNotifyEvent onChange_;
};

}  // namespace vcl
