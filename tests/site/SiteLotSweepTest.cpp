// The seeded sweep of generated lots (SiteLotSweep.h): rectangles, L and
// flag lots, arc and bent frontages, chamfers, dense sides and two roads at
// a corner, now and then an arc of up to 400 chords or two roads of one
// width meeting at a bend, 8 m to 600 m across, each read clean at the
// origin and judged against GEOS, then changed as a survey changes it
// (among them one dense stretch of a side, points exactly on chords or a
// corner listed again outside) and placed elsewhere, a triangle or a lot
// with a cut between roads with a corner listed again, and now and then an
// arc of 20 to 400 chords surveyed along its chords, and for half the seeds
// a survey's wider departures (DrawSurvey: curved roads among the lots,
// scatter up to 5 mm, uneven and carried-on surveys, joints listed again,
// millimetre rounding); every site reader is judged against the clean lot
// (SiteSweepJudge.h, which also says which changes are judged).
// SWEEP_FAMILIES=1 prints each family's count of cases and of those off. fuzz_site_sweep runs the same from fuzzed
// seeds, and every input of its corpus is a test here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "CKelSiteWorkOutline.h"
#include "SiteSweepJudge.h"
#include "SiteTestSupport.h"

namespace {

constexpr int kLots = 300;
constexpr int kChangesPerLot = 8;

}  // namespace

// Every input of fuzz_site_sweep's corpus, the findings named for what they
// broke among them, keeps every invariant the fuzz target judges: one test
// an input.
class SiteSweepCorpus : public testing::TestWithParam<std::string> {};

TEST_P(SiteSweepCorpus, KeepsTheSweepsInvariants)
{
  const std::optional<site_sweep::FuzzedSweep> run = site_sweep::FuzzedSweepOfFile(GetParam());
  ASSERT_TRUE(run);
  for (const site_sweep::Case& c : site_sweep::Sweep(run->m_Seed, run->m_Changes, site_sweep::JudgedChanges()))
    EXPECT_TRUE(c.m_Violations.empty()) << c.Text();
}

INSTANTIATE_TEST_SUITE_P(Inputs, SiteSweepCorpus,
                         testing::ValuesIn(site_sweep::CorpusInputs(PLN_FUZZ_CORPUS "/fuzz_site_sweep")),
                         [](const testing::TestParamInfo<std::string>& input) {
                           return site_sweep::TestName(std::filesystem::path(input.param).filename().string());
                         });

// Each lot family and each change is counted on its own too: a family
// broken is reported with its share of cases and its worst case (the
// reading farthest off for its allowance).
TEST(SiteLotSweep, EveryReaderGivesTheCleanLotWhereverAndHoweverItIsListed)
{
  std::map<std::string, int> broken;
  struct Family {
    int m_Cases = 0, m_Off = 0;
    double m_Worst = 0;
    std::string m_Case;
  };
  std::map<std::string, Family> families;
  int cases = 0;
  const auto [first, last] = site_sweep::SweptSeeds("SITE_SWEEP_SEEDS", kLots);
  for (int seed = first; seed <= last; ++seed) {
    for (const site_sweep::Case& c : site_sweep::Sweep(static_cast<std::uint64_t>(seed), kChangesPerLot, site_sweep::JudgedChanges())) {
      ++cases;
      for (const std::string& key : {"lot: " + site_sweep::FamilyOf(c.m_Lot),
                                     std::string("change: ") + site_sweep::ChangeName(c.m_Kind)}) {
        Family& f = families[key];
        ++f.m_Cases;
        f.m_Off += c.m_Violations.empty() ? 0 : 1;
        for (const site_sweep::Violation& v : c.m_Violations) {
          const double share = std::fabs(v.m_Got - v.m_Clean) / std::max(v.m_Tolerance, 1e-300);
          if (share > f.m_Worst || f.m_Case.empty()) {
            f.m_Worst = share;
            f.m_Case = c.Text();
          }
        }
      }
      for (const site_sweep::Violation& v : c.m_Violations)
        ++broken[v.m_Invariant + ", " + v.m_Reader];
      EXPECT_TRUE(c.m_Violations.empty()) << c.Text();
    }
  }
  for (const auto& [what, count] : broken)
    ADD_FAILURE() << what << ": " << count << " of " << cases << " cases";
  for (const auto& [what, f] : families) {
    if (std::getenv("SWEEP_FAMILIES") != nullptr)
      std::printf("FAMILY %s | %d | %d | %s\n", what.c_str(), f.m_Cases, f.m_Off, f.m_Case.c_str());
    if (f.m_Off > 0)
      ADD_FAILURE() << what << ": " << f.m_Off << " of " << f.m_Cases << " cases; worst:\n  " << f.m_Case;
  }
}

// fuzz_site_sweep's input arc_surveyed: an arc frontage of 16 chords,
// 14.5 m across, whose chords are surveyed every 9 cm with 2e-7 m of
// scatter. Two chords make one run; at the bend between them the far line
// of the last 9 cm piece ends before the crossing with the next chord's. At
// every placement the deemed site keeps no loop at any chord bend and
// stays within the area allowance of the clean one, and so do the roads.
TEST(SiteLotSweep, SurveyedArcChordsKeepTheCleanDeemedSite)
{
  site_sweep::Rng rng(16325552793190401ULL);
  const site_sweep::Lot lot = site_sweep::MakeLot(rng);
  const std::vector<site_sweep::Placement> placements = site_sweep::Placements(rng);
  (void)site_sweep::Pick(rng, static_cast<int>(site_sweep::JudgedChanges().size()));
  const site_sweep::Change change = site_sweep::MakeChange(lot, site_sweep::ChangeKind::Surveyed, rng);
  const std::vector<CKelCoord2D> probes = site_sweep::Probes(lot);
  const site_sweep::Readings clean = site_sweep::Read(lot, lot.m_Listing, placements[0], probes);
  for (const site_sweep::Placement& at : placements) {
    SCOPED_TRACE(lot.m_Name + "; " + change.m_Name + "; " + at.m_Name);
    const site_sweep::Readings got = site_sweep::Read(lot, change.m_Listing, at, probes);
    EXPECT_FALSE(site_test::SelfCrosses(got.m_Deemed) || site_test::TurnsStraightBack(got.m_Deemed));
    EXPECT_LE(site_test::AreaJudge::XorArea({clean.m_Deemed}, {got.m_Deemed}),
              site_sweep::TolerancesFor(lot, change.m_Size).m_Area);
    // The roads: the pieces of a chord are read as the chord, whose far
    // line meets the next chord's where the clean ones meet; a far end
    // taken from a 9 cm piece's own line, or from a run's end turned by its
    // scatter, lies millimetres off and fails this allowance.
    EXPECT_LE(site_test::AreaJudge::XorArea(clean.m_Roads, got.m_Roads),
              site_sweep::TolerancesFor(lot, change.m_Size).m_Area);
  }
}

