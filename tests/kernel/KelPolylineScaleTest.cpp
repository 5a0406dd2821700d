// The survey reading at the size of a densely surveyed side.

#include "KelSurveyReading.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// A quarter circle of thousands of points rounded to the millimetre keeps
// as many points listed either way, and keeps points all along it: the
// rounding scatters its points by half a millimetre, far less than its
// chords' bow.
TEST(KelPolylineScale, ADenselySurveyedArcKeepsAsManyPointsEitherWay)
{
  for (int points : {2001, 3001}) {
    std::vector<CKelCoord2D> pts = SurveyedArc(points);
    std::vector<bool> fixed(pts.size(), false);
    fixed.front() = fixed.back() = true;
    const std::vector<bool> corner = kel_reading::ReadListing(pts, fixed, 0.025).m_Corner;
    EXPECT_GT(std::count(corner.begin(), corner.end(), true), 20) << points;
    std::reverse(pts.begin(), pts.end());
    std::vector<bool> back = kel_reading::ReadListing(pts, fixed, 0.025).m_Corner;
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(std::count(back.begin(), back.end(), true), std::count(corner.begin(), corner.end(), true)) << points;
  }
}

}  // namespace
