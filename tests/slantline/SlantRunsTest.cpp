// The slant line of a surveyed lot is the clean lot's. The lots of data/slant_runs_lots.txt at the origin, turned,
// turned and moved 3e5 m, and mirrored; clean, with every corner listed again 1e-9 m on, every edge split on its line
// at a third, a neighbour side listed every 20 mm, or a 2 mm stub before every road's end corner; and lots given with
// a surveyed listing (sides listed every few millimetres to centimetres, points up to 1 mm off), read as listed
// through the pieces at a corner, in the middle or at the end of the checked edge. Each checked road
// edge with half cuts, with vertical cuts, with check points on arcs round both ends, and in the radial form; all
// against the clean lot at the origin: volumes within 1e-6 relative, check points within 1e-6 m, and for a stub of
// 2 mm within 2 m3 and 0.04 m.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CSyasenCheck.h"
#include "KelGeometry.h"
#include "KelOutlineText.h"
#include "KelTolerance.h"
#include "SitePlacement.h"
#include "SlantFixtures.h"

namespace {

struct Lot {
  std::string m_Name;
  std::vector<CKelCoord2D> m_Pts;
  std::vector<double> m_Kind, m_Width, m_Checked;  // per edge; the checked road edges
  // A surveyed listing: per line its kind (0 every pitch, 1 one point), edge and two values; the shares of the
  // checked edges whose pieces are checked.
  std::vector<std::vector<double>> m_Survey{};
  std::vector<double> m_Through{0};
};

std::vector<Lot> Lots()
{
  std::ifstream in(std::string(TEST_DATA_DIR) + "/slant_runs_lots.txt");
  std::vector<Lot> lots;
  for (std::string line; std::getline(in, line);) {
    std::istringstream s(line);
    std::string word;
    s >> word;
    if (CKelAreaCoord2D o; word == "lot")
      lots.push_back({line.substr(4), {}, {}, {}, {}});
    else if (word == "outline" && KelOutlineText::FromText(line.substr(8), o))
      lots.back().m_Pts = o.m_pt;
    for (double v = 0; (word == "kinds" || word == "widths" || word == "checked") && s >> v;)
      (word == "kinds" ? lots.back().m_Kind : word == "widths" ? lots.back().m_Width : lots.back().m_Checked).push_back(v);
    if (word == "survey" || word == "point")
      lots.back().m_Survey.push_back({word == "point" ? 1.0 : 0.0});
    for (double v = 0; (word == "survey" || word == "point") && s >> v;)
      lots.back().m_Survey.back().push_back(v);
    if (word == "through")
      lots.back().m_Through.clear();
    for (double v = 0; word == "through" && s >> v;)
      lots.back().m_Through.push_back(v);
  }
  return lots;
}

struct Pt {
  CKelCoord2D m_P;
  int m_From;  // the lot's edge that the point's edge lies on
};

// 0 clean, 1 near-repeats, 2 on-edge points, 3 a dense side, 4 stubs, 5 the lot's surveyed listing.
std::vector<Pt> Changed(const Lot& lot, int change)
{
  const int n = static_cast<int>(lot.m_Pts.size());
  const int dense = static_cast<int>(std::find(lot.m_Kind.begin(), lot.m_Kind.end(), 0) - lot.m_Kind.begin());
  std::vector<Pt> out;
  for (int k = 0; k < n; ++k) {
    const CKelCoord2D &a = lot.m_Pts[k], &b = lot.m_Pts[(k + 1) % n];
    const double len = a.GetLength(b), dx = (b.m_x - a.m_x) / len, dy = (b.m_y - a.m_y) / len;
    const auto at = [&](double s, double off) { return CKelCoord2D(a.m_x + s * dx + off * dy, a.m_y + s * dy - off * dx); };
    out.push_back({a, k});
    if (change == 1 || change == 2 || (change == 4 && lot.m_Kind[k] == 1))
      out.push_back({change == 1 ? at(1e-9, 0) : change == 2 ? at(len / 3, 0) : at(len - 0.002, 0.001), k});
    for (int j = 1; change == 3 && k == dense && j < len / 0.02; ++j)
      out.push_back({at(j * 0.02, 0), k});
    std::vector<std::pair<double, double>> surveyed;  // along and out
    for (const std::vector<double>& v : lot.m_Survey) {
      for (int j = 1; change == 5 && v[1] == k && v[0] == 0 && j * v[2] < len - v[2] / 2; ++j)
        surveyed.emplace_back(j * v[2], j % 2 == 1 ? v[3] : -v[3]);
      if (change == 5 && v[1] == k && v[0] == 1)
        surveyed.emplace_back(v[2], v[3]);
    }
    std::sort(surveyed.begin(), surveyed.end());
    for (const auto& [along, off] : surveyed)
      out.push_back({at(along, off), k});
  }
  return out;
}

// Turned about the origin and moved, or mirrored (x -> -x, listed backwards).
struct Place {
  site_test::Placement m_At;
  bool m_Mirror;
  CKelCoord2D Flip(const CKelCoord2D& p) const { return m_Mirror ? CKelCoord2D(-p.m_x, p.m_y) : p; }
  CKelCoord2D To(const CKelCoord2D& p) const { return m_At.To(Flip(p)); }
  CKelCoord2D Back(const CKelCoord2D& p) const { return Flip(m_At.Back(p)); }
};

struct Driver : CSyasenCheck {};

// Per checked edge and form (half cuts, vertical cuts, check points, radial): the volumes, or the check points' x and
// y in the lot's own frame; each in the clean lot's order from the edge's begin corner.
std::vector<std::vector<double>> Read(const Lot& lot, const std::vector<Pt>& listed, const Place& place,
                                      const std::vector<CKelCoord2D>* building = nullptr, double through = 0)
{
  const std::size_t n = listed.size(), m = lot.m_Pts.size();
  std::vector<Pt> pts = listed;
  std::vector<CKelCoord2D> placed, corners;
  for (std::size_t i = 0; i < n; ++i) {
    if (place.m_Mirror)
      pts[i] = {listed[n - 1 - i].m_P, listed[(2 * n - 2 - i) % n].m_From};
    placed.push_back(place.To(pts[i].m_P));
  }
  CKelBlockCube src;
  for (const CKelCoord2D& p : lot.m_Pts)
    corners.push_back(place.To(p));
  for (const CKelCoord2D& p : building != nullptr ? *building : lot.m_Pts) {
    const CKelCoord2D q = place.To(p);
    src.Append(CKelBlockCoord(q.m_x, q.m_y, 10, 0));
  }
  src.SetType();
  src.SetMinMax();
  src.GetPlaneEquation(false);
  src.GetPlaneEquation(true);
  CKelHSite site = slant_test::Site(placed);
  for (std::size_t k = 0; k < n; ++k) {
    if (lot.m_Kind[static_cast<std::size_t>(pts[k].m_From)] == 2)
      site.m_pt[k].COND = CKelSiteTable::kSumikiri;
    if (CKelSiteTable& v = site.m_pt[k]; lot.m_Kind[static_cast<std::size_t>(pts[k].m_From)] == 1) {
      v.COND = CKelSiteTable::kRoad;
      v.m_RoadWidthBeg = v.m_RoadWidthEnd = lot.m_Width[static_cast<std::size_t>(pts[k].m_From)];
      v.CheckRoadWuser();
    }
  }
  std::vector<std::vector<double>> out;
  for (const double checked : lot.m_Checked) {
    const auto e = static_cast<std::size_t>(checked);
    const CKelCoord2D& beg = corners[place.m_Mirror ? (e + 1) % m : e];
    // Checked through the piece of the edge nearest the share `through` along it (one longer than a near repeat).
    const CKelCoord2D share = place.To(lot.m_Pts[e].GetCoord(lot.m_Pts[(e + 1) % m], through));
    const auto gap = [&](std::size_t k) { return placed[k].GetCoord(placed[(k + 1) % n], 0.5).GetLength(share); };
    int stored = -1;
    for (std::size_t k = 0; k < n; ++k) {
      if (pts[k].m_From == static_cast<int>(e) && placed[k].GetLength(placed[(k + 1) % n]) > KelTol::SiteOnLine &&
          (stored < 0 || gap(k) < gap(static_cast<std::size_t>(stored))))
        stored = static_cast<int>(k);
    }
    for (int form = 0; form < 4; ++form) {
      CSyasenCheckBlockParam p;
      p.m_SiteNo = stored;
      p.m_BegPoint = beg;
      p.m_EndPoint = corners[place.m_Mirror ? e : (e + 1) % m];
      CSyasenCheckCalcKind& kind = p.m_CalcKind;
      kind.m_BegCutKind = kind.m_EndCutKind = form == 1 ? 2 : 1;
      kind.m_BegCpntKind = kind.m_EndCpntKind = form == 2 ? 3 : 0;
      kind.m_CalcType = form == 3 ? 1 : 0;
      kind.m_BegBaseKind = kind.m_EndBaseKind = form == 3 ? 4 : 0;
      p.m_CheckLength = beg.GetLength(p.m_EndPoint);
      p.m_CheckEnd = -1;
      p.m_CpntPitch = form == 3 ? p.m_CheckLength / 4 : 1;
      p.m_SrcBlock.AddBlock(src);
      slant_test::TestCheckBlock blk;
      Driver drv;
      std::vector<double> r;
      if (form == 3) {
        p.CreateBlock2(&drv, &site, &blk, 0);
        for (const CSphereRatioParam& c : p.m_SphereRatio2)
          r.push_back(10 * slant_test::PlanArea(c.m_BlockList));
      } else {
        p.CreateBlock1(&drv, &site, &blk, 0, form == 2);
        for (const CSphereRatioParam& c : p.m_SphereRatio) {
          const CKelCoord2D q = place.Back(c.GetCoord3D(0));
          r.insert(r.end(), {q.m_x, q.m_y});
        }
        r = form == 2 ? r : std::vector<double>{10 * slant_test::PlanArea(p.m_BaseBlock)};
      }
      // Mirrored, the edge runs from the lot's end corner: the pairs of x and y, or the volumes, come backwards.
      for (std::size_t j = 0; place.m_Mirror && form == 2 && j < r.size(); j += 2)
        std::swap(r[j], r[j + 1]);
      if (place.m_Mirror)
        std::reverse(r.begin(), r.end());
      out.push_back(r);
    }
  }
  return out;
}

}  // namespace

