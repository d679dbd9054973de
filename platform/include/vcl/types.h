// Basic value types of the component library: points, rectangles, colours,
// small enum sets, events, messages and the library's exception class.
// Nothing here depends on the toolkit underneath.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "vcl/export.h"

namespace vcl {

class TObject;

// An integer point; x grows to the right, y grows downwards.
struct TPoint {
    int x = 0;
    int y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(int ax, int ay) : x(ax), y(ay) {}
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

// An integer rectangle. Right and Bottom lie just outside the rectangle
// (a rectangle (0, 0, 10, 5) covers 10 x 5 pixels). The gauge also uses a
// TRect as a line segment from (Left, Top) to (Right, Bottom).
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    constexpr TRect() = default;
    constexpr TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // Whether the two rectangles share a pixel (an empty one shares none).
    constexpr bool Intersects(const TRect& o) const {
        return !IsEmpty() && !o.IsEmpty() && Left < o.Right && o.Left < Right && Top < o.Bottom &&
               o.Top < Bottom;
    }
    // Whether o lies within this rectangle: each edge of o on or inside the
    // matching edge of this one.
    constexpr bool Contains(const TRect& o) const {
        return Left <= o.Left && o.Right <= Right && Top <= o.Top && o.Bottom <= Bottom;
    }
    // The pixels that both hold; an empty rectangle (0, 0, 0, 0) when none.
    constexpr TRect Intersected(const TRect& o) const {
        const TRect r(Left > o.Left ? Left : o.Left, Top > o.Top ? Top : o.Top,
                      Right < o.Right ? Right : o.Right, Bottom < o.Bottom ? Bottom : o.Bottom);
        return r.IsEmpty() ? TRect() : r;
    }
    // The smallest rectangle that holds both; an empty one counts as none.
    constexpr TRect United(const TRect& o) const {
        if (IsEmpty()) return o;
        if (o.IsEmpty()) return *this;
        return TRect(Left < o.Left ? Left : o.Left, Top < o.Top ? Top : o.Top,
                     Right > o.Right ? Right : o.Right, Bottom > o.Bottom ? Bottom : o.Bottom);
    }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// 32-bit colour 0x00BBGGRR: the low byte is red, then green, then blue.
// A top byte of 0xFF marks a system colour whose low byte is the index of a
// role in the running style's palette; ColorToRGB resolves it.
using TColor = std::uint32_t;

inline constexpr TColor RGB(unsigned r, unsigned g, unsigned b) {
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
inline constexpr unsigned GetRValue(TColor c) { return c & 0xFFu; }
inline constexpr unsigned GetGValue(TColor c) { return (c >> 8) & 0xFFu; }
inline constexpr unsigned GetBValue(TColor c) { return (c >> 16) & 0xFFu; }

// The sixteen standard colours.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
// The extended named colours.
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
// "No colour" and "the default colour" markers (never drawn as such).
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// System colours: 0xFF000000 | role index.
inline constexpr TColor clSystemColor = 0xFF000000;
inline constexpr TColor clScrollBar = 0xFF000000;
inline constexpr TColor clBackground = 0xFF000001;
inline constexpr TColor clActiveCaption = 0xFF000002;
inline constexpr TColor clInactiveCaption = 0xFF000003;
inline constexpr TColor clMenu = 0xFF000004;
inline constexpr TColor clWindow = 0xFF000005;
inline constexpr TColor clWindowFrame = 0xFF000006;
inline constexpr TColor clMenuText = 0xFF000007;
inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clCaptionText = 0xFF000009;
inline constexpr TColor clActiveBorder = 0xFF00000A;
inline constexpr TColor clInactiveBorder = 0xFF00000B;
inline constexpr TColor clAppWorkSpace = 0xFF00000C;
inline constexpr TColor clHighlight = 0xFF00000D;
inline constexpr TColor clHighlightText = 0xFF00000E;
inline constexpr TColor clBtnFace = 0xFF00000F;
inline constexpr TColor clBtnShadow = 0xFF000010;
inline constexpr TColor clGrayText = 0xFF000011;
inline constexpr TColor clBtnText = 0xFF000012;
inline constexpr TColor clInactiveCaptionText = 0xFF000013;
inline constexpr TColor clBtnHighlight = 0xFF000014;
inline constexpr TColor cl3DDkShadow = 0xFF000015;
inline constexpr TColor cl3DLight = 0xFF000016;
inline constexpr TColor clInfoText = 0xFF000017;
inline constexpr TColor clInfoBk = 0xFF000018;

// Resolves a colour to plain 0x00BBGGRR: system colours come from the running
// style's palette (a fixed classic palette when no application object exists
// yet; unknown roles give black); plain colours are returned with the top
// byte cleared (so clNone reads as white and clDefault as black).
VCL_API TColor ColorToRGB(TColor color);

// A set of enumeration members, stored as a bit mask indexed by the members'
// ordinals (at most 32 members).
template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) {
        for (E e : items) bits_ |= Bit(e);
    }
    static constexpr TSet FromMask(std::uint32_t mask) {
        TSet s;
        s.bits_ = mask;
        return s;
    }
    constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    constexpr TSet& operator<<(E e) {
        bits_ |= Bit(e);
        return *this;
    }
    constexpr TSet& operator>>(E e) {
        bits_ &= ~Bit(e);
        return *this;
    }
    constexpr TSet operator+(const TSet& o) const { return FromMask(bits_ | o.bits_); }
    constexpr TSet operator-(const TSet& o) const { return FromMask(bits_ & ~o.bits_); }
    constexpr TSet operator*(const TSet& o) const { return FromMask(bits_ & o.bits_); }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr std::uint32_t Mask() const { return bits_; }
    friend constexpr bool operator==(const TSet&, const TSet&) = default;

private:
    static constexpr std::uint32_t Bit(E e) { return std::uint32_t{1} << static_cast<unsigned>(e); }
    std::uint32_t bits_ = 0;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

// Events are optional callbacks; an empty std::function means "unassigned".
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

// A control message as it travels through Dispatch(void*).
struct TMessage {
    unsigned Msg = 0;
    std::intptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};

// Component messages.
// Sent to a control when its own Font property changes; the default handling
// invalidates the control.
inline constexpr unsigned CM_FONTCHANGED = 0xB00E;
// Broadcast by windowed controls to all their children when the system's set of
// installed fonts changes.
inline constexpr unsigned CM_SYSFONTCHANGED = 0xB026;

// The library's exception class: carries a UTF-8 message.
class VCL_API Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

}  // namespace vcl
