// A sky factor moves only as far as its geometry moves: a check point moved
// by 1e-9 m (as survey points of a site move check points) changes no
// method's ratio by more than 1e-6, whatever whole-degree azimuth line a
// block corner lies on or beside.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "CKelBlockCube.h"
#include "CKelBlockCubeArray.h"
#include "CSphereRatioBlock.h"
#include "SkyBlocks.h"

namespace {

constexpr double kDeg = 3.141592653589793 / 180;
constexpr double kMove = 1e-9;        // metres the check point moves
constexpr double kContinuity = 1e-6;  // the ratio may move by at most this

struct Method {
  int step;
  int kind;
  bool inProjection;
};

std::string Describe(const Method& m, bool mirror)
{
  return "step " + std::to_string(m.step) + " kind " + std::to_string(m.kind) +
         (m.inProjection ? " in projection" : "") + (mirror ? " mirrored" : "");
}

// The sector method's ratio, or -100 less the failure code.
double SectorRatio(const CKelBlockCubeArray& blocks, const CKelCoord3D& point, const Method& m, bool mirror)
{
  CSphereRatioBlock r;
  r.m_AngleStep = m.step;
  r.m_ExpandKind = m.kind;
  r.m_bExpandInProjection = m.inProjection;
  double ratio = -2;
  const int code = r.CalcSphereRatio(nullptr, -1, 0, mirror, blocks, point, &ratio, true);
  return code == 0 ? ratio : -100.0 - code;
}

// The ratio at the point and at the four points kMove beside it.
void ExpectContinuous(const CKelBlockCubeArray& blocks, const CKelCoord3D& point, const Method& m, bool mirror,
                      const std::string& where)
{
  const double here = SectorRatio(blocks, point, m, mirror);
  EXPECT_GT(here, 0) << where << ", " << Describe(m, mirror);
  const std::pair<double, double> moves[] = {{kMove, 0}, {-kMove, 0}, {0, kMove}, {0, -kMove}};
  for (const auto& [dx, dy] : moves) {
    const CKelCoord3D beside(point.m_x + dx, point.m_y + dy, point.m_z);
    EXPECT_NEAR(here, SectorRatio(blocks, beside, m, mirror), kContinuity)
        << where << ", " << Describe(m, mirror) << ", moved by (" << dx << ", " << dy << ")";
  }
}

// The box x 22..26, y 6..16 seen from (14, -6): its corner (26, 6) lies on
// the 45 degree line, not a sector line of step 10. Beside the line the
// one-degree subdivision walks a line point next to the corner, and the
// two become one point of the union, which keeps the corner's own kind:
// the ratio moves continuously across the line (a dropped corner shows
// 2.6e-3 of sky on one side).
TEST(SkyFactorContinuity, BoxCornerOnAWholeDegreeLine)
{
  const CKelBlockCubeArray box = sky_test::Blocks({sky_test::Box(22, 26, 6, 16, 12)});
  const CKelCoord3D point(14, -6, 0);
  const Method methods[] = {{10, 0, true}, {10, 1, true}, {10, 0, false}, {10, 2, false}};
  for (const Method& m : methods)
    ExpectContinuous(box, point, m, false, "corner on 45 degrees");
  // What the corner gives on the line, beside it as well.
  EXPECT_NEAR(0.976436506, SectorRatio(box, CKelCoord3D(14 - kMove, -6, 0), methods[0], false), 1e-9);
  EXPECT_NEAR(0.976182015, SectorRatio(box, CKelCoord3D(14 - kMove, -6, 0), methods[1], false), 1e-9);
}

// A box corner placed on a whole-degree azimuth line from the origin, or
// moved across it by `off` metres: boxes turned and standing or floating
// (their lower edges then project above the horizon), offsets from 1e-12 m
// to just inside and just outside the band in which a corner counts as on
// the line (1e-4 degrees, 3e-5 m at 17 m).
TEST(SkyFactorContinuity, CornersOnAndBesideWholeDegreeLines)
{
  struct Shape {
    double turn;  // radians
    double sx, sy;
    double bottom;
  };
  const Shape shapes[] = {{0, -1, -1, 0}, {0.35, 1, -1, 3}, {-1.2, -1, 1, 0}, {0.7853981633974483, 1, 1, 3}};
  const double azimuths[] = {45, 13, 137, 316};
  const double offsets[] = {0, 1e-12, -1e-9, 1e-6, -2.9e-5, 3.2e-5};
  const Method methods[] = {{10, 0, true}, {10, 1, true}, {7, 0, true}, {10, 2, false}};
  int n = 0;
  for (double azimuth : azimuths) {
    for (const Shape& shape : shapes) {
      for (double off : offsets) {
        const double r = 17, c = std::cos(azimuth * kDeg), s = std::sin(azimuth * kDeg);
        const double px = r * c - off * s, py = r * s + off * c;
        // The corner (px, py), the box reaching 4 m along the turned x axis
        // and 10 m along its y axis.
        const double tc = std::cos(shape.turn), ts = std::sin(shape.turn);
        const double ax = 4 * shape.sx, by = 10 * shape.sy;
        CKelBlockCube box;
        // Counter-clockwise whichever way the box reaches.
        const bool ccw = shape.sx * shape.sy > 0;
        const std::pair<double, double> corners[] = {{0, 0}, {ccw ? ax : 0, ccw ? 0 : by}, {ax, by},
                                                     {ccw ? 0 : ax, ccw ? by : 0}};
        for (const auto& [u, v] : corners)
          box.Append(CKelBlockCoord(px + tc * u - ts * v, py + ts * u + tc * v, 12, shape.bottom));
        box.SetType();
        const std::string where = "corner at " + std::to_string(azimuth) + " degrees moved by " +
                                  std::to_string(off) + " m, turn " + std::to_string(shape.turn);
        const Method& m = methods[static_cast<std::size_t>(n % 4)];
        ExpectContinuous(sky_test::Blocks({box}), CKelCoord3D(0, 0, 0), m, n % 3 == 0, where);
        ++n;
      }
    }
  }
}

}  // namespace
