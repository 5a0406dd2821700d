// The road and crossing tables of a surveyed outline (CKelSiteWorkOutline).
//
// Vocabulary: a piece is an edge of the outline with a survey's tiny edges
// folded into it; a run is a stretch of pieces between two corners the
// listing's reading kept: one chord, one frontage or one corner cut. The
// corners of a road (its cut or straight ends, its crossings with the next
// road) are decided on the runs, where a noisy point a few millimetres off
// a 4 m frontage cannot turn a reflex corner into a road running into the
// site. The pieces of a run divide its road as the road of a frontage split
// on its line is divided: a point the reading put within its scatter of the
// chord is no corner of any road. The table keeps one road per stored road
// edge: a folded edge's road has no length.

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <numeric>

#include "CKelHSite.h"
#include "CKelSiteWorkOutline.h"
#include "KelGeometry.h"
#include "KelTolerance.h"

namespace {

using Road = CSiteRoadTable;

constexpr std::uint16_t kBegBits = Road::kBegCut | Road::kBegCut << 4 | Road::kBegJoined | Road::kBegNotJoined;
constexpr std::uint16_t kEndBits = Road::kEndCut | Road::kEndCut << 4 | Road::kEndJoined | Road::kEndNotJoined;

constexpr std::uint16_t kCutBoth = Road::kBegCut | Road::kEndCut | (Road::kBegCut | Road::kEndCut) << 4;

// Road r ends (or begins) at its piece's vertex v with far point f, cut
// there and joined to the road that goes on.
void EndAt(Road& r, const CKelCoord2D& v, const CKelCoord2D& f)
{
  r.m_SiteEnd = Flat(v);
  r.m_FarEnd = Flat(f);
  r.m_EndCross = -1;
  r.m_Flag = static_cast<std::uint16_t>((r.m_Flag & ~kEndBits) | Road::kEndCut | Road::kEndCut << 4 | Road::kEndJoined);
}

void BeginAt(Road& r, const CKelCoord2D& v, const CKelCoord2D& f)
{
  r.m_SiteBeg = Flat(v);
  r.m_FarBeg = Flat(f);
  r.m_BegCross = -1;
  r.m_Flag = static_cast<std::uint16_t>((r.m_Flag & ~kBegBits) | Road::kBegCut | Road::kBegCut << 4 | Road::kBegJoined);
}

// Position of p along the line a -> b, 0 at a and 1 at b.
double AlongLine(const CKelCoord2D& a, const CKelCoord2D& b, const CKelCoord2D& p)
{
  const double ux = b.m_x - a.m_x, uy = b.m_y - a.m_y;
  const double len2 = ux * ux + uy * uy;
  return len2 > 0 ? ((p.m_x - a.m_x) * ux + (p.m_y - a.m_y) * uy) / len2 : 0.0;
}

CKelCoord3D Between(const CKelCoord2D& a, const CKelCoord2D& b, double t)
{
  return CKelCoord3D(a.m_x + t * (b.m_x - a.m_x), a.m_y + t * (b.m_y - a.m_y), 0);
}

// Whether the far side fs -> fe crosses the site line s -> e (a road
// tapering to nothing in its run-out); *x the crossing.
bool FarCrossesSite(const CKelCoord2D& s, const CKelCoord2D& e, const CKelCoord2D& fs, const CKelCoord2D& fe,
                    CKelCoord2D* x)
{
  const double ux = e.m_x - s.m_x, uy = e.m_y - s.m_y;
  const double ds = ux * (fs.m_y - s.m_y) - uy * (fs.m_x - s.m_x);
  const double de = ux * (fe.m_y - s.m_y) - uy * (fe.m_x - s.m_x);
  if (!((ds < 0 && de > 0) || (ds > 0 && de < 0)))
    return false;
  *x = Between(fs, fe, ds / (ds - de));
  return true;
}

// The far point of a joint at fraction t along the site side s -> e of a
// road whose far side runs fs -> fe: at the same share of the way. Where
// the far side crosses the site line, the road is two triangles meeting at
// the crossing x, and the joint divides the one it lies in, sharing the way
// to x: a share of the whole far side would put the far point past x, on
// the lot's side of the site line, and the piece's road over the lot.
CKelCoord3D FarOfJoint(const CKelCoord2D& s, const CKelCoord2D& e, const CKelCoord2D& fs, const CKelCoord2D& fe,
                       double t)
{
  CKelCoord2D x;
  if (!FarCrossesSite(s, e, fs, fe, &x))
    return Between(fs, fe, t);
  const double at = AlongLine(s, e, x);
  if (t <= at && at > 0)
    return Between(fs, x, t / at);
  return Between(x, fe, (t - at) / (1 - at));
}

// The road of a folded edge inside a frontage: no length, at v.
Road Collapsed(const Road& like, const CKelCoord2D& v, const CKelCoord2D& f)
{
  Road r = like;
  r.m_SiteBeg = r.m_SiteEnd = Flat(v);
  r.m_FarBeg = r.m_FarEnd = Flat(f);
  r.m_BegCross = r.m_EndCross = -1;
  r.m_Flag = kCutBoth | Road::kBegJoined | Road::kEndJoined;
  return r;
}

// Sorts the table stably by key; the new index of each entry as it stood.
template <class Table, class Key>
std::vector<std::int16_t> StableSortBy(Table& items, Key key)
{
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return key(items[a]) < key(items[b]); });
  std::vector<std::int16_t> to(order.size());
  Table sorted;
  for (std::size_t k = 0; k < order.size(); ++k) {
    to[order[k]] = static_cast<std::int16_t>(k);
    sorted.push_back(items[order[k]]);
  }
  items = std::move(sorted);
  return to;
}

