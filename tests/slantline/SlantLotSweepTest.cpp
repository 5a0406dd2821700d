// The seeded slant-line sweep (SlantLotSweep.h): generated lots of every
// family, a road side of each checked in the four forms at five placements
// and under changes that mean the same lot, against the clean check; and
// the widened cases (dense surveys, roads at a bend, the half-plane model).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "SlantLotSweep.h"

namespace {

constexpr int kLots = 240;
constexpr int kChangesPerLot = 8;

}  // namespace

// Each lot family and each of the survey's wider departures is counted on
// its own too: a family broken is reported with its share of cases and its
// first case.
TEST(SlantLotSweep, ACheckedRoadSideReadsAsTheCleanOneWhereverAndHoweverItIsListed)
{
  std::map<std::string, int> broken;
  std::map<std::string, std::tuple<int, int, std::string>> families;
  int cases = 0, modelled = 0, bent = 0, ownLine = 0, widened = 0, dense = 0, arcs = 0, arcModel = 0, scattered = 0;
  const auto [first, last] = site_sweep::SweptSeeds("SLANT_SWEEP_SEEDS", kLots);
  for (int seed = first; seed <= last; ++seed) {
    for (const slant_sweep::Case& c : slant_sweep::Sweep(static_cast<std::uint64_t>(seed), kChangesPerLot)) {
      ++cases;
      modelled += c.m_Against == "model" ? 1 : 0;
      bent += c.m_Change.rfind("side bent", 0) == 0 ? 1 : 0;
      ownLine += c.m_Change.find("own base line") != std::string::npos ? 1 : 0;
      widened += c.m_Against == "half-plane model" ? 1 : 0;
      dense += c.m_Change.find(" surveyed every ") != std::string::npos ? 1 : 0;
      arcs += c.m_Change.rfind("arc surveyed", 0) == 0 ? 1 : 0;
      arcModel += c.m_Lot.rfind("chorded arc", 0) == 0 && c.m_Against == "half-plane model" && c.m_Change == "clean" ? 1 : 0;
      scattered += c.m_Change.find(", a point ") != std::string::npos ? 1 : 0;
      for (const std::string& key : {"lot: " + site_sweep::FamilyOf(c.m_Lot),
                                     std::string("change: ") + site_sweep::ChangeName(c.m_Kind)}) {
        auto& [all, off, shown] = families[key];
        ++all;
        off += c.m_Violation.empty() ? 0 : 1;
        if (shown.empty() && !c.m_Violation.empty())
          shown = "seed " + std::to_string(seed) + ": " + c.m_Lot + ", side " + std::to_string(c.m_Side) + ", " +
                  c.m_Change + ", " + c.m_Placement + ": " + c.m_Violation;
      }
      if (c.m_Violation.empty())
        continue;
      ++broken[c.m_Change.substr(0, c.m_Change.find(' '))];
      ADD_FAILURE() << "seed " << seed << ": " << c.Text();
    }
  }
  for (const auto& [what, count] : broken)
    ADD_FAILURE() << what << ": " << count << " of " << cases << " cases";
  for (const auto& [what, family] : families) {
    const auto& [all, off, worst] = family;
    if (std::getenv("SWEEP_FAMILIES") != nullptr)
      std::printf("FAMILY %s | %d | %d | %s\n", what.c_str(), all, off, worst.c_str());
    if (off > 0)
      ADD_FAILURE() << what << ": " << off << " of " << all << " cases; first:\n  " << worst;
  }
  if (first != 1 || last != kLots)
    return;  // the counts below are the default run's
  EXPECT_GE(cases, 2500);
  // The model and the piece's own base line judge enough of them to matter
  // (471, 256 and 145 as the generators stand).
  EXPECT_GE(modelled, 400);
  EXPECT_GE(bent, 210);
  EXPECT_GE(ownLine, 110);
  // Most widened lots are judged by the model of both cuts too, and nearly
  // every seed's dense survey is judged (222 as the generators stand; the
  // rest check a side whose end corner the survey may read elsewhere).
  EXPECT_GE(widened, kLots / 2);
  EXPECT_GE(dense, 210);
  // Every seed's chorded arc is judged clean by the model, and a surveyed
  // arc where no listed point lies within its corners' slide (100 as the
  // generators stand).
  EXPECT_EQ(arcModel, kLots);
  EXPECT_GE(arcs, 90);
  // Most seeds' road side is judged surveyed coarsely with a lone point
  // near a corner (188 as the generators stand; arc lots are left out).
  EXPECT_GE(scattered, 170);
}

