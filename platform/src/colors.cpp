// Colour resolution: plain 0x00BBGGRR colours pass through, system colours are
// looked up in the running style's palette, or in a fixed classic palette
// while no GUI application object exists.
#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <array>

#include "surface_p.h"
#include "vcl/types.h"

namespace vcl {

namespace {

struct SystemRole {
    TColor classic;  // 0x00BBGGRR
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Indexed by the low byte of a system colour (clScrollBar = 0 ... ).
constexpr std::array<SystemRole, 31> kSystemRoles = {{
    {RGB(200, 200, 200), QPalette::Active, QPalette::Button},           // clScrollBar
    {RGB(0, 0, 0), QPalette::Active, QPalette::Window},                 // clBackground
    {RGB(153, 180, 209), QPalette::Active, QPalette::Highlight},        // clActiveCaption
    {RGB(191, 205, 219), QPalette::Inactive, QPalette::Highlight},      // clInactiveCaption
    {RGB(240, 240, 240), QPalette::Active, QPalette::Window},           // clMenu
    {RGB(255, 255, 255), QPalette::Active, QPalette::Base},             // clWindow
    {RGB(100, 100, 100), QPalette::Active, QPalette::Dark},             // clWindowFrame
    {RGB(0, 0, 0), QPalette::Active, QPalette::WindowText},             // clMenuText
    {RGB(0, 0, 0), QPalette::Active, QPalette::WindowText},             // clWindowText
    {RGB(0, 0, 0), QPalette::Active, QPalette::HighlightedText},        // clCaptionText
    {RGB(180, 180, 180), QPalette::Active, QPalette::Window},           // clActiveBorder
    {RGB(244, 247, 252), QPalette::Inactive, QPalette::Window},         // clInactiveBorder
    {RGB(171, 171, 171), QPalette::Active, QPalette::Mid},              // clAppWorkSpace
    {RGB(0, 120, 215), QPalette::Active, QPalette::Highlight},          // clHighlight
    {RGB(255, 255, 255), QPalette::Active, QPalette::HighlightedText},  // clHighlightText
    {RGB(240, 240, 240), QPalette::Active, QPalette::Button},           // clBtnFace
    {RGB(160, 160, 160), QPalette::Active, QPalette::Dark},             // clBtnShadow
    {RGB(109, 109, 109), QPalette::Disabled, QPalette::Text},           // clGrayText
    {RGB(0, 0, 0), QPalette::Active, QPalette::ButtonText},             // clBtnText
    {RGB(0, 0, 0), QPalette::Inactive, QPalette::HighlightedText},      // clInactiveCaptionText
    {RGB(255, 255, 255), QPalette::Active, QPalette::Light},            // clBtnHighlight
    {RGB(105, 105, 105), QPalette::Active, QPalette::Shadow},           // cl3DDkShadow
    {RGB(227, 227, 227), QPalette::Active, QPalette::Midlight},         // cl3DLight
    {RGB(0, 0, 0), QPalette::Active, QPalette::ToolTipText},            // clInfoText
    {RGB(255, 255, 225), QPalette::Active, QPalette::ToolTipBase},      // clInfoBk
    {RGB(0, 0, 0), QPalette::Active, QPalette::Window},                 // (unused index 25)
    {RGB(0, 102, 204), QPalette::Active, QPalette::Link},               // clHotLight
    {RGB(185, 209, 234), QPalette::Active, QPalette::Highlight},        // clGradientActiveCaption
    {RGB(215, 228, 242), QPalette::Inactive, QPalette::Highlight},      // clGradientInactiveCaption
    {RGB(0, 120, 215), QPalette::Active, QPalette::Highlight},          // clMenuHighlight
    {RGB(240, 240, 240), QPalette::Active, QPalette::Window},           // clMenuBar
}};

TColor FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

}  // namespace

TColor ColorToRGB(TColor color) {
    if ((color & 0xFF000000u) != clSystemColor) return color & 0x00FFFFFFu;
    const unsigned index = color & 0xFFu;
    if (index >= kSystemRoles.size()) return clBlack;
    const SystemRole& r = kSystemRoles[index];
    // Widgets may carry a style palette that differs from the plain GUI one,
    // so the widgets' application palette is preferred when it exists.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return FromQColor(QApplication::palette().color(r.group, r.role));
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return FromQColor(QGuiApplication::palette().color(r.group, r.role));
    return r.classic;
}

QColor ToQColor(TColor color) {
    const TColor c = ColorToRGB(color);
    return QColor(static_cast<int>(GetRValue(c)), static_cast<int>(GetGValue(c)),
                  static_cast<int>(GetBValue(c)));
}

}  // namespace vcl