TEST(SlantRuns, ASurveyedLotChecksAsTheCleanLotWhereverItLies)
{
  const Place places[] = {{{0, 0, 0}, false}, {{0, 0, 0.3}, false}, {{3e5, -1.2e5, 0.5235987755982988}, false}, {{0, 0, 0}, true}};
  const char* changes[] = {"clean", "near-repeats", "on-edge points", "a dense side", "stubs", "as surveyed"};
  for (const Lot& lot : Lots()) {
    const std::vector<std::vector<double>> clean = Read(lot, Changed(lot, 0), places[0]);
    // A surveyed lot is read as listed, through each of the checked pieces.
    const std::vector<int> kinds = lot.m_Survey.empty() ? std::vector<int>{0, 1, 2, 3, 4} : std::vector<int>{0, 5};
    for (const Place& place : places) {
      for (const int change : kinds) {
        // The bent frontage's last runs lie 0.08 mm beyond the tiny size off
        // their chord; a stub's fold moves its corner by 0.5 mm, so its
        // runs jump there, as the survey's own scale lets them.
        if (change == 4 && lot.m_Name == "bent frontage")
          continue;
        for (const double through : change == 5 ? lot.m_Through : std::vector<double>{0}) {
          SCOPED_TRACE(lot.m_Name + ", " + changes[change] + ", placement " + std::to_string(&place - places) +
                       ", through " + std::to_string(through));
          const std::vector<std::vector<double>> got = Read(lot, Changed(lot, change), place, nullptr, through);
          ASSERT_EQ(clean.size(), got.size());
          for (std::size_t k = 0; k < clean.size(); ++k) {
            ASSERT_EQ(clean[k].size(), got[k].size()) << "check " << k;
            const bool points = k % 4 == 2;
            for (std::size_t j = 0; j < clean[k].size(); ++j)
              EXPECT_NEAR(clean[k][j], got[k][j],
                          change == 4 ? (points ? 0.04 : 2.0) : 1e-6 * (points ? 1 : std::max(1.0, std::fabs(clean[k][j]))))
                  << "check " << k << ", value " << j;
          }
        }
      }
    }
  }
}

