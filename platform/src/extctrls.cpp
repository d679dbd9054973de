// Panels (own widget with classic bevels) and colour boxes (a QComboBox of
// named colour swatches).
#include <QComboBox>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <string>

#include "vcl/extctrls.h"
#include "winwidget_p.h"

namespace vcl {

// ---- TPanel ----------------------------------------------------------------

namespace {

// One classic 3D frame of `width` lines inside r: top and left lines in
// `top`, bottom and right lines in `bottom` (which also takes the top-right
// and bottom-left corner pixels). r shrinks by the frame.
void Frame3D(QPainter& p, QRect& r, const QColor& top, const QColor& bottom, int width) {
    // Stops as soon as r is used up, so a frame wider than the panel stays inside it: with r 10 x
    // 3 and width 5, two lines are drawn (10 x 3, then 8 x 1), and the height of -1 ends the loop.
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        const int L = r.left(), T = r.top(), R = r.right(), B = r.bottom();
        p.fillRect(L, T, R - L, 1, top);         // top row, without the top-right corner
        p.fillRect(L, T, 1, B - T + 1, top);     // left column
        p.fillRect(R, T, 1, B - T + 1, bottom);  // right column
        // Drawn after the left column, so the bottom-left pixel ends in the `bottom` colour.
        p.fillRect(L, B, R - L, 1, bottom);      // bottom row
        r.adjust(1, 1, -1, -1);
    }
}

// Keeps no copy of the panel's properties: each painting reads them from the control, so the
// setters of TPanel need only invalidate.
struct PanelImpl : TWinControl::Impl {
    PanelImpl() : Impl(Own) {}

    void PaintBackground(QPainter& p, const QRect& area) override {
        auto* panel = static_cast<TPanel*>(control);
        const QColor face = ToQColor(panel->get_Color());
        p.fillRect(area, face);
        // What is still free inside the bevels. Each call of `bevel` shrinks it through the
        // reference: with both cuts on and a width of 1, a panel of 185 x 41 leaves 181 x 37 at
        // (2, 2) for the caption.
        QRect r(0, 0, panel->get_Width(), panel->get_Height());
        auto bevel = [&](TBevelCut cut) {
            if (cut == bvNone) return;
            QColor top = ToQColor(clBtnHighlight), bottom = ToQColor(clBtnShadow);
            if (cut == bvLowered) std::swap(top, bottom);
            // Drawn in the face colour, this bevel can't be seen but still takes its width, as
            // get_ClientRect counts it.
            if (cut == bvSpace) top = bottom = face;
            Frame3D(p, r, top, bottom, panel->get_BevelWidth());
        };
        bevel(panel->get_BevelOuter());
        bevel(panel->get_BevelInner());
        // r is invalid when the bevels have used up the panel; there is no room for text then.
        if (panel->get_ShowCaption() && !panel->get_Caption().empty() && r.isValid()) {
            p.setFont(ToQFont(*panel->get_Font()));
            p.setPen(ToQColor(panel->get_Font()->get_Color()));
            p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(panel->get_Caption()));
        }
    }
};

}  // namespace

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<PanelImpl>()) {
    SetBounds(0, 0, 185, 41);
}

TPanel::~TPanel() = default;

void TPanel::set_Caption(const std::string& v) {
    if (v == caption_) return;
    caption_ = v;
    // A caption does not change the client rectangle, so unlike the bevel setters this one has no
    // Realign.
    Invalidate();
}

void TPanel::set_ShowCaption(bool v) {
    if (v == showCaption_) return;
    showCaption_ = v;
    Invalidate();
}

void TPanel::set_BevelOuter(TBevelCut v) {
    if (v == bevelOuter_) return;
    bevelOuter_ = v;
    Invalidate();
    // The cut decides the inset in get_ClientRect, so the aligned children need a new layout.
    Realign();
}

void TPanel::set_BevelInner(TBevelCut v) {
    if (v == bevelInner_) return;
    bevelInner_ = v;
    Invalidate();
    Realign();
}

void TPanel::set_BevelWidth(int v) {
    // Clamped before the comparison, so setting 0 on a panel of width 1 changes nothing. A panel
    // without a frame needs both cuts at bvNone.
    if (v < 1) v = 1;
    if (v == bevelWidth_) return;
    bevelWidth_ = v;
    Invalidate();
    Realign();
}

