// The sky factor is a property of the scene seen from its check point: moving
// the blocks and the check point together to survey coordinates, turning
// them with the frame, or both, leaves every ratio as it was for the scene
// as drawn, whatever the method, step, expansion and side; so does a
// rounding of every corner, and a corner moved by a micrometre still leaves
// a ratio.
//
// The scenes hold blocks in the air, whose sector pieces are closed
// underneath only by side faces lying on the sector lines: the case where a
// rounding of the world coordinates (about 6e-11 m at 3e5 m) could part a
// piece's near and far bands and show sky through the block. The steady
// scenes (data/steady_scenes.txt and a courtyard) are those where a setting
// is most easily left without a ratio or moved by a rounding: a pitched roof
// (its ridge's subdivision points read as no corners), storeys stepping out
// in line with the check point, low boxes and floating storeys far away,
// balconies touching a front wall, a point a millimetre off a shed's corner,
// a far row with a raised block, sloped faces across a road, a canopy on a
// podium's roof edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CKelCoord.h"
#include "CKelCoord3DCrsPntArray.h"
#include "KelOutlineText.h"
#include "SitePlacement.h"
#include "SkyMethod.h"
#include "SkyPrisms.h"
#include "SkySweep.h"

namespace {

using sky_test::Blocks;
using sky_test::Describe;
using sky_test::EveryMethod;
using sky_test::ExactRatio;
using sky_test::Method;
using sky_test::Prism;
using sky_test::PrismBox;
using sky_test::XY;

struct Scene {
  std::string name;
  std::vector<Prism> prisms;
  CKelCoord3D eye;
  double frame;
};

// Survey coordinates and a turn that is no multiple of any step.
struct Placement {
  const char* name;
  site_test::Placement at;
};

const Placement kAsDrawn{"as drawn", {0, 0, 0}};
const Placement kPlacements[] = {
    {"moved 3e5 m", {293729.73326881905, -61015.111192461285, 0}},
    {"turned", {0, 0, 4.6352926491197497}},
    {"turned and moved", {65364.430980231147, -292792.57361249893, 4.6352926491197497}},
};

double Ratio(const std::vector<Prism>& prisms, const Scene& scene, const Placement& p, const Method& m)
{
  const CKelCoord2D eye = p.at.To(CKelCoord2D(scene.eye.m_x, scene.eye.m_y));
  return sky_test::Ratio(Blocks(prisms, p.at), CKelCoord3D(eye.m_x, eye.m_y, scene.eye.m_z), m,
                         scene.frame + p.at.m_Turn);
}

std::vector<Scene> FloatingScenes()
{
  return {
      // A block on pilotis seen from 0.6 m off its front corner.
      {"pilotis",
       {{{{-11.760705056278098, 9.5923400476469016},
          {-1.1674580916346464, 10.879391843426228},
          {-2.7641235266232105, 24.020954077525872},
          {-13.357370491266662, 22.733902281746545}},
         10.494675274956091,
         4.2871225978268939}},
       {-12, 10.14413805693539, 0},
       -1.2891715508139587},
      // A balcony slab before a house, seen from the street.
      {"balcony",
       {{{{6.775366221899092, 1.4089642138948308},
          {15.916340564758041, 1.4089642138948308},
          {15.916340564758041, 3.117196434980599},
          {6.775366221899092, 3.117196434980599}},
         14.371844111112088,
         13.271844111112088},
        {{{5, 3.117196434980599}, {18, 3.117196434980599}, {18, 12}, {5, 12}}, 17, 0}},
       {13, -2, 0},
       0},
      // An upper storey overhanging a recessed ground floor by 1.5 m, seen
      // from 0.8 m before its front.
      {"overhang",
       {{{{0, 1.5}, {12, 1.5}, {12, 9}, {0, 9}}, 3.2, 0}, {{{0, 0}, {12, 0}, {12, 9}, {0, 9}}, 9.6, 3.2}},
       {3.1, -0.8, 0},
       0.35},
  };
}

TEST(SkyFactorPlacement, MovedAndTurnedScenesWithFloatingBlocksKeepEveryRatio)
{
  for (const Scene& scene : FloatingScenes()) {
    for (const Method& m : EveryMethod({1, 7, 10})) {
      const double drawn = Ratio(scene.prisms, scene, kAsDrawn, m);
      ASSERT_GT(drawn, 0) << scene.name << ", " << Describe(m);
      for (const Placement& p : kPlacements)
        EXPECT_NEAR(drawn, Ratio(scene.prisms, scene, p, m), 1e-8) << scene.name << ", " << Describe(m) << ", " << p.name;
    }
  }
}

// --- Every setting on the steady scenes ----------------------------------------

// A courtyard (four 7 m wings round a 12 x 8 m court) with a 2 x 2 m shed,
// 3 m tall, in the court's corner; the check point on the ground off the
// shed's free corner, d metres along the diagonal.
Scene Courtyard(const std::string& name, double d)
{
  const double a = 60 * KelAngle::Pi / 180;
  return {name,
          {PrismBox(0, 24, 0, 6, 7), PrismBox(18, 24, 6, 14, 7), PrismBox(0, 24, 14, 20, 7), PrismBox(0, 6, 6, 14, 7),
           PrismBox(6, 8, 6, 8, 3)},
          {8 + d * std::cos(a), 8 + d * std::sin(a), 0},
          0};
}

// The scenes of data/steady_scenes.txt (its head gives the form), then the
// courtyard.
std::vector<Scene> SteadyScenes()
{
  std::vector<Scene> scenes;
  std::ifstream in(std::string(TEST_DATA_DIR) + "/steady_scenes.txt");
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "scene") {
      Scene scene{};
      words >> scene.frame >> scene.eye.m_x >> scene.eye.m_y >> scene.eye.m_z >> std::ws;
      std::getline(words, scene.name);
      scenes.push_back(scene);
      continue;
    }
    CKelCoord3DCrsPntArray corners;
    double bottom = 0;
    std::string rest;
    if (kind != "prism" || scenes.empty() || !(words >> bottom >> std::ws) || !std::getline(words, rest) ||
        !KelOutlineText::FromText(rest, corners) || corners.empty()) {
      EXPECT_TRUE(kind.empty() || kind[0] == '#') << line;
      continue;
    }
    Prism prism{{}, corners.front().m_z, bottom};
    for (const CKelCoord3DCrsPnt& c : corners) {
      prism.outline.push_back({c.m_x, c.m_y});
      prism.tops.push_back(c.m_z);
    }
    if (std::all_of(prism.tops.begin(), prism.tops.end(), [&](double t) { return t == prism.top; }))
      prism.tops.clear();
    scenes.back().prisms.push_back(prism);
  }
  EXPECT_EQ(9u, scenes.size());
  scenes.push_back(Courtyard("a point 1 mm off a shed's corner in a courtyard", 1e-3));
  return scenes;
}

