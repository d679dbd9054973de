// Shared test helpers for the gauge: a subclass that counts the refresh calls
// and opens the protected state to the tests, and a fixture that hosts one
// gauge on a form so that it has a parent to paint into.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Unt_velmorgauge.h"
#include "vcl/forms.h"

namespace velmor::test {

class CountingGauge : public cls_VelmorGauge {
public:
    using cls_VelmorGauge::cls_VelmorGauge;

    // Refresh calls since construction or the last ResetCounts. `calls`
    // records their order: 'U' UpdateDimensions, 'R' Redraw, 'P'
    // RedrawPointer, 'p' Paint (a Redraw also shows its own RedrawPointer).
    int updateDims = 0;
    int redraws = 0;
    int redrawPointers = 0;
    int paints = 0;
    std::string calls;

    void ResetCounts() {
        updateDims = redraws = redrawPointers = paints = 0;
        calls.clear();
    }
    bool NothingRefreshed() const { return calls.empty(); }

    void UpdateDimensions() override {
        ++updateDims;
        calls += 'U';
        cls_VelmorGauge::UpdateDimensions();
    }
    void Redraw() override {
        ++redraws;
        calls += 'R';
        cls_VelmorGauge::Redraw();
    }
    void RedrawPointer() override {
        ++redrawPointers;
        calls += 'P';
        cls_VelmorGauge::RedrawPointer();
    }
    void Paint() override {
        ++paints;
        calls += 'p';
        cls_VelmorGauge::Paint();
    }

    // Protected members opened for inspection.
    using cls_VelmorGauge::CMFontChanged;
    using cls_VelmorGauge::DrawBody;
    using cls_VelmorGauge::DrawPointer;
    using cls_VelmorGauge::MouseDown;
    using cls_VelmorGauge::Resize;

    using cls_VelmorGauge::FAngleExceedRad;
    using cls_VelmorGauge::FAngleMinRad;
    using cls_VelmorGauge::FAngleRangeRad;
    using cls_VelmorGauge::FBackgroundBmp;
    using cls_VelmorGauge::FBandPx;
    using cls_VelmorGauge::FBmpHeight;
    using cls_VelmorGauge::FBmpWidth;
    using cls_VelmorGauge::FBodyBmp;
    using cls_VelmorGauge::FCenter;
    using cls_VelmorGauge::FClickedAngle;
    using cls_VelmorGauge::FComposeBmp;
    using cls_VelmorGauge::FContentRect;
    using cls_VelmorGauge::FDeviceScale;
    using cls_VelmorGauge::FDialRect;
    using cls_VelmorGauge::FDynTimer;
    using cls_VelmorGauge::FEndPoint;
    using cls_VelmorGauge::FExtCenter;
    using cls_VelmorGauge::FExtRadius;
    using cls_VelmorGauge::FFullScaleMax;
    using cls_VelmorGauge::FFullScaleMin;
    using cls_VelmorGauge::FHighBandPoint;
    using cls_VelmorGauge::FHubRadiusPx;
    using cls_VelmorGauge::FInnerRect;
    using cls_VelmorGauge::FLockResize;
    using cls_VelmorGauge::FLowBandPoint;
    using cls_VelmorGauge::FMainTickPx;
    using cls_VelmorGauge::FMarkerSegment;
    using cls_VelmorGauge::FMidPoint;
    using cls_VelmorGauge::FModel;
    using cls_VelmorGauge::FOutputBmp;
    using cls_VelmorGauge::FPointerSegment;
    using cls_VelmorGauge::FRadius;
    using cls_VelmorGauge::FScale;
    using cls_VelmorGauge::FScaledMargins;
    using cls_VelmorGauge::FScaledPadding;
    using cls_VelmorGauge::FStartPoint;
    using cls_VelmorGauge::FSubTickPx;
    using cls_VelmorGauge::FTickCount;
    using cls_VelmorGauge::FTicksFont;
    using cls_VelmorGauge::FValue;
};

// One gauge on a form; the form owns the gauge and destroys it with itself.
class GaugeHost : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->set_ClientWidth(400);
        form->set_ClientHeight(300);
        gauge = new CountingGauge(form.get());
        gauge->ResetCounts();
    }
    void TearDown() override { form.reset(); }

    // A second gauge on the same form (owned by it).
    CountingGauge* AddGauge() {
        auto* g = new CountingGauge(form.get());
        g->ResetCounts();
        return g;
    }

    std::unique_ptr<vcl::TForm> form;
    CountingGauge* gauge = nullptr;
};

}  // namespace velmor::test