// Every input of fuzz_slant_sweep's corpus, the findings named for what they
// broke among them, keeps every invariant the fuzz target judges: one test
// an input.
class SlantSweepCorpus : public testing::TestWithParam<std::string> {};

TEST_P(SlantSweepCorpus, KeepsTheSweepsInvariants)
{
  const std::optional<site_sweep::FuzzedSweep> run = site_sweep::FuzzedSweepOfFile(GetParam());
  ASSERT_TRUE(run);
  for (const slant_sweep::Case& c : slant_sweep::Sweep(run->m_Seed, run->m_Changes))
    EXPECT_TRUE(c.m_Violation.empty()) << c.Text();
}

INSTANTIATE_TEST_SUITE_P(Inputs, SlantSweepCorpus,
                         testing::ValuesIn(site_sweep::CorpusInputs(PLN_FUZZ_CORPUS "/fuzz_slant_sweep")),
                         [](const testing::TestParamInfo<std::string>& input) {
                           return site_sweep::TestName(std::filesystem::path(input.param).filename().string());
                         });

// The block cuts' snap allowance counts the vertex one cut makes on a side
// where another cut line passes a hair beside it (two bisectors all but
// parallel crossing just inside the lot's far side), and nothing where the
// second line passes farther off or no cut made that vertex.
TEST(SlantLotSweep, TheSnapAllowanceCountsAVertexACutMakesAHairBesideAnotherCutLine)
{
  using site_sweep::SideKind;
  const site_sweep::Lot lot =
      site_sweep::LotBuilder("square").Corner(0, 0, SideKind::Road, 8).Corner(10, 0).Corner(10, 10).Corner(0, 10).Done();
  const std::vector<CKelCoord2D> outline = lot.m_Corners;
  const std::pair<CKelCoord2D, CKelCoord2D> square{{5, 0}, {5, 1}};  // makes (5, 10) on the back
  // Lines from the corner (0, 0) passing (5, 10) by about 1.8e-5 and 9e-5.
  const std::pair<CKelCoord2D, CKelCoord2D> hair{{0, 0}, {5.00002, 10}}, wide{{0, 0}, {5.0001, 10}};
  const double slack = 10 * KelTol::BlockPoint * lot.Diameter();
  EXPECT_EQ(slant_sweep::SnapSlack(lot, outline, {square, hair}), slack);
  EXPECT_EQ(slant_sweep::SnapSlack(lot, outline, {hair}), 0);
  EXPECT_EQ(slant_sweep::SnapSlack(lot, outline, {square, wide}), 0);
}

// Listings the sweeps found that draw two lots: a point as far off its side
// as the corner beside it lies off the line to the point, judged for
// steadiness; a corner inside one side listed again, read at either copy.
// Each row's change is read other than the clean lot, so its row fails if
// the judge took the clean reading as the only one.
TEST(SlantLotSweep, AListingOfTwoLotsReadsAsOneOfThemWhereverItLies)
{
  struct Row {
    std::uint64_t m_Seed;
    int m_Changes;
    const char* m_Change;
    const char* m_Against;
  };
  const Row rows[] = {
      {0x0010a6070000000eULL, 4, "point on side 16 at 0.0395", "itself"},
      {16034, 8, "point 8 listed again 6.45", "other copy"},
      {27254, 8, "point 1 listed again 7.69", "other copy"},
  };
  for (const Row& row : rows) {
    int found = 0;
    for (const slant_sweep::Case& c : slant_sweep::Sweep(row.m_Seed, row.m_Changes)) {
      if (c.m_Change.find(row.m_Change) == std::string::npos)
        continue;
      ++found;
      EXPECT_EQ(c.m_Against, row.m_Against) << c.Text();
      EXPECT_TRUE(c.m_Violation.empty()) << c.Text();
    }
    EXPECT_EQ(found, 1) << row.m_Change;
  }
}
