// Where two sides meet across a corner listed again beside itself
// (KelPolyline.h's FoldedJoint).

#include "KelPolyline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

}  // namespace

// A corner of 5 to 150 degrees, its sides 30 m long, listed again 3 um to
// 2 cm away in directions all round it, the copy listed after it or before
// it, at the origin and turned 0.7 rad 3e5 m out: the sides meet within
// the copy's distance of the corner (half of it and a little more where
// their crossing runs off along a sharp corner), and listed the other way
// round at the same joint.
TEST(KelPolylineFold, ACornerListedAgainMeetsAtTheCornerAtAnyAngle)
{
  const double turn = 0.7, c = std::cos(turn), s = std::sin(turn);
  const auto placed = [&](bool far, const CKelCoord2D& p) {
    return far ? CKelCoord2D(3e5 + c * p.m_x - s * p.m_y, -3e5 + s * p.m_x + c * p.m_y) : p;
  };
  int met = 0;
  for (const double corner : {5.0, 12.0, 30.0, 60.0, 90.0, 150.0}) {
    const double a = corner * kPi / 180;
    const CKelCoord2D prev(30 * std::cos(a), 30 * std::sin(a)), v(0, 0), next(30, 0);
    for (const double gap : {3e-6, 2e-4, 1.7e-3, 2e-2}) {
      for (int deg = 0; deg < 360; deg += 15) {
        const CKelCoord2D p(gap * std::cos(deg * kPi / 180), gap * std::sin(deg * kPi / 180));
        for (const bool after : {true, false}) {
          for (const bool far : {false, true}) {
            const std::vector<CKelCoord2D> chain =
                after ? std::vector<CKelCoord2D>{placed(far, v), placed(far, p)}
                      : std::vector<CKelCoord2D>{placed(far, p), placed(far, v)};
            const CKelCoord2D got = kel_polyline::FoldedJoint(placed(far, prev), placed(far, next), chain, 0.05);
            const std::vector<CKelCoord2D> back(chain.rbegin(), chain.rend());
            const CKelCoord2D swapped = kel_polyline::FoldedJoint(placed(far, next), placed(far, prev), back, 0.05);
            const std::string what = std::to_string(corner) + " degrees, copy " + std::to_string(gap) + " at " +
                                     std::to_string(deg) + (after ? " after" : " before") + (far ? ", far" : "");
            EXPECT_LE(got.GetLength(placed(far, v)), 2.5 * gap + 1e-9) << what;
            EXPECT_LT(got.GetLength(swapped), 1e-9) << what;
            ++met;
          }
        }
      }
    }
  }
  EXPECT_EQ(met, 6 * 4 * 24 * 2 * 2);
}