// A point listed a few centimetres from a corner (below the tiny size) and
// within the survey's on-line distance of a side is a point on that side,
// and a point listed on the frontage beyond a 20 mm step (folded halfway
// across) is a point on it: the lot reads as the clean one to round-off, at
// every placement and mirrored. Beyond the on-line distance the side turns
// to the point and the results move.
TEST(SiteLotSweep, APointOnASideBesideAFoldChangesNothing)
{
  using namespace site_sweep;
  const SideKind road = SideKind::Road;
  const Lot plain = LotBuilder("20 x 25").Corner(0, 0, road, 6).Corner(20, 0).Corner(20, 25).Corner(0, 25).Done();
  const Lot step = LotBuilder("20 x 25, step 20 mm")
                       .Corner(0, 0, road, 6).Corner(10, 0, road, 6).Corner(10, 0.02, road, 6)
                       .Corner(20, 0.02).Corner(20, 25).Corner(0, 25).Done();
  struct Row {
    const Lot* m_Lot;
    CKelCoord2D m_At;
    std::size_t m_After;  // listed after this point, on its side
    bool m_Same;
  };
  const Row rows[] = {{&plain, {1e-4, 0.02}, 3, true},   {&plain, {9e-4, 0.02}, 3, true},
                      {&plain, {-9e-4, 0.02}, 3, true},  {&plain, {0.02, 9e-4}, 0, true},
                      {&plain, {19.98, -9e-4}, 0, true}, {&plain, {3e-3, 0.02}, 3, false},
                      {&step, {12, 0.02}, 2, true},      {&step, {17, 0.02}, 2, true}};
  Rng rng(1);
  const std::vector<Placement> placements = Placements(rng);
  for (const Row& row : rows) {
    const Lot& lot = *row.m_Lot;
    const std::vector<CKelCoord2D> probes = Probes(lot);
    const Readings clean = Read(lot, lot.m_Listing, placements[0], probes);
    Listing listing = lot.m_Listing;
    listing.insert(listing.begin() + static_cast<long>(row.m_After) + 1, {row.m_At, static_cast<int>(row.m_After)});
    for (const Placement& at : placements) {
      SCOPED_TRACE(lot.m_Name + " + " + Num(row.m_At.m_x) + ", " + Num(row.m_At.m_y) + "; " + at.m_Name);
      EXPECT_EQ(row.m_Same, Judge(clean, Read(lot, listing, at, probes), "on a side", TolerancesFor(lot, 0)).empty());
    }
  }
}

// Lots drawn by hand whose roads are easily made to depend on the placement:
// a 600 x 400 lot whose frontage steps back 0.5 m beside a 12 m road, a 4 m
// crank down or up along a 6 m road, and a notch 8 m wide and 3 m deep in a
// frontage beside a 12 m road. Mirrored, the step is the edge after the
// reflex corner rather than before it. At every placement, listed from every
// point either way round, each reads as at the origin, its roads and deemed
// site within 1e-6 of their size, and its deemed site is the one GEOS
// builds. The notch's far sides meet at two reflex corners, joined once
// every crossing is laid, whatever the listing's order and start: a join
// made on the roads as the join before left them reads 548 m2 of roads for
// 524 at some placements and starts.
TEST(SiteLotSweep, HandmadeLotsReadTheSameAtEveryPlacement)
{
  using site_sweep::LotBuilder;
  const site_sweep::SideKind R = site_sweep::SideKind::Road;
  const site_sweep::Lot lots[] = {
      LotBuilder("600 x 400, frontage stepping back 0.5 m")
          .Corner(0, 0, R, 12).Corner(300, 0, R, 12).Corner(300, 0.5, R, 12).Corner(600, 0.5).Corner(600, 400).Corner(0, 400).Done(),
      LotBuilder("25 x 20, crank 4 m down")
          .Corner(0, 0, R, 6).Corner(12, 0, R, 6).Corner(12, -4, R, 6).Corner(25, -4).Corner(25, 20).Corner(0, 20).Done(),
      LotBuilder("25 x 20, crank 4 m up")
          .Corner(0, 0, R, 6).Corner(12, 0, R, 6).Corner(12, 4, R, 6).Corner(25, 4).Corner(25, 20).Corner(0, 20).Done(),
      LotBuilder("25 x 20, notch 8 x 3 m in the frontage")
          .Corner(0, 0, R, 12).Corner(10, 0, R, 12).Corner(10, 3, R, 12).Corner(18, 3, R, 12).Corner(18, 0, R, 12)
          .Corner(25, 0).Corner(25, 20).Corner(0, 20).Done()};
  site_sweep::Rng rng(20261210);
  const std::vector<site_sweep::Placement> placements = site_sweep::Placements(rng);
  for (const site_sweep::Lot& lot : lots) {
    const std::vector<CKelCoord2D> probes = site_sweep::Probes(lot);
    const site_sweep::Readings clean = site_sweep::Read(lot, lot.m_Listing, placements[0], probes);
    const double roads = site_test::AreaJudge::UnionArea(clean.m_Roads);
    const double deemed = site_test::AreaJudge::UnionArea({clean.m_Deemed});
    ASSERT_TRUE(site_sweep::ModelDeemed(lot)) << lot.m_Name;
    for (const site_sweep::Violation& v : site_sweep::JudgeByModel(lot, clean, probes))
      ADD_FAILURE() << lot.m_Name << ": " << v.Text();
    for (const site_sweep::Placement& at : placements) {
      for (std::size_t first = 0; first < 2 * lot.m_Listing.size(); ++first) {
        const site_sweep::Listing from = site_sweep::Rotated(lot.m_Listing, first % lot.m_Listing.size());
        const bool back = first >= lot.m_Listing.size();
        SCOPED_TRACE(lot.m_Name + "; " + at.m_Name + "; from point " + std::to_string(first % lot.m_Listing.size()) +
                     (back ? ", clockwise" : ""));
        const site_sweep::Readings got = site_sweep::Read(lot, back ? site_sweep::Reversed(from) : from, at, probes);
        for (const site_sweep::Violation& v : site_sweep::Judge(clean, got, site_sweep::Invariant(site_sweep::ChangeKind::None, at),
                                                                site_sweep::TolerancesFor(lot, 0)))
          ADD_FAILURE() << v.Text();
        EXPECT_LE(site_test::AreaJudge::XorArea(clean.m_Roads, got.m_Roads), 1e-6 * roads);
        EXPECT_LE(site_test::AreaJudge::XorArea({clean.m_Deemed}, {got.m_Deemed}), 1e-6 * deemed);
      }
    }
  }
}