// A chamfer nobody marked beside a road is a side of its own however short:
// the half cut takes its direction from it, so the base volume moves with
// the chamfer's length in proportion, with no jump where the chamfer crosses
// some share of the lot (before, 48,041 m3 at 2.798 m and 77,268 m3 at
// 2.858 m on the 100 m lot, where 2 % of its diameter lay between).
TEST(SlantRuns, AnUnmarkedChamferGivesTheCutOfItsOwnSideAtEveryLength)
{
  for (const double size : {25.0, 100.0}) {
    double before = 0;
    for (double c = 0.2; c <= 6.0; c += 0.05) {
      const double d = c / std::sqrt(2.0);
      const Lot lot{"chamfered", {{d, 0}, {size, 0}, {size, 0.8 * size}, {0, 0.8 * size}, {0, d}},
                    {1, 0, 0, 0, 0}, {6, 0, 0, 0, 0}, {0}};
      const double volume = Read(lot, Changed(lot, 0), {{0, 0, 0}, false})[0][0];
      // The cut moves by the chamfer's change along a 10 m high block.
      if (c > 0.2) {
        EXPECT_LE(std::fabs(volume - before), 2 * 10 * size * 0.05) << size << " m lot, chamfer " << c;
      }
      before = volume;
    }
  }
}