TRect TPanel::get_ClientRect() const {
    // Must agree with what PaintBackground draws: one bevel width per cut other than bvNone. Both
    // cuts at width 2 give an inset of 4, so 185 x 41 becomes (4, 4, 181, 37). A panel too small
    // for its bevels gets an empty rectangle, not a negative one.
    int inset = 0;
    if (bevelOuter_ != bvNone) inset += bevelWidth_;
    if (bevelInner_ != bvNone) inset += bevelWidth_;
    TRect r(inset, inset, get_Width() - inset, get_Height() - inset);
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

// ---- TColorBox -------------------------------------------------------------

namespace {

struct NamedColor {
    TColor color;
    const char* name;
};

// The position here is also the item's index in the combo box and the index that get_Colors and
// get_ColorName take, so the combo box must keep this order.
constexpr NamedColor kColors[] = {
    {clBlack, "Black"},
    {clMaroon, "Maroon"},
    {clGreen, "Green"},
    {clOlive, "Olive"},
    {clNavy, "Navy"},
    {clPurple, "Purple"},
    {clTeal, "Teal"},
    {clGray, "Gray"},
    {clSilver, "Silver"},
    {clRed, "Red"},
    {clLime, "Lime"},
    {clYellow, "Yellow"},
    {clBlue, "Blue"},
    {clFuchsia, "Fuchsia"},
    {clAqua, "Aqua"},
    {clWhite, "White"},
    {clMoneyGreen, "Money Green"},
    {clSkyBlue, "Sky Blue"},
    {clCream, "Cream"},
    {clMedGray, "Medium Gray"},
};
constexpr int kColorCount = static_cast<int>(sizeof(kColors) / sizeof(kColors[0]));

QIcon Swatch(TColor c) {
    QPixmap pm(16, 12);
    pm.fill(ToQColor(c));
    QPainter p(&pm);
    p.setPen(Qt::black);
    // A one-pixel outline reaches one pixel beyond the given size, hence the minus one to keep it
    // inside the pixmap.
    p.drawRect(0, 0, pm.width() - 1, pm.height() - 1);
    return QIcon(pm);
}

}  // namespace

struct TColorBox::Impl : TWinControl::Impl {
    Impl() : TWinControl::Impl(Native) {
        combo = new QComboBox();
        widget = combo;
        combo->setIconSize(QSize(16, 12));
        for (const NamedColor& nc : kColors)
            combo->addItem(Swatch(nc.color), QString::fromUtf8(nc.name), QVariant::fromValue<uint>(nc.color));
        // No handler can run while the list is filled: the signal is connected later, in
        // TColorBox's constructor.
        combo->setCurrentIndex(0);
        combo->setMaxVisibleItems(kColorCount);
    }

    void ApplyColor() override {
        if (!combo || !control) return;
        QPalette pal = combo->palette();
        pal.setColor(QPalette::Base, ToQColor(control->get_Color()));
        combo->setPalette(pal);
    }

    // Compares the TColor values as they stand; a system colour is not resolved to the colour it
    // shows.
    int IndexOf(TColor c) const {
        for (int i = 0; i < kColorCount; ++i)
            if (kColors[i].color == c) return i;
        return -1;
    }

    QComboBox* combo = nullptr;
};

TColorBox::TColorBox(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<Impl>()) {
    auto* im = static_cast<Impl*>(impl());
    ControlAccess::SetColorField(this, clWindow);
    ControlAccess::SetTabStopField(this, true);
    im->combo->setFocusPolicy(Qt::StrongFocus);
    // Reads the control's colour, so it has to follow SetColorField.
    im->ApplyColor();
    im->connections.push_back(
        QObject::connect(im->combo, qOverload<int>(&QComboBox::currentIndexChanged), im->combo, [this](int) {
            // A copy, so that a handler which replaces or clears OnChange does not destroy the
            // function that is running.
            TNotifyEvent fn = onChange_;
            if (fn) SafeCall([&fn, this] { fn(this); });
        }));
    SetBounds(0, 0, 145, 22);
}

// The connected lambda uses `this` and onChange_, which are gone before the base class is
// destroyed, so the connections are cut first.
TColorBox::~TColorBox() { impl()->Disconnect(); }

TColor TColorBox::get_Selected() const {
    auto* im = static_cast<Impl*>(impl());
    const int i = im->combo ? im->combo->currentIndex() : -1;
    return i >= 0 && i < kColorCount ? kColors[i].color : clBlack;
}

void TColorBox::set_Selected(TColor v) {
    auto* im = static_cast<Impl*>(impl());
    const int i = im->IndexOf(v);
    // A colour that is not in the list is not selectable: the selection stays.
    if (i < 0 || !im->combo || i == im->combo->currentIndex()) return;
    // The combo box signals this change like one made by the user, so OnChange runs here too.
    im->combo->setCurrentIndex(i);
}

int TColorBox::get_ItemCount() const { return kColorCount; }

std::string TColorBox::get_ColorName(int index) const {
    if (index < 0 || index >= kColorCount)
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    return kColors[index].name;
}

TColor TColorBox::get_Colors(int index) const {
    if (index < 0 || index >= kColorCount)
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    return kColors[index].color;
}

}  // namespace vcl