// Crossings in the order of their first roads, as a walk over the road
// table makes them; the roads' crossing indices follow.
void SortCrossings(CKelHSite::RoadTables& t)
{
  const std::vector<std::int16_t> to = StableSortBy(t.m_Cross, [](const CSiteCrossTable& c) { return c.m_Road1; });
  for (Road& r : t.m_Road) {
    if (r.m_BegCross >= 0)
      r.m_BegCross = to[static_cast<std::size_t>(r.m_BegCross)];
    if (r.m_EndCross >= 0)
      r.m_EndCross = to[static_cast<std::size_t>(r.m_EndCross)];
  }
}

// A run's road divided among its pieces (m_no their pieces): each joint
// on the road's site side and far side at its share of the way
// (FarOfJoint), so the pieces cover the run's road exactly, however far
// within the scatter the joint strays off the chord. A piece the road's
// begin (or end) has passed sits where it begins (or ends). The pieces' far
// sides run on along one line, joined at no crossing, as those of two road
// edges listed in line are.
std::vector<Road> DivideRun(const Road& road, const std::vector<int>& ps, const CKelHSite& pieces)
{
  std::vector<Road> out(ps.size(), road);
  for (std::size_t j = 0; j < ps.size(); ++j)
    out[j].m_no = static_cast<std::int16_t>(ps[j]);
  const CKelCoord2D s(road.m_SiteBeg), e(road.m_SiteEnd), fs(road.m_FarBeg), fe(road.m_FarEnd);
  for (std::size_t j = 0; j + 1 < ps.size(); ++j) {
    const double t = std::clamp(AlongLine(s, e, pieces.Vertex(ps[j + 1])), 0.0, 1.0);
    const CKelCoord2D at(Between(s, e, t));
    const CKelCoord2D far(FarOfJoint(s, e, fs, fe, t));
    EndAt(out[j], at, far);
    BeginAt(out[j + 1], at, far);
    out[j].m_Flag |= Road::kEndNotJoined;
    out[j + 1].m_Flag |= Road::kBegNotJoined;
  }
  return out;
}

}  // namespace

