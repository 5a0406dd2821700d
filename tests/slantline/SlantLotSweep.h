#pragma once
// The slant-line check over the site sweep's generated lots (SiteLotSweep.h):
// a road side of each lot checked in the four forms (half cuts, vertical
// cuts, check points on arcs round both ends, the radial form), clean at
// the origin and then changed as a survey changes it, placed elsewhere, or
// checked through another piece of its run; every reading judged against
// the clean one. Shared by the slant-line tests and the sweep's fuzz target.
//
// What a change may move: nothing, up to round-off (volumes 1e-6 relative,
// points 1e-6 of the lot's diameter). The changes judged are those that
// mean the same lot: another placement, another first point or direction
// of the listing, a point listed again up to KelTol::SiteSurveyRepeat away,
// and a point put on a side within kOnSideMost of it (on the checked side,
// the check is made through the piece after it). A point that lies off its
// side by as much as a corner beside it lies off the line to the point
// draws another lot as well (TellsPointFromCorners): that listing must read
// alike at every placement. A corner listed again inside one side may be
// read at either copy (OtherCopyLot).
// The driver gives the run's base line or, in every other reading, the
// checked stored edge's own: the check points must not tell them apart.
// The clean lot's half cuts are also judged against the half-plane model
// (SlantHalfPlane.h), read on the lot's corners or, where a corner lies
// within the on-line distance of its neighbours' line (a point the survey
// puts on the side), on either reading of it; and each lot's checked side
// is bent at a joint inside it by 0.05 to 5 degrees, each part checked on
// its own against the model of its own corners with half cuts and with
// vertical cuts: a corner the listing draws is that corner, however slight
// the bend and on arcs of any chord count.
// Widened (a stream of its own, so the seeds above keep their lots): a side
// of any kind listed every 1 mm to 10 cm with a scatter of 0 to 1 mm, on
// the seed's lot or on one whose two roads of one width meet at a bend of
// 2 to 60 degrees or at a reflex corner, judged within the survey's own
// scale (DenseJudge); and every clean lot whose cuts a half-plane model
// can tell (ModelCuts) judged against that model, not only against itself.
// On a stream of its own too: a triangle with a corner listed again 1 um to
// 2 mm away, or a lot whose roads meet across a corner cut with a corner
// doubled 1 to 50 um away, judged clean against the model and listed so
// within the survey's scale. And on another: a road side listed every 0.5
// to 3 m with 0 to 5 mm of scatter and a lone point millimetres off near a
// corner (ScatteredSide), within the survey's scale; and the site sweep's
// draw of a survey's wider departures (JudgeSurvey).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CKelSiteWorkOutline.h"
#include "CSyasenCheck.h"
#include "KelGeometry.h"
#include "KelPolyline.h"
#include "SiteLotSweep.h"
#include "SlantFixtures.h"
#include "SlantHalfPlane.h"

