// Small listings read by the survey reading (KelSurveyReading.h) and where
// two sides meet across folded edges (KelPolyline.h): each row a listing in
// local metres and what the reader makes of it. Every row is also read 3e5 m
// out turned 17 degrees, mirrored, and listed the other way round, and must
// read alike.

#include "KelPolyline.h"
#include "KelSurveyReading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Pts = std::vector<CKelCoord2D>;

// A placement of a row: moved, turned, mirrored (y taken the other way
// before turning).
struct Place {
  double far, degrees;
  bool mirrored;
  const char* name;
};

const Place kPlaces[] = {
    {0, 0, false, "as listed"},
    {3e5, 17, false, "3e5 m out, turned 17 degrees"},
    {0, 0, true, "mirrored"},
    {3e5, 17, true, "mirrored, 3e5 m out, turned 17 degrees"},
};

CKelCoord2D Placed(const Place& at, const CKelCoord2D& p)
{
  const double a = at.degrees * 3.141592653589793 / 180, c = std::cos(a), s = std::sin(a);
  const double y = at.mirrored ? -p.m_y : p.m_y;
  return {at.far + c * p.m_x - s * y, -at.far + s * p.m_x + c * y};
}

Pts Placed(const Place& at, const Pts& pts)
{
  Pts out;
  for (const CKelCoord2D& p : pts)
    out.push_back(Placed(at, p));
  return out;
}

template <class T>
std::vector<T> Reversed(std::vector<T> v)
{
  std::reverse(v.begin(), v.end());
  return v;
}

std::string Flags(const std::vector<bool>& v)
{
  std::string s;
  for (bool b : v)
    s += b ? '1' : '0';
  return s;
}

// Points every `pitch` along [0, length], alternately `s` to the left and
// to the right of y = 0, its ends `ends` to the left.
Pts Scattered(double length, double pitch, double s, double ends)
{
  Pts pts;
  for (int k = 0; k * pitch <= length + 1e-9; ++k)
    pts.emplace_back(k * pitch, k % 2 == 0 ? s : -s);
  pts.front().m_y = pts.back().m_y = ends;
  return pts;
}

// `count` points on a circle of radius r about its top, `step` apart along
// the circle: each joint turns off its neighbours' chord by r (1 - cos(step
// / r)), about step^2 / 2 r.
Pts Arc(double r, double step, int count)
{
  Pts pts;
  for (int k = 0; k < count; ++k) {
    const double a = (k - (count - 1) / 2.0) * step / r;
    pts.emplace_back(r * std::sin(a), r * std::cos(a) - r);
  }
  return pts;
}

Pts With(Pts pts, std::size_t at, const CKelCoord2D& p)
{
  pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(at), p);
  return pts;
}

// The joints `joints` with `pieces - 1` survey points along each chord
// between them, alternately `s` to either side of it.
Pts Surveyed(const Pts& joints, int pieces, double s)
{
  Pts pts;
  int listed = 0;
  for (std::size_t k = 0; k + 1 < joints.size(); ++k) {
    const CKelCoord2D &a = joints[k], &b = joints[k + 1];
    const double len = std::hypot(b.m_x - a.m_x, b.m_y - a.m_y);
    const double nx = -(b.m_y - a.m_y) / len, ny = (b.m_x - a.m_x) / len;
    pts.push_back(a);
    for (int j = 1; j < pieces; ++j, ++listed) {
      const double t = static_cast<double>(j) / pieces, off = listed % 2 == 0 ? s : -s;
      pts.emplace_back(a.m_x + t * (b.m_x - a.m_x) + off * nx, a.m_y + t * (b.m_y - a.m_y) + off * ny);
    }
  }
  pts.push_back(joints.back());
  return pts;
}


// A row of a table whose reader flags each point: what the row is, its
// points and the flags, read alike at every placement and either way round.
struct FlagsRow {
  const char* what;
  Pts pts;
  std::string flags;
};

template <class Reader>
void ExpectFlagsEverywhere(const FlagsRow& row, const Reader& read)
{
  for (const Place& at : kPlaces) {
    const Pts pts = Placed(at, row.pts);
    EXPECT_EQ(Flags(read(pts)), row.flags) << row.what << ", " << at.name;
    EXPECT_EQ(Flags(Reversed(read(Reversed(pts)))), row.flags) << row.what << ", " << at.name << ", reversed";
  }
}
}  // namespace

