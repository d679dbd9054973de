// Angle geometry: the numeric helpers shared by the gauge, the conversions
// between polar positions about the dial centre and bitmap pixels, and the
// three angle properties kept in radians but set in whole degrees.
//
// Angle convention: 0 points left from the centre, pi/2 up, pi right, 3pi/2
// down; angles grow clockwise on screen. The pixel at radius r and angle a is
// (FCenter.x - round(r cos a), FCenter.y - round(r sin a)).
#include <climits>
#include <cmath>
#include <cstdint>

#include "Unt_velmorgauge.h"
#include "geometry.h"
#include "input_limits.h"

namespace velmor {

namespace {

// A coordinate offset from the centre, held within the int range so that a
// far-away point cannot overflow.
int OffsetCoordinate(int origin, int delta) {
    const std::int64_t v = static_cast<std::int64_t>(origin) - delta;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

int cls_VelmorGauge::round(double a) {
    if (std::isnan(a)) return 0;
    if (a < -2147483647.0)
        a = -2147483647.0;
    else if (a > 2147483647.0)
        a = 2147483647.0;
    // Nearest integer with halves away from zero. std::round decides on the
    // exact fraction, so 0.49999999999999994 gives 0 (adding 0.5 would round
    // that sum up to 1).
    return static_cast<int>(std::round(a));
}

bool cls_VelmorGauge::AreDifferent(const TPoint& a, const TPoint& b) { return a.x != b.x || a.y != b.y; }

int cls_VelmorGauge::GetAngleQuadrant(double angle) {
    // The floating remainder is exact and keeps the angle's sign, so every
    // negative angle (and a NaN) falls through to 4.
    const double r = std::fmod(angle, kTwoPi);
    if (r >= 0.0 && r < kHalfPi) return 1;
    if (r >= kHalfPi && r < kPi) return 2;
    if (r >= kPi && r < kThreeHalfPi) return 3;
    return 4;
}

TPoint PolarPoint(const TPoint& center, double radius, double angle) {
    return TPoint(OffsetCoordinate(center.x, cls_VelmorGauge::round(radius * std::cos(angle))),
                  OffsetCoordinate(center.y, cls_VelmorGauge::round(radius * std::sin(angle))));
}

TRect PolarSegment(const TPoint& center, double radius1, double radius2, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return TRect(OffsetCoordinate(center.x, cls_VelmorGauge::round(radius1 * c)),
                 OffsetCoordinate(center.y, cls_VelmorGauge::round(radius1 * s)),
                 OffsetCoordinate(center.x, cls_VelmorGauge::round(radius2 * c)),
                 OffsetCoordinate(center.y, cls_VelmorGauge::round(radius2 * s)));
}

void cls_VelmorGauge::PolarToCartesian(double radius, double angle, TPoint* p) const {
    *p = PolarPoint(FCenter, radius, angle);
}

void cls_VelmorGauge::PolarToCartesian(double radius1, double radius2, double angle, TRect* segment) const {
    *segment = PolarSegment(FCenter, radius1, radius2, angle);
}

double PolarAngle(const TPoint& center, int x, int y) {
    const double dy = static_cast<double>(static_cast<std::int64_t>(center.y) - y);
    const double dx = static_cast<double>(static_cast<std::int64_t>(center.x) - x);
    double a = std::atan2(dy, dx);
    if (a < 0.0) a += kTwoPi;
    return a;
}

void cls_VelmorGauge::CartesianToPolar(int x, int y, double* angle) const {
    *angle = PolarAngle(FCenter, x, y);
}

// ---- Angle properties (whole degrees) --------------------------------------

int cls_VelmorGauge::get_AngleMin() const { return round(FAngleMinRad * kRadToDeg); }

void cls_VelmorGauge::set_AngleMin(int v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == get_AngleMin()) return;
    if (v < -360 || v > 360) return;
    FAngleMinRad = (v % 360) * kDegToRad;  // the remainder keeps the sign
    UpdateDimensions();
    Redraw();
}

int cls_VelmorGauge::get_AngleRange() const { return round(FAngleRangeRad * kRadToDeg); }

void cls_VelmorGauge::set_AngleRange(int v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == get_AngleRange()) return;
    if (v <= MinAngleRange || v > 360) return;
    FAngleRangeRad = v * kDegToRad;  // 360 stays a full turn
    UpdateDimensions();
    Redraw();
}

int cls_VelmorGauge::get_AngleExceed() const { return round(FAngleExceedRad * kRadToDeg); }

void cls_VelmorGauge::set_AngleExceed(int v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == get_AngleExceed()) return;
    if (v < -359 || v > 359) return;
    FAngleExceedRad = v * kDegToRad;
    UpdateDimensions();
    Redraw();
}

}  // namespace velmor