// Listings of the sweep's wider families, each judged at every placement
// against its clean lot:
//  - a 20 x 25 lot whose 12 m road side is listed every 2, 5 or 20 mm with
//    1 mm of scatter: the deemed line follows the whole side, not the
//    first and last 4 cm chord of a cut into chords of two tiny sizes;
//  - a 5 degree triangle whose 58 m road side is listed every 2 cm with
//    1 mm of scatter: the apex stays where the clean lot has it;
//  - an arc of 40 m radius over 60 degrees in 200 or 400 chords with a point
//    exactly at the middle of one chord: the joints beside it still turn
//    alike and stay on the arc;
//  - a corner listed again 2 um to 1 cm outside the side before it, a bow
//    tie below the tiny size: the check line is made;
//  - a neighbour's side listed evenly every 0.34 m, clean, its joints all
//    as far from a chord across the lot: one side, as the runs read it;
//  - a road side listed every 2 to 5 mm with 0.7 to 0.9 mm of scatter over
//    0.7 to 1.3 m of it, at its start, in its middle or at its end (the
//    sweep's seeds 3899, 2379, 2442), its ends 1.4 mm apart across the
//    side: the stretch is no chain of chords a few centimetres long, and
//    the deemed line and the roads' far sides keep the side's direction;
//  - two 20 m roads of one width at a bend of 2 degrees, both listed every
//    3 mm to 10 cm with 1 mm of scatter, a point 2 to 5 cm past the bend 1
//    mm out: it lies within the on-line distance of both sides and stands
//    out of the chord across the bend farther than the bend; and a corner
//    read 3 cm along, 1 mm out, with no other point within the on-line
//    distance of the chord from it. The other side's joints, 1 mm off its
//    line either way, are judged against that side, not against chords
//    from a corner read a few centimetres along it: the lot keeps its 5 sides.
// Each is read as the lot's own sides, and every reader takes a side's ends
// and direction from that one reading: each run begins a side, at the
// side's start, its edge data spanning to the next run's start, and each
// joint inside a side lies on the side's chord.
TEST(SiteLotSweep, DenseSidesChordPointsAndCornersListedOutsideReadAsTheCleanLot)
{
  using namespace site_sweep;
  const SideKind R = SideKind::Road;
  struct Row {
    Lot m_Lot;
    Listing m_Listing;
    double m_Size;
  };
  std::vector<Row> rows;
  Rng scatter(7);
  // Every listed point of side `side` strictly between its corners moved
  // across it by up to s.
  const auto scattered = [&](const Lot& lot, int side, double s) {
    Listing out = lot.m_Listing;
    for (Pt& p : out) {
      const auto k = static_cast<std::size_t>(p.m_Side);
      if (p.m_Side != side || IsCorner(lot, p.m_P))
        continue;
      const CKelCoord2D& a = lot.m_Corners[k];
      const CKelCoord2D& b = lot.m_Corners[(k + 1) % lot.m_Corners.size()];
      p.m_P = Along(a, b, a.GetLength(p.m_P), Uniform(scatter, -s, s));
    }
    return out;
  };
  for (double pitch : {0.002, 0.005, 0.02}) {
    const Lot lot = LotBuilder("20 x 25, road every " + Num(pitch))
                        .Corner(0, 0, R, 12).Corner(20, 0).Corner(20, 25).Corner(0, 25).Dense(0, pitch).Done();
    rows.push_back({lot, scattered(lot, 0, 1e-3), 1e-3});
  }
  const double c5 = std::cos(5 * KelAngle::Pi / 180), s5 = std::sin(5 * KelAngle::Pi / 180);
  const Lot acute = LotBuilder("5 degree triangle, 58 m road every 2 cm")
                        .Corner(0, 0, R, 6).Corner(60, 0).Corner(58 * c5, 58 * s5, R, 4).Dense(2, 0.02).Done();
  rows.push_back({acute, scattered(acute, 2, 1e-3), 1e-3});
  for (int chords : {200, 400}) {
    LotBuilder arc("arc of 40 m, " + std::to_string(chords) + " chords");
    for (int i = 0; i < chords; ++i) {
      const double a = (-120.0 + 60.0 * i / chords) * KelAngle::Pi / 180;
      arc.Corner(40 * std::cos(a), 40 + 40 * std::sin(a), R, 6);
    }
    const Lot lot = arc.Corner(20, 40 - 40 * std::sqrt(0.75)).Corner(30, 55).Corner(-30, 55).Done();
    for (int k : {2, chords - 3}) {
      Listing listing = lot.m_Listing;
      const CKelCoord2D &a = lot.m_Corners[static_cast<std::size_t>(k)], &b = lot.m_Corners[static_cast<std::size_t>(k + 1)];
      listing.insert(listing.begin() + k + 1, {{(a.m_x + b.m_x) / 2, (a.m_y + b.m_y) / 2}, k});
      rows.push_back({lot, listing, 0});
    }
  }
  const Lot plain = LotBuilder("20 x 25").Corner(0, 0, R, 6).Corner(20, 0).Corner(20, 25).Corner(0, 25).Done();
  const double c2 = std::cos(2 * KelAngle::Pi / 180), s2 = std::sin(2 * KelAngle::Pi / 180);
  for (double pitch : {0.003, 0.01, 0.03, 0.1}) {
    const Lot bend = LotBuilder("road bend of 2 degrees, every " + Num(pitch))
                         .Corner(0, 0, R, 6).Corner(20, 0, R, 6).Corner(20 + 20 * c2, 20 * s2).Corner(20 + 20 * c2, 25)
                         .Corner(0, 25).Done();
    // Both roads listed every pitch, then scattered.
    Lot dense = bend;
    dense.m_Listing.clear();
    for (const Pt& corner : bend.m_Listing) {
      dense.m_Listing.push_back(corner);
      for (int j = 1; corner.m_Side < 2 && j * pitch < 20 - pitch / 2; ++j)
        dense.m_Listing.push_back({Along(corner.m_P, bend.m_Corners[static_cast<std::size_t>(corner.m_Side) + 1], j * pitch, 0), corner.m_Side});
    }
    dense.m_Listing = scattered(dense, 0, 1e-3);
    dense.m_Listing = scattered(dense, 1, 1e-3);
    // The first point 2 cm or more past the bend, 1 mm out of the lot: it
    // stands farther out of the chord across the bend than the bend.
    const CKelCoord2D &bendAt = bend.m_Corners[1], &bendEnd = bend.m_Corners[2];
    const auto past = std::find_if(dense.m_Listing.begin(), dense.m_Listing.end(),
                                   [&](const Pt& q) { return q.m_Side == 1 && q.m_P.GetLength(bendAt) >= 0.02; });
    past->m_P = Along(bendAt, bendEnd, past->m_P.GetLength(bendAt), -1e-3);
    rows.push_back({bend, dense.m_Listing, 1e-3});
  }
  const Lot back = LotBuilder("20 x 25, back every 0.34").Corner(0, 0, R, 6).Corner(20, 0).Corner(20, 25).Corner(0, 25).Dense(2, 0.34).Done();
  rows.push_back({back, back.m_Listing, 0});
  for (double gap : {2e-6, 1e-4, 1e-2}) {
    // Behind the corner (20, 25), outside the east side.
    Listing listing = plain.m_Listing;
    listing.insert(listing.begin() + 3, {{20 + gap * 0.5, 25 - gap * std::sqrt(0.75)}, 2});
    rows.push_back({plain, listing, gap});
  }
  // Side `side` listed every `pitch` from `from` to `to` along it, each
  // point up to s across it.
  const auto stretch = [&](const Lot& lot, int side, double from, double to, double pitch, double s) {
    Listing out = lot.m_Listing;
    const auto k = static_cast<std::size_t>(side);
    const CKelCoord2D& a = lot.m_Corners[k];
    const CKelCoord2D& b = lot.m_Corners[(k + 1) % lot.m_Corners.size()];
    Listing points;
    for (double at = std::max(from, pitch); at < std::min(to, a.GetLength(b) - pitch / 2); at += pitch)
      points.push_back({Along(a, b, at, Uniform(scatter, -s, s)), side});
    out.insert(out.begin() + side + 1, points.begin(), points.end());
    return out;
  };
  const Lot frontage = LotBuilder("15.94 x 16.55, road 10").Corner(0, 0, R, 10).Corner(15.94, 0).Corner(15.94, 16.55).Corner(0, 16.55).Done();
  rows.push_back({frontage, stretch(frontage, 0, 0, 1.32, 0.0044, 0.7e-3), 0.7e-3});
  const Lot chamfer = LotBuilder("chamfer 9.05 x 11.36, road 10.5 | 10, cut 2.71")
                          .Corner(0, 0, R, 10.5).Corner(6.34, 0, SideKind::Cut).Corner(9.05, 2.71, R, 10).Corner(9.05, 11.36)
                          .Corner(0, 11.36).Done();
  rows.push_back({chamfer, stretch(chamfer, 0, 4.91, 5.78, 0.0029, 0.9e-3), 0.9e-3});
  const double turn = -40.18 * KelAngle::Pi / 180, bx = 19.17 + 12.24 * std::cos(turn), by = 12.24 * std::sin(turn);
  const Lot bent = LotBuilder("frontage of 19.17 then 12.24 at -40.18 degrees, road 5.5")
                       .Corner(0, 0, R, 5.5).Corner(19.17, 0, R, 5.5).Corner(bx, by).Corner(bx, 21.3).Corner(0, 21.3).Done();
  rows.push_back({bent, stretch(bent, 1, 11.55, 12.24, 0.0023, 0.85e-3), 0.85e-3});
  Rng rng(20261211);
  // Moved far and turned, then mirrored too: these lots are slow to read.
  const std::vector<Placement> all = Placements(rng);
  const std::vector<Placement> placements = {all[0], all[2], all[4]};
  for (const Row& row : rows) {
    const std::vector<CKelCoord2D> probes = Probes(row.m_Lot);
    const Readings clean = Read(row.m_Lot, row.m_Lot.m_Listing, placements[0], probes);
    ASSERT_TRUE(clean.m_LineMade) << row.m_Lot.m_Name;
    // The work outline reads the lot's own sides, each from corner to corner.
    CKelHSite site = SiteOf(row.m_Lot, row.m_Listing, placements[0]);
    site_test::FillEdgeData(site);
    const CKelSiteWorkOutline work(site);
    ASSERT_EQ(work.Sides().size(), row.m_Lot.m_Corners.size()) << row.m_Lot.m_Name;
    for (int r = 0; r < work.Runs().GetSize(); ++r) {
      const int first = work.PiecesOfRun(r).front();
      const CKelSiteWorkOutline::SurveyedSide& side = work.Sides()[static_cast<std::size_t>(work.SideOfPiece(first))];
      EXPECT_EQ(side.m_First, first) << row.m_Lot.m_Name << ", run " << r;
      const CKelHsiteSphereTable& edge = work.Runs().Vertex(r).m_Sphere;
      EXPECT_LE(edge.m_EdgePos[0].GetLength(side.m_Beg), 1e-9) << row.m_Lot.m_Name << ", run " << r;
      const CKelCoord2D& next = work.Runs().Vertex(r + 1).m_Sphere.m_EdgePos[0];
      EXPECT_NEAR(edge.m_EdgeLen, edge.m_EdgePos[0].GetLength(next), 1e-9);
    }
    for (const CKelSiteWorkOutline::SurveyedSide& side : work.Sides()) {
      for (int j = 1; j < side.m_Count; ++j)
        EXPECT_LE(OffLine(side.m_Beg, side.m_End, work.Pieces().Vertex(side.m_First + j)), 1e-8) << row.m_Lot.m_Name;
    }
    for (const CKelSiteWorkOutline::SurveyedSide& side : work.Sides()) {
      double nearest = 1e300;
      for (const CKelCoord2D& c : row.m_Lot.m_Corners)
        nearest = std::min(nearest, c.GetLength(side.m_Beg));
      // A bend of 2 degrees is fixed by a scatter s only to about s / sin(2
      // degrees) along its sides: the outline through the corner read there
      // stays within 3 s of the clean one.
      const bool bend = row.m_Lot.m_Name.rfind("road bend", 0) == 0;
      const double along = 3 * row.m_Size / std::sin(2 * KelAngle::Pi / 180);
      EXPECT_LE(nearest, bend ? along : TolerancesFor(row.m_Lot, row.m_Size).m_Length) << row.m_Lot.m_Name;
    }
    for (const Placement& at : {placements[1], placements[2]}) {
      SCOPED_TRACE(row.m_Lot.m_Name + ", listed in " + std::to_string(row.m_Listing.size()) + "; " + at.m_Name);
      for (const Violation& v : Judge(clean, Read(row.m_Lot, row.m_Listing, at, probes), "survey listing",
                                      TolerancesFor(row.m_Lot, row.m_Size)))
        ADD_FAILURE() << v.Text();
    }
  }
}