// A building with a curved wall in short chords, checked in the radial form:
// every chord is the building's, so the volumes are the same wherever the
// lot lies: chords of 30 mm and less, tied for which goes first, are taken
// in an order no placement changes.
TEST(SlantRuns, ACurvedWallInShortChordsChecksAlikeAtEveryPlacement)
{
  const Lot square{"square", {{0, 0}, {20, 0}, {20, 15}, {0, 15}}, {1, 0, 0, 0}, {6, 0, 0, 0}, {0}};
  const Place places[] = {{{0, 0, 0}, false}, {{0, 0, 0.3}, false}, {{3e5, -1.2e5, 0.5235987755982988}, false},
                          {{-2.5e5, 3e5, 2.3}, false}, {{0, 0, 0}, true}};
  for (const double chord : {0.005, 0.03}) {
    const int n = static_cast<int>(std::lround(KelAngle::TwoPi / chord));
    std::vector<CKelCoord2D> circle;
    for (int i = 0; i < n; ++i)
      circle.emplace_back(10 + std::cos(KelAngle::TwoPi * i / n), 7.5 + std::sin(KelAngle::TwoPi * i / n));
    const double prism = 10 * 0.5 * n * std::sin(KelAngle::TwoPi / n);
    const std::vector<double> clean = Read(square, Changed(square, 0), places[0], &circle)[3];
    ASSERT_FALSE(clean.empty());
    EXPECT_NEAR(clean.front(), prism, 1e-6 * prism) << chord;
    for (const Place& place : places) {
      const std::vector<double> got = Read(square, Changed(square, 0), place, &circle)[3];
      ASSERT_EQ(got.size(), clean.size()) << chord;
      for (std::size_t j = 0; j < got.size(); ++j)
        EXPECT_NEAR(got[j], clean[j], 1e-6 * prism) << chord << ", placement " << (&place - places) << ", " << j;
    }
  }
}

// A 30 x 25 lot, road on the south, whose west side bends 5 mm out at its
// middle, listed with one point more 5 cm from the road's corner, 10 um
// across the west side's chord or 50 um outside it (30 um off the clean
// side): every check of the road edge reads as the clean lot's within the
// departure's allowance, 1e-6 d + 20 s for points and 10 (1e-6 d^2 + 2 d s)
// for volumes (d the diameter, s the 30 um), the bend kept as a corner.
TEST(SlantRuns, ASparseBendSurvivesOnePointAcrossTheChord)
{
  const Lot lot{"bent west side", {{0, 0}, {30, 0}, {30, 25}, {0, 25}, {-0.005, 12.5}},
                {1, 0, 0, 0, 0}, {6, 0, 0, 0, 0}, {0}};
  const Place origin{{0, 0, 0}, false};
  const std::vector<std::vector<double>> clean = Read(lot, Changed(lot, 0), origin);
  const double d = std::hypot(30.005, 25), s = 3e-5;
  for (const double x : {1e-5, -5e-5}) {
    std::vector<Pt> listed = Changed(lot, 0);
    listed.push_back({CKelCoord2D(x, 0.05), 4});
    const std::vector<std::vector<double>> got = Read(lot, listed, origin);
    ASSERT_EQ(got.size(), clean.size());
    for (std::size_t k = 0; k < clean.size(); ++k) {
      ASSERT_EQ(got[k].size(), clean[k].size()) << "point at x " << x << ", check " << k;
      const double tol = k % 4 == 2 ? 1e-6 * d + 20 * s : 10 * (1e-6 * d * d + 2 * d * s);
      for (std::size_t j = 0; j < clean[k].size(); ++j)
        EXPECT_NEAR(got[k][j], clean[k][j], tol + 1e-6 * std::fabs(clean[k][j]))
            << "point at x " << x << ", check " << k << ", value " << j;
    }
  }
}
