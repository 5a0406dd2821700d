// Exact ratios of random scenes, pinned bit for bit: the union's quick
// rejections, its reused scratch and every other fast path must not move a
// single bit of any ratio. A failed calculation is pinned as -100 less its
// code; each such row has its own test of why it fails. The rows are those
// of the calculation in the check point's frame, with the boundary points
// within the disc's identity band of one azimuth taking that azimuth, an
// edge seen nearly end-on (from the benchmark's point 50) crossed where the
// disc draws it, and the sector method's union telling corners inside or
// out by the chart's lines.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>
#include <random>

#include "CSphereA.h"
#include "CSphereBlkDataArrayNew.h"
#include "CSphereRatioBlock.h"
#include "SkyBlocks.h"
#include "SkyMethod.h"
#include "SkyScene.h"

namespace {

using sky_test::Box;
using sky_test::Method;
using sky_test::Ratio;

constexpr Method kMethods[] = {{1, false, 2, false}, {10, false, 2, false}, {1, true, 2, false}, {10, true, 0, true}};

// Cells of a grid, some built, neighbours sharing walls and often heights,
// so that outlines meet along common edges and at common corners.
CKelBlockCubeArray TouchingGrid(std::uint64_t seed, double* angle)
{
  std::mt19937_64 rng(seed);
  const auto u = [&rng] { return static_cast<double>(rng() >> 11) * 0x1.0p-53; };
  const double cell = 4 + 6 * u();
  const double near = 3 + 20 * u();
  const double turn = 6.283185307179586 * u();
  const double heights[] = {10, 20, 5 + 25 * u()};
  CKelBlockCubeArray blocks;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (u() < 0.4)
        continue;
      const double top = heights[rng() % 3];
      const double bottom = u() < 0.15 ? 0.5 * top : 0;
      blocks.AddBlock(Box((i - 2) * cell, (i - 1) * cell, near + j * cell, near + (j + 1) * cell, top, bottom, turn));
    }
  }
  *angle = 6.283185307179586 * u();
  return blocks;
}

struct Pinned {
  int key;  // the seed, or the check point's index in the benchmark scene
  double ratios[std::size(kMethods)];
};

void ExpectPinned(const CKelBlockCubeArray& blocks, const CKelCoord3D& point, double angle, const Pinned& row)
{
  for (std::size_t m = 0; m < std::size(kMethods); ++m)
    EXPECT_EQ(row.ratios[m], Ratio(blocks, point, kMethods[m], angle)) << row.key << " method " << m;
}

TEST(SkyFactorPinned, TouchingGrids)
{
  constexpr Pinned kRows[] = {
    {3, {0x1.b340be2b01c17p-1, 0x1.b304280b1f7ecp-1, 0x1.b340be2b01c16p-1, 0x1.b381cbcd0c40ap-1}},
    {5, {0x1.a816bcd4fccp-1, 0x1.a80752c3940dep-1, 0x1.a816bcd4fcc01p-1, 0x1.a8473f00c2d2bp-1}},
    {8, {0x1.e7e88659f787cp-1, 0x1.e7d72d0e6912fp-1, 0x1.e7e88659f787cp-1, 0x1.e81111256b478p-1}},
    {13, {0x1.c11b8d91de4a9p-1, 0x1.c0fec81f312fcp-1, 0x1.c11b8d91de4aap-1, 0x1.c16fc21267704p-1}},
    {21, {0x1.d1050229eaf6bp-1, 0x1.d0efabb901884p-1, 0x1.d1050229eaf6cp-1, 0x1.d14413cbc98acp-1}},
    {34, {0x1.ddbfd12169cd5p-1, 0x1.dd73f166aa8ecp-1, 0x1.ddbfd12169cd5p-1, 0x1.de1285687404dp-1}},
    {55, {0x1.89ecc857b5b52p-1, 0x1.89ef12021012ep-1, 0x1.89ecc857b5b55p-1, 0x1.8a30c1dd65474p-1}},
    {89, {0x1.e253f2ce37c85p-1, 0x1.e23e908388eddp-1, 0x1.e253f2ce37c85p-1, 0x1.e284e22abd0acp-1}},
  };
  for (const Pinned& row : kRows) {
    double angle = 0;
    const CKelBlockCubeArray blocks = TouchingGrid(static_cast<std::uint64_t>(row.key), &angle);
    ExpectPinned(blocks, CKelCoord3D(0, 0, 0), angle, row);
  }
}