// The sweep's seed 156 with stubs judged: an arc frontage of 10 chords
// surveyed every 6.6 cm with 0.9 mm of scatter. Near both ends of the arc
// a piece a few centimetres long lies between two concave joints; its line
// reaches the crossing with the next piece's only once the crossing with
// the piece before has carried it back past its own start. Every joint is
// closed, whichever way round the lot is listed (joining in the listing's
// order alone leaves one open on each half of the arc), and the deemed
// site keeps no loop there.
TEST(SiteLotSweep, ShortSurveyedPieceBetweenConcaveJointsKeepsTheDeemedSiteSimple)
{
  using namespace site_sweep;
  Rng rng(156);
  const Lot lot = MakeLot(rng);
  const std::vector<Placement> placements = Placements(rng);
  const std::vector<CKelCoord2D> probes = Probes(lot);
  const Readings clean = Read(lot, lot.m_Listing, placements[0], probes);
  int surveyed = 0;
  for (int c = 0; c < 8; ++c) {
    const ChangeKind kind = JudgedChanges()[static_cast<std::size_t>(Pick(rng, static_cast<int>(JudgedChanges().size())))];
    const Change change = MakeChange(lot, kind, rng);
    (void)Pick(rng, static_cast<int>(placements.size()));
    if (kind != ChangeKind::Surveyed)
      continue;
    ++surveyed;
    for (const Placement& at : placements) {
      SCOPED_TRACE(lot.m_Name + "; " + change.m_Name + "; " + at.m_Name);
      for (const Violation& v : Judge(clean, Read(lot, change.m_Listing, at, probes), Invariant(kind, at),
                                      TolerancesFor(lot, change.m_Size)))
        ADD_FAILURE() << v.Text();
    }
  }
  EXPECT_GT(surveyed, 0);
}