// Listings that small rules once judged, read as one side between fixed
// ends: each reads alike at every placement, mirrored and either way round,
// and what it plainly draws holds (a bend of millimetres on a sparse side, a
// clean arc's every joint, a straight line scattered both ways).
TEST(KelPolylineRules, ReadAlikeEverywhere)
{
  const Pts arc = Arc(1000, 1, 11);
  Pts moved = Arc(1000, 1, 8);
  moved[4].m_y += 1e-5;
  const Pts surveyed = Arc(20000, 1, 6);
  const std::string any;  // read alike, whatever it keeps
  const FlagsRow rows[] = {
      {"5 mm bend", {{0, 0}, {5, 0.005}, {10, 0}}, "111"},
      {"5 mm bend, a point 10 um across near an end", {{0, 0}, {0.05, -1e-5}, {5, 0.005}, {10, 0}}, any},
      {"5 mm bend, a point 60 um off near an end", {{0, 0}, {0.05, 6e-5}, {5, 0.005}, {10, 0}}, any},
      {"2 mm bend, points a hair across at both ends", {{0, 0}, {0.02, -2e-6}, {10, 0.002}, {19.99, -2e-6}, {20, 0}},
       any},
      {"3 mm step, both its ends equally far", {{0, 0}, {3, 0.003}, {7, 0.003}, {10, 0}}, "1111"},
      {"core 1 mm off, 1.5 mm slide near an end", {{0, 0}, {0.05, -0.0015}, {5, 0.001}, {10, 0}}, any},
      {"scatter 0.9 mm either way, ends 0.5 mm", Scattered(10, 0.5, 0.0009, 0.0005), "1" + std::string(19, '0') + "1"},
      {"dense: 0.5 mm scatter, 6 mm slide near an end", With(Scattered(10, 0.5, 0.0005, 0), 1, {0.08, -0.006}), any},
      {"evenly listed arc, 0.5 mm turns", arc, std::string(11, '1')},
      {"arc, 1.1 mm turns", Arc(450, 1, 6), std::string(6, '1')},
      {"arc, 0.5 um turns", Arc(1e6, 1, 6), any},
      {"an arc joint moved 10 um", moved, std::string(8, '1')},
      {"a point on a chord", With(arc, 3, {(arc[2].m_x + arc[3].m_x) / 2, (arc[2].m_y + arc[3].m_y) / 2}),
       "111011111111"},
      {"arc surveyed a point a chord, 50 um", Surveyed(surveyed, 2, 5e-5), any},
      {"arc surveyed three points a chord, no scatter", Surveyed(surveyed, 3, 0), "1001001001001001"},
      {"straight, scattered 50 um", Surveyed({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, 2, 5e-5), any},
  };
  // The side between its two fixed ends; the ring closes straight back.
  const auto read = [](const Pts& pts) {
    std::vector<bool> fixed(pts.size(), false);
    fixed.front() = fixed.back() = true;
    return kel_reading::ReadListing(pts, fixed, 0.025).m_Corner;
  };
  for (const FlagsRow& row : rows) {
    const std::string first = Flags(read(row.pts));
    ExpectFlagsEverywhere({row.what, row.pts, row.flags.empty() ? first : row.flags}, read);
  }
}

// Where two sides meet across folded edges: where their lines cross when
// the survey drew that crossing (off both folded points); on the line of a stub lying within the
// on-line distance of a side; halfway across a step whose sides run
// parallel or cross far off.
TEST(KelPolylineRules, FoldedJoint)
{
  struct Row {
    const char* what;
    CKelCoord2D b0, a1;
    Pts chain;
    CKelCoord2D joint;
  };
  const Row rows[] = {
      {"square corner listed again 2 mm along the next side", {-20, 0}, {0, 20}, {{0, 0}, {0, 0.002}}, {0, 0}},
      {"square corner listed again 2 mm off each side", {-20, 0}, {0.002, 20}, {{0, 0}, {0.002, -0.002}}, {0.002, 0}},
      {"parallel sides across a 10 mm step", {-20, 0}, {20, 0.01}, {{0, 0}, {0, 0.01}}, {0, 0.005}},
      {"sides across a 10 mm step crossing 200 m off", {-20, 0}, {20, 0.011}, {{0, 0}, {0, 0.01}}, {0, 0.005}},
      {"a stub 0.5 mm off the side before", {-20, 0}, {10, 20}, {{0, 0}, {0.01, 0.0005}}, {0.01, 0.0005}},
      {"points on the side before in the last 30 mm, the side after 40 mm to its next point",
       {-4, 0}, {0.04, 0.0004}, {{-0.03, 0}, {-0.004, 0}, {0, 0}}, {0, 0}},
  };
  for (const Row& row : rows) {
    for (const Place& at : kPlaces) {
      const CKelCoord2D want = Placed(at, row.joint);
      const Pts chain = Placed(at, row.chain);
      const CKelCoord2D b0 = Placed(at, row.b0), a1 = Placed(at, row.a1);
      const CKelCoord2D got = kel_polyline::FoldedJoint(b0, a1, chain, 0.05);
      EXPECT_LT(got.GetLength(want), 1e-7) << row.what << ", " << at.name;
      const CKelCoord2D back = kel_polyline::FoldedJoint(a1, b0, Reversed(chain), 0.05);
      EXPECT_LT(back.GetLength(want), 1e-7) << row.what << ", " << at.name << ", reversed";
    }
  }
}
