// Check lines of comb and star outlines, whose narrow gaps each leave a loop to cut,
// the automatic deemed site of a many-sided site with roads all round, and
// every reader of a lot whose frontage is an arc listed in many chords.

#include <benchmark/benchmark.h>

#include <cmath>

#include "CClineData.h"
#include "CKelHSite.h"
#include "CKelMSite.h"
#include "CKelSiteWorkOutline.h"
#include "KelTolerance.h"
#include "SiteOutlines.h"

namespace {

using site_test::Comb;
using site_test::Star;

void CheckLineOfComb(benchmark::State& state)
{
  const CKelArea<CKelCoord2D> comb = Comb(static_cast<int>((state.range(0) - 2) / 4));
  for (auto _ : state) {
    CClineData line(0, 5);
    (void)line.CreateCheckline(comb);
    benchmark::DoNotOptimize(line.GetLength());
  }
  state.counters["vertices"] = static_cast<double>(comb.m_pt.size());
}
BENCHMARK(CheckLineOfComb)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void CheckLineOfStar(benchmark::State& state)
{
  const CKelArea<CKelCoord2D> star = Star(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CClineData line(0, 5);
    (void)line.CreateCheckline(star);
    benchmark::DoNotOptimize(line.GetLength());
  }
  state.counters["vertices"] = static_cast<double>(star.m_pt.size());
}
BENCHMARK(CheckLineOfStar)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Surveyed boundaries at the largest check distance: the arcs of the teeth
// all cross each other, so the time shows whether the cutting follows the
// line or the crossings.
void CheckLineOfSurveyedBoundary(benchmark::State& state, CKelArea<CKelCoord2D> (*outline)(int))
{
  const CKelArea<CKelCoord2D> o = outline(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CClineData line(0, 31);
    (void)line.CreateCheckline(o);
    benchmark::DoNotOptimize(line.GetLength());
  }
  state.counters["vertices"] = static_cast<double>(o.m_pt.size());
}
BENCHMARK_CAPTURE(CheckLineOfSurveyedBoundary, FineComb, site_test::FineComb)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CheckLineOfSurveyedBoundary, Sawtooth, site_test::Sawtooth)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

void DeemedSiteOfPolygon(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  std::vector<CKelCoord2D> pts;
  for (int k = 0; k < n; ++k) {
    const double a = 6.283185307179586 * k / n;
    pts.emplace_back(100 * std::cos(a), 100 * std::sin(a));
  }
  CKelHSite site(pts);
  site.SetArea();
  site.SetMaxMin();
  for (int k = 0; k < n; ++k) {
    CKelSiteTable& v = site.m_pt[static_cast<std::size_t>(k)];
    v.COND = CKelSiteTable::kRoad;
    v.m_RoadWidthBeg = k % 2 == 0 ? 6 : 12;
    v.m_RoadWidthEnd = k % 3 == 0 ? 8 : 14;
    v.CheckRoadWuser();
  }
  site.m_Road = site.CalcRoadData();
  site.m_Cross = site.SetCrossRoad(site.m_Road);
  for (auto _ : state) {
    CKelMSite deemed;
    benchmark::DoNotOptimize(deemed.SiteMAutoSet(site));
  }
}
BENCHMARK(DeemedSiteOfPolygon)->Arg(200)->Unit(benchmark::kMillisecond);

// The work outline of a staircase of 1 m steps closed by its diagonal,
// placed 3e5 m out and turned: every corner a vertex of the reading, and
// the diagonal's farthest points all but equally far. Two placements a
// metre apart in turn, so each outline is read afresh (the reading keeps
// the last listing read).
void WorkOutlineOfStaircase(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  const double c = std::cos(0.3), s = std::sin(0.3);
  std::vector<CKelHSite> sites;
  for (const double shift : {0.0, 1.0}) {
    std::vector<CKelCoord2D> pts;
    for (int i = 0; i < n; ++i) {
      const double x = (i + 1) / 2, y = i / 2;
      pts.emplace_back(3e5 + shift + c * x - s * y, -2e5 + s * x + c * y);
    }
    CKelHSite site(pts);
    site.SetArea();
    site.SetMaxMin();
    sites.push_back(std::move(site));
  }
  int pieces = 0;
  std::size_t k = 0;
  for (auto _ : state) {
    const CKelSiteWorkOutline work(sites[k++ % 2]);
    pieces = work.Pieces().GetSize();
  }
  state.counters["pieces"] = pieces;
}
BENCHMARK(WorkOutlineOfStaircase)->Arg(8000)->Arg(32766)->Unit(benchmark::kMillisecond);