// Seeds of a wider sweep (301 to 2300) with the kind of change each is
// judged for; that seed's cases of the kind are judged whole at every
// placement.
//  - 321: a frontage bent 1.4 degrees in 2 m pieces, a 1 mm stub 0.34 mm off
//    after a bend. The stub turns a side by 0.17 mrad, and its road runs out
//    36 m to where the far lines cross at the shallow bend: 0.187 m2, more
//    than a strip of twice the stub's size along the roads allows, within
//    the turn's own allowance (RoadsArea).
//  - 1055: an arc of 20 chords, one surveyed every 6 cm with 1.4e-7 m of
//    scatter. A survey point beside a chord's end lies as far off a longer
//    chord as the chord's own corners: the corner, not the point, is the
//    side's end, and the roads stay the clean ones.
//  - 9598: a road tapering from 4 m to 12 m, surveyed every 9 cm, moved
//    3e5 m, a piece ending at 10 m wide up to round-off: no piece of no
//    length is split off there, and the deemed site stays the clean one.
//  - 56677: a point exactly on a frontage's piece 1.7 mm before a bend,
//    its edge folded into that piece: the road follows the run's line its
//    site side follows, not a cut at the bend 7.8 mm off it.
//  - 75808: a frontage surveyed every 8 cm with up to 1 mm of scatter: the
//    road runs out past the lot along the side's line, not along its last
//    piece's, which the scatter over 8 cm turns 2 cm off 5 m out.
//  - 16787: an arc of 20 chords surveyed every 7 cm with 1.8e-7 m of
//    scatter. Three survey points on a chord turn alike to round-off: they
//    are put on the chord, not taken for an arc's joints cutting its run.
TEST(SiteLotSweep, FoundSeedsReadAsTheCleanLot)
{
  using namespace site_sweep;
  const std::pair<std::uint64_t, ChangeKind> rows[] = {
      {321, ChangeKind::Stub}, {1055, ChangeKind::Surveyed}, {9598, ChangeKind::Surveyed}, {56677, ChangeKind::OnSide},
      {75808, ChangeKind::Surveyed}, {16787, ChangeKind::Surveyed}};
  for (const auto& [seed, kind] : rows) {
    Rng rng(seed);
    const Lot lot = MakeLot(rng);
    const std::vector<Placement> placements = Placements(rng);
    const std::vector<CKelCoord2D> probes = Probes(lot);
    const Readings clean = Read(lot, lot.m_Listing, placements[0], probes);
    const std::vector<ChangeKind> judged = JudgedChanges();
    int found = 0;
    for (int c = 0; c < kChangesPerLot; ++c) {
      const ChangeKind k = judged[static_cast<std::size_t>(Pick(rng, static_cast<int>(judged.size())))];
      const Change change = MakeChange(lot, k, rng);
      (void)Pick(rng, static_cast<int>(placements.size()));
      if (k != kind)
        continue;
      ++found;
      for (const Placement& at : placements) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + lot.m_Name + "; " + change.m_Name + "; " + at.m_Name);
        for (const Violation& v : Judge(clean, Read(lot, change.m_Listing, at, probes), Invariant(k, at),
                                        TolerancesFor(lot, change)))
          ADD_FAILURE() << v.Text();
      }
    }
    EXPECT_GT(found, 0) << seed;
  }
}

