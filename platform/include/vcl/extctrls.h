// Timers, panels and colour boxes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/export.h"

namespace vcl {

// A message-loop timer on the user-interface thread. OnTimer runs every
// Interval milliseconds while Enabled is on (and Interval > 0). Enabling a
// timer that already runs does not restart its period; changing Interval of a
// running timer does. Defaults: Interval 1000, Enabled on.
class VCL_API TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    unsigned get_Interval() const { return interval_; }
    void set_Interval(unsigned ms);
    bool get_Enabled() const { return enabled_; }
    void set_Enabled(bool v);
    TNotifyEvent get_OnTimer() const { return onTimer_; }
    void set_OnTimer(TNotifyEvent v);

    struct Impl;

private:
    void Update();
    std::unique_ptr<Impl> impl_;
    unsigned interval_ = 1000;
    bool enabled_ = true;
    TNotifyEvent onTimer_;
};

// A container with an optional bevelled frame and a centred caption.
// Defaults: BevelOuter bvRaised, BevelInner bvNone, BevelWidth 1, caption
// shown, colour clBtnFace. The client area lies inside the bevels. A raised
// bevel has its top and left lines in clBtnHighlight and its bottom and right
// lines in clBtnShadow (a lowered one the other way round); the outer bevel
// is drawn first, the inner one inside it, BevelWidth lines each.
class VCL_API TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* AOwner);
    ~TPanel() override;

    std::string get_Caption() const { return caption_; }
    void set_Caption(const std::string& v);
    bool get_ShowCaption() const { return showCaption_; }
    void set_ShowCaption(bool v);
    TBevelCut get_BevelOuter() const { return bevelOuter_; }
    void set_BevelOuter(TBevelCut v);
    TBevelCut get_BevelInner() const { return bevelInner_; }
    void set_BevelInner(TBevelCut v);
    int get_BevelWidth() const { return bevelWidth_; }
    void set_BevelWidth(int v);
    bool get_ParentBackground() const { return parentBackground_; }
    void set_ParentBackground(bool v) {
        parentBackground_ = v;
        Invalidate();
    }
    TRect get_ClientRect() const override;

private:
    std::string caption_;
    bool showCaption_ = true;
    TBevelCut bevelOuter_ = bvRaised;
    TBevelCut bevelInner_ = bvNone;
    int bevelWidth_ = 1;
    bool parentBackground_ = false;
};

// A drop-down list of colours, each shown as a swatch with its name: the
// sixteen standard colours followed by the extended ones (clMoneyGreen,
// clSkyBlue, clCream, clMedGray). Selected starts at clBlack; OnChange runs
// when the user picks another colour (and when Selected is set to a
// different listed colour). Setting Selected to a colour that is not listed
// is ignored. Names: "Black", "Maroon", "Green", "Olive", "Navy", "Purple",
// "Teal", "Gray", "Silver", "Red", "Lime", "Yellow", "Blue", "Fuchsia",
// "Aqua", "White", "Money Green", "Sky Blue", "Cream", "Medium Gray".
// get_Colors and get_ColorName raise Exception for an index outside the list.
class VCL_API TColorBox : public TWinControl {
public:
    explicit TColorBox(TComponent* AOwner);
    ~TColorBox() override;

    TColor get_Selected() const;
    void set_Selected(TColor v);
    int get_ItemCount() const;
    std::string get_ColorName(int index) const;
    TColor get_Colors(int index) const;
    TNotifyEvent get_OnChange() const { return onChange_; }
    void set_OnChange(TNotifyEvent v) { onChange_ = std::move(v); }

    struct Impl;

private:
    friend struct ColorBoxAccess;
    TNotifyEvent onChange_;
};

}  // namespace vcl
