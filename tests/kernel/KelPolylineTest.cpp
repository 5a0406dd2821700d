// The survey's reading of polylines (KelPolyline.h).
#include "KelPolyline.h"
#include "KelTolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// Points up to h either way off a line, turned and moved up to 3e5 m: the
// narrowest strip holding them is as wide as brute force finds (one of its
// lines runs through two of them), never wider than 2 h, listed either way;
// two ends h off one way and a middle point h off the other lie 2 h apart.
TEST(KelPolyline, StripWidthIsTheNarrowestStripHoldingThePoints)
{
  std::mt19937_64 rng(106);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int round = 0; round < 200; ++round) {
    const double turn = 6.283185307179586 * unit(rng), c = std::cos(turn), s = std::sin(turn), far = round % 2 * 3e5;
    const double length = 0.05 + 20 * unit(rng), h = 1e-3 * unit(rng);
    std::vector<CKelCoord2D> pts;
    for (int k = 0, count = 3 + round % 12; k < count; ++k) {
      const double along = length * k / (count - 1), across = h * (2 * unit(rng) - 1);
      pts.emplace_back(far + c * along - s * across, -far + s * along + c * across);
    }
    double brute = 1e300;
    for (const CKelCoord2D& a : pts) {
      for (const CKelCoord2D& b : pts) {
        const double len = a.GetLength(b);
        double lo = 0, hi = 0;
        for (const CKelCoord2D& p : pts) {
          const double across = ((b.m_x - a.m_x) * (p.m_y - a.m_y) - (b.m_y - a.m_y) * (p.m_x - a.m_x)) / len;
          lo = std::min(lo, across);
          hi = std::max(hi, across);
        }
        brute = len > 0 ? std::min(brute, hi - lo) : brute;
      }
    }
    const double width = kel_polyline::StripWidth(pts, 0, pts.size() - 1);
    EXPECT_NEAR(width, brute, 1e-9) << round;
    EXPECT_LE(width, 2 * h + 1e-9) << round;
    std::reverse(pts.begin(), pts.end());
    EXPECT_NEAR(kel_polyline::StripWidth(pts, 0, pts.size() - 1), width, 1e-9) << round;
  }
  const std::vector<CKelCoord2D> bow = {{0, 1e-3}, {3, 1e-3}, {6, -1e-3}, {9, 1e-3}, {12, 1e-3}};
  EXPECT_NEAR(kel_polyline::StripWidth(bow, 1, 3), 2e-3, 1e-12);
  EXPECT_EQ(kel_polyline::StripWidth({{0, 0}, {1, 1}, {2, 2}, {5, 5}}, 0, 3), 0);
  // A side listed every 8 cm with 4e-5 m of scatter, then the lot's far
  // corners (found by the site sweep, seed 1872): as wide as the lot.
  std::vector<CKelCoord2D> lot;
  std::ifstream in(std::filesystem::path(TEST_DATA_DIR) / "dense_side_and_far_corners.txt");
  for (double x = 0, y = 0; in >> x >> y;)
    lot.emplace_back(x, y);
  ASSERT_EQ(lot.size(), 305u);
  EXPECT_GT(kel_polyline::StripWidth(lot, 0, lot.size() - 1), 40);
}

// A side listed every 1 to 5 cm, scattered either way by up to s, ending at
// a corner read `slide` along the next side beyond a bend of `bend`
// degrees; turned and moved up to 3e5 m, listed either way. Scatter within
// the on-line distance draws one side wherever the corner was read within
// 10 cm of a slight bend; more scatter, a corner read farther along or
// beyond a sharper bend, or a gentle bow to one side does not.
TEST(KelPolyline, DrawsSideTakesTheScatterAndTheCornersSlide)
{
  struct Row {
    double s, slide, bend, bow;
    bool draws;
  };
  const Row rows[] = {
      {0, 0, 0, 0, true},           {1e-3, 0, 0, 0, true},        {1e-3, 0.06, 2, 0, true},
      {1e-3, 0.09, 2, 0, true},     {1.3e-3, 0, 0, 0, false},     {1e-3, 0.3, 2, 0, false},
      {1e-3, 0.06, 10, 0, false},   {0, 0, 0, 1.5e-3, false},     {0, 0, 0, 0.9e-3, true},
  };
  std::mt19937_64 rng(1106);
  std::uniform_real_distribution<double> unit(0, 1);
  for (const Row& row : rows) {
    for (int round = 0; round < 20; ++round) {
      const double turn = 6.283185307179586 * unit(rng), c = std::cos(turn), s = std::sin(turn);
      const double far = round % 2 * 3e5, length = 20, pitch = 0.01 + 0.04 * unit(rng);
      std::vector<CKelCoord2D> local{{0, 0}};
      for (double along = pitch; along < length - pitch / 2; along += pitch) {
        const double u = along / length, across = 4 * row.bow * u * (1 - u);
        // The extremes of the scatter, so a row beyond the on-line distance
        // surely lies beyond it.
        local.emplace_back(along, across + (local.size() % 2 == 0 ? row.s : -row.s) * (0.9 + 0.1 * unit(rng)));
      }
      const double b = row.bend * 3.141592653589793 / 180;
      for (double along = pitch; along < row.slide; along += pitch)
        local.emplace_back(length + along * std::cos(b), along * std::sin(b));
      local.emplace_back(length + row.slide * std::cos(b), row.slide * std::sin(b));
      std::vector<CKelCoord2D> pts;
      for (const CKelCoord2D& p : local)
        pts.emplace_back(far + c * p.m_x - s * p.m_y, -far + s * p.m_x + c * p.m_y);
      EXPECT_EQ(kel_polyline::DrawsSide(pts, 0, pts.size() - 1), row.draws)
          << "scatter " << row.s << ", slide " << row.slide << ", bend " << row.bend << ", bow " << row.bow;
      std::reverse(pts.begin(), pts.end());
      EXPECT_EQ(kel_polyline::DrawsSide(pts, 0, pts.size() - 1), row.draws) << "reversed";
    }
  }
}