// Chorded arcs with a corner listed again just outside (fuzz_site_sweep's
// input seed_180427 and a seed of a wider sweep), each judged whole at
// every placement.
//  - 180427: 155 chords of 13 cm, the corner four chords before the arc's
//    end listed again 16 um outside. The fold there ends the sides; the
//    four chords after it, alone too few to read as an arc, still read as
//    the arc's chords, not as one straight side they are put on.
//  - 4742: 187 chords, the arc's first corner listed again 3.5 um back
//    along the side before. The cleaning drops the short edge back and the
//    arc starts at the copy, its first joint turning a little unlike the
//    rest: it is still the arc's joint, not a point put on a side.
TEST(SiteLotSweep, CornersListedAgainOnChordedArcsReadAsTheCleanLot)
{
  using namespace site_sweep;
  for (const std::uint64_t seed : {180427ULL, 4742ULL}) {
    // The lot and its wider change as Sweep draws them.
    Rng rng(seed);
    Rng wide = WideSeed(seed);
    Lot lot = MakeLot(rng);
    ASSERT_TRUE(Coin(wide, 0.2)) << seed;
    lot = MakeWideLot(wide);
    const std::vector<Placement> placements = Placements(rng);
    const Change change = MakeChange(lot, kWideChanges[Pick(wide, static_cast<int>(std::size(kWideChanges)))], wide);
    ASSERT_EQ(change.m_Kind, ChangeKind::CornerOutside) << seed;
    const std::vector<CKelCoord2D> probes = Probes(lot);
    const Readings clean = Read(lot, lot.m_Listing, placements[0], probes);
    for (const Placement& at : placements) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ": " + lot.m_Name + "; " + change.m_Name + "; " + at.m_Name);
      for (const Violation& v : Judge(clean, Read(lot, change.m_Listing, at, probes), Invariant(change.m_Kind, at),
                                      TolerancesFor(lot, change)))
        ADD_FAILURE() << v.Text();
    }
  }
}

// Surveyed arcs of the sweep: seeds 44, 977 and 2249 (231, 178 and 41
// chords surveyed every 5 to 19 cm with micrometres of scatter), whose
// joints stand off the line through the survey points beside them by less
// than the on-line distance but far more than the listing's scatter; and
// 157345147636418525 (180 chords of 0.40 m, one survey point on each with
// 79 um of scatter), whose joints stand off that line by about the
// scatter. Judged whole at their drawn placement and mirrored far from the
// origin, every joint read where it is listed, as the arc's corner.
TEST(SiteLotSweep, SurveyedArcsKeepEveryJointAsACorner)
{
  using namespace site_sweep;
  for (const std::uint64_t seed : {44ULL, 977ULL, 2249ULL, 157345147636418525ULL}) {
    const std::optional<SurveyedArcDraw> draw = DrawSurveyedArc(seed);
    ASSERT_TRUE(draw) << seed;
    const Lot& lot = draw->m_Lot;
    const std::vector<CKelCoord2D> probes = Probes(lot);
    const Readings clean = Read(lot, lot.m_Listing, draw->m_Placements[0], probes);
    for (const std::size_t k : {draw->m_At, draw->m_Placements.size() - 1}) {
      const Placement& at = draw->m_Placements[k];
      SCOPED_TRACE("seed " + std::to_string(seed) + ": " + lot.m_Name + "; " + draw->m_Change.m_Name + "; " + at.m_Name);
      for (const Violation& v : Judge(clean, Read(lot, draw->m_Change.m_Listing, at, probes),
                                      Invariant(ChangeKind::SurveyedArc, at), TolerancesFor(lot, draw->m_Change)))
        ADD_FAILURE() << v.Text();
    }
  }
}

// Arcs chorded just above the lot's tiny size (3 to 6 cm) and surveyed
// along their chords below it, the survey's edges a dense chain, with no
// scatter or micrometres of it: read at the origin and mirrored far from
// it, within the sweep's allowances of the arc listed without the survey
// points, whose every joint is a corner.
TEST(SiteLotSweep, AnArcChordedAboveTheTinySizeKeepsItsJointsSurveyedBelowIt)
{
  using namespace site_sweep;
  const std::tuple<double, int, double, double> arcs[] = {
      {14.07, 387, 2.03, 1.25e-5}, {20.7, 347, 2.4, 0.0}, {11.0, 355, 2.2, 4e-5}, {18.9, 218, 3.5, 1.4e-5}};
  for (const auto& [w, chords, pieces, scatter] : arcs) {
    Rng rng(static_cast<std::uint64_t>(chords));
    const Lot lot = ArcLot("arc " + Num(w), w, w * 1.3, 6, chords, rng);
    const double chord = lot.m_Corners[0].GetLength(lot.m_Corners[1]);
    const Change change = SurveyedArc(lot, chord / pieces, scatter, rng);
    const std::vector<Placement> placements = Placements(rng);
    const std::vector<CKelCoord2D> probes = Probes(lot);
    const Readings clean = Read(lot, lot.m_Listing, placements[0], probes);
    for (const Placement& at : {placements[0], placements.back()}) {
      SCOPED_TRACE(lot.m_Name + "; " + change.m_Name + "; " + at.m_Name);
      for (const Violation& v : Judge(clean, Read(lot, change.m_Listing, at, probes), Invariant(change.m_Kind, at),
                                      TolerancesFor(lot, change)))
        ADD_FAILURE() << v.Text();
    }
  }
}

// Road bends of a wider sweep with a corner listed again (seeds 515,
// 18456): an 11.5 m road bending 54 to 58 degrees away from the lot after
// 3.4 to 4.8 m, its second leg 3 to 4.3 m. One leg is shorter than what
// the bend cuts off its deemed line, so the lines cross on the other leg's
// line, off the short one's, and meet there (joined end to start, the
// outline crossed itself three times, and the part kept at the first pinch
// in the listing lost another lobe of 3.4 to 3.9 m2 read mirrored). Every
// corner listed again exactly must read as the clean lot at every placement.
TEST(SiteLotSweep, RoadBendsWithACornerListedAgainReadAsTheCleanLot)
{
  using namespace site_sweep;
  for (const std::uint64_t seed : {515ULL, 18456ULL}) {
    // The lot as Sweep draws a wider one from the seed.
    Rng wide = WideSeed(seed);
    (void)Coin(wide, 0.2);
    const Lot lot = MakeWideLot(wide);
    Rng rng(seed);
    const std::vector<Placement> placements = Placements(rng);
    const std::vector<CKelCoord2D> probes = Probes(lot);
    const Readings clean = Read(lot, lot.m_Listing, placements[0], probes);
    for (std::size_t k = 0; k < lot.m_Listing.size(); ++k) {
      Listing twice = lot.m_Listing;
      twice.insert(twice.begin() + static_cast<long>(k) + 1, twice[k]);
      for (const Placement& at : placements) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + lot.m_Name + "; point " + std::to_string(k) +
                     " listed twice; " + at.m_Name);
        for (const Violation& v : Judge(clean, Read(lot, twice, at, probes), Invariant(ChangeKind::NearRepeat, at),
                                        TolerancesFor(lot, 0.0)))
          ADD_FAILURE() << v.Text();
      }
    }
  }
}