namespace slant_sweep {

using namespace site_sweep;

// How far off the checked side the point a survey puts on it lies at most:
// the survey's on-line distance, within which a point is no corner.
inline constexpr double kOnSideMost = KelTol::SiteOnLine;

// Per form: 0 half cuts' volume, 1 vertical cuts' volume, 2 the check
// points on arcs (x, y pairs), 3 the radial volumes, 4 the radial points;
// points in the lot's own frame, in the clean order from the side's begin.
using Readings = std::vector<std::vector<double>>;
inline constexpr int kForms = 5;

struct Driver : CSyasenCheck {};

// The listing as the site stores it: counter-clockwise.
inline Listing Stored(const Listing& listing)
{
  return listing.size() >= 3 && SignedArea(listing) < 0 ? Reversed(listing) : listing;
}

// The stored edge of side `side` to check through: the first piece from the
// side's begin, or the last; a driver checks an edge that has a length, never
// a repeated point's.
inline int PieceOf(const Listing& stored, int side, const CKelCoord2D& beg, bool last)
{
  int best = -1;
  double bestGap = 0;
  for (std::size_t k = 0; k < stored.size(); ++k) {
    if (stored[k].m_Side != side || stored[k].m_P.GetLength(stored[(k + 1) % stored.size()].m_P) <= KelTol::SiteOnLine)
      continue;
    const double gap = stored[k].m_P.GetLength(beg);
    if (best < 0 || (last ? gap > bestGap : gap < bestGap)) {
      best = static_cast<int>(k);
      bestGap = gap;
    }
  }
  return best;
}

// The site of a placed listing with each edge's stored data (start,
// direction, length) taken from its outline, as the driver stores them.
inline CKelHSite SiteWithEdgeData(const Lot& lot, const Listing& placed, const Placement& at)
{
  CKelHSite site = SiteOf(lot, placed, at);
  const int n = site.GetSize();
  for (int i = 0; i < n; ++i) {
    CKelSiteTable& v = site.m_pt[static_cast<std::size_t>(i)];
    const CKelCoord2D& next = site.m_pt[static_cast<std::size_t>((i + 1) % n)];
    v.m_Sphere.m_EdgePos[0] = v;
    CalcCosSin(v, next, &v.m_Sphere.m_EdgeCos, &v.m_Sphere.m_EdgeSin, &v.m_Sphere.m_EdgeLen);
  }
  return site;
}

// parts: where not 0, the check points (form 2) are laid in that many parts
// of their line instead of at the lot's pitch.
inline Readings Read(const Lot& lot, const Listing& listing, const Placement& at, int side, bool lastPiece,
                     bool ownLine = false, int parts = 0)
{
  const std::size_t m = lot.m_Corners.size();
  const Listing placed = Stored(Placed(listing, at));
  CKelHSite site = SiteWithEdgeData(lot, placed, at);
  const CKelCoord2D a = at.To(lot.m_Corners[static_cast<std::size_t>(side)]);
  const CKelCoord2D b = at.To(lot.m_Corners[(static_cast<std::size_t>(side) + 1) % m]);
  const CKelCoord2D beg = at.m_Mirror ? b : a, end = at.m_Mirror ? a : b;
  CKelBlockCube src;
  for (const CKelCoord2D& c : lot.m_Corners) {
    const CKelCoord2D p = at.To(c);
    src.Append(CKelBlockCoord(p.m_x, p.m_y, 10, 0));
  }
  src.SetType();
  src.SetMinMax();
  src.GetPlaneEquation(false);
  src.GetPlaneEquation(true);
  Readings out(kForms);
  for (int form = 0; form < 4; ++form) {
    CSyasenCheckBlockParam p;
    p.m_SiteNo = PieceOf(placed, side, beg, lastPiece);
    p.m_BegPoint = beg;
    p.m_EndPoint = end;
    CSyasenCheckCalcKind& kind = p.m_CalcKind;
    kind.m_BegCutKind = kind.m_EndCutKind = form == 1 ? 2 : 1;
    kind.m_BegCpntKind = kind.m_EndCpntKind = form == 2 ? 3 : 0;
    kind.m_CalcType = form == 3 ? 1 : 0;
    kind.m_BegBaseKind = kind.m_EndBaseKind = form == 3 ? 4 : 0;
    p.m_SrcBlock.AddBlock(src);
    slant_test::TestCheckBlock blk;
    blk.ownEdge = ownLine;
    Driver drv;
    // The checked stretch measured along its base line, as the driver does.
    CRoadLineParam line;
    if (!blk.GetBaseLine(&drv, &site, &p, 1, line, 0.0))
      return out;
    p.m_CheckLength = (end.m_x - beg.m_x) * line.m_Cos + (end.m_y - beg.m_y) * line.m_Sin;
    p.m_CheckEnd = -1;
    p.m_CpntPitch = p.m_CheckLength / (form == 3 ? 4 : 8);
    const auto back = [&](const CSphereRatioParamArray& points, std::vector<double>& to) {
      for (const CSphereRatioParam& c : points) {
        const CKelCoord2D q = at.Back(c.GetCoord3D(0));
        to.insert(to.end(), {q.m_x, q.m_y});
      }
    };
    if (form == 3) {
      p.CreateBlock2(&drv, &site, &blk, 0);
      for (const CSphereRatioParam& c : p.m_SphereRatio2)
        out[3].push_back(10 * slant_test::PlanArea(c.m_BlockList));
      back(p.m_SphereRatio2, out[4]);
    } else {
      if (form == 2 && parts > 0) {
        // The line's length from the spacing a first laying used.
        CSyasenCheckBlockParam first = p;
        first.CreateBlock1(&drv, &site, &blk, 0, true);
        const auto laid = static_cast<double>(first.m_SphereRatio.size());
        p.m_CpntPitch = laid > 1 ? first.m_TgtPitch * (laid - 1) / parts : p.m_CpntPitch;
      }
      p.CreateBlock1(&drv, &site, &blk, 0, form == 2);
      if (form == 2)
        back(p.m_SphereRatio, out[2]);
      else
        out[static_cast<std::size_t>(form)] = {10 * slant_test::PlanArea(p.m_BaseBlock)};
    }
  }
  // Mirrored, the side runs from the lot's other corner: points and radial
  // volumes come the other way round.
  for (std::size_t f = 2; at.m_Mirror && f < out.size(); ++f) {
    std::vector<double>& r = out[f];
    const bool pairs = f != 3;
    for (std::size_t j = 0; pairs && j + 1 < r.size(); j += 2)
      std::swap(r[j], r[j + 1]);
    std::reverse(r.begin(), r.end());
  }
  return out;
}

// Whether the points got (x, y pairs) are the clean ones turned by one
// place either way, each within tol but for the one carried round from
// end to start, within the points' equality: a check line whose ends meet
// within it lays the point there once, at the end it starts from, so read
// the other way round it is the other end's.
inline bool TurnedByOne(const std::vector<double>& clean, const std::vector<double>& got, double tol)
{
  const std::size_t n = clean.size() / 2;
  for (const std::size_t shift : {std::size_t{1}, n - 1}) {
    bool same = n > 1 && got.size() == clean.size();
    for (std::size_t j = 0; j < n && same; ++j) {
      const std::size_t k = (j + shift) % n;
      const bool carried = shift == 1 ? j + 1 == n : j == 0;
      const double within = tol + (carried ? 2 * KelTol::PointEqual : 0.0);
      same = std::fabs(clean[2 * k] - got[2 * j]) <= within && std::fabs(clean[2 * k + 1] - got[2 * j + 1]) <= within;
    }
    if (same)
      return true;
  }
  return false;
}

// The first reading that differs from the clean one; empty when none does.
// slack: what volumes may differ by besides round-off.
inline std::string Judge(const Readings& clean, const Readings& got, double diameter, double slack = 0)
{
  static const char* const forms[] = {"half cuts", "vertical cuts", "check points", "radial volumes",
                                      "radial points"};
  for (std::size_t f = 0; f < clean.size(); ++f) {
    if (clean[f].size() != got[f].size())
      return std::string(forms[f]) + ": " + std::to_string(got[f].size()) + " values for " +
             std::to_string(clean[f].size());
    const bool points = f == 2 || f == 4;
    if (points && TurnedByOne(clean[f], got[f], 1e-6 * std::max(1.0, diameter)))
      continue;
    for (std::size_t j = 0; j < clean[f].size(); ++j) {
      const double tol = 1e-6 * (points ? std::max(1.0, diameter) : std::max(1.0, std::fabs(clean[f][j]))) +
                         (points ? 0.0 : slack);
      if (!(std::fabs(clean[f][j] - got[f][j]) <= tol))
        return std::string(forms[f]) + " value " + std::to_string(j) + ": " + Num(got[f][j]) + " for " +
               Num(clean[f][j]);
    }
  }
  return {};
}

// Whether a listing with point p put `off` off side `side` tells p from the
// corners beside it. Where a corner that may lie inside a longer side (its
// two sides of one kind and, for roads, one width) lies no farther from the
// line through the corner beyond it and p than p lies off its own side, the
// listing draws two slight bends as well as one bend and a point on a side:
// it is also the listing of a lot whose corner is p, with a survey point
// where this lot's corner is. Those lots read differently, so no reading
// can be both; the nearer of the two to its line is the one on a side.
inline bool TellsPointFromCorners(const Lot& lot, int side, const CKelCoord2D& p, double off)
{
  const std::size_t m = lot.m_Corners.size();
  const auto at = [&](int k) { return static_cast<std::size_t>((k % static_cast<int>(m) + static_cast<int>(m)) % static_cast<int>(m)); };
  const auto oneSide = [&](int before, int after) { return OneSide(lot.m_Sides[at(before)], lot.m_Sides[at(after)]); };
  const double near = std::fabs(off) + 2 * KelTol::SiteOnLineExactly;
  const CKelCoord2D &a = lot.m_Corners[at(side)], &b = lot.m_Corners[at(side + 1)];
  if (oneSide(side - 1, side) && OffLine(lot.m_Corners[at(side - 1)], p, a) <= near)
    return false;
  return !(oneSide(side, side + 1) && OffLine(p, lot.m_Corners[at(side + 2)], b) <= near);
}

// A point on side `side`, 2 % to 98 % along it, up to `most` off it; the
// piece after it is the one checked. m_Told: whether the listing tells the
// point from the corners beside it (TellsPointFromCorners).
struct PointChange {
  Change m_Change;
  bool m_Told = true;
};

inline PointChange PointOnSide(const Lot& lot, int side, double most, Rng& rng)
{
  Listing out = lot.m_Listing;
  const auto at = std::find_if(out.begin(), out.end(), [side](const Pt& p) { return p.m_Side == side; });
  const std::size_t m = lot.m_Corners.size();
  const CKelCoord2D& a = lot.m_Corners[static_cast<std::size_t>(side)];
  const CKelCoord2D& b = lot.m_Corners[(static_cast<std::size_t>(side) + 1) % m];
  const double t = Uniform(rng, 0.02, 0.98), off = Coin(rng, 0.5) ? 0.0 : Offset(rng, most);
  // After the side's last listed point before t, so the listing stays in order.
  auto before = at;
  while (before + 1 != out.end() && (before + 1)->m_Side == side &&
         (before + 1)->m_P.GetLength(a) < t * a.GetLength(b))
    ++before;
  const CKelCoord2D p = Along(a, b, t * a.GetLength(b), off);
  out.insert(before + 1, {p, side});
  const bool told = TellsPointFromCorners(lot, side, p, off);
  return {{ChangeKind::OnSide,
           "point on side " + std::to_string(side) + " at " + Num(t) + ", " + Num(off) + " off" +
               (told ? "" : " (as near its line as a corner beside it)"),
           out, std::fabs(off)},
          told};
}

// The half cuts' volume (over the outline's own volume, 10 high) of the
// stored edge starting nearest beg, checked from beg to end, and the
// model's; the lot at the origin.
struct ModelReading {
  double m_Got = 0, m_Model = 0;
  double m_Slack = 0;  // what the block cuts' on-line snap may move it by (PassesAHairBeside)
};

// The stored edge starting nearest beg of the listing at the origin,
// checked from beg to end with the cut kinds `setKinds` gives: its outline,
// base line and base block volume (10 high); m_Made false where the check
// refuses.
struct CheckedPart {
  std::vector<CKelCoord2D> m_Outline;
  CRoadLineParam m_Line;
  double m_Volume = 0;
  bool m_Made = false;
};

template <class SetKinds>
CheckedPart CheckPart(const Lot& lot, const Listing& listing, int side, const CKelCoord2D& beg, const CKelCoord2D& end,
                      bool ownLine, const SetKinds& setKinds)
{
  const Listing stored = Stored(listing);
  CKelHSite site = SiteWithEdgeData(lot, stored, Placement{"origin", 0, 0, 0, false});
  CheckedPart part;
  for (const Pt& q : stored)
    part.m_Outline.push_back(q.m_P);
  CSyasenCheckBlockParam p;
  p.m_SiteNo = PieceOf(stored, side, beg, false);
  p.m_BegPoint = beg;
  p.m_EndPoint = end;
  setKinds(p.m_CalcKind);
  p.m_SrcBlock.AddBlock(slant_test::LotBlock(site, 10));
  slant_test::TestCheckBlock blk;
  blk.ownEdge = ownLine;
  Driver drv;
  if (p.m_SiteNo < 0 || !blk.GetBaseLine(&drv, &site, &p, 1, part.m_Line, 0.0) ||
      p.CreateBlock1(&drv, &site, &blk, 0) != 0)
    return part;
  part.m_Volume = 10 * slant_test::PlanArea(p.m_BaseBlock);
  part.m_Made = true;
  return part;
}

// Whether the line through `at` and `ahead` passes one of the points by
// less than KelTol::BlockPoint without passing through it: a block cut
// takes a vertex that near its line as lying on it and moves it there,
// which tilts the vertex's edges, so the volume may move by that much over
// the lot's diameter.
inline bool PassesAHairBeside(const CKelCoord2D& at, const CKelCoord2D& ahead, const std::vector<CKelCoord2D>& points)
{
  return std::any_of(points.begin(), points.end(), [&](const CKelCoord2D& c) {
    const double d = kel_polyline::OffLine(at, ahead, c);
    return d > 1e-9 && d < KelTol::BlockPoint;
  });
}

// Cut lines, each by a point of it and one ahead on it.
using CutLines = std::vector<std::pair<CKelCoord2D, CKelCoord2D>>;

// The outline's points and the vertices the cuts make on its sides, where
// each line crosses one: a later cut along another line meets those as it
// meets the outline's corners, and one a hair beside that line is snapped
// onto it (two bisectors all but parallel cross a hair inside the lot's far
// side).
inline std::vector<CKelCoord2D> CutVertices(const std::vector<CKelCoord2D>& outline, const CutLines& lines)
{
  std::vector<CKelCoord2D> made = outline;
  for (const auto& cut : lines) {
    const CKelCoord2D &at = cut.first, &ahead = cut.second;
    const auto across = [&](const CKelCoord2D& c) {
      return (ahead.m_x - at.m_x) * (c.m_y - at.m_y) - (ahead.m_y - at.m_y) * (c.m_x - at.m_x);
    };
    for (std::size_t k = 0; k < outline.size(); ++k) {
      const CKelCoord2D &a = outline[k], &b = outline[(k + 1) % outline.size()];
      const double da = across(a), db = across(b);
      if (da != db && (da <= 0) != (db < 0))
        made.emplace_back(a.m_x + (b.m_x - a.m_x) * da / (da - db), a.m_y + (b.m_y - a.m_y) * da / (da - db));
    }
  }
  return made;
}

// What the block cuts' snap may move a cut's volume by: where one of the
// cut lines passes a hair beside a point of the outline or a vertex the
// cuts make on it (PassesAHairBeside, CutVertices). Otherwise nothing.
inline double SnapSlack(const Lot& lot, const std::vector<CKelCoord2D>& outline, const CutLines& lines)
{
  const std::vector<CKelCoord2D> points = CutVertices(outline, lines);
  for (const auto& [at, ahead] : lines) {
    if (PassesAHairBeside(at, ahead, points))
      return 10 * KelTol::BlockPoint * lot.Diameter();
  }
  return 0;
}

// The half cuts of beg -> end on the listing, against the model of the
// outline's own corners: every corner the listing draws is read as itself.
// Where a cut line (a corner's bisector, or square to the base line at an
// end) passes a hair beside a corner, the block cuts snap it onto the
// corner (PassesAHairBeside): a lot's back listed densely may put one there.
inline ModelReading ReadHalfCuts(const Lot& lot, const Listing& listing, int side, const CKelCoord2D& beg,
                                 const CKelCoord2D& end, bool ownLine)
{
  const CheckedPart part = CheckPart(lot, listing, side, beg, end, ownLine, [](CSyasenCheckCalcKind& kind) {
    kind.m_BegCutKind = kind.m_EndCutKind = 1;
  });
  ModelReading r;
  if (!part.m_Made)
    return r;
  const CRoadLineParam& line = part.m_Line;
  r.m_Got = part.m_Volume;
  r.m_Model = 10 * slant_model::HalfCutArea(part.m_Outline, part.m_Outline, beg, end, line.m_Cos, line.m_Sin);
  CutLines cuts;
  for (const CKelCoord2D& at : {beg, end}) {
    slant_model::Dir in, out;
    slant_model::SidesAt(part.m_Outline, at, &in, &out);
    const slant_model::Dir w = slant_model::Bisector(in, out);
    cuts.emplace_back(at, CKelCoord2D(at.m_x + w.x, at.m_y + w.y));
    cuts.emplace_back(at, CKelCoord2D(at.m_x - line.m_Sin, at.m_y + line.m_Cos));
  }
  r.m_Slack = SnapSlack(lot, part.m_Outline, cuts);
  return r;
}

// The stretches of the lot a reader may join into one run, touching side
// `side`'s corners: corners whose middle ones lie within the on-line
// distance of the line between the ends (a hair beyond it too, where
// either reading may hold), as a survey puts such a point on the side. An
// arc's joints are corners at any offset: none on an arc lot. Each as the
// corners (i, j) ending it, unwrapped.
inline bool IsArcLot(const Lot& lot)
{
  for (const char* arc : {"arc frontage", "chorded arc", "tangent arc", "reverse arc", "rounded corner"})
    if (lot.m_Name.rfind(arc, 0) == 0)
      return true;
  return false;
}

inline std::vector<std::pair<int, int>> JoinableStretches(const Lot& lot, int side)
{
  const int m = static_cast<int>(lot.m_Sides.size());
  const auto at = [&](int k) { return static_cast<std::size_t>(((k % m) + m) % m); };
  const double reach = KelTol::SiteOnLine * (1 + 1e-6) + KelTol::SiteOnLineExactly;
  if (IsArcLot(lot))
    return {};
  const auto joined = [&](int i, int j) {
    for (int k = i; k + 1 < j && j > i + 2; ++k) {
      if (!lot.RoadRunsOn(at(k)))
        return false;
    }
    for (int k = i + 1; k < j; ++k) {
      if (OffLine(lot.m_Corners[at(i)], lot.m_Corners[at(j)], lot.m_Corners[at(k)]) > reach)
        return false;
    }
    return true;
  };
  std::vector<std::pair<int, int>> out;
  for (int i = side + 1 - m; i <= side + 1; ++i) {
    for (int j = std::max(i + 2, side); j < i + m; ++j) {
      if (joined(i, j))
        out.emplace_back(i, j);
    }
  }
  return out;
}

// Whether the model reads side `side` as the check does on the lot's own
// corners: no corner cut beside it, whose cut takes the direction of the
// side beyond, and no stretch a reader may join at its corners
// (JoinableStretches). The others are judged on JoinedReadings.
inline bool ModelReads(const Lot& lot, int side)
{
  const int m = static_cast<int>(lot.m_Sides.size());
  const auto at = [&](int k) { return static_cast<std::size_t>(((k % m) + m) % m); };
  return lot.m_Sides[at(side - 1)].m_Kind != SideKind::Cut && lot.m_Sides[at(side + 1)].m_Kind != SideKind::Cut &&
         JoinableStretches(lot, side).empty();
}

// The outlines the corners of side `side` may be read on, at its begin and
// at its end: the lot's own, and the lot with each stretch a reader may
// join there (ending at the corner) drawn as its chord. A corner cut beside
// the side is read with the direction of the side beyond the cut, as the
// check turns a half cut there: the lot's own outline gets a point 1 mm
// along that side before the corner. None where a stretch runs through
// one of the side's corners.
inline std::optional<std::array<std::vector<std::vector<CKelCoord2D>>, 2>> JoinedReadings(const Lot& lot, int side)
{
  const int m = static_cast<int>(lot.m_Sides.size());
  const auto at = [&](int k) { return static_cast<std::size_t>(((k % m) + m) % m); };
  std::array<std::vector<std::vector<CKelCoord2D>>, 2> out{{{lot.m_Corners}, {lot.m_Corners}}};
  const auto dir = [&](int k) { return slant_model::Unit(lot.m_Corners[at(k)], lot.m_Corners[at(k + 1)]); };
  const double step = KelTol::SiteOnLine;
  if (lot.m_Sides[at(side - 1)].m_Kind == SideKind::Cut) {
    const slant_model::Dir u = dir(side - 2);
    const CKelCoord2D& a = lot.m_Corners[at(side)];
    out[0][0].insert(out[0][0].begin() + static_cast<long>(at(side)), {a.m_x - step * u.x, a.m_y - step * u.y});
  }
  if (lot.m_Sides[at(side + 1)].m_Kind == SideKind::Cut) {
    const slant_model::Dir v = dir(side + 2);
    const CKelCoord2D& b = lot.m_Corners[at(side + 1)];
    out[1][0].insert(out[1][0].begin() + static_cast<long>(at(side + 1)) + 1, {b.m_x + step * v.x, b.m_y + step * v.y});
  }
  for (const auto& [i, j] : JoinableStretches(lot, side)) {
    const bool atBeg = j == side, atEnd = i == side + 1;
    if (!atBeg && !atEnd)
      return std::nullopt;
    std::vector<CKelCoord2D> joined;
    for (int k = j; k < i + m + 1; ++k)
      joined.push_back(lot.m_Corners[at(k)]);
    out[atBeg ? 0 : 1].push_back(std::move(joined));
  }
  return out;
}

inline std::string JudgeModel(const ModelReading& r, double share, const std::string& cuts = "half cuts")
{
  if (std::fabs(r.m_Got - r.m_Model) <= share * std::max(1.0, r.m_Model) + r.m_Slack)
    return {};
  return cuts + " " + Num(r.m_Got) + " for the model's " + Num(r.m_Model);
}

// --- The widened sweep ----------------------------------------------------------

// A lot whose frontage meets a road of its width at a bend: turning 2 to 60
// degrees away from the lot, or, an L lot, at its reflex corner.
inline Lot BendLot(Rng& rng)
{
  const double w = LogUniform(rng, 8, 120), h = std::max(8.0, w * Uniform(rng, 0.6, 1.2));
  const double road = RoadWidth(rng);
  const SideKind R = SideKind::Road;
  if (Coin(rng, 0.3)) {
    const double a = Uniform(rng, 0.3, 0.7), b = Uniform(rng, 0.3, 0.7);
    return LotBuilder("reflex road corner " + Num(w) + " x " + Num(h) + ", road " + Num(road))
        .Corner(0, 0).Corner(w, 0).Corner(w, a * h, R, road).Corner(b * w, a * h, R, road).Corner(b * w, h)
        .Corner(0, h).Done();
  }
  const double bend = Uniform(rng, 2, 60) * KelAngle::Pi / 180, next = w * Uniform(rng, 0.5, 1);
  return LotBuilder("roads at a bend of " + Num(bend * 180 / KelAngle::Pi) + " deg, " + Num(w) + " x " + Num(h) +
                    ", road " + Num(road))
      .Corner(0, 0, R, road).Corner(w, 0, R, road).Corner(w + next * std::cos(bend), next * std::sin(bend))
      .Corner(0, h).Done();
}

// Side `side` of the listing surveyed: points every 1 mm to 10 cm, each off
// its line by up to a scatter of 0 to 1 mm either way, between its listed
// points along the whole side or, where that would list more than
// kDensePoints, along a stretch of that many from one of its ends (a case
// stays quick, however long the side or however many points it already
// lists; beyond the stretch the side keeps its own listing).
inline constexpr int kDensePoints = 200;
inline Change DenseSurvey(const Lot& lot, int side, Rng& rng)
{
  const double pitch = LogUniform(rng, 0.001, 0.1);
  const double scatter = Coin(rng, 0.2) ? 0.0 : LogUniform(rng, 1e-9, KelTol::SiteOnLine);
  const bool fromEnd = Coin(rng);
  const std::size_t m = lot.m_Corners.size();
  const CKelCoord2D& from = lot.m_Corners[static_cast<std::size_t>(fromEnd ? (side + 1) % static_cast<int>(m) : side)];
  const double reach = kDensePoints * pitch;
  Listing out;
  for (std::size_t e = 0; e < lot.m_Listing.size(); ++e) {
    const Pt& at = lot.m_Listing[e];
    out.push_back(at);
    if (at.m_Side != side)
      continue;
    const CKelCoord2D& a = at.m_P;
    const CKelCoord2D& b = lot.m_Listing[(e + 1) % lot.m_Listing.size()].m_P;
    const double len = a.GetLength(b);
    for (int j = 1; j * pitch < len - pitch / 2; ++j) {
      const CKelCoord2D p = Along(a, b, j * pitch, Uniform(rng, -scatter, scatter));
      if (p.GetLength(from) < reach)
        out.push_back({p, side});
    }
  }
  return {ChangeKind::Surveyed, "side " + std::to_string(side) + " surveyed every " + Num(pitch) + ", scatter " +
                                    Num(scatter),
          out, scatter};
}

// What a change of size s may move a reading of a lot of diameter d by: its
// departure at the survey's scale, 1e-6 d + 20 s for points and
// 1e-6 d^2 + 2 d s for areas (times the blocks' 10 m height for volumes).
// A corner the survey may read anywhere within `slide` along its sides
// (CornerSlide) moves the readings by as much: 2 slide for points,
// 2 d slide for areas. A side whose line the change may turn by `turn`
// (Change::m_Turn: a corner read at a point folded into it) carries the
// cuts squared to it across the lot: d turn for points, d^2 turn for areas.
inline std::string DenseJudge(const Readings& clean, const Readings& got, double d, double s, double slide,
                              double turn = 0)
{
  static const char* const forms[] = {"half cuts", "vertical cuts", "check points", "radial volumes",
                                      "radial points"};
  // Each point of one list within tol of some point of the other.
  const auto near = [](const std::vector<double>& a, const std::vector<double>& b, double tol) {
    for (std::size_t j = 0; j + 1 < a.size(); j += 2) {
      bool found = false;
      for (std::size_t k = 0; k + 1 < b.size() && !found; k += 2)
        found = std::hypot(a[j] - b[k], a[j + 1] - b[k + 1]) <= tol;
      if (!found)
        return false;
    }
    return true;
  };
  for (std::size_t f = 0; f < clean.size(); ++f) {
    const bool points = f == 2 || f == 4;
    const double tol = points ? 1e-6 * std::max(1.0, d) + 20 * s + 2 * slide + d * turn
                              : 10 * (1e-6 * std::max(1.0, d * d) + 2 * d * (s + slide) + d * d * turn);
    // A corner read elsewhere within its slide lengthens or shortens the
    // stretch the check points are laid on: as many points as before, or
    // each still beside one of the clean reading's.
    if (points && slide > 0 && clean[f].size() != got[f].size() && !clean[f].empty() && !got[f].empty() &&
        near(clean[f], got[f], tol) && near(got[f], clean[f], tol))
      continue;
    // A check line whose ends meet lays the point there at the end it
    // starts from, whichever way the placement lists the lot.
    if (points && TurnedByOne(clean[f], got[f], tol))
      continue;
    if (clean[f].size() != got[f].size())
      return std::string(forms[f]) + ": " + std::to_string(got[f].size()) + " values for " +
             std::to_string(clean[f].size());
    for (std::size_t j = 0; j < clean[f].size(); ++j) {
      if (!(std::fabs(clean[f][j] - got[f][j]) <= tol + 1e-6 * std::fabs(clean[f][j])))
        return std::string(forms[f]) + " value " + std::to_string(j) + ": " + Num(got[f][j]) + " for " +
               Num(clean[f][j]) + " (within " + Num(tol) + ")";
    }
  }
  return {};
}

// The most scatter any side of the placed listing was read with.
inline double ReadScatter(const Lot& lot, const Listing& listing, const Placement& at)
{
  const CKelHSite site = SiteWithEdgeData(lot, Stored(Placed(listing, at)), at);
  const CKelSiteWorkOutline work(site);
  double most = 0;
  for (int e = 0; e < site.GetSize(); ++e)
    most = std::max(most, work.ScatterOf(e));
  return most;
}

// The listing read at `at` and judged by DenseJudge. A reading may simplify
// a listing within the scatter it read it with, which moves results as a
// departure of that size does (a corner's slide and a side's turn grow
// with it): credited up to three times the listing's own departure s, so a
// reading that reads more scatter than the listing has still fails.
inline std::string JudgeListing(const Lot& lot, const Readings& clean, const Listing& listing, const Placement& at,
                                int side, bool lastPiece, double s, double slide, double turn = 0)
{
  const double credit = s > 0 ? std::min(ReadScatter(lot, listing, at), 3 * s) : 0.0;
  const double grown = s > 0 ? (s + credit) / s : 1.0;
  const Readings got = Read(lot, listing, at, side, lastPiece);
  const std::string v = DenseJudge(clean, got, lot.Diameter(), s + credit, slide * grown, turn * grown);
  // The check points divide their line evenly, a part more wherever its
  // length passes a whole number of pitches by the slightest: a line the
  // departure lengthens or shortens across one is divided into a part more
  // or less, and every point moves along it. Such a reading is judged
  // against the clean line divided alike.
  const std::size_t had = clean[2].size() / 2, laid = got[2].size() / 2;
  if (v.empty() || had < 2 || laid < 2 || (had > laid ? had - laid : laid - had) != 1)
    return v;
  Readings alike = clean;
  alike[2] = Read(lot, lot.m_Listing, at, side, false, false, static_cast<int>(laid) - 1)[2];
  return DenseJudge(alike, got, lot.Diameter(), s + credit, slide * grown, turn * grown).empty() ? std::string{} : v;
}

// The sine of the lot's turn at corner k, where the sides beside it are of
// one kind; 0 where the kind changes (the change of kind marks the corner).
inline double TurnSine(const Lot& lot, int k)
{
  const int m = static_cast<int>(lot.m_Corners.size());
  const auto at = [&](int j) { return static_cast<std::size_t>(((j % m) + m) % m); };
  if (lot.m_Sides[at(k - 1)].m_Kind != lot.m_Sides[at(k)].m_Kind)
    return 0;
  const CKelCoord2D &p = lot.m_Corners[at(k - 1)], &q = lot.m_Corners[at(k)], &r = lot.m_Corners[at(k + 1)];
  const double cross = (q.m_x - p.m_x) * (r.m_y - q.m_y) - (q.m_y - p.m_y) * (r.m_x - q.m_x);
  return std::fabs(cross) / (p.GetLength(q) * q.GetLength(r));
}

// How far along its sides the survey may read corner k of the lot: where
// the sides beside it are of one kind, so nothing but their bend tells them
// apart, a listed point within (SiteOnLine + scatter) / sin(turn) of the
// corner lies within the on-line distance of both sides' lines, and which
// of those points the corner is stays the survey's to say (at a bend of 2
// degrees, up to 6 cm along). Zero where the kind changes at the corner.
inline double CornerSlide(const Lot& lot, int k, double scatter)
{
  const int m = static_cast<int>(lot.m_Corners.size());
  const auto at = [&](int j) { return static_cast<std::size_t>(((j % m) + m) % m); };
  if (lot.m_Sides[at(k - 1)].m_Kind != lot.m_Sides[at(k)].m_Kind)
    return 0;
  const double sine = TurnSine(lot, k);
  return sine > 0 ? (KelTol::SiteOnLine + scatter) / sine : std::numeric_limits<double>::infinity();
}

// What the lot's block (its outline, 10 m high) may gain or lose either way
// round the lot is listed: the block's outline is cleaned of each vertex
// lying within KelTol::Collinear of the line through its neighbours as the
// outline then stands, in listing order, so which of two such vertices
// goes (an arc's joint where it turns into a reverse arc, its chords all
// but in line) depends on where and which way the lot is listed. Each
// vertex within twice the tolerance of its neighbours' line, by the
// triangle it spans with them, times the height.
inline double CleaningSlack(const Lot& lot)
{
  const std::size_t m = lot.m_Corners.size();
  double area = 0;
  for (std::size_t k = 0; k < m; ++k) {
    const CKelCoord2D &a = lot.m_Corners[(k + m - 1) % m], &p = lot.m_Corners[k], &b = lot.m_Corners[(k + 1) % m];
    const double off = OffLine(a, b, p);
    if (off < 2 * KelTol::Collinear)
      area += off * a.GetLength(b) / 2;
  }
  return 10 * area;
}

// The directions ModelCuts reads at side `side`: its own (u), the nearest
// side before it that is no corner cut (p) and the nearest after it (q),
// with the side's ends.
struct ModelSides {
  std::array<double, 2> m_U, m_P, m_Q;
  CKelCoord2D m_Beg, m_End;
};

inline ModelSides ModelSidesAt(const Lot& lot, int side)
{
  const int m = static_cast<int>(lot.m_Corners.size());
  const auto at = [&](int k) { return static_cast<std::size_t>(((k % m) + m) % m); };
  int before = side - 1, after = side + 1;
  while (lot.m_Sides[at(before)].m_Kind == SideKind::Cut)
    --before;
  while (lot.m_Sides[at(after)].m_Kind == SideKind::Cut)
    ++after;
  const auto unit = [&](int k) {
    const CKelCoord2D &a = lot.m_Corners[at(k)], &b = lot.m_Corners[at(k + 1)];
    const double len = a.GetLength(b);
    return std::array<double, 2>{(b.m_x - a.m_x) / len, (b.m_y - a.m_y) / len};
  };
  return {unit(side), unit(before), unit(after), lot.m_Corners[at(side)], lot.m_Corners[at(side + 1)]};
}

// The half-cut and vertical-cut volumes of the lot's block (its outline,
// 10 m high) checked along side `side`, from the corners alone: the half
// cut at each end is the bisector of the corner between the side and the
// nearest side that is no corner cut, keeping the half with the side's
// other end; both forms keep what lies square between the side's ends (the
// base line's cuts), and the vertical cut adds nothing at a corner that
// turns into the lot. None where the model does not hold: a tapering road
// (its base line is not parallel to the side), a vertical cut at a reflex
// corner, a corner of the side a reader may join (JoinableStretches).
inline std::array<std::optional<double>, 2> ModelCuts(const Lot& lot, int side)
{
  const Side& own = lot.m_Sides[static_cast<std::size_t>(side)];
  if (own.m_W1 != own.m_W2 || !JoinableStretches(lot, side).empty())
    return {};
  const auto [u, p, q, beg, end] = ModelSidesAt(lot, side);
  // Square to the side at both ends, towards the other.
  using slant_model::KeepRight;
  std::vector<CKelCoord2D> slab = KeepRight(lot.m_Corners, beg, -u[1], u[0]);
  slab = KeepRight(slab, end, u[1], -u[0]);
  // The bisectors: the sum of the two sides' inward normals.
  std::vector<CKelCoord2D> half = KeepRight(slab, beg, -p[1] - u[1], p[0] + u[0]);
  half = KeepRight(half, end, u[1] + q[1], -u[0] - q[0]);
  const bool convex = p[0] * u[1] - p[1] * u[0] > 0 && u[0] * q[1] - u[1] * q[0] > 0;
  return {10 * slant_model::Area(half), convex ? std::optional<double>(10 * slant_model::Area(slab)) : std::nullopt};
}

// What the block cuts may move ModelCuts' volumes by: where a cut line
// passes a hair beside a lot corner, beside the crossing of two of the cut
// lines or beside a vertex another cut line makes on a lot side (vertices
// the first cut makes and the next one meets: PassesAHairBeside,
// CutVertices); so too where two cut lines cross a lot side at points a
// block takes as one. Otherwise round-off alone.
inline double CutSnapAllowance(const Lot& lot, int side)
{
  const auto [u, p, q, beg, end] = ModelSidesAt(lot, side);
  // Each line by a point of it and the point a unit along it.
  struct Line {
    CKelCoord2D m_At, m_Ahead;
    double m_C, m_S;
  };
  const auto line = [](const CKelCoord2D& at, double x, double y) {
    const double len = std::hypot(x, y);
    return Line{at, CKelCoord2D(at.m_x + x / len, at.m_y + y / len), x / len, y / len};
  };
  const Line lines[] = {line(beg, -u[1], u[0]), line(end, -u[1], u[0]), line(beg, -p[1] - u[1], p[0] + u[0]),
                        line(end, u[1] + q[1], -u[0] - q[0])};
  CutLines cuts;
  for (const Line& l : lines)
    cuts.emplace_back(l.m_At, l.m_Ahead);
  std::vector<CKelCoord2D> points = CutVertices(lot.m_Corners, cuts);
  for (std::size_t a = 0; a < std::size(lines); ++a) {
    for (std::size_t b = a + 1; b < std::size(lines); ++b) {
      if (!(std::fabs(lines[a].m_C * lines[b].m_S - lines[a].m_S * lines[b].m_C) > 1e-12))
        continue;
      for (const CKelCoord2D& x : cross_line0(lines[a].m_At, lines[a].m_Ahead, lines[b].m_At, lines[b].m_Ahead))
        points.push_back(x);
    }
  }
  for (const Line& l : lines) {
    if (PassesAHairBeside(l.m_At, l.m_Ahead, points))
      return 10 * KelTol::BlockPoint * lot.Diameter();
  }
  // Two cut lines crossing a lot side at points a block's point equality
  // may take as one (however the lot is turned) without their being one:
  // the lines cross a hair off the side (at an arc's middle chord, both
  // bisectors cross 1e-7 m beyond the lot's far side).
  const std::size_t m = lot.m_Corners.size();
  for (std::size_t k = 0; k < m; ++k) {
    const CKelCoord2D &a = lot.m_Corners[k], &b = lot.m_Corners[(k + 1) % m];
    std::vector<CKelCoord2D> on;
    for (const Line& l : lines) {
      const double da = (a.m_x - l.m_At.m_x) * l.m_S - (a.m_y - l.m_At.m_y) * l.m_C;
      const double db = (b.m_x - l.m_At.m_x) * l.m_S - (b.m_y - l.m_At.m_y) * l.m_C;
      if (da != db && (da <= 0) != (db < 0))
        on.emplace_back(a.m_x + (b.m_x - a.m_x) * da / (da - db), a.m_y + (b.m_y - a.m_y) * da / (da - db));
    }
    for (std::size_t i = 0; i < on.size(); ++i) {
      for (std::size_t j = i + 1; j < on.size(); ++j) {
        const double d = on[i].GetLength(on[j]);
        if (d > 1e-9 && d < std::sqrt(2.0) * KelTol::PointEqual)
          return 10 * KelTol::BlockPoint * lot.Diameter();
      }
    }
  }
  return 0;
}

struct Case {
  std::string m_Lot, m_Change, m_Placement, m_Listing;
  int m_Side = -1;
  std::string m_Violation;  // empty when the invariant holds
  // What the reading was judged against: "clean", "other copy" (a repeated
  // corner read at its other copy, OtherCopyLot) or "itself" (at the origin,
  // TellsPointFromCorners).
  std::string m_Against = "clean";
  ChangeKind m_Kind = ChangeKind::None;  // of the survey's wider departures (JudgeSurvey)
  std::string Text() const
  {
    return m_Lot + ", side " + std::to_string(m_Side) + ", " + m_Change + ", " + m_Placement + ": " + m_Violation +
           "\n  listing: " + m_Listing;
  }
};

// The lot's road sides.
inline std::vector<int> RoadSides(const Lot& lot)
{
  std::vector<int> roads;
  for (std::size_t s = 0; s < lot.m_Sides.size(); ++s) {
    if (lot.m_Sides[s].m_Kind == SideKind::Road)
      roads.push_back(static_cast<int>(s));
  }
  return roads;
}

// The clean reading of side `side` (at the origin) against the half-plane
// model of its cuts (ModelCuts), where the model holds.
inline void JudgeCleanByCuts(const Lot& lot, int side, const Readings& clean, std::vector<Case>& cases)
{
  Case model{lot.m_Name, "clean", "origin", Describe(lot.m_Listing), side, {}, "half-plane model"};
  const std::array<std::optional<double>, 2> cuts = ModelCuts(lot, side);
  for (std::size_t f = 0; f < cuts.size() && model.m_Violation.empty(); ++f) {
    if (!cuts[f])
      continue;
    const double want = *cuts[f];
    if (clean[f].size() != 1 ||
        !(std::fabs(clean[f][0] - want) <= 1e-6 * std::max(1.0, std::fabs(want)) + CutSnapAllowance(lot, side)))
      model.m_Violation = std::string(f == 0 ? "half cuts " : "vertical cuts ") +
                          (clean[f].empty() ? std::string("none") : Num(clean[f][0])) + " for " + Num(want);
  }
  if (cuts[0] || cuts[1])
    cases.push_back(model);
}

// The widened cases of a seed (a stream of its own): the seed's lot or a lot
// of roads at a bend, its road side judged clean against the half-plane
// model, then with one of its sides surveyed densely, at a placement drawn,
// against the clean reading at the origin.
inline void Widened(std::uint64_t seed, std::vector<Case>& cases)
{
  Rng rng(seed ^ 0x9e3779b97f4a7c15ULL);
  Rng own(seed);
  const Lot lot = Coin(rng) ? BendLot(rng) : MakeLot(own);
  const std::vector<Placement> places = Placements(rng);
  const std::vector<int> roads = RoadSides(lot);
  if (roads.empty())
    return;
  const int side = roads[static_cast<std::size_t>(Pick(rng, static_cast<int>(roads.size())))];
  const Readings clean = Read(lot, lot.m_Listing, places.front(), side, false);
  JudgeCleanByCuts(lot, side, clean, cases);
  const int surveyed = Coin(rng) ? side : Pick(rng, static_cast<int>(lot.m_Sides.size()));
  const Change change = DenseSurvey(lot, surveyed, rng);
  const Placement& at = places[static_cast<std::size_t>(Pick(rng, static_cast<int>(places.size())))];
  const bool lastPiece = surveyed == side && Coin(rng);
  const std::size_t m = lot.m_Corners.size();
  const CKelCoord2D& a = lot.m_Corners[static_cast<std::size_t>(surveyed)];
  const CKelCoord2D& b = lot.m_Corners[(static_cast<std::size_t>(surveyed) + 1) % m];
  const double slideA = CornerSlide(lot, surveyed, change.m_Size);
  const double slideB = CornerSlide(lot, surveyed + 1, change.m_Size);
  // The checked side's end piece read as part of the side beside it, where
  // the corner between them slides past a listed point, is a check of that
  // side: no reading of this one to judge (either end, as a mirror image
  // checks the other).
  if (surveyed == side) {
    for (const Pt& q : change.m_Listing) {
      if (q.m_Side == surveyed && ((q.m_P.GetLength(a) > 0 && q.m_P.GetLength(a) <= slideA) ||
                                   (q.m_P.GetLength(b) > 0 && q.m_P.GetLength(b) <= slideB)))
        return;
    }
  }
  Case c{lot.m_Name, change.m_Name + (lastPiece ? ", its last piece checked" : ""), at.m_Name,
         Describe(change.m_Listing), side, {}};
  c.m_Violation = JudgeListing(lot, clean, change.m_Listing, at, side, lastPiece, change.m_Size, std::max(slideA, slideB));
  cases.push_back(c);
}

// The clean lot's half cuts of a side with a stretch a reader may join at a
// corner, against the model of each way its corners may be read: the
// reading must be one of them.
inline void JudgeJoinedByModel(const Lot& lot, int side, std::vector<Case>& cases)
{
  const auto readings = JoinedReadings(lot, side);
  if (!readings)
    return;
  const CKelCoord2D& a = lot.m_Corners[static_cast<std::size_t>(side)];
  const CKelCoord2D& b = lot.m_Corners[(static_cast<std::size_t>(side) + 1) % lot.m_Corners.size()];
  const CheckedPart part = CheckPart(lot, lot.m_Listing, side, a, b, false, [](CSyasenCheckCalcKind& kind) {
    kind.m_BegCutKind = kind.m_EndCutKind = 1;
  });
  if (!part.m_Made)
    return;
  ModelReading nearest{part.m_Volume, std::numeric_limits<double>::infinity()};
  for (const std::vector<CKelCoord2D>& atBeg : (*readings)[0]) {
    for (const std::vector<CKelCoord2D>& atEnd : (*readings)[1]) {
      const double model =
          10 * slant_model::HalfCutArea(atBeg, part.m_Outline, a, b, part.m_Line.m_Cos, part.m_Line.m_Sin, &atEnd);
      if (std::fabs(model - nearest.m_Got) < std::fabs(nearest.m_Model - nearest.m_Got))
        nearest.m_Model = model;
    }
  }
  Case c{lot.m_Name, "clean, against the model of its corners read joined or not", "origin", Describe(lot.m_Listing),
         side, {}, "model"};
  c.m_Violation = JudgeModel(nearest, 1e-9);
  cases.push_back(c);
}

// The clean lot's half cuts, and the checked side bent at a joint inside
// it, each part checked on its own, against the model (the bend's draws
// from their own generator, so the seed's other cases stay as they were).
inline void JudgeByModel(const Lot& lot, int side, std::uint64_t seed, std::vector<Case>& cases)
{
  if (!ModelReads(lot, side)) {
    JudgeJoinedByModel(lot, side, cases);
    return;
  }
  const std::size_t m = lot.m_Corners.size();
  const CKelCoord2D& a = lot.m_Corners[static_cast<std::size_t>(side)];
  const CKelCoord2D& b = lot.m_Corners[(static_cast<std::size_t>(side) + 1) % m];
  Case clean{lot.m_Name, "clean, against the model", "origin", Describe(lot.m_Listing), side, {}, "model"};
  clean.m_Violation = JudgeModel(ReadHalfCuts(lot, lot.m_Listing, side, a, b, false), 1e-9);
  cases.push_back(clean);
  Rng rng(seed ^ 0x5eedbe17ULL);
  const double len = a.GetLength(b), t = Uniform(rng, 0.25, 0.75);
  const double turn = LogUniform(rng, 0.05, 5) * (Coin(rng) ? 1 : -1) * KelAngle::Pi / 180;
  // The joint's offset that turns the side by `turn` there.
  const double off = std::tan(turn) / (1 / (t * len) + 1 / ((1 - t) * len));
  const CKelCoord2D joint = Along(a, b, t * len, off);
  // A side between chords of an arc turning a few degrees at each corner
  // takes a bend of that order as another of the arc's even joints, which
  // the model, reading straight sides, cannot tell.
  const auto turnAt = [&](std::size_t k) {
    const CKelCoord2D& p = lot.m_Corners[(k + m - 1) % m];
    const CKelCoord2D& q = lot.m_Corners[k];
    const CKelCoord2D& r = lot.m_Corners[(k + 1) % m];
    const double cross = (q.m_x - p.m_x) * (r.m_y - q.m_y) - (q.m_y - p.m_y) * (r.m_x - q.m_x);
    const double dot = (q.m_x - p.m_x) * (r.m_x - q.m_x) + (q.m_y - p.m_y) * (r.m_y - q.m_y);
    return std::fabs(std::atan2(cross, dot));
  };
  const std::size_t s0 = static_cast<std::size_t>(side);
  if (std::min(turnAt(s0), turnAt((s0 + 1) % m)) < 10 * KelAngle::Pi / 180)
    return;
  Listing bent = lot.m_Listing;
  const auto at = std::find_if(bent.begin(), bent.end(), [side](const Pt& q) { return q.m_Side == side; });
  if (at == bent.end() || std::any_of(at + 1, bent.end(), [side](const Pt& q) { return q.m_Side == side; }))
    return;  // a side listed with points of its own: left to the changes above
  bent.insert(at + 1, {joint, side});
  // A joint within the on-line distance of the chord is a point on the
  // side, which the changes above judge; one a hair beyond it may be read
  // either way. Beyond that it is a corner, however slight the bend.
  if (OffLine(a, b, joint) <= 1.1 * KelTol::SiteOnLine)
    return;
  // The part's vertical cuts, the base line's squares 2 m beyond its ends:
  // at the joint they read its own corner, as a half cut does.
  const auto vertical = [&](const CKelCoord2D& beg, const CKelCoord2D& end, bool ownLine) {
    const CheckedPart part = CheckPart(lot, bent, side, beg, end, ownLine, [](CSyasenCheckCalcKind& kind) {
      kind.m_BegCutKind = kind.m_EndCutKind = 2;
      kind.m_BegBaseKind = kind.m_EndBaseKind = 3;
      kind.m_BegBaseOffset = kind.m_EndBaseOffset = 2;
    });
    ModelReading r;
    if (!part.m_Made)
      return r;
    const std::vector<CKelCoord2D>& outline = part.m_Outline;
    const CRoadLineParam& line = part.m_Line;
    r.m_Got = part.m_Volume;
    r.m_Model = 10 * slant_model::VertCutArea(outline, outline, beg, end, line.m_Cos, line.m_Sin, 2, 2);
    // The squares 2 m beyond the ends, each by a point and one a unit along;
    // and at an end whose corner is cut, the cut along the side beyond it
    // and square to that side (slant_model::VertCut): at the joint, the
    // square to the part before may pass a hair beside a point of a densely
    // listed back.
    const CKelCoord2D sb(beg.m_x - 2 * line.m_Cos, beg.m_y - 2 * line.m_Sin);
    const CKelCoord2D se(end.m_x + 2 * line.m_Cos, end.m_y + 2 * line.m_Sin);
    CutLines cuts{{sb, CKelCoord2D(sb.m_x - line.m_Sin, sb.m_y + line.m_Cos)},
                  {se, CKelCoord2D(se.m_x - line.m_Sin, se.m_y + line.m_Cos)}};
    for (const bool atBeg : {true, false}) {
      const CKelCoord2D& p = atBeg ? beg : end;
      slant_model::Dir in, out;
      slant_model::SidesAt(outline, p, &in, &out);
      const double cross = in.x * out.y - in.y * out.x;
      if (atBeg ? cross > 0 : cross >= 0)
        continue;
      const slant_model::Dir& beyond = atBeg ? in : out;
      cuts.emplace_back(p, CKelCoord2D(p.m_x + beyond.x, p.m_y + beyond.y));
      cuts.emplace_back(p, CKelCoord2D(p.m_x - beyond.y, p.m_y + beyond.x));
    }
    r.m_Slack = SnapSlack(lot, outline, cuts);
    return r;
  };
  for (const bool first : {true, false}) {
    const std::string part = "side bent " + Num(turn * 180 / KelAngle::Pi) + " degrees at " + Num(t) +
                             (first ? ", first" : ", second") + " part";
    Case c{lot.m_Name, part, "origin", Describe(bent), side, {}, "model"};
    const ModelReading r = first ? ReadHalfCuts(lot, bent, side, a, joint, !first)
                                 : ReadHalfCuts(lot, bent, side, joint, b, !first);
    c.m_Violation = JudgeModel(r, 1e-9);
    cases.push_back(c);
    Case v{lot.m_Name, part + ", vertical cuts", "origin", Describe(bent), side, {}, "model"};
    const ModelReading w = first ? vertical(a, joint, !first) : vertical(joint, b, !first);
    v.m_Violation = JudgeModel(w, 1e-9, "vertical cuts");
    cases.push_back(v);
  }
}

// A triangle or a lot with a cut between roads with one of its corners
// listed again (the site sweep's draw, on the same stream of its own): a
// road side checked clean against the half-plane model, then with the
// corner listed again at a placement drawn, through the side's longer end
// piece, within the departure at the survey's scale (DenseJudge): a
// repeated or doubled corner changes nothing. The corner may be read at
// the copy, which turns the sides that meet there (Change::m_Turn), as
// the site sweep's judge allows.
inline void JudgeCornerListedAgain(std::uint64_t seed, std::vector<Case>& cases)
{
  Rng rng(seed ^ 0x2c0a1e7edb1ULL);
  const ListedAgain again = CornerListedAgainLot(rng);
  const Lot& lot = again.m_Lot;
  const Change& change = again.m_Change;
  const std::vector<Placement> places = Placements(rng);
  const std::vector<int> roads = RoadSides(lot);
  if (roads.empty())
    return;
  const int side = roads[static_cast<std::size_t>(Pick(rng, static_cast<int>(roads.size())))];
  const Placement& at = places[static_cast<std::size_t>(Pick(rng, static_cast<int>(places.size())))];
  const Readings clean = Read(lot, lot.m_Listing, places.front(), side, false);
  JudgeCleanByCuts(lot, side, clean, cases);
  const Listing stored = Stored(change.m_Listing);
  const CKelCoord2D& beg = lot.m_Corners[static_cast<std::size_t>(side)];
  const auto pieceLength = [&](bool last) {
    const int k = PieceOf(stored, side, beg, last);
    const auto piece = static_cast<std::size_t>(k);
    return k < 0 ? 0.0 : stored[piece].m_P.GetLength(stored[(piece + 1) % stored.size()].m_P);
  };
  // A mirror image lists the side from its other end: its longer piece is
  // then the other one from the side's start.
  const bool lastPiece = (pieceLength(true) > pieceLength(false)) != at.m_Mirror;
  Case c{lot.m_Name, change.m_Name, at.m_Name, Describe(change.m_Listing), side, {}};
  c.m_Violation = JudgeListing(lot, clean, change.m_Listing, at, side, lastPiece, change.m_Size, 0, change.m_Turn);
  cases.push_back(c);
}

// An arc frontage of 20 to 400 chords (a stream of its own): a chord
// checked clean against the half-plane model of its own corners, then with
// the chords about it surveyed every 5 to 20 cm with a scatter of 0 to
// 0.1 mm (at most kArcPoints points, whole chords), at a placement drawn,
// within the survey's scale (DenseJudge), each end allowed the slide of a
// corner the survey cannot pin (CornerSlide).
inline constexpr int kArcPoints = 300;
struct SurveyedArc {
  Lot m_Lot;
  std::vector<Placement> m_Places;
  int m_Side = 0;
  double m_Pitch = 0, m_Scatter = 0;
  Listing m_Listing;
  Placement m_At;
  bool m_LastPiece = false;
};

inline SurveyedArc MakeSurveyedArc(std::uint64_t seed)
{
  Rng rng(seed ^ 0xa4c5c0deULL);
  const double w = LogUniform(rng, 8, 120), h = std::max(8.0, w * Uniform(rng, 0.5, 1.4));
  const double road = RoadWidth(rng);
  const int chords = static_cast<int>(std::round(LogUniform(rng, 20, 400)));
  SurveyedArc arc;
  arc.m_Lot = ArcLot("chorded arc " + Num(w) + " x " + Num(h) + ", road " + Num(road), w, h, road, chords, rng);
  const Lot& lot = arc.m_Lot;
  arc.m_Places = Placements(rng);
  arc.m_Side = Pick(rng, chords);
  arc.m_Pitch = Uniform(rng, 0.05, 0.2);
  arc.m_Scatter = Coin(rng, 0.2) ? 0.0 : LogUniform(rng, 1e-7, 1e-4);
  const double chord = lot.m_Corners[0].GetLength(lot.m_Corners[1]);
  const int reach = std::max(1, static_cast<int>(kArcPoints / std::max(1.0, chord / arc.m_Pitch))) / 2;
  for (std::size_t e = 0; e < lot.m_Listing.size(); ++e) {
    const Pt& at = lot.m_Listing[e];
    arc.m_Listing.push_back(at);
    if (at.m_Side >= chords || std::abs(at.m_Side - arc.m_Side) > reach)
      continue;
    const CKelCoord2D& a = at.m_P;
    const CKelCoord2D& b = lot.m_Listing[(e + 1) % lot.m_Listing.size()].m_P;
    for (int j = 1; j * arc.m_Pitch < a.GetLength(b) - arc.m_Pitch / 2; ++j)
      arc.m_Listing.push_back({Along(a, b, j * arc.m_Pitch, Uniform(rng, -arc.m_Scatter, arc.m_Scatter)), at.m_Side});
  }
  arc.m_At = arc.m_Places[static_cast<std::size_t>(Pick(rng, static_cast<int>(arc.m_Places.size())))];
  arc.m_LastPiece = Coin(rng);
  return arc;
}

inline void JudgeSurveyedArc(std::uint64_t seed, std::vector<Case>& cases)
{
  const SurveyedArc arc = MakeSurveyedArc(seed);
  const Lot& lot = arc.m_Lot;
  const int side = arc.m_Side;
  const Readings clean = Read(lot, lot.m_Listing, arc.m_Places.front(), side, false);
  JudgeCleanByCuts(lot, side, clean, cases);
  // A chord lists a few points at most: the lines fitted to two chords
  // cross anywhere their scatter over the chord's length lets them, so no
  // joint is held by the fit, and each may be read anywhere within its
  // slide, as beside a side listed by its ends.
  const double slideA = CornerSlide(lot, side, arc.m_Scatter);
  const double slideB = CornerSlide(lot, side + 1, arc.m_Scatter);
  // As in Widened: the checked piece read as part of the chord beside it
  // (the corner slides past a listed point) is a check of that chord.
  const CKelCoord2D& a = lot.m_Corners[static_cast<std::size_t>(side)];
  const CKelCoord2D& b = lot.m_Corners[static_cast<std::size_t>(side) + 1];
  for (const Pt& q : arc.m_Listing) {
    if (q.m_Side == side && ((q.m_P.GetLength(a) > 0 && q.m_P.GetLength(a) <= slideA) ||
                             (q.m_P.GetLength(b) > 0 && q.m_P.GetLength(b) <= slideB)))
      return;
  }
  Case c{lot.m_Name, "arc surveyed every " + Num(arc.m_Pitch) + ", scatter " + Num(arc.m_Scatter) +
                         (arc.m_LastPiece ? ", its last piece checked" : ""),
         arc.m_At.m_Name, Describe(arc.m_Listing), side, {}};
  c.m_Violation =
      JudgeListing(lot, clean, arc.m_Listing, arc.m_At, side, arc.m_LastPiece, arc.m_Scatter, std::max(slideA, slideB));
  cases.push_back(c);
}

// A road side surveyed coarsely (a stream of its own): the seed's lot, one
// of its road sides listed every 0.5 to 3 m with each point 0 to 5 mm off
// it either way, and a lone point 0.5 to 10 mm off it 2 to 30 cm from one
// of its corners; checked through its first or its last piece at a
// placement drawn, within the departure (DenseJudge) of the clean check.
// Such scatter may leave the side in several runs, and a lone point off by
// more than the on-line distance is a joint of its own: the check reads
// its side from its begin to its end all the same. Chords of an arc are
// left to the arc's own stream: scatter of millimetres hides the joints.
inline Change ScatteredSide(const Lot& lot, int side, Rng& rng)
{
  const std::size_t m = lot.m_Corners.size();
  const CKelCoord2D& a = lot.m_Corners[static_cast<std::size_t>(side)];
  const CKelCoord2D& b = lot.m_Corners[(static_cast<std::size_t>(side) + 1) % m];
  const double len = a.GetLength(b);
  const double pitch = Uniform(rng, 0.5, 3);
  const double scatter = Coin(rng, 0.2) ? 0.0 : LogUniform(rng, 1e-4, 5e-3);
  const double near = Uniform(rng, 0.02, 0.3), off = (Coin(rng) ? 1 : -1) * LogUniform(rng, 5e-4, 1e-2);
  const bool nearEnd = Coin(rng);
  // (along, across) of each point put on the side, in order from a.
  std::vector<std::pair<double, double>> put;
  const int pieces = std::max(1, static_cast<int>(std::round(len / pitch)));
  for (int j = 1; j < pieces; ++j)
    put.emplace_back(len * j / pieces, Uniform(rng, -scatter, scatter));
  put.emplace_back(nearEnd ? len - near : near, off);
  std::sort(put.begin(), put.end());
  // The side's corner, then its points in place of any the lot lists on it.
  Listing out;
  for (const Pt& at : lot.m_Listing) {
    if (at.m_Side == side && at.m_P.GetLength(a) > 0)
      continue;
    out.push_back(at);
    if (at.m_Side != side)
      continue;
    for (const auto& [along, across] : put)
      out.push_back({Along(a, b, along, across), side});
  }
  Change change{ChangeKind::Surveyed,
                "side " + std::to_string(side) + " listed every " + Num(len / pieces) + ", scatter " +
                    Num(scatter) + ", a point " + Num(off) + " off " + Num(near) + " from its " +
                    (nearEnd ? "end" : "begin"),
                out, std::max(scatter, std::fabs(off))};
  // As the site sweep's OnSide: within the tiny size of its corner, the
  // piece to the corner may be folded into the side beyond, whose corner is
  // then read at the point, turning the side.
  const CKelCoord2D& corner = nearEnd ? b : a;
  const CKelCoord2D p = Along(a, b, nearEnd ? len - near : near, off);
  if (p.GetLength(corner) <= lot.Tiny()) {
    const CKelCoord2D& beyond = lot.m_Corners[(static_cast<std::size_t>(side) + (nearEnd ? 2 : m - 1)) % m];
    change.m_Size = std::max(change.m_Size, OffLine(beyond, corner, p));
    change.m_Turn = change.m_Size / std::min(len, beyond.GetLength(corner));
    change.m_Near = corner;
  }
  return change;
}

inline void JudgeScatteredSide(std::uint64_t seed, std::vector<Case>& cases)
{
  Rng rng(seed ^ 0x5ca77e2ed51deULL);
  Rng own(seed);
  const Lot lot = MakeLot(own);
  const std::vector<Placement> places = Placements(rng);
  const std::vector<int> roads = RoadSides(lot);
  if (roads.empty() || IsArcLot(lot))
    return;
  const int side = roads[static_cast<std::size_t>(Pick(rng, static_cast<int>(roads.size())))];
  const Change change = ScatteredSide(lot, side, rng);
  const Placement& at = places[static_cast<std::size_t>(Pick(rng, static_cast<int>(places.size())))];
  const bool lastPiece = Coin(rng);
  const std::size_t m = lot.m_Corners.size();
  const CKelCoord2D& a = lot.m_Corners[static_cast<std::size_t>(side)];
  const CKelCoord2D& b = lot.m_Corners[(static_cast<std::size_t>(side) + 1) % m];
  // As in Widened: a corner the survey may read elsewhere within its slide,
  // past a listed point, makes the end piece part of the side beside it.
  const double slideA = CornerSlide(lot, side, change.m_Size);
  const double slideB = CornerSlide(lot, side + 1, change.m_Size);
  for (const Pt& q : change.m_Listing) {
    if (q.m_Side != side)
      continue;
    const double fromA = q.m_P.GetLength(a), fromB = q.m_P.GetLength(b);
    if ((fromA > 0 && fromA <= slideA) || (fromB > 0 && fromB <= slideB) ||
        !TellsPointFromCorners(lot, side, q.m_P, OffLine(a, b, q.m_P)))
      return;
  }
  const Readings clean = Read(lot, lot.m_Listing, places.front(), side, false);
  Case c{lot.m_Name, change.m_Name + (lastPiece ? ", its last piece checked" : ""), at.m_Name,
         Describe(change.m_Listing), side, {}};
  c.m_Kind = change.m_Kind;
  c.m_Violation = JudgeListing(lot, clean, change.m_Listing, at, side, lastPiece, change.m_Size,
                               std::max(slideA, slideB), change.m_Turn);
  cases.push_back(c);
}

// Road sides where the lot's turn changes from one end to the other by
// more than half (an arc's chord beside a tangent straight, an inflection,
// a rounded corner's ends): where a reading of fine chords goes wrong first.
inline std::vector<int> TurnChangeSides(const Lot& lot, const std::vector<int>& roads)
{
  const int m = static_cast<int>(lot.m_Corners.size());
  const auto turn = [&](int k) {
    const CKelCoord2D &p = lot.m_Corners[static_cast<std::size_t>((k + m - 1) % m)];
    const CKelCoord2D &q = lot.m_Corners[static_cast<std::size_t>(k % m)], &r = lot.m_Corners[static_cast<std::size_t>((k + 1) % m)];
    return std::atan2((q.m_x - p.m_x) * (r.m_y - q.m_y) - (q.m_y - p.m_y) * (r.m_x - q.m_x),
                      (q.m_x - p.m_x) * (r.m_x - q.m_x) + (q.m_y - p.m_y) * (r.m_y - q.m_y));
  };
  std::vector<int> out;
  for (const int k : roads)
    if (std::fabs(turn(k) - turn(k + 1)) > 0.5 * std::max(std::fabs(turn(k)), std::fabs(turn(k + 1))))
      out.push_back(k);
  return out;
}

// The site sweep's draw of a survey's wider departures (DrawSurvey): a road
// side of its lot (half the time one where the turn changes) checked clean
// against the half-plane model; listed from another point either way round,
// against the clean check to round-off; and with the departure, within the
// survey's scale (DenseJudge) for its size s. A corner between sides of one
// kind is marked by its turn alone, so a departure s may read it anywhere
// within s / sin(turn) along them: the slide allowed at the side's ends.
// As in Widened, a survey point of the side within that slide of its end
// may carry the checked piece into the side beside it: no check of this
// side then. A joint listed again is read through whichever piece of the
// side is named, the stub between the copies too.
inline void JudgeSurvey(std::uint64_t seed, std::vector<Case>& cases)
{
  const std::optional<SurveyDraw> drawn = DrawSurvey(seed);
  if (!drawn)
    return;
  const SurveyDraw& draw = *drawn;
  const Lot& lot = draw.m_Lot;
  const std::vector<int> roads = RoadSides(lot);
  if (roads.empty())
    return;
  Rng rng(seed ^ 0x51a7e5c0ffeeULL);
  const std::vector<int> turning = TurnChangeSides(lot, roads);
  const std::vector<int>& from = !turning.empty() && Coin(rng) ? turning : roads;
  const int side = from[static_cast<std::size_t>(Pick(rng, static_cast<int>(from.size())))];
  const double d = lot.Diameter();
  const Readings clean = Read(lot, lot.m_Listing, draw.m_Placements.front(), side, false);
  const std::size_t judged = cases.size();
  JudgeCleanByCuts(lot, side, clean, cases);
  if (cases.size() > judged)
    cases.back().m_Change = "clean, a survey's lot";
  const Placement& orderAt = draw.m_Placements[draw.m_OrderAt];
  const bool orderLast = Coin(rng);
  Case order{lot.m_Name, draw.m_Order.m_Name + (orderLast ? ", its last piece checked" : ""), orderAt.m_Name,
             Describe(draw.m_Order.m_Listing), side, {}};
  order.m_Kind = ChangeKind::Start;
  order.m_Violation = Judge(clean, Read(lot, draw.m_Order.m_Listing, orderAt, side, orderLast), d, CleaningSlack(lot));
  cases.push_back(order);
  const Change& change = draw.m_Change;
  const double s = change.m_Size;
  const double slide = std::max({TurnSine(lot, side) > 0 ? s / TurnSine(lot, side) : 0.0,
                                 TurnSine(lot, side + 1) > 0 ? s / TurnSine(lot, side + 1) : 0.0});
  const std::size_t m = lot.m_Corners.size();
  const CKelCoord2D& a = lot.m_Corners[static_cast<std::size_t>(side)];
  const CKelCoord2D& b = lot.m_Corners[(static_cast<std::size_t>(side) + 1) % m];
  const bool lastPiece = Coin(rng);
  if (change.m_Kind != ChangeKind::ListedAgain) {
    for (const Pt& q : change.m_Listing) {
      const double da = q.m_P.GetLength(a), db = q.m_P.GetLength(b);
      if (q.m_Side == side && ((da > 0 && da <= slide) || (db > 0 && db <= slide)))
        return;
    }
  }
  const Placement at = ListedAt(draw.m_Placements[draw.m_At], change);
  Case c{lot.m_Name, change.m_Name + (lastPiece ? ", its last piece checked" : ""), at.m_Name,
         Describe(change.m_Listing), side, {}};
  c.m_Kind = change.m_Kind;
  // Rounding moves both ends of every side: the checked side, whose square
  // the vertical cuts take, and a side beside it, whose direction the half
  // cuts take, turn by up to twice the rounding over their length.
  const auto length = [&](int k) {
    const std::size_t j = static_cast<std::size_t>((k + static_cast<int>(m)) % static_cast<int>(m));
    return lot.m_Corners[j].GetLength(lot.m_Corners[(j + 1) % m]);
  };
  double turn = change.m_Rounded ? 2 * s / std::min({length(side - 1), length(side), length(side + 1)}) : 0.0;
  // A side too sparse to tell its scatter is read as the outline it draws,
  // its end edges turning the line the cuts at the checked side's corners
  // take (ScatteredSide's m_EndTurns).
  for (const auto& [corner, endTurn] : change.m_EndTurns)
    if (corner.GetLength(a) == 0 || corner.GetLength(b) == 0)
      turn = std::max(turn, endTurn);
  // A corner read at a point folded into it (a stub, a copy of the corner:
  // Change::m_Turn about m_Near) turns the sides that meet there: at the
  // checked side's ends, or at the far ends of the sides beside it, whose
  // directions the half cuts take.
  for (const int k : {side - 1, side, side + 1, side + 2}) {
    if (change.m_Near.GetLength(lot.m_Corners[static_cast<std::size_t>((k + static_cast<int>(m)) % static_cast<int>(m))]) == 0)
      turn = std::max(turn, change.m_Turn);
  }
  c.m_Violation = JudgeListing(lot, clean, change.m_Listing, at, side, lastPiece, s, slide, turn);
  cases.push_back(c);
}

// One lot of the seed: a road side checked clean at every placement, then
// `changes` changes each at a placement drawn from them.
inline std::vector<Case> Sweep(std::uint64_t seed, int changes)
{
  Rng rng(seed);
  const Lot lot = MakeLot(rng);
  const std::vector<Placement> places = Placements(rng);
  const std::vector<int> roads = RoadSides(lot);
  std::vector<Case> cases;
  if (roads.empty())
    return cases;
  const int side = roads[static_cast<std::size_t>(Pick(rng, static_cast<int>(roads.size())))];
  const Readings clean = Read(lot, lot.m_Listing, places.front(), side, false);
  // A listing that does not tell a point from a corner is judged against its
  // own reading at the origin, mirrored as it is: steady wherever it lies. A
  // near-repeat of a corner inside one side may read as either copy's lot.
  int readings = 0;
  const auto judge = [&](const Change& change, const Placement& at, bool lastPiece, bool told = true) {
    Case c{lot.m_Name, change.m_Name, at.m_Name, Describe(change.m_Listing), side, {}};
    const Placement home{at.m_Mirror ? "mirrored" : "origin", 0, 0, 0, at.m_Mirror};
    if (!told)
      c.m_Against = "itself";
    // The piece after a point put exactly on a side that is a run of its
    // own has the run's line for its own; elsewhere the piece's own line may be another line (a
    // point off the side tilts it, a run of chords is read along its
    // chord), and the base line's squares with it.
    const bool ownLine =
        ++readings % 2 == 0 && change.m_Kind == ChangeKind::OnSide && change.m_Size == 0 && ModelReads(lot, side);
    if (ownLine)
      c.m_Change += " (the edge's own base line)";
    const Readings against = told ? clean : Read(lot, change.m_Listing, home, side, lastPiece);
    const Readings got = Read(lot, change.m_Listing, at, side, lastPiece, ownLine);
    c.m_Violation = Judge(against, got, lot.Diameter());
    const std::optional<Listing> other =
        change.m_Kind == ChangeKind::NearRepeat ? OtherCopyLot(lot, change.m_Listing) : std::nullopt;
    if (!c.m_Violation.empty() && other &&
        Judge(Read(lot, *other, places.front(), side, lastPiece), got, lot.Diameter()).empty()) {
      c.m_Violation.clear();
      c.m_Against = "other copy";
    }
    cases.push_back(c);
  };
  for (const Placement& at : places)
    judge({ChangeKind::None, "clean", lot.m_Listing, 0}, at, false);
  const ChangeKind kinds[] = {ChangeKind::Start, ChangeKind::Reverse, ChangeKind::NearRepeat, ChangeKind::OnSide};
  for (int k = 0; k < changes; ++k) {
    const ChangeKind kind = kinds[Pick(rng, 4)];
    const Placement& at = places[static_cast<std::size_t>(Pick(rng, static_cast<int>(places.size())))];
    // A point on the checked side, checked through the piece after it, or
    // on any side of the lot.
    const bool own = Coin(rng);
    const int onSide = own ? side : Pick(rng, static_cast<int>(lot.m_Sides.size()));
    if (kind == ChangeKind::OnSide) {
      const PointChange point = PointOnSide(lot, onSide, kOnSideMost, rng);
      judge(point.m_Change, at, onSide == side, point.m_Told);
    } else
      judge(MakeChange(lot, kind, rng), at, false);
  }
  JudgeByModel(lot, side, seed, cases);
  Widened(seed, cases);
  JudgeCornerListedAgain(seed, cases);
  JudgeSurveyedArc(seed, cases);
  JudgeScatteredSide(seed, cases);
  JudgeSurvey(seed, cases);
  return cases;
}

}  // namespace slant_sweep
