// A root for control trees that no widget stands behind: for hosts that show
// the controls' picture themselves (a scene-graph item, a texture, a file).
// The host composes its graphic children into a picture of its own, at device
// pixels, tells a callback which parts changed, and takes the mouse input
// that the embedding program hands to it.
#pragma once

#include <cstdint>
#include <functional>

#include "vcl/controls.h"
#include "vcl/export.h"
#include "vcl/types.h"

namespace vcl {

// The host's picture: 32-bit pixels, each 0xFFRRGGBB as a native-endian
// 32-bit word (blue in the lowest byte in memory on little-endian machines),
// rows from the top, `bytesPerLine` apart. Width and height are device
// pixels: the host's size times its device pixel ratio, rounded. Valid until
// the next call of a member of the host other than get_Surface.
struct TSurfacePixels {
    const std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    double devicePixelRatio = 1.0;
};

// Called when part of the host's picture must be composed again: a graphic
// child drew on its canvas, was moved, shown or hidden, the host was resized
// or its device pixel ratio changed. `Area` is in the host's control pixels,
// limited to the host. Called at once, as often as things change; the host
// collects the areas until the next Render.
using TRepaintRequestEvent = std::function<void(TObject* Sender, const TRect& Area)>;

// A windowed control without a parent and without a window. Its graphic
// children behave as in any windowed control (alignment, colour and font
// inheritance, canvases that may be drawn on at any time); windowed children
// are not shown. Its own Color fills what no graphic child covers.
class VCL_API TOffscreenHost : public TWinControl {
public:
    explicit TOffscreenHost(TComponent* AOwner = nullptr);
    ~TOffscreenHost() override;
    TOffscreenHost(const TOffscreenHost&) = delete;
    TOffscreenHost& operator=(const TOffscreenHost&) = delete;

    TRepaintRequestEvent get_OnRepaintRequest() const;
    void set_OnRepaintRequest(TRepaintRequestEvent v);

    // Device pixels per control pixel of the picture (1 by default), which
    // the graphic children take as their DevicePixelRatio (the override for
    // screens does not apply here). A value that is not finite and positive
    // is refused; a new value asks for the whole picture again.
    double get_DevicePixelRatio() const;
    void set_DevicePixelRatio(double v);

    // Composes what was asked for since the last call (the graphic children
    // paint as in a window's paint) and returns the bounding rectangle of
    // what it composed, in control pixels (empty when nothing was due).
    TRect Render();
    // The picture as composed by the last Render.
    TSurfacePixels get_Surface() const;

    // Mouse input in the host's control pixels. A press goes to the topmost
    // visible, enabled graphic child under the point (MouseDown, relative to
    // the child), else to the host itself; a left release over the child
    // that took the left press clicks it (OnClick), and the child that took
    // the press gets MouseUp. Both return true when a
    // graphic child took the press.
    bool DeliverMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    bool DeliverMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // A move with a button held: to the graphic child that took the press
    // (MouseMove, relative to it; its MouseUp comes with DeliverMouseUp).
    // True when one had.
    bool DeliverMouseMove(TShiftState Shift, int X, int Y);

protected:
    void BoundsChanged() override;

private:
    struct HostImpl;
    HostImpl* host() const;
};

}  // namespace vcl