// A quarter-circle lot of radius 200 m whose arc is a 6 m road listed in
// `chords` chords (31 cm to 1.6 cm apart at 1,000 to 20,000). Shape 0 lies
// at the origin, its joints on the circle; shape 1 is placed as a survey
// delivers it, 320 km out, turned 17 degrees and rounded to the millimetre,
// so its joints carry the rounding's scatter; shape 2 is shape 1 with the
// arc's points on its chord, a straight side listed as densely.
CKelHSite ArcLot(int chords, int shape)
{
  std::vector<CKelCoord2D> pts{{0, 0}};
  for (int k = 0; k <= chords; ++k) {
    const double a = KelAngle::Pi / 2 * k / chords;
    if (shape == 2)
      pts.emplace_back(200.0 * (chords - k) / chords, 200.0 * k / chords);
    else
      pts.emplace_back(200 * std::cos(a), 200 * std::sin(a));
  }
  if (shape != 0) {
    const double c = std::cos(17 * KelAngle::Pi / 180), s = std::sin(17 * KelAngle::Pi / 180);
    for (CKelCoord2D& p : pts) {
      const double x = 3.2e5 + c * p.m_x - s * p.m_y, y = -1.2e5 + s * p.m_x + c * p.m_y;
      p = CKelCoord2D(std::round(x * 1000) / 1000, std::round(y * 1000) / 1000);
    }
  }
  CKelHSite site(pts);
  site.SetArea();
  site.SetMaxMin();
  for (int k = 1; k <= chords; ++k) {
    CKelSiteTable& v = site.m_pt[static_cast<std::size_t>(k)];
    v.COND = CKelSiteTable::kRoad;
    v.m_RoadWidthBeg = v.m_RoadWidthEnd = 6;
    v.CheckRoadWuser();
  }
  return site;
}

CKelHSite ArcLotOf(const benchmark::State& state)
{
  return ArcLot(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

// The site check the readers start with.
void ArcLotSiteCheck(benchmark::State& state)
{
  const CKelHSite lot = ArcLotOf(state);
  int code = 0;
  for (auto _ : state) {
    CKelHSite site = lot;
    code = site.CheckError(true);
  }
  state.counters["code"] = code;
}

void ArcLotRoads(benchmark::State& state)
{
  CKelHSite site = ArcLotOf(state);
  for (auto _ : state) {
    site.m_Road = site.CalcRoadData();
    site.m_Cross = site.SetCrossRoad(site.m_Road);
    benchmark::DoNotOptimize(site.m_Road.size());
  }
  state.counters["roads"] = static_cast<double>(site.m_Road.size());
}

void ArcLotDeemedSite(benchmark::State& state)
{
  CKelHSite site = ArcLotOf(state);
  site.m_Road = site.CalcRoadData();
  site.m_Cross = site.SetCrossRoad(site.m_Road);
  std::size_t corners = 0;
  for (auto _ : state) {
    CKelMSite deemed;
    benchmark::DoNotOptimize(deemed.SiteMAutoSet(site));
    corners = deemed.m_pt.size();
  }
  state.counters["corners"] = static_cast<double>(corners);
}

CKelArea<CKelCoord2D> Listed(const CKelHSite& site)
{
  CKelArea<CKelCoord2D> listed;
  for (const CKelSiteTable& v : site.m_pt)
    listed.m_pt.push_back(v);
  return listed;
}

void ArcLotCheckLine(benchmark::State& state)
{
  const CKelArea<CKelCoord2D> listed = Listed(ArcLotOf(state));
  for (auto _ : state) {
    CClineData line(0, 5);
    (void)line.CreateCheckline(listed);
    benchmark::DoNotOptimize(line.GetLength());
  }
}

// All four in turn, as a check of the lot runs them. Each round reads a
// fresh copy of the lot, made outside the time: at 1e5 points the copy
// alone costs a fifth of the readers.
void ArcLotReaders(benchmark::State& state)
{
  const CKelHSite lot = ArcLotOf(state);
  for (auto _ : state) {
    state.PauseTiming();
    CKelHSite site = lot;
    state.ResumeTiming();
    benchmark::DoNotOptimize(site.CheckError(true));
    site.m_Road = site.CalcRoadData();
    site.m_Cross = site.SetCrossRoad(site.m_Road);
    CKelMSite deemed;
    benchmark::DoNotOptimize(deemed.SiteMAutoSet(site));
    CClineData line(0, 5);
    (void)line.CreateCheckline(Listed(site));
    benchmark::DoNotOptimize(line.GetLength());
  }
}

// Arguments: the chords, the shape; and a straight side listed at 100,000
// points.
void ArcLotSizes(benchmark::internal::Benchmark* b)
{
  b->ArgsProduct({{1000, 5000, 20000}, {0, 1, 2}})->Args({100000, 2})->ArgNames({"chords", "shape"});
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(ArcLotSiteCheck)->Apply(ArcLotSizes);
BENCHMARK(ArcLotRoads)->Apply(ArcLotSizes);
BENCHMARK(ArcLotDeemedSite)->Apply(ArcLotSizes);
BENCHMARK(ArcLotCheckLine)->Apply(ArcLotSizes);
BENCHMARK(ArcLotReaders)->Apply(ArcLotSizes);

}  // namespace

BENCHMARK_MAIN();
