// The angle constants and the polar conversions of the gauge's geometry
// (radians unless named otherwise; see geometry.cpp for the convention).
#pragma once

#include <numbers>

#include "vcl/types.h"

namespace velmor {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kHalfPi = kPi / 2;
inline constexpr double kThreeHalfPi = 3 * kPi / 2;
inline constexpr double kTwoPi = 2 * kPi;
inline constexpr double kDegToRad = kPi / 180;  // radians per degree
inline constexpr double kRadToDeg = 180 / kPi;  // degrees per radian

// The pixel at `radius` and `angle` about `center`.
vcl::TPoint PolarPoint(const vcl::TPoint& center, double radius, double angle);
// The segment from the pixel at radius1 to the one at radius2, both at `angle`
// about `center`: (Left, Top) and (Right, Bottom).
vcl::TRect PolarSegment(const vcl::TPoint& center, double radius1, double radius2, double angle);
// The angle of the pixel (x, y) about `center`, in [0, 2 pi).
double PolarAngle(const vcl::TPoint& center, int x, int y);

}  // namespace velmor