// Corners no family draws, each judged against the GEOS models at the
// origin (JudgeByModel): a frontage ending at a reflex corner of a
// neighbour side (its far side cut at that side's line) or running on
// straight into it, a road widening into a convex or a reflex corner with
// another road (the far sides' turn decides), a cut of 60 degrees between
// two roads and one between a road and a widening road across 10 m.
TEST(SiteLotSweep, CornersNoFamilyDrawsReadAsModelled)
{
  using site_sweep::LotBuilder;
  const site_sweep::SideKind R = site_sweep::SideKind::Road, C = site_sweep::SideKind::Cut;
  const site_sweep::Lot lots[] = {
      LotBuilder("frontage into a reflex neighbour corner").Corner(0, 0, R, 6).Corner(20, 0).Corner(22, -4).Corner(24, 20).Corner(0, 20).Done(),
      LotBuilder("frontage running on into a neighbour").Corner(0, 0, R, 6).Corner(20, 0).Corner(30, -0.5).Corner(30, 20).Corner(0, 20).Done(),
      LotBuilder("widening into a convex road corner").Corner(0, 0, R, 4, 8).Corner(20, 0, R, 6).Corner(20, 25).Corner(0, 25).Done(),
      LotBuilder("widening into a reflex road corner").Corner(0, 0, R, 4, 9).Corner(12, 0, R, 6).Corner(12, -5).Corner(25, -5).Corner(25, 20).Corner(0, 20).Done(),
      LotBuilder("60 degree cut between roads").Corner(0, 0, R, 6).Corner(18, 0, C).Corner(20, 3.4641, R, 8).Corner(12, 25).Corner(0, 25).Done(),
      LotBuilder("cut before a road widening across 10 m").Corner(0, 0, R, 4).Corner(17, 0, C).Corner(20, 3, R, 6, 14).Corner(20, 30).Corner(0, 30).Done()};
  for (const site_sweep::Lot& lot : lots) {
    const std::vector<CKelCoord2D> probes = site_sweep::Probes(lot);
    const site_sweep::Readings clean = site_sweep::Read(lot, lot.m_Listing, site_sweep::Placement{}, probes);
    // A road ending at a reflex neighbour corner has no deemed model.
    EXPECT_TRUE(site_sweep::ModelRoads(lot)) << lot.m_Name;
    EXPECT_EQ(site_sweep::ModelDeemedAny(lot).has_value(), &lot != &lots[0]) << lot.m_Name;
    for (const site_sweep::Violation& v : site_sweep::JudgeByModel(lot, clean, probes))
      ADD_FAILURE() << lot.m_Name << ": " << v.Text();
  }
}

// Lots the readers see at the survey's scale (a frontage bending 0.03
// degrees, an arc of 200 chords) are judged by the side-by-side model,
// allowing what joining moves, and that allowance still refuses roads a
// metre too wide.
TEST(SiteLotSweep, LotsReadAtTheSurveysScaleAreJudgedByTheModel)
{
  using namespace site_sweep;
  Rng rng(7);
  const Lot lots[] = {LotBuilder("bent frontage").Corner(0, 0, SideKind::Road, 6).Corner(12, 0, SideKind::Road, 6)
                          .Corner(24, 0.006, SideKind::Road, 6).Corner(35, 1.5).Corner(35, 30).Corner(0, 30).Done(),
                      ArcLot("arc", 40, 25, 8, 200, rng)};
  for (const Lot& lot : lots) {
    const JoinedMoves moves = JoinMoves(lot, RunReach(lot));
    EXPECT_TRUE(moves.m_Stretches > 0 && ModelRoads(lot, &moves)) << lot.m_Name;
    const std::vector<CKelCoord2D> probes = Probes(lot);
    Readings read = Read(lot, lot.m_Listing, Placement{}, probes);
    for (const Violation& v : JudgeByModel(lot, read, probes))
      ADD_FAILURE() << lot.m_Name << ": " << v.Text();
    for (Polygon& road : read.m_Roads) {
      const CKelCoord2D out = Along(road[0], road[1], 0, -1.0);
      for (std::size_t far : {2, 3})
        road[far] = {road[far].m_x + out.m_x - road[0].m_x, road[far].m_y + out.m_y - road[0].m_y};
    }
    EXPECT_EQ(JudgeByModel(lot, read, probes).size(), 1U) << lot.m_Name;
  }
}

// Clean lots of a wider sweep (seeds 1 to 5000) that the models must lay
// as the readers do, each judged against them:
//  - 960, 1277: arc frontages bowed into the lot whose roads are wider
//    than the arc's radius allows their far sides to run on; a far side
//    cut at the next one's line within 5 m of its end turns back, and the
//    join with the next road is sought on the road as cut, not on the far
//    sides as drawn;
//  - 3108: an arc frontage of 13 chords whose last road the model lays to
//    round-off as read: the overlays snap to a fine grid, so the two equal
//    quads are one, not disjoint;
//  - 1542: a road bend turning into the lot 2 m past the frontage's start
//    with a 7.5 m road, whose second road's deemed strip, drawn whole,
//    would reach past the neighbour side behind the first road, and whose
//    deemed lines cut each other at the bend.
TEST(SiteLotSweep, CleanLotsOnceOffTheModelsReadAsModelled)
{
  using namespace site_sweep;
  for (std::uint64_t seed : {960, 1277, 3108, 1542}) {
    Rng rng(seed);
    Rng wide = WideSeed(seed);
    Lot lot = MakeLot(rng);
    if (Coin(wide, 0.2))
      lot = MakeWideLot(wide);
    const std::vector<CKelCoord2D> probes = Probes(lot);
    const Readings clean = Read(lot, lot.m_Listing, Placement{}, probes);
    EXPECT_TRUE(ModelRoads(lot) && ModelDeemedAny(lot)) << seed;
    for (const Violation& v : JudgeByModel(lot, clean, probes))
      ADD_FAILURE() << "seed " << seed << ": " << lot.m_Name << ": " << v.Text();
  }
}