namespace {

// An arc of `chords` chords of radius r over `span` radians, each chord
// listed every `pitch` metres with points up to `scatter` off it, turned
// and moved 3e5 m; joints: the indices of the arc's inner joints.
struct ChordSurvey {
  std::vector<CKelCoord2D> m_Pts;
  std::vector<std::size_t> m_Joints;
};

ChordSurvey SurveyArc(int chords, double r, double span, double pitch, double scatter, std::mt19937_64& rng)
{
  std::uniform_real_distribution<double> off(-scatter, scatter);
  const double turn = 0.7, c = std::cos(turn), s = std::sin(turn);
  const auto placed = [&](double x, double y) { return CKelCoord2D(3e5 + c * x - s * y, -2e5 + s * x + c * y); };
  ChordSurvey out;
  for (int k = 0; k <= chords; ++k) {
    const double a0 = span * k / chords, a1 = span * (k + 1) / chords;
    if (k > 0 && k < chords)
      out.m_Joints.push_back(out.m_Pts.size());
    out.m_Pts.push_back(placed(r * std::cos(a0), r * std::sin(a0)));
    if (k == chords)
      break;
    const double x0 = r * std::cos(a0), y0 = r * std::sin(a0), x1 = r * std::cos(a1), y1 = r * std::sin(a1);
    const double len = std::hypot(x1 - x0, y1 - y0);
    const int pieces = static_cast<int>(std::floor(len / pitch));
    for (int j = 1; j < pieces; ++j) {
      const double t = static_cast<double>(j) / pieces, across = off(rng);
      out.m_Pts.push_back(placed(x0 + t * (x1 - x0) - across * (y1 - y0) / len, y0 + t * (y1 - y0) + across * (x1 - x0) / len));
    }
  }
  return out;
}

}  // namespace

// Arcs whose joints stand off the line through the survey points beside
// them by far less than the on-line distance, yet by ten times the
// survey's scatter or more: every joint is a corner, at 20 to 400 chords,
// pitches of 5 to 12 cm and 0.1 to 10 um of scatter. The band a point must leave follows the
// scatter, never exceeding the on-line distance, and is that distance for
// a listing of a few points.
TEST(KelPolyline, JointsOfAnArcSurveyedAlongItsChordsStayCorners)
{
  struct Row {
    int m_Chords;
    double m_Radius, m_Span, m_Pitch, m_Scatter;
  };
  const Row rows[] = {{20, 15, 0.8, 0.05, 1e-7},   {60, 40, 1.0, 0.1, 3e-6},    {200, 40, 1.05, 0.07, 1e-6},
                      {400, 120, 0.9, 0.05, 1e-7}, {120, 60, 0.6, 0.12, 1e-5},  {300, 200, 0.5, 0.08, 3e-6}};
  std::mt19937_64 rng(7);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.m_Chords) + " chords, pitch " + std::to_string(row.m_Pitch) + ", scatter " +
                 std::to_string(row.m_Scatter));
    const ChordSurvey arc = SurveyArc(row.m_Chords, row.m_Radius, row.m_Span, row.m_Pitch, row.m_Scatter, rng);
    const double band = kel_polyline::ScatterBand(arc.m_Pts);
    EXPECT_LT(band, KelTol::SiteOnLine / 4);
    EXPECT_GE(band, KelTol::SiteOnLineExactly);
    const std::vector<bool> corner = kel_polyline::OffLineCorners(arc.m_Pts);
    const auto lost = std::count_if(arc.m_Joints.begin(), arc.m_Joints.end(), [&](std::size_t j) { return !corner[j]; });
    EXPECT_EQ(lost, 0);
  }
  const std::vector<CKelCoord2D> few{{0, 0}, {1, 0.0002}, {2, 0}, {3, 0.0003}, {4, 0}};
  EXPECT_EQ(kel_polyline::ScatterBand(few), KelTol::SiteOnLine + KelTol::SiteOnLineExactly);
}
