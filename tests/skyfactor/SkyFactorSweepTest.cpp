// A seeded sweep of street scenes (SkySweep.h): every setting at check
// points on the road keeps its invariants, a ratio wherever the outline
// method gives one, steady under moves of the point and the corners by
// 1e-9 and 1e-6 m, the same at survey coordinates turned and mirrored, the
// unexpanded settings near the exact sky. fuzz_sky_sweep draws more.

#include <gtest/gtest.h>
#include <cmath>

#include <optional>
#include <string>
#include <vector>

#include "SkySweep.h"
#include "../CorpusInputs.h"
#include "../SweepScale.h"

namespace {

using sky_test::EveryMethod;
using sky_test::Method;
using sky_test::SweepScene;
using sky_test::XY;

TEST(SkyFactorSweep, StreetScenesKeepEveryInvariantAtEverySetting)
{
  int settings = 0;
  const int seeds = pln_test::Swept(5);
  for (std::uint64_t seed = 1; seed <= static_cast<std::uint64_t>(seeds); ++seed) {
    const SweepScene scene = sky_test::MakeSweepScene(seed, 2);
    for (const XY& at : scene.points) {
      const sky_test::SweepExact exact = sky_test::SweepExactAt(scene, at);
      const double outline = sky_test::Ratio(sky_test::Blocks(scene.prisms), CKelCoord3D(at.x, at.y, 0),
                                             Method{1, false, 2, false}, scene.frame);
      ASSERT_GT(outline, 0) << "seed " << seed << " at x " << at.x;
      for (const Method& m : EveryMethod({1, 5, 7, 10})) {
        for (const std::string& v : sky_test::SweepViolations(scene, at, exact, outline, m))
          ADD_FAILURE() << "seed " << seed << ": " << v;
        ++settings;
      }
    }
  }
  EXPECT_EQ(seeds * 2 * 44, settings);
}

// Every input of fuzz_sky_sweep's corpus keeps the sweep's invariants at
// its setting and road point: among them a sloped face's scene at step 10,
// kind 0, two-sided, a canopy's at step 7 two-sided, and touching blocks at
// step 1, which the street sweep's seeds do not reach. One test an input.
class SkySweepCorpus : public testing::TestWithParam<std::string> {};

TEST_P(SkySweepCorpus, KeepsTheSweepsInvariants)
{
  const std::vector<std::uint8_t> bytes = pln_test::CorpusBytes(GetParam());
  const std::optional<sky_test::SweepInput> in = sky_test::SweepInputOf(bytes.data(), bytes.size());
  ASSERT_TRUE(in) << "an input the target leaves unread";
  for (const std::string& v : sky_test::SweepInputViolations(*in))
    ADD_FAILURE() << "seed " << in->seed << ": " << v;
}

INSTANTIATE_TEST_SUITE_P(Inputs, SkySweepCorpus,
                         testing::ValuesIn(pln_test::CorpusInputs(PLN_FUZZ_CORPUS "/fuzz_sky_sweep")),
                         pln_test::InputTestName<testing::TestParamInfo<std::string>>);

// Scenes of the wider sweep (four road points) that keep every invariant
// mirrored too: a canopy on a far low block's roof edge, whose outline's
// contacts on the disc must split the horizon chord alike under both
// notches, whatever order the walk meets them in (seeds 253 and 168), and
// a sliver a hair above the horizon whose corner, one on the disc with the
// horizon's, must give way to the horizon's as the boundary runs, keeping
// the horizon edge's bow two-sided (seed 99).
TEST(SkyFactorSweep, CanopiesAndASliverOfTheWiderSweepKeepEveryInvariantMirrored)
{
  struct Row {
    std::uint64_t seed;
    std::size_t point;
    Method method;
  };
  const Row rows[] = {
      {253, 0, Method{10, true, 0, true, false}}, {253, 0, Method{10, true, 0, true, true}},
      {168, 2, Method{10, true, 0, true, false}}, {168, 2, Method{10, true, 0, true, true}},
      {99, 2, Method{10, true, 0, false, true}},  {99, 2, Method{10, true, 0, false, false}},
  };
  for (const Row& row : rows) {
    const SweepScene scene = sky_test::MakeSweepScene(row.seed, 4);
    const XY& at = scene.points[row.point];
    const double outline = sky_test::Ratio(sky_test::Blocks(scene.prisms), CKelCoord3D(at.x, at.y, 0),
                                           Method{1, false, 2, false}, scene.frame);
    const sky_test::SweepExact exact = sky_test::SweepExactAt(scene, at);
    for (const std::string& v : sky_test::SweepViolations(scene, at, exact, outline, row.method))
      ADD_FAILURE() << "seed " << row.seed << ": " << v;
  }
}

// One outline's corner a hair inside another outline's edge in the chart,
// between two of the edge's points of step 10: two flat blocks touching at
// a corner (the taller one's corner behind the other's roof edge), a
// mansard face whose back edge and side edge meet so, and the two ends of
// a hip roof, and a mansard house's top corner just inside a face's eaves
// line. The point walks +-1 mm along the road and each setting of kind 2
// at steps 5, 7 and 10 stays steady, as everywhere in the sweep.
TEST(SkyFactorSweep, WalksPastCornersOnAnotherOutlinesEdgeKeepKindTwoSteady)
{
  struct Row {
    const char* name;
    SweepScene scene;
    XY at;
  };
  const std::vector<Row> rows = {
      {"touching corner",
       {{{{{-11.974354467973846, 18.71374521745572}, {-11.974354467973846, 6.1269295657490943},
           {-10.825696283521578, 7.2755877502013622}, {-10.825696283521578, 17.565087033003451}},
          6.2539658355473966, 0},
         {{{-4.7188494313012281, 17.565087033003451}, {-10.825696283521578, 17.565087033003451},
           {-7.7722728574114033, 14.511663606893277}},
          8.2060636172871071, 0}},
        {},
        2.8080944832803292},
       {-15.334129765544, -3.3607468966580001}},
      // The point 1.5 m up: the face lowered by as much, its foot at the
      // point's level.
      {"mansard face",
       {{{{{10.994803304934727, -9.570527409646953}, {10.994803304934727, -18.932876452848614},
           {12.27994514683458, -17.64773461094876}, {12.27994514683458, -10.855669251546805}},
          5.7721745290875699, 0,
          {2.6169809833308904, 2.6169809833308904, 5.7721745290875699, 5.7721745290875699}}},
        {},
        0},
       {9.8760358962862043, -5.2258296131791768}},
      {"hip ends",
       {{{{{25.655074411305481, 13.964118169997812}, {18.01138748521652, 13.964118169997812},
           {21.833230948261001, 10.14227470695333}},
          8.25600291137631, 0, {5.0513852993007333, 5.0513852993007333, 8.25600291137631}},
         {{{18.01138748521652, 5.2252394612505295}, {25.655074411305481, 5.2252394612505295},
           {21.833230948261001, 9.0470829242950117}},
          8.25600291137631, 0, {5.0513852993007333, 5.0513852993007333, 8.25600291137631}}},
        {},
        -1.814956311063139},
       {11.927895155656685, -4.3304099451643792}},
      // A mansard house of a dense street (four sloped faces and the flat
      // top, the frame turned 0.3): the top's corner stands 6.6e-6 rad
      // inside a face's eaves line, 0.35 mm of the point's move from coming
      // out, where its band at the pace it truly turns is 1.3e-4 rad wide.
      {"mansard house",
       {{{{{69.53371323245979, -14.397370336177945}, {76.99194886043261, -11.90641175052827},
           {75.97972228853507, -11.401043204668369}, {70.03908177831968, -13.385143764280404}},
          15.79203655169997, 0, {13.79203655169997, 13.79203655169997, 15.79203655169997, 15.79203655169997}},
         {{{76.99194886043261, -11.90641175052827}, {75.22055114865414, -6.602629663822055},
           {74.71518260279424, -7.614856235719597}, {75.97972228853507, -11.401043204668369}},
          15.79203655169997, 0, {13.79203655169997, 13.79203655169997, 15.79203655169997, 15.79203655169997}},
         {{{75.22055114865414, -6.602629663822055}, {67.76231552068131, -9.09358824947173},
           {68.77454209257886, -9.598956795331631}, {74.71518260279424, -7.614856235719597}},
          15.79203655169997, 0, {13.79203655169997, 13.79203655169997, 15.79203655169997, 15.79203655169997}},
         {{{67.76231552068131, -9.09358824947173}, {69.53371323245979, -14.397370336177945},
           {70.03908177831968, -13.385143764280404}, {68.77454209257886, -9.598956795331631}},
          15.79203655169997, 0, {13.79203655169997, 13.79203655169997, 15.79203655169997, 15.79203655169997}},
         {{{70.03908177831968, -13.385143764280404}, {75.97972228853507, -11.401043204668369},
           {74.71518260279424, -7.614856235719597}, {68.77454209257886, -9.598956795331631}},
          15.79203655169997, 0}},
        {},
        0.3},
       {78.75, -0.95801832414965138}},
  };
  for (const Row& row : rows) {
    const sky_test::SweepExact exact = sky_test::SweepExactAt(row.scene, row.at);
    const double outline = sky_test::Ratio(sky_test::Blocks(row.scene.prisms), CKelCoord3D(row.at.x, row.at.y, 0),
                                           Method{1, false, 2, false}, row.scene.frame);
    for (int step : {5, 7, 10}) {
      for (bool side2 : {false, true}) {
        const Method m{step, true, 2, false, side2};
        for (const std::string& v : sky_test::SweepViolations(row.scene, row.at, exact, outline, m))
          ADD_FAILURE() << row.name << ": " << v;
        for (const std::string& v : sky_test::SweepWalkViolations(row.scene, row.at, m, 1e-3, 60, 7))
          ADD_FAILURE() << row.name << ": " << v;
      }
    }
  }
}

// Wider scenes: blocks on both sides of the road and a slab raised at an
// angle whose bottom crosses another block's top. Kind 2 keeps every
// invariant, sloped tops judged against the exact sky as level ones, and
// stays steady along walks of +-1 mm and +-3 cm.
TEST(SkyFactorSweep, WiderScenesKeepKindTwoSteadyAlongWalks)
{
  for (std::uint64_t seed = 1; seed <= static_cast<std::uint64_t>(pln_test::Swept(3)); ++seed) {
    const SweepScene scene = sky_test::MakeSweepScene(seed, 1, true);
    const XY& at = scene.points[0];
    const sky_test::SweepExact exact = sky_test::SweepExactAt(scene, at);
    const double outline = sky_test::Ratio(sky_test::Blocks(scene.prisms), CKelCoord3D(at.x, at.y, 0),
                                           Method{1, false, 2, false}, scene.frame);
    for (int step : {5, 10}) {
      for (bool side2 : {false, true}) {
        const Method m{step, true, 2, false, side2};
        for (const std::string& v : sky_test::SweepViolations(scene, at, exact, outline, m))
          ADD_FAILURE() << "seed " << seed << ": " << v;
        for (double reach : {1e-3, 3e-2}) {
          for (const std::string& v : sky_test::SweepWalkViolations(scene, at, m, reach, 16, seed))
            ADD_FAILURE() << "seed " << seed << ": " << v;
        }
      }
    }
  }
}

// A slab raised over a nearer block, its bottom crossing that block's top
// on the disc where a third block's edge meets the crossing: kind 2 at
// step 10 keeps steady as the point walks over +-1 mm and +-3 cm, with no
// band of lost sky (9e-4 over 27 mm) and no jump at its ends.
TEST(SkyFactorSweep, RaisedSlabCrossingATopOnAThirdBlocksEdgeLeavesNoBand)
{
  const SweepScene scene{
      {{{{-25.96547541184966, 15.30774770017463}, {19.145408484227552, 16.442171316086231},
         {18.944292480890454, 24.43964293861805}, {-26.166591415186758, 23.305219322706449}},
        16.135921385636728, 0},
       {{{-35.240591057063085, -5.0380281451125262}, {21.896020426612523, 48.259012821908023},
         {15.074921853773359, 55.571509950769787}, {-42.061689629902247, 2.2744689837492365}},
        31.338720965335533, 21.485075165715088},
       {{{-75.612147887395494, 70.415008869454539}, {-41.085325476832807, 24.352485308697666},
         {-33.083652281840216, 30.350253733748524}, {-67.610474692402903, 76.412777294505403}},
        31.858509736301322, 0}},
      {},
      0};
  for (bool side2 : {false, true}) {
    for (double reach : {1e-3, 3e-2}) {
      for (const std::string& v : sky_test::SweepWalkViolations(scene, {0, 0}, Method{10, true, 2, false, side2}, reach, 16, 3))
        ADD_FAILURE() << v;
    }
  }
}

// A mansard face and the flat top beside it (two blocks of a dense street),
// seen from points on the road at y kHiddenCornerY: the top's corner, which
// both share, hides inside the face's eaves line.
std::vector<sky_test::Prism> HiddenCornerPrisms()
{
  return {{{{-2.0628738126826636, 13.34883831998119}, {-2.6855105801662984, 8.289708700867665},
            {-1.7937810457906789, 8.985997748262669}, {-1.3665847652876602, 12.457108785605572}},
           13.23148785291596, 0, {11.23148785291596, 11.23148785291596, 13.23148785291596, 13.23148785291596}},
          {{{-1.7937810457906789, 8.985997748262669}, {1.806606061086146, 8.542891214394428},
            {2.233802341589165, 12.014002251737331}, {-1.3665847652876602, 12.457108785605572}},
           13.23148785291596, 0}};
}

constexpr double kHiddenCornerY = 0.47349593942560841;

// The scene of HiddenCornerPrisms, the frame turned 0.3: the top's corner
// hides within the band where a point on the eaves line draws its notch,
// in the union of the face block's faces and again in the union of the
// blocks. It is drawn once, so the notch opens as the point walks in half
// millimetres against the exact sky no faster than the band is set for
// (drawn by both unions, it opens 17 % faster).
TEST(SkyFactorSweep, ACornerHiddenInTwoUnionsOpensItsNotchAtTheSetPace)
{
  const std::vector<sky_test::Prism> prisms = HiddenCornerPrisms();
  const CKelBlockCubeArray blocks = sky_test::Blocks(prisms);
  const double y = kHiddenCornerY, step = 5e-4;
  const auto ratio = [&](double x, const Method& m) { return sky_test::Ratio(blocks, CKelCoord3D(x, y, 0), m, 0.3); };
  double before = 0, exactBefore = 0;
  for (int k = 0; k <= 4; ++k) {
    const double x = -7.511 - step * k;
    const double r = ratio(x, Method{10, true, 2, false}), e = sky_test::ExactRatio(prisms, CKelCoord3D(x, y, 0), false);
    EXPECT_GT(r, ratio(x, Method{10, false, 2, false}) + 1e-5) << "within the band at x " << x;
    if (k > 0) {
      EXPECT_LE(std::fabs((r - before) - (e - exactBefore)), KelTol::SkyCornerFadeRate * step) << "x " << x;
    }
    before = r;
    exactBefore = e;
  }
}

// The scene of HiddenCornerPrisms, its frame turned so that each corner in
// turn stands on a whole degree near its azimuth in the frame 0.3, and
// 1e-7 rad past it: off every sector line of step 10, or on one (50
// degrees). Kind 2, one-sided and two-sided, takes each for the corner it
// is, whose notch fades at the pace the corner itself turns, not for a
// point the division or an edge's walk cut at a line: 1e-9 m either side of
// the check point the ratio moves by the exact sky's change, within
// round-off.
TEST(SkyFactorSweep, ACornerOnAWholeDegreeMovesTheRatioAsTheExactSkyDoes)
{
  const std::vector<sky_test::Prism> prisms = HiddenCornerPrisms();
  const CKelBlockCubeArray blocks = sky_test::Blocks(prisms);
  const double y = kHiddenCornerY, degree = KelAngle::Pi / 180, nudge = 1e-9;
  // Far above the round-off of a ratio, far below any notch's share.
  constexpr double kRoundOff = 1e-9;
  int checked = 0;
  for (const double x : {-7.511, -7.513}) {
    const auto exact = [&](double at) { return sky_test::ExactRatio(prisms, CKelCoord3D(at, y, 0)); };
    const double e = exact(x), before = e - exact(x - nudge), after = e - exact(x + nudge);
    for (const sky_test::Prism& prism : prisms) {
      for (const XY& c : prism.outline) {
        const double world = std::atan2(c.y - y, c.x - x);
        const double whole = std::round((world - 0.3) / degree) * degree;
        for (const double past : {0.0, 1e-7}) {
          for (const Method& m : {Method{10, true, 2, false}, Method{10, true, 2, false, true}}) {
            const auto ratio = [&](double at) {
              return sky_test::Ratio(blocks, CKelCoord3D(at, y, 0), m, world - whole + past);
            };
            const double r = ratio(x);
            const std::string where = "x " + std::to_string(x) + " corner at " +
                                      std::to_string(std::lround(whole / degree)) + " degrees, past " +
                                      std::to_string(past) + ", " + sky_test::Describe(m);
            ASSERT_GT(r, 0) << where;
            EXPECT_NEAR(before, r - ratio(x - nudge), kRoundOff) << where;
            EXPECT_NEAR(after, r - ratio(x + nudge), kRoundOff) << where;
            ++checked;
          }
        }
      }
    }
  }
  EXPECT_EQ(2 * 8 * 2 * 2, checked);
}

// The scene of HiddenCornerPrisms and three sweep scenes, each corner turned
// to either edge of the band within which the sector division joins it to
// its ray, on either side of the ray: the ratio 1e-7 rad within the edge
// and 1e-7 rad beyond it differ by no more than the join's own wedge (the
// frame's turn does not move the exact sky at all). The first scene again
// at the far end of the ramp beyond the band, where a cut's share of its
// corner's turn has run down to 0: a share held at 1 over the ramp steps
// the ratio there by 8.5e-5.
TEST(SkyFactorSweep, ACornerCrossingTheEdgeOfTheJoinBandMovesTheRatioLittle)
{
  // A joined corner moves across at most the band: in these scenes that
  // moves a ratio by under 5e-7.
  constexpr double kJoinWedge = 5e-7, kEdgeNudge = 1e-7;
  struct Row {
    std::vector<sky_test::Prism> prisms;
    XY at;
    double frame;
    int step;
    double edge = KelTol::SkySectorJoin;
  };
  std::vector<Row> rows;
  for (const double x : {-7.511, -7.513})
    rows.push_back({HiddenCornerPrisms(), {x, kHiddenCornerY}, 0.3, 10});
  for (const std::uint64_t seed : {386, 421}) {
    const SweepScene scene = sky_test::MakeSweepScene(seed, 2);
    for (const XY& at : scene.points)
      rows.push_back({scene.prisms, at, scene.frame, 10});
  }
  // A corner of a sloped four-corner top 58 m away joined to its ray at a
  // step of 5: the top must keep its plane.
  const SweepScene sloped = sky_test::MakeSweepScene(2003, 2);
  rows.push_back({sloped.prisms, sloped.points.front(), sloped.frame, 5});
  rows.push_back({HiddenCornerPrisms(), {-7.511, kHiddenCornerY}, 0.3, 10,
                  KelTol::SkySectorJoin + KelTol::SkySectorCutRamp});
  int checked = 0;
  for (const Row& row : rows) {
    const CKelBlockCubeArray blocks = sky_test::Blocks(row.prisms);
    const double sector = row.step * KelAngle::Pi / 180;
    for (const sky_test::Prism& prism : row.prisms) {
      for (const XY& c : prism.outline) {
        const double world = std::atan2(c.y - row.at.y, c.x - row.at.x);
        const double ray = std::round((world - row.frame) / sector) * sector;
        for (const int side : {-1, 1}) {
          const auto ratio = [&](double off) {
            return sky_test::Ratio(blocks, CKelCoord3D(row.at.x, row.at.y, 0), Method{row.step, true, 2, false},
                                   world - ray + side * off);
          };
          const double within = ratio(row.edge - kEdgeNudge);
          const double beyond = ratio(row.edge + kEdgeNudge);
          EXPECT_NEAR(within, beyond, kJoinWedge) << "at x " << row.at.x << " corner (" << c.x << ", " << c.y
                                                   << ") side " << side << " edge " << row.edge;
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 40);
}

// On a dense street kind 2 tells corners by the chart's lines as the
// outline method at its step does and sees no less sky than it: the points
// it puts on an edge where a hidden corner stands add sky only. They do so
// only within the band the corner's notch needs to open at a survey step's
// pace, so elsewhere kind 2 gives the outline method's ratio itself: at all
// 32 settings. Spread over half the sag between an edge's line and its
// chord, the points moved 7 of them; with the band bounded by the inverse
// ground distances of the corner and the edge rather than by how fast the
// corner truly turns against the line, 1 (seed 1 at x -16.68, step 10).
TEST(SkyFactorSweep, DenseStreetKindTwoSeesNoLessSkyThanTheOutlineMethod)
{
  int apart = 0;
  for (std::uint64_t seed = 1; seed <= 2; ++seed) {
    const SweepScene street = sky_test::MakeDenseStreet(seed, 8);
    const CKelBlockCubeArray blocks = sky_test::Blocks(street.prisms);
    for (const XY& at : street.points) {
      for (int step : {5, 10}) {
        const double outline = sky_test::Ratio(blocks, CKelCoord3D(at.x, at.y, 0), Method{step, false, 2, false},
                                               street.frame);
        const double kind2 = sky_test::Ratio(blocks, CKelCoord3D(at.x, at.y, 0), Method{step, true, 2, false},
                                             street.frame);
        ASSERT_GT(outline, 0);
        EXPECT_GE(kind2, outline - sky_test::kSweepSteady) << "seed " << seed << " step " << step << " at x " << at.x;
        EXPECT_LE(kind2, outline + 5e-4) << "seed " << seed << " step " << step << " at x " << at.x;
        apart += std::fabs(kind2 - outline) > sky_test::kSweepSteady ? 1 : 0;
      }
    }
  }
  EXPECT_EQ(apart, 0);
}

// The scenes hold what the sweep is for: sloped and hipped tops, raised
// blocks, canopies and blocks touching another.
TEST(SkyFactorSweep, ScenesHoldEveryKindOfBlock)
{
  int sloped = 0, raised = 0, triangles = 0, touching = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const SweepScene scene = sky_test::MakeSweepScene(seed, 2);
    EXPECT_EQ(2u, scene.points.size());
    for (std::size_t i = 0; i < scene.prisms.size(); ++i) {
      const sky_test::Prism& p = scene.prisms[i];
      sloped += !p.tops.empty();
      raised += p.bottom > 0;
      triangles += p.outline.size() == 3;
      for (std::size_t j = 0; j < i; ++j) {
        for (const XY& a : p.outline) {
          for (const XY& b : scene.prisms[j].outline)
            touching += a.x == b.x && a.y == b.y;
        }
      }
    }
  }
  EXPECT_GT(sloped, 10);
  EXPECT_GT(raised, 5);
  EXPECT_GT(triangles, 5);
  EXPECT_GT(touching, 5);
}

}  // namespace