namespace {

// Folded road edge v lies before (or after) the kept edge k of its piece and
// is of the same road: widths and heights meet at the joint.
bool SameRoad(const CKelSiteTable& v, const CKelSiteTable& k, bool before)
{
  auto near = [](double a, double b) { return std::fabs(a - b) <= KelTol::SiteOnLine; };
  return before ? near(v.m_RoadWidthEnd, k.m_RoadWidthBeg) && near(v.m_RoadHeight2, k.m_RoadHeight1)
                : near(v.m_RoadWidthBeg, k.m_RoadWidthEnd) && near(v.m_RoadHeight1, k.m_RoadHeight2);
}

}  // namespace

// The roads of the stored road edges of piece p, whose road is r. A folded
// edge of the same road before the piece's own edge at a frontage's start
// carries the frontage's begin up to the piece's vertex (so the road at the
// frontage's start is the first in the table, as for the unsurveyed
// outline); likewise at its end. Any other folded edge's road has no
// length: a repeat's or a spike's edge, which encloses nothing, and a tiny
// edge of another road (a point a hair before a bend between widths), which
// takes nothing of the road it was folded into. Answers the indices in made
// of the roads carrying the piece's begin and its end.
std::pair<std::size_t, std::size_t> CKelHSite::HandOut(const CKelSiteWorkOutline& work, const CKelHSite& pieces, int p,
                                                       const CSiteRoadTable& r, bool first, bool last,
                                                       std::vector<CSiteRoadTable>& made) const
{
  const CKelSiteTable& from = pieces.Vertex(p);
  const CKelCoord2D& to = pieces.Vertex(p + 1);
  const CRoadLineParam far = from.GetRoadLineParam(true, to);
  const int kept = work.KeptOfPiece(p);
  std::vector<int> before, after;
  bool past = false;
  for (int e : work.StoredOfPiece(p)) {
    past = past || e == kept;
    if (e != kept && Vertex(e).IsRoad())
      (past ? after : before).push_back(e);
  }
  // A folded edge at the piece's start whose road may run on from the piece
  // before is the end of that road, of no length: a stub or a point listed
  // again just before a corner between two roads takes neither road's
  // run-out. A dropped edge longer than the tiny size (a spike's side) lies
  // off the piece and has no road either.
  const CKelSiteTable& previous = pieces.Vertex(p - 1);
  auto carries = [&](int e, bool atBegin) {
    const bool endsRoadBefore = atBegin && previous.IsRoad() && SameRoad(Vertex(e), previous, false);
    const bool offPiece = work.IsDropped(e) && length_2point(Vertex(e), Vertex(e + 1)) > work.Tiny();
    return !endsRoadBefore && !offPiece && SameRoad(Vertex(e), Vertex(kept), atBegin);
  };
  const bool lead = first && !before.empty() && carries(before.front(), true);
  const bool trail = last && !after.empty() && carries(after.back(), false);
  Road own = r;
  own.m_no = static_cast<std::int16_t>(kept);
  // Where the frontage's road starts (or ends) past the vertex, the
  // folded edge's road has no length there.
  const double ux = to.m_x - from.m_x, uy = to.m_y - from.m_y;
  const bool begFar = (r.m_SiteBeg.m_x - from.m_x) * ux + (r.m_SiteBeg.m_y - from.m_y) * uy < 0;
  const bool endFar = (r.m_SiteEnd.m_x - to.m_x) * ux + (r.m_SiteEnd.m_y - to.m_y) * uy > 0;
  // The road is cut at a vertex as its run's pieces are (DivideRun):
  // at the vertex's share of its site side and of its far side, so the two
  // parts cover it exactly. The site side of a run's last piece runs on the
  // run's line, which the survey's scatter leaves a few millimetres off the
  // vertex; a cut at the vertex itself, or at the piece's own far point,
  // would leave the strip between them to neither part.
  const CKelCoord2D s(r.m_SiteBeg), e(r.m_SiteEnd);
  auto cutAt = [&](const CKelCoord2D& v) { return std::clamp(AlongLine(s, e, v), 0.0, 1.0); };
  const CKelCoord2D begAt = begFar ? CKelCoord2D(Between(s, e, cutAt(from))) : s;
  const CKelCoord2D begFarAt = begFar ? CKelCoord2D(FarOfJoint(s, e, r.m_FarBeg, r.m_FarEnd, cutAt(from)))
                                      : CKelCoord2D(r.m_FarBeg);
  const CKelCoord2D endAt = endFar ? CKelCoord2D(Between(s, e, cutAt(to))) : e;
  const CKelCoord2D endFarAt = endFar ? CKelCoord2D(FarOfJoint(s, e, r.m_FarBeg, r.m_FarEnd, cutAt(to)))
                                      : CKelCoord2D(r.m_FarEnd);
  std::pair<std::size_t, std::size_t> ends{0, 0};
  for (std::size_t k = 0; k < before.size(); ++k) {
    Road head = Collapsed(r, from, far.m_Beg);
    if (k == 0 && lead) {
      head = r;
      EndAt(head, begAt, begFarAt);
      BeginAt(own, begAt, begFarAt);
    }
    head.m_no = static_cast<std::int16_t>(before[k]);
    made.push_back(head);
  }
  Road tail = r;
  if (trail) {
    BeginAt(tail, endAt, endFarAt);
    EndAt(own, endAt, endFarAt);
  }
  ends.first = lead ? made.size() - before.size() : made.size();
  ends.second = made.size();
  made.push_back(own);
  for (std::size_t k = 0; k < after.size(); ++k) {
    Road piece = k + 1 == after.size() && trail ? tail : Collapsed(r, to, far.m_End);
    piece.m_no = static_cast<std::int16_t>(after[k]);
    made.push_back(piece);
  }
  if (trail)
    ends.second = made.size() - 1;
  return ends;
}

