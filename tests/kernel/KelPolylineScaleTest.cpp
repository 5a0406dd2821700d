// The survey's reading of polylines at the size of a densely surveyed side:
// the work grows with the points about as n log n.

#include "KelPolyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A quarter circle of radius 200 m listed at `points` points, placed 320 km
// out, turned 17 degrees and rounded to the millimetre: the rounding's
// scatter makes the corner reading thin and bring back the same points round
// after round.
std::vector<CKelCoord2D> SurveyedArc(int points)
{
  const double c = std::cos(17 * 3.141592653589793 / 180), s = std::sin(17 * 3.141592653589793 / 180);
  std::vector<CKelCoord2D> pts;
  for (int k = 0; k < points; ++k) {
    const double a = 3.141592653589793 / 2 * k / (points - 1), x = 200 * std::cos(a), y = 200 * std::sin(a);
    pts.emplace_back(std::round((3.2e5 + c * x - s * y) * 1000) / 1000, std::round((-1.2e5 + s * x + c * y) * 1000) / 1000);
  }
  return pts;
}

// The stretches judged for a side (DrawsSide) hold about ten times the
// points between them, not a pass over all of them per point.
TEST(KelPolylineScale, TheCornersOfADenselySurveyedArcJudgeEachPointAFewTimes)
{
  for (int points : {2001, 3001}) {
    const std::vector<CKelCoord2D> pts = SurveyedArc(points);
    std::size_t judged = 0;
    const std::vector<bool> corner = kel_polyline::OffLineCorners(pts, [&](std::size_t a, std::size_t b) {
      judged += b - a;
      return kel_polyline::DrawsSide(pts, a, b);
    });
    EXPECT_LE(judged, 40u * pts.size()) << points;
    EXPECT_TRUE(corner.front() && corner.back());
    EXPECT_EQ(corner, kel_polyline::OffLineCorners(pts)) << points;
  }
}

}  // namespace