// A triangle with a corner listed again 3 um to 2 mm away, in directions
// all round it, listed after it or before it (outside the lot, the listing
// crosses itself in a tiny loop there), reads as the clean lot: its check
// line made and as long, its roads and deemed site the clean ones, within
// the allowances of a change of the copy's distance (at a sharp corner
// too, where the sides cross a few centimetres along); as does a lot of
// four corners.
TEST(SiteLotSweep, ACornerListedAgainNearbyChangesNothingOnTriangles)
{
  using namespace site_sweep;
  const SideKind R = SideKind::Road;
  const double c5 = std::cos(5 * KelAngle::Pi / 180), s5 = std::sin(5 * KelAngle::Pi / 180);
  const Lot lots[] = {LotBuilder("5 degree triangle, two roads")
                          .Corner(0, 0, R, 6).Corner(60, 0).Corner(58 * c5, 58 * s5, R, 6).Done(),
                      LotBuilder("60 degree triangle, no road").Corner(0, 0).Corner(30, 0).Corner(15, 25.98).Done(),
                      LotBuilder("right triangle, one road").Corner(0, 0, R, 6).Corner(20, 0).Corner(0, 15).Done(),
                      LotBuilder("four corners, one of 5 degrees")
                          .Corner(0, 0, R, 6).Corner(60, 0).Corner(58 * c5, 58 * s5).Corner(30, 4).Done()};
  Rng rng(116);
  const std::vector<Placement> placements = Placements(rng);
  int judged = 0;
  for (const Lot& lot : lots) {
    const std::vector<CKelCoord2D> probes = Probes(lot);
    const Readings clean = Read(lot, lot.m_Listing, placements[0], probes);
    ASSERT_TRUE(clean.m_LineMade) << lot.m_Name;
    for (std::size_t k = 0; k < lot.m_Listing.size(); ++k) {
      const CKelCoord2D& v = lot.m_Listing[k].m_P;
      for (const double gap : {3e-6, 2e-3}) {
        for (int deg = 5; deg < 360; deg += 30) {
          const double a = deg * KelAngle::Pi / 180;
          const CKelCoord2D p(v.m_x + gap * std::cos(a), v.m_y + gap * std::sin(a));
          const Change change = CornerListedAgain(lot, k, p, deg % 60 == 5);
          const Placement& at = placements[static_cast<std::size_t>(judged++) % placements.size()];
          SCOPED_TRACE(lot.m_Name + ", " + change.m_Name + "; " + at.m_Name);
          for (const Violation& violation :
               Judge(clean, Read(lot, change.m_Listing, at, probes), "tiny moves", TolerancesFor(lot, change)))
            ADD_FAILURE() << violation.Text();
        }
      }
    }
  }
}

// Roads of 4 m and 15 m, and of 6 m and 12 m, meeting across a corner cut,
// the frontage's far corner listed again 1 to 50 um away all round it (a
// conversion's round-off): three roads' edges and the crossing across the
// cut, the roads the clean lot's to the allowance of a change of that size,
// at the origin and 3e5 m away.
TEST(SiteLotSweep, ADoubledCornerKeepsTheRoadsAndTheirCrossingAcrossACut)
{
  using namespace site_sweep;
  const SideKind R = SideKind::Road, C = SideKind::Cut;
  const Lot lots[] = {LotBuilder("roads of 4 and 15 m")
                          .Corner(0, 0, R, 4).Corner(22, 0, C).Corner(25, 1.5, R, 15).Corner(25, 20).Corner(0, 20).Done(),
                      LotBuilder("roads of 6 and 12 m")
                          .Corner(0, 0, R, 6).Corner(23, 0, C).Corner(25, 2, R, 12).Corner(25, 20).Corner(0, 20).Done()};
  const Placement places[] = {{"origin", 0, 0, 0, false}, {"moved 3e5 m, turned 0.4", 3e5, -1.2e5, 0.4, false}};
  for (const Lot& lot : lots) {
    const CKelHSite clean = SiteOf(lot, lot.m_Listing, places[0]);
    ASSERT_EQ(clean.m_Cross.size(), 1U) << lot.m_Name;
    Readings cleanRoads;
    for (const CSiteRoadTable& r : clean.m_Road)
      cleanRoads.m_Roads.push_back({r.m_SiteBeg, r.m_SiteEnd, r.m_FarEnd, r.m_FarBeg});
    for (const double gap : {1e-6, 9e-6, 1.1e-5, 1.4e-5, 5e-5}) {
      for (int deg = 0; deg < 360; deg += 6) {
        const double a = deg * KelAngle::Pi / 180;
        const Listing listing = WithPointBy(lot.m_Listing, 0, {gap * std::cos(a), gap * std::sin(a)}, true);
        for (const Placement& at : places) {
          SCOPED_TRACE(lot.m_Name + ", corner listed again " + Num(gap) + " away at " + std::to_string(deg) +
                       " degrees; " + at.m_Name);
          const CKelHSite site = SiteOf(lot, Placed(listing, at), at);
          EXPECT_EQ(site.m_Cross.size(), 1U);
          PolygonSet roads;
          for (const CSiteRoadTable& r : site.m_Road)
            roads.push_back({at.Back(r.m_SiteBeg), at.Back(r.m_SiteEnd), at.Back(r.m_FarEnd), at.Back(r.m_FarBeg)});
          EXPECT_LE(site_test::AreaJudge::XorArea(cleanRoads.m_Roads, roads),
                    RoadsArea(TolerancesFor(lot, gap), cleanRoads));
        }
      }
    }
  }
}

// Seeds whose survey draw is judged whole. 7622: a 4.6 m road side with
// three survey points 1.5 to 3.3 um to one side of it, two of them on each
// other's line; too few to tell the side's scatter, they go together as
// the noise they are, where kept they cut the road into pieces whose
// run-outs turn. 5130: a reverse arc whose chords carry survey points
// 2e-7 m off them; the pieces of a chord divide its road, where each
// piece's own cut at such a point leaves a sliver to neither.
TEST(SiteLotSweep, SurveyDrawsOfPointsJustOffTheirChordReadAsTheCleanLot)
{
  for (const std::uint64_t seed : {7622U, 5130U}) {
    std::vector<site_sweep::Case> cases;
    site_sweep::JudgeSurvey(seed, cases);
    ASSERT_FALSE(cases.empty()) << seed;
    for (const site_sweep::Case& c : cases)
      EXPECT_TRUE(c.m_Violations.empty()) << seed << ": " << c.Text();
  }
}