CKelHSite::RoadTables CKelHSite::BuildSurveyedTables(const CKelSiteWorkOutline& work) const
{
  CKelHSite pieces = work.Pieces();
  CKelHSite runs = work.Runs();
  CSiteRoad onRuns = runs.BuildRoadTable();
  RoadTables out;
  out.m_Cross = runs.BuildCrossTable(onRuns);

  // Roads in the order of the runs, with the first and last of each run.
  std::vector<Road> made;
  std::vector<std::size_t> firstOf(onRuns.size()), lastOf(onRuns.size());
  for (std::size_t k = 0; k < onRuns.size(); ++k) {
    const Road& run = onRuns[k];
    const std::vector<int>& ps = work.PiecesOfRun(run.m_no);
    Road whole = run;
    whole.m_BegCross = whole.m_EndCross = -1;
    std::size_t j = 0;
    for (const Road& r : DivideRun(whole, ps, pieces)) {
      const auto [beg, end] = HandOut(work, pieces, r.m_no, r, j == 0, j + 1 == ps.size(), made);
      if (j == 0)
        firstOf[k] = beg;
      lastOf[k] = end;
      ++j;
    }
    made[firstOf[k]].m_BegCross = run.m_BegCross;
    made[lastOf[k]].m_EndCross = run.m_EndCross;
  }

  // A tiny road edge that is part of a corner cut's piece keeps a road of
  // no length where it starts.
  for (int p = 0; p < pieces.GetSize(); ++p) {
    if (pieces.Vertex(p).IsRoad())
      continue;
    for (int e : work.StoredOfPiece(p)) {
      if (!Vertex(e).IsRoad())
        continue;
      const CRoadLineParam far = Vertex(e).GetRoadLineParam(true, Vertex(e + 1));
      Road none = Collapsed(Road{}, Vertex(e), far.m_Beg);
      none.m_no = static_cast<std::int16_t>(e);
      made.push_back(none);
    }
  }

  // In edge order, as the table of an unsurveyed outline is.
  out.m_Road.assign(made.begin(), made.end());
  const std::vector<std::int16_t> at = StableSortBy(out.m_Road, [](const Road& r) { return r.m_no; });
  for (CSiteCrossTable& c : out.m_Cross) {
    c.m_Road1 = at[lastOf[static_cast<std::size_t>(c.m_Road1)]];
    c.m_Road2 = at[firstOf[static_cast<std::size_t>(c.m_Road2)]];
  }
  SortCrossings(out);
  return out;
}