TEST(SkyFactorPinned, ScatteredBlocks)
{
  constexpr Pinned kRows[] = {
    {3, {0x1.a9ffd2574ef4ap-1, 0x1.a9d5e92c01deep-1, 0x1.a9ffd2574ef4ap-1, 0x1.aa5d1e89d5e9dp-1}},
    {5, {0x1.6d26847cdecf8p-1, 0x1.6cfb92a4f0f32p-1, 0x1.6d26847cdecfap-1, 0x1.6d9285d4a20dap-1}},
    {8, {0x1.f6ebb2a3b6022p-1, 0x1.f6d46ebdd13acp-1, 0x1.f6ebb2a3b6023p-1, 0x1.f70a041d9ac58p-1}},
    {13, {0x1.bb9329a19b3aap-1, 0x1.bb67bad522cf3p-1, 0x1.bb9329a19b3acp-1, 0x1.bbcd545de7a04p-1}},
    {21, {0x1.f3666dbb08c3ap-1, 0x1.f3572eedc5375p-1, 0x1.f3666dbb08c3bp-1, 0x1.f3aacbf95c55p-1}},
    {34, {0x1.85d326a854a4ap-1, 0x1.85b4a1c9dff33p-1, 0x1.85d326a854a4bp-1, 0x1.862f78f9c9b5cp-1}},
    {55, {0x1.d310b56e3c3dap-1, 0x1.d2f815fe14e89p-1, 0x1.d310b56e3de51p-1, 0x1.d3a45e9114b7ap-1}},
    {89, {0x1.ebbdc7125abecp-1, 0x1.eb689683a4373p-1, 0x1.ebbdc7125abecp-1, 0x1.ec3d4f9e31908p-1}},
    {144, {0x1.dbe36bfc42518p-1, 0x1.dbc846b80bef4p-1, 0x1.dbe36bfc42519p-1, 0x1.dc092ff1e690ap-1}},
    {233, {0x1.dc19045a11edcp-1, 0x1.dc099d7d88768p-1, 0x1.dc19045a11edcp-1, 0x1.dc4f77b4aed5dp-1}},
    {377, {0x1.df51046947773p-1, 0x1.deac4bd735b7dp-1, 0x1.df51046947774p-1, 0x1.dfdf570c271f2p-1}},
    {610, {0x1.e00ec5ea8ff9ap-1, 0x1.dfd417c8bdb01p-1, 0x1.e00ec5ea8ff9ap-1, 0x1.e04a74008ff06p-1}},
  };
  for (const Pinned& row : kRows) {
    const sky_test::Scene scene = sky_test::RandomScene(static_cast<std::uint64_t>(row.key));
    ExpectPinned(scene.blocks, CKelCoord3D(0, 0, 0), scene.angle, row);
  }
}

TEST(SkyFactorPinned, BenchmarkScene)
{
  constexpr Pinned kRows[] = {
    {0, {0x1.be161330d8741p-1, 0x1.be17e98043416p-1, 0x1.be161330d874p-1, 0x1.be345b8bfae66p-1}},
    {17, {0x1.9d9772c9637bcp-1, 0x1.9d9534c478cf8p-1, 0x1.9d9772c9637bep-1, 0x1.9dbf5320110c3p-1}},
    {33, {0x1.7f68e49d53f86p-1, 0x1.7f4d0b585f2cdp-1, 0x1.7f68e49d53f86p-1, 0x1.7fa0bc569fa23p-1}},
    {50, {0x1.6da775ccf0cecp-1, 0x1.6d908e558847p-1, 0x1.6da775ccf0cecp-1, 0x1.6dcee55c7813fp-1}},
    {71, {0x1.72a1ed049f108p-1, 0x1.729c00ebe546p-1, 0x1.72a1ed049f107p-1, 0x1.72bee05fe849ep-1}},
    {99, {0x1.b6f64bab7f03bp-1, 0x1.b6f149741d99cp-1, 0x1.b6f64bab7f03ap-1, 0x1.b70fdfd2797e5p-1}},
  };
  const CKelBlockCubeArray blocks = sky_test::SceneBlocks(12);
  const std::vector<CKelCoord3D> points = sky_test::ScenePoints(100);
  for (const Pinned& row : kRows)
    ExpectPinned(blocks, points[static_cast<std::size_t>(row.key)], 0, row);
}

