// Cuts of a listed polyline and the line a listed side draws (KelPolylineCuts.h).
#include "KelPolylineCuts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "KelPolyline.h"

// Names of their own: the kernel tests are compiled in batches.
namespace kpc = kel_polyline;
using CutPoints = std::vector<CKelCoord2D>;
using CutPair = std::pair<std::size_t, std::size_t>;

namespace {
// How far the points of pts strictly between a and b lie off their chord.
double FarthestOff(const CutPoints& pts, std::size_t a, std::size_t b)
{
  double far = 0;
  for (std::size_t j = a + 1; j < b; ++j)
    far = std::max(far, kpc::OffLine(pts[a], pts[b], pts[j]));
  return far;
}
}  // namespace

// Points 1 mm either way of a line in turn, placed far off: the fitted line
// is theirs, directed from first to last; one parallel to it never crosses
// it, a perpendicular crosses it where both run.
TEST(KelPolylineCuts, FitLineOfScatteredPointsAndCrossings)
{
  for (const double turn : {0.0, 0.5, 1.5708, 2.4, 3.5}) {
    const double c = std::cos(turn), s = std::sin(turn), far = 3e5;
    CutPoints pts;
    for (int k = 0; k <= 10; ++k)
      pts.emplace_back(far + c * k + s * (k % 2 ? 1e-3 : -1e-3), far + s * k - c * (k % 2 ? 1e-3 : -1e-3));
    const kpc::FittedLine line = kpc::FitLine(pts);
    EXPECT_NEAR(line.m_C, c, 1e-9) << turn;
    EXPECT_NEAR(line.m_S, s, 1e-9) << turn;
    EXPECT_LE(kpc::OffLine({far, far}, {far + c, far + s}, line.m_At), 1e-8) << turn;
    EXPECT_FALSE(kpc::Crossing(line, kpc::FittedLine{CKelCoord2D(far, far + 5), -line.m_C, -line.m_S})) << turn;
    const CKelCoord2D at(far + 7 * c, far + 7 * s);
    const std::optional<CKelCoord2D> x = kpc::Crossing(line, kpc::FittedLine{at, -s, c});
    ASSERT_TRUE(x) << turn;
    EXPECT_NEAR(x->GetLength(at), 0, 1e-8) << turn;
  }
}

// Strictly between along the line: never an end or a point past one; a
// point beside the segment is; a segment of no length holds nothing.
TEST(KelPolylineCuts, StrictlyBetweenExcludesTheEnds)
{
  const CKelCoord2D a(0, 0), b(2, 0);
  EXPECT_TRUE(kpc::StrictlyBetween(a, b, {1e-9, 0}) && kpc::StrictlyBetween(a, b, {1, 5}) &&
              kpc::StrictlyBetween(b, a, {1, -5}));
  for (const CKelCoord2D& p : CutPoints{{0, 0}, {2, 0}, {-1e-9, 0}, {3, 0}})
    EXPECT_FALSE(kpc::StrictlyBetween(a, b, p) || kpc::StrictlyBetween(b, a, p)) << p.m_x;
  EXPECT_FALSE(kpc::StrictlyBetween(b, b, b) || kpc::StrictlyBetween(b, b, a));
}

// Bend, tiny 1 cm: none within tiny of the chord ({b, a}); a peak; a plateau
// within the band of the farthest; a peak listed twice 0.5 mm apart is the
// copy farther off. Middle: the point, or two equally near, halfway along.
TEST(KelPolylineCuts, BendAndMiddleOfAStretch)
{
  const struct {
    CutPoints m_Pts;
    std::size_t m_A, m_B;
    CutPair m_Bend, m_Middle;
  } rows[] = {
      {{{0, 0}, {1, 0.005}, {2, 0.005}, {3, 0}}, 0, 3, {3, 0}, {1, 2}},
      {{{0, 0}, {1, 0.1}, {2, 0.5}, {3, 0.1}, {4, 0}}, 0, 4, {2, 2}, {2, 2}},
      {{{0, 0}, {1, 0.5}, {2, 0.504}, {3, 0.5}, {4, 0}}, 0, 4, {1, 3}, {2, 2}},
      {{{0, 0}, {1.0005, 0.5001}, {1, 0.5}, {2, 0}}, 0, 3, {1, 1}, {1, 1}},
      {{{9, 9}, {0, 0}, {1, 0}, {1.5, 0.3}, {4, 0}}, 1, 4, {3, 3}, {3, 3}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(kpc::Bend(row.m_Pts, row.m_A, row.m_B, 0.01), row.m_Bend) << row.m_Pts.size();
    EXPECT_EQ(kpc::Middle(row.m_Pts, row.m_A, row.m_B), row.m_Middle) << row.m_Pts.size();
  }
}

// Too few points stay whole; a corner is cut; an arc, or a side listed with
// scatter (the reading hands on a scattered side by its ends alone, so
// what reaches the cuts is drawn on purpose), is cut into stretches within
// tiny of their chords and no longer than longest, at the same joints
// listed either way, by its bends or (tiny 10 m) by halving alone.
TEST(KelPolylineCuts, ChordCutsLeaveShortStretchesNearTheirChords)
{
  using Cuts = std::vector<std::size_t>;
  EXPECT_EQ(kpc::ChordCuts({{0, 0}, {5, 5}}, 0.01, 1), Cuts{});
  EXPECT_EQ(kpc::ChordCuts({{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}}, 0.01, 100), Cuts{2});
  CutPoints arc, back, side, sideBack;
  for (int k = 0; k <= 40; ++k) {
    arc.emplace_back(20 * std::cos(k / 25.0), 20 * std::sin(k / 25.0));
    back.insert(back.begin(), arc.back());
    side.emplace_back(k, k % 2 ? 3e-4 : -3e-4);
    sideBack.insert(sideBack.begin(), side.back());
  }
  for (const auto& [pts, reversed] : {std::pair{arc, back}, std::pair{side, sideBack}}) {
    for (const double tiny : {0.01, 0.1, 10.0}) {
      Cuts ends = kpc::ChordCuts(pts, tiny, 5), mirrored;
      for (const std::size_t c : kpc::ChordCuts(reversed, tiny, 5))
        mirrored.insert(mirrored.begin(), 40 - c);
      EXPECT_EQ(mirrored, ends) << tiny;
      ends.insert(ends.begin(), 0);
      ends.push_back(40);
      for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
        EXPECT_LE(FarthestOff(pts, ends[k], ends[k + 1]), tiny) << tiny << " " << ends[k];
        EXPECT_LE(pts[ends[k]].GetLength(pts[ends[k + 1]]), 5) << tiny << " " << ends[k];
      }
    }
  }
}