// Every corner moved by up to jitter in x and y; doubles from the
// generator's top 53 bits, so every platform draws the same moves.
std::vector<Prism> Moved(std::vector<Prism> prisms, double jitter)
{
  std::mt19937_64 rng(7);
  const auto u = [&rng] { return static_cast<double>(rng() >> 11) * 0x1.0p-53; };
  for (Prism& p : prisms) {
    for (XY& v : p.outline) {
      v.x += jitter * (2 * u() - 1);
      v.y += jitter * (2 * u() - 1);
    }
  }
  return prisms;
}

// How near the exact sky each step's chords come on these scenes (expansion
// kind 2; kinds 0 and 1 widen the sky by design).
double ChordTolerance(int step)
{
  return step == 1 ? 5e-4 : (step == 7 ? 1e-3 : 1.5e-3);
}

void PrintTo(const Scene& scene, std::ostream* os)
{
  *os << scene.name;
}

class SkyFactorSteadiness : public testing::TestWithParam<Scene> {};

// A ratio as drawn, the same to 1e-6 with every corner moved by up to
// 1e-9 m, at survey coordinates turned and, where the step's sector lines
// map onto each other, mirrored; a ratio with every corner moved by up to
// 1e-6 m; as drawn, the unexpanded settings within their chords of the
// exact sky (level tops only).
TEST_P(SkyFactorSteadiness, EverySettingGivesARatioThatRoundOffDoesNotMove)
{
  const Scene& scene = GetParam();
  const bool level = std::all_of(scene.prisms.begin(), scene.prisms.end(), [](const Prism& p) { return p.tops.empty(); });
  const double exact = level ? ExactRatio(scene.prisms, scene.eye) : 0;
  const double upper = level ? ExactRatio(scene.prisms, scene.eye, true) : 0;
  const std::vector<Prism> rounded = Moved(scene.prisms, 1e-9), micro = Moved(scene.prisms, 1e-6);
  for (const Method& m : EveryMethod({1, 7, 10})) {
    const double drawn = Ratio(scene.prisms, scene, kAsDrawn, m);
    ASSERT_GT(drawn, 0) << Describe(m) << " code " << -100 - drawn;
    EXPECT_NEAR(drawn, Ratio(rounded, scene, kAsDrawn, m), 1e-6) << Describe(m) << ", corners moved by 1e-9 m";
    EXPECT_GT(Ratio(micro, scene, kAsDrawn, m), 0) << Describe(m) << ", corners moved by 1e-6 m";
    EXPECT_NEAR(drawn, Ratio(scene.prisms, scene, kPlacements[2], m), 1e-6) << Describe(m) << ", turned and moved";
    if (180 % m.step == 0) {
      const Scene mirrored{scene.name, sky_test::MirroredPrisms(scene.prisms),
                           {-scene.eye.m_x, scene.eye.m_y, scene.eye.m_z}, KelAngle::Pi - scene.frame};
      EXPECT_NEAR(drawn, Ratio(mirrored.prisms, mirrored, kAsDrawn, m), 1e-6) << Describe(m) << ", mirrored";
    }
    if (level && m.kind == 2) {
      EXPECT_NEAR(m.side2 ? upper : exact, drawn, ChordTolerance(m.step)) << Describe(m);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SkyFactorSteadiness, testing::ValuesIn(SteadyScenes()));

// A corner 2.8 or 3.3 m from the check point walked across 2.5e-5 m off a
// line of every step: the division's band of length there, beyond the
// joining band (4e-6 rad). Bands that disagreed moved the ratio by 2.4e-7
// for a move of 2e-11 m.
TEST(SkyFactorSteadiness, CornerNearThePointBesideASectorLineMovesNoRatio)
{
  for (double rho : {2.8, 3.3}) {
    const auto scene = [rho](double off) {
      const double a = 70 * KelAngle::Pi / 180 + off / rho;
      const XY c{rho * std::cos(a), rho * std::sin(a)};
      return std::vector<Prism>{PrismBox(c.x, c.x + 5, c.y, c.y + 4, 3)};
    };
    for (const Method& m : EveryMethod({1, 7, 10})) {
      for (double band : {-2.5e-5, 2.5e-5}) {
        const double inside = sky_test::Ratio(Blocks(scene(band * (1 - 4e-7))), CKelCoord3D(0, 0, 0), m);
        const double outside = sky_test::Ratio(Blocks(scene(band * (1 + 4e-7))), CKelCoord3D(0, 0, 0), m);
        ASSERT_GT(inside, 0) << Describe(m);
        EXPECT_NEAR(inside, outside, 1e-8) << Describe(m) << " at " << rho << " m, " << band << " m off the line";
      }
    }
  }
}

// Walked along the road past the sloped faces, kind 0 in the projection
// moves as smoothly as the unexpanded setting: a triangle whose corner
// stands within the disc's equality band of the boundary's must not take
// the lift of the boundary's edge on a diagonal, which loses 1.2e-2 of sky
// over 5 cm of road.
TEST(SkyFactorSteadiness, SlopedFacesAcrossARoadLeaveNoBandOfLostSky)
{
  const std::vector<Scene> scenes = SteadyScenes();
  const Scene& scene = scenes[6];
  ASSERT_EQ("two sloped faces across a road", scene.name);
  const CKelBlockCubeArray blocks = Blocks(scene.prisms);
  for (const Method& m : {Method{7, true, 0, true}, Method{7, true, 0, true, true}, Method{7, true, 2, false}}) {
    double last = 0;
    for (int k = -8; k <= 6; ++k) {
      const CKelCoord3D eye(scene.eye.m_x + 5e-3 * k, scene.eye.m_y, 0);
      const double ratio = sky_test::Ratio(blocks, eye, m);
      ASSERT_GT(ratio, 0) << Describe(m);
      if (k > -8) {
        EXPECT_NEAR(last, ratio, 2e-6) << Describe(m) << " at " << 5e-3 * k << " m";
      }
      last = ratio;
    }
  }
}

// A millimetre off a corner no setting gives more sky beyond the exact than
// its chords give a centimetre off it: the near faces are cut into their
// sector pieces and crossed where the disc draws them.
TEST(SkyFactorSteadiness, NearACornerNoSettingGainsSky)
{
  const Scene near = Courtyard("1 mm off", 1e-3), off = Courtyard("1 cm off", 1e-2);
  const double exactNear = ExactRatio(near.prisms, near.eye), exactOff = ExactRatio(off.prisms, off.eye);
  for (const Method& m : EveryMethod({1, 7, 10})) {
    const double gain = Ratio(near.prisms, near, kAsDrawn, m) - exactNear;
    EXPECT_LE(gain, std::max(0.0, Ratio(off.prisms, off, kAsDrawn, m) - exactOff) + 1e-6) << Describe(m);
    if (m.step == 1) {
      EXPECT_LT(std::fabs(gain), 5e-4) << Describe(m);
    }
  }
}

// Two mansard faces whose eaves lie on one line, the check point 0.1 mm and
// 1 mm off the first face's eaves corner, out along that line: the piece
// next to the point, all within the division's band of length of the axis
// behind it, may take the other branch of azimuths than the second face:
// every setting at step 1 still gives a ratio, two-sided sectors included. Flat-topped,
// the unexpanded settings stay within their chords of the exact sky.
TEST(SkyFactorSteadiness, BesideASlopedCornerInLineWithAnotherFaceEverySettingGivesARatio)
{
  const double eaves = 6.0031619893346928, ridge = 8.2506161225144119;
  const std::vector<Prism> faces{
      {{{-28.479476598312537, -6.6708258634807294}, {-28.479476598312537, -16.39623855655508},
        {-27.640558808874538, -15.55732076711708}, {-27.640558808874538, -7.5097436529187283}},
       ridge, 0, {eaves, eaves, ridge, ridge}},
      {{{-21.028210005178451, -16.39623855655508}, {-21.028210005178451, -6.6708258634807294},
        {-21.867127794616451, -7.5097436529187283}, {-21.867127794616451, -15.55732076711708}},
       ridge, 0, {eaves, eaves, ridge, ridge}}};
  std::vector<Prism> flat = faces;
  for (Prism& p : flat)
    p.tops.clear();
  for (double off : {1e-4, 1e-3}) {
    const CKelCoord3D eye(-28.479476598312537 - 0.99975 * off, -16.39623855655508 - 0.021057 * off, 1.5);
    const double exact = ExactRatio(flat, eye), upper = ExactRatio(flat, eye, true);
    for (const Method& m : EveryMethod({1})) {
      const double sloped = sky_test::Ratio(Blocks(faces), eye, m, -3.0139743579807905);
      EXPECT_GT(sloped, 0) << Describe(m) << ", " << off << " m off";
      const double level = sky_test::Ratio(Blocks(flat), eye, m, -3.0139743579807905);
      ASSERT_GT(level, 0) << Describe(m) << ", flat tops, " << off << " m off";
      if (m.kind == 2 && off == 1e-3) {
        EXPECT_NEAR(m.side2 ? upper : exact, level, ChordTolerance(1)) << Describe(m);
      }
    }
  }
}

// The window a canopy's bottom and a podium's top close (the last steady
// scene), its one-degree tip at the middle of a sector, where the widening
// moves nothing: the tip's twins stay one point whatever the round-off of
// the corners, and kind 0 after the union with them.
TEST(SkyFactorSteadiness, WindowTipAtASectorsMiddleStaysOnePointUnderCornerMoves)
{
  const std::vector<Scene> scenes = SteadyScenes();
  const auto scene = std::find_if(scenes.begin(), scenes.end(), [](const Scene& s) {
    return s.name.rfind("canopy and tower", 0) == 0;
  });
  ASSERT_NE(scenes.end(), scene);
  for (const Method& m : {Method{10, true, 0, false}, Method{10, true, 0, false, true}}) {
    const double drawn = Ratio(scene->prisms, *scene, kAsDrawn, m);
    ASSERT_GT(drawn, 0) << Describe(m);
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      EXPECT_NEAR(drawn, Ratio(sky_test::JitteredPrisms(scene->prisms, 1e-9, seed), *scene, kAsDrawn, m), 1e-6)
          << Describe(m) << ", moves " << seed;
    }
  }
}

}  // namespace