// With the expansion in the projection, a block's faces are traced into one
// outline after dangling edges are dropped. A sliver near the horizon leaves
// spurs of several edges along it, whose segments may come in any order; a
// single forward pass can leave one standing behind a dropped one, which
// the trace then runs into, reporting no outline (4). Seed 13 has such a
// block: every group registers its outlines, and the sector method's ratio
// agrees with the unexpanded one within the step's own discretisation.
TEST(SkyFactorPinned, SectorMethodClosesAnOutlineBehindSpurs)
{
  const Method& m = kMethods[3];
  for (int seed : {13}) {
    const sky_test::Scene scene = sky_test::RandomScene(static_cast<std::uint64_t>(seed));
    const CKelCoord3D chk(0, 0, 0);
    CSphereRatioBlock r;
    r.m_AngleStep = m.step;
    r.m_ExpandKind = m.kind;
    r.m_bExpandInProjection = m.inProjection;
    double ratio = 0;
    ASSERT_EQ(0, r.CalcSphereRatio(nullptr, -1, scene.angle, false, scene.blocks, chk, &ratio, m.sansya)) << seed;
    EXPECT_NEAR(Ratio(scene.blocks, chk, {m.step, true, 2, false}, scene.angle), ratio, 1.5e-3) << seed;
    CSphereA sphere;
    sphere.SetChkPnt(&chk, scene.angle);
    sphere.m_AngleStep = m.step;
    sphere.m_Kind = 1;
    for (const CKelBlockCubeArray& group : CSphereRatioBlock::DivideBlock(scene.blocks, &chk, scene.angle, m.step)) {
      CSphereBlkDataArrayNew united;
      EXPECT_EQ(0, sphere.RegistSphereRatio2(m.kind, m.inProjection, &chk, group, united)) << seed;
    }
  }
}

}  // namespace

namespace {

// The sector method at fine steps, where each ray's group holds thin
// pieces of many blocks: kinds 2 and 0 expanded in the projection at one
// degree, kind 1 expanded after the union at five.
constexpr Method kFineSectors[] = {{1, true, 2, true}, {1, true, 0, true}, {5, true, 1, false}};

void ExpectFineSectors(const CKelBlockCubeArray& blocks, const CKelCoord3D& point, double angle, const Pinned& row)
{
  for (std::size_t m = 0; m < std::size(kFineSectors); ++m)
    EXPECT_EQ(row.ratios[m], Ratio(blocks, point, kFineSectors[m], angle)) << row.key << " method " << m;
}

TEST(SkyFactorPinned, SectorMethodAtFineSteps)
{
  constexpr Pinned kGrids[] = {
    {3, {0x1.b340be2b01c16p-1, 0x1.b3427942ceccep-1, 0x1.b32bf5c75db29p-1}},
    {8, {0x1.e7e88659f787cp-1, 0x1.e7e9563500e6fp-1, 0x1.e7e1e68d5abe2p-1}},
    {21, {0x1.d1050229eaf6cp-1, 0x1.d10610177cd77p-1, 0x1.d0f9fc5605f9ap-1}},
    {55, {0x1.89ecc857b5b55p-1, 0x1.89ed93a555373p-1, 0x1.89e20c8eb142ap-1}},
  };
  for (const Pinned& row : kGrids) {
    double angle = 0;
    const CKelBlockCubeArray blocks = TouchingGrid(static_cast<std::uint64_t>(row.key), &angle);
    ExpectFineSectors(blocks, CKelCoord3D(0, 0, 0), angle, row);
  }
  constexpr Pinned kScattered[] = {
    {5, {0x1.6d26847cdecfap-1, 0x1.6d288cdb77d4ep-1, 0x1.6d11f6218df97p-1}},
    {13, {0x1.bb9329a19b3acp-1, 0x1.bb94d3dd3c58ep-1, 0x1.bb7ff00464dbp-1}},
    {34, {0x1.85d326a854a4bp-1, 0x1.85d4d9c04881dp-1, 0x1.85be20011b0d9p-1}},
    {89, {0x1.ebbdc7125abecp-1, 0x1.ebc068b20e612p-1, 0x1.eb9706531afb6p-1}},
    {233, {0x1.dc19045a11edcp-1, 0x1.dc19d23ce6b6ep-1, 0x1.dc057a60546p-1}},
  };
  for (const Pinned& row : kScattered) {
    const sky_test::Scene scene = sky_test::RandomScene(static_cast<std::uint64_t>(row.key));
    ExpectFineSectors(scene.blocks, CKelCoord3D(0, 0, 0), scene.angle, row);
  }
  // Sloped tops, an L and a floating block among them.
  constexpr Pinned kBenchmark[] = {
    {0, {0x1.be161330d874p-1, 0x1.be16bdefad57cp-1, 0x1.be10d818d4b4cp-1}},
    {33, {0x1.7f68e49d53f86p-1, 0x1.7f6a065e0ff45p-1, 0x1.7f5e89dfa5b43p-1}},
    {71, {0x1.72a1ed049f107p-1, 0x1.72a29331469fap-1, 0x1.729e0a85d5354p-1}},
  };
  const CKelBlockCubeArray blocks = sky_test::SceneBlocks(12);
  const std::vector<CKelCoord3D> points = sky_test::ScenePoints(100);
  for (const Pinned& row : kBenchmark)
    ExpectFineSectors(blocks, points[static_cast<std::size_t>(row.key)], 0, row);
}

}  // namespace