// Folded edges go with the cut run: a doubled point's unmarked edge between
// a cut and its road is part of that corner.
bool CKelHSite::IsCutBetweenRoads(const CKelSiteWorkOutline& work, int i) const
{
  const int n = GetSize();
  auto endsOnRoad = [&](int step) {
    int k = i;
    for (int s = 0; s < n; ++s) {
      k = (k + step + n) % n;
      if (!IsSumikiri(k) && !work.IsFolded(k))
        return IsRoad(k);
      if (IsRoad(k))
        return true;
    }
    return false;
  };
  return endsOnRoad(-1) && endsOnRoad(+1);
}

CSiteRoad CKelHSite::CalcRoadData()
{
  // Past the bound the roads' numbers would wrap and name other edges.
  if (TooManyVertices()) {
    for (CKelSiteTable& v : m_pt)
      v.optno = -1;
    return {};
  }
  const CKelSiteWorkOutline work(*this);
  if (work.IsIdentity())
    return BuildRoadTable();
  SetMaxMin();
  RoadTables tables = BuildSurveyedTables(work);
  for (CKelSiteTable& v : m_pt)
    v.optno = -1;
  for (std::size_t k = 0; k < tables.m_Road.size(); ++k) {
    Road& r = tables.m_Road[k];
    At(r.m_no).optno = static_cast<std::int16_t>(k);
    r.m_BegCross = r.m_EndCross = -1;
  }
  return tables.m_Road;
}

CSiteCross CKelHSite::SetCrossRoad(CSiteRoad& roads)
{
  if (TooManyVertices()) {
    ClearCrossLinks(roads);
    return {};
  }
  const CKelSiteWorkOutline work(*this);
  if (work.IsIdentity())
    return BuildCrossTable(roads);
  SetMaxMin();
  const RoadTables tables = BuildSurveyedTables(work);
  // The given table may lack roads (a stored one); it is matched by edge,
  // each road to the first of the edge's roads in the table not yet taken.
  std::vector<int> to(tables.m_Road.size(), -1);
  ClearCrossLinks(roads);
  std::map<int, std::deque<std::size_t>> ofEdge;
  for (std::size_t j = 0; j < tables.m_Road.size(); ++j)
    ofEdge[tables.m_Road[j].m_no].push_back(j);
  for (std::size_t k = 0; k < roads.size(); ++k) {
    const auto it = ofEdge.find(roads[k].m_no);
    if (it == ofEdge.end() || it->second.empty())
      continue;
    const std::size_t j = it->second.front();
    it->second.pop_front();
    roads[k] = tables.m_Road[j];
    to[j] = static_cast<int>(k);
  }
  std::vector<std::int16_t> crossTo(tables.m_Cross.size(), -1);
  CSiteCross out;
  for (std::size_t c = 0; c < tables.m_Cross.size(); ++c) {
    CSiteCrossTable x = tables.m_Cross[c];
    const int r1 = to[static_cast<std::size_t>(x.m_Road1)];
    const int r2 = to[static_cast<std::size_t>(x.m_Road2)];
    if (r1 < 0 || r2 < 0)
      continue;
    x.m_Road1 = static_cast<std::int16_t>(r1);
    x.m_Road2 = static_cast<std::int16_t>(r2);
    crossTo[c] = static_cast<std::int16_t>(out.size());
    out.push_back(x);
  }
  for (std::size_t j = 0; j < tables.m_Road.size(); ++j) {
    if (to[j] < 0)
      continue;
    Road& r = roads[static_cast<std::size_t>(to[j])];
    r.m_BegCross = r.m_BegCross < 0 ? std::int16_t{-1} : crossTo[static_cast<std::size_t>(r.m_BegCross)];
    r.m_EndCross = r.m_EndCross < 0 ? std::int16_t{-1} : crossTo[static_cast<std::size_t>(r.m_EndCross)];
  }
  return out;
}
