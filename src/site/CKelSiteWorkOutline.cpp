#include "CKelSiteWorkOutline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

#include "KelGeometry.h"
#include "KelOutlineClean.h"
#include "KelPolyline.h"
#include "KelSurveyReading.h"
#include "KelTolerance.h"

namespace {

using kel_polyline::FromPolyline;
using kel_polyline::OffLine;

constexpr std::uint16_t kKindBits = CKelSiteTable::kRoad | CKelSiteTable::kSumikiri;

int Kind(const CKelSiteTable& v) { return v.COND & kKindBits; }

// Value at the joint of a quantity running linearly from beg to end over
// lengths a then b.
double AtJoint(double beg, double end, double a, double b) { return beg + (end - beg) * (a / (a + b)); }

bool RunsOn(double accBeg, double accEnd, double nextBeg, double nextEnd, double a, double b)
{
  const double joint = AtJoint(accBeg, nextEnd, a, b);
  return std::fabs(accEnd - joint) <= KelTol::SiteOnLine && std::fabs(nextBeg - joint) <= KelTol::SiteOnLine;
}

// Road b runs on from road a: a's end values are b's begin values.
bool RoadRunsOn(const CKelSiteTable& a, const CKelSiteTable& b)
{
  return a.IsRoad() && b.IsRoad() && std::fabs(a.m_RoadWidthEnd - b.m_RoadWidthBeg) <= KelTol::SiteOnLine &&
         std::fabs(a.m_RoadHeight2 - b.m_RoadHeight1) <= KelTol::SiteOnLine;
}

// Edge b runs on from edge a as one side of the lot: of one kind, and of
// one road where they are roads.
bool OneSide(const CKelSiteTable& a, const CKelSiteTable& b)
{
  return Kind(a) == Kind(b) && (!a.IsRoad() || RoadRunsOn(a, b));
}


// The nearest long edge from each edge stepping by step (+1 or -1), the edge
// itself left out; found in two walks round the outline, as a search from
// each tiny edge would walk its whole chain of tiny edges again.
std::vector<int> NearestLongEdges(const std::vector<bool>& tiny, int step)
{
  const int n = static_cast<int>(tiny.size());
  std::vector<int> nearest(tiny.size(), -1);
  int last = -1;
  for (int s = 0; s < 2 * n; ++s) {
    const int k = step > 0 ? n - 1 - s % n : s % n;
    nearest[static_cast<std::size_t>(k)] = last;
    if (!tiny[static_cast<std::size_t>(k)])
      last = k;
  }
  return nearest;
}

// The marked kinds (road, corner cut, both) among the folded edges waiting
// for the next kept one, counted as they wait, so each edge learns in
// constant time whether one of another kind waits.
class WaitingKinds {
public:
  void Add(int kind) { ++m_Count[Slot(kind)]; }
  void Clear() { m_Count.fill(0); }
  bool OtherThan(int kind) const
  {
    for (std::size_t k = 1; k < m_Count.size(); ++k) {
      if (k != Slot(kind) && m_Count[k] > 0)
        return true;
    }
    return false;
  }

private:
  static std::size_t Slot(int kind)
  {
    return (kind & CKelSiteTable::kRoad ? 1u : 0u) | (kind & CKelSiteTable::kSumikiri ? 2u : 0u);
  }
  std::array<int, 4> m_Count{};
};

// How far vertex v lies off the lines of long edges j and k together.
double OffBothLines(const CKelHSite& site, int j, int k, int v)
{
  const CKelCoord2D& p = site.Vertex(v);
  return OffLine(site.Vertex(j), site.Vertex(j + 1), p) + OffLine(site.Vertex(k), site.Vertex(k + 1), p);
}

// How far edge e lies off the line of long edge j: its farther end's distance.
double EdgeOffLine(const CKelHSite& site, int j, int e)
{
  const CKelCoord2D &a = site.Vertex(j), &b = site.Vertex(j + 1);
  return std::max(OffLine(a, b, site.Vertex(e)), OffLine(a, b, site.Vertex(e + 1)));
}

// Whether tiny edge e, which long edges back and ahead would both take,
// goes back: to the neighbour whose line it lies nearer, however the
// outline is listed. A point a survey put on a side just past a shallow
// bend lies within the on-line distance of both lines, and nearer the
// side's own; the side it lies on keeps it for every reader. Lying as near
// both (a point listed again exactly), it goes forward, keeping its start
// as the pieces' joint, unless its end is the corner on both lines and its
// start is not.
bool FoldsBack(const CKelHSite& site, int back, int ahead, int e)
{
  const double offBack = EdgeOffLine(site, back, e), offAhead = EdgeOffLine(site, ahead, e);
  if (offBack != offAhead)
    return offBack < offAhead;
  return OffBothLines(site, back, ahead, e + 1) <= KelTol::SiteOnLineExactly &&
         OffBothLines(site, back, ahead, e) > KelTol::SiteOnLineExactly;
}

// Whether piece b continues a as one frontage, one corner cut or one
// neighbour side: unmarked pieces continue where b starts within the
// survey's on-line distance of the line from a's start to b's end (a side
// surveyed in pieces, as a point on a side is none of its corners).
bool Continues(const CKelSiteTable& a, const CKelSiteTable& b, const CKelCoord2D& end)
{
  if (Kind(a) == 0 && Kind(b) == 0)
    return OffLine(a, end, b) <= KelTol::SiteOnLine + KelTol::SiteOnLineExactly;
  if (Kind(a) == 0 || Kind(a) != Kind(b))
    return false;
  if (!a.IsRoad())
    return true;
  const double la = length_2point(a, b);
  const double lb = length_2point(b, end);
  if (!(la > 0) || !(lb > 0))
    return false;
  return RunsOn(a.m_RoadWidthBeg, a.m_RoadWidthEnd, b.m_RoadWidthBeg, b.m_RoadWidthEnd, la, lb) &&
         RunsOn(a.m_RoadHeight1, a.m_RoadHeight2, b.m_RoadHeight1, b.m_RoadHeight2, la, lb);
}

}  // namespace

CKelSiteWorkOutline::CKelSiteWorkOutline(const CKelHSite& stored)
    : m_Tiny(SiteTinySize(stored.m_pt)), m_Stored(&stored)
{
  const auto oneSide = [&stored](int a, int b) { return OneSide(stored.Vertex(a), stored.Vertex(b)); };
  const KeptOutline clean = CleanOutline(stored.m_pt, m_Tiny, true, oneSide);
  const std::vector<int>& kept = clean.m_Edges;
  m_RunsBack = RunBackPoint(stored.m_pt, clean, m_Tiny);
  const int n = stored.GetSize();
  const bool whole = kept.size() == static_cast<std::size_t>(n);
  const CKelHSite cleaned = whole ? CKelHSite() : Cleaned(stored, clean);
  const CKelHSite& site = whole ? stored : cleaned;
  RecordReading(clean, ReadCorners(site), n);
  if (whole && IsPlain(stored)) {
    EveryEdgeItsOwnPiece(n);
    return;
  }
  std::vector<Piece> pieces = FoldTinyEdges(site);
  if (pieces.size() < 3)
    pieces = EdgeByEdge(site);
  std::vector<Piece> runs = JoinRuns(pieces);
  if (runs.size() < 3)
    runs = OneRunEach(pieces);
  // A point put on its side (MeetAcrossFolds) moves a piece off its listed
  // start: the pieces are then no longer the stored outline.
  const bool listed = std::all_of(pieces.begin(), pieces.end(), [&](const Piece& p) {
    const CKelCoord2D& at = site.Vertex(p.m_Kept);
    return p.m_Rec.m_x == at.m_x && p.m_Rec.m_y == at.m_y;
  });
  m_Identity = whole && pieces.size() == kept.size() && runs.size() == pieces.size() && listed;
  ToStoredEdges(kept, n, pieces);
  RecordPieces(pieces);
  if (m_Identity) {
    // Runs of one piece each, in the stored order the sites keep.
    for (int e = 0; e < n; ++e)
      m_RunPieces.push_back({e});
    ReadSides();
    return;
  }
  for (const Piece& r : runs)
    m_RunPieces.push_back(r.m_Edges);
  // The site's own data without its outline, copied once for both.
  CKelHSite header = stored;
  header.m_pt.clear();
  m_Pieces = MakeSite(header, pieces);
  m_Runs = MakeSite(header, runs);
  ReadSides();
  SpanRuns();
}

// Per stored edge, what the reading of the cleaned outline made of its
// start: dropped by the cleaning, where it starts once cleaned, and its
// scatter; pieces are filled in later.
void CKelSiteWorkOutline::RecordReading(const KeptOutline& clean, const kel_reading::SurveyReading& reading, int n)
{
  const std::vector<int>& kept = clean.m_Edges;
  m_Corner = reading.m_Corner;
  m_PieceOf.resize(static_cast<std::size_t>(n));
  m_Folded.assign(static_cast<std::size_t>(n), false);
  m_Dropped.assign(static_cast<std::size_t>(n), true);
  m_StartAt.assign(static_cast<std::size_t>(n), -1);
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const auto e = static_cast<std::size_t>(kept[k]);
    m_Dropped[e] = false;
    m_StartAt[e] = clean.m_At[k];
  }
}

// Every edge its own piece and run, found without copying a record.
void CKelSiteWorkOutline::EveryEdgeItsOwnPiece(int n)
{
  for (int e = 0; e < n; ++e) {
    m_PieceOf[static_cast<std::size_t>(e)] = e;
    m_PieceEdges.push_back({e});
    m_PieceKept.push_back(e);
    m_RunPieces.push_back({e});
  }
  m_PieceCorner = m_Corner;
  ReadSides();
}

// Per stored edge the piece it lies in and whether it is folded into it;
// per piece its edges, its record's edge and whether it starts at a corner.
void CKelSiteWorkOutline::RecordPieces(const std::vector<Piece>& pieces)
{
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    for (int e : pieces[p].m_Edges) {
      m_PieceOf[static_cast<std::size_t>(e)] = static_cast<int>(p);
      m_Folded[static_cast<std::size_t>(e)] = e != pieces[p].m_Kept;
    }
  }
  for (const Piece& p : pieces) {
    m_PieceEdges.push_back(p.m_Edges);
    m_PieceKept.push_back(p.m_Kept);
    m_PieceCorner.push_back(p.m_AtCorner);
  }
}

// The pieces grouped into the sides they draw: a long piece running on
// from the one before joins its side unless the listing's reading keeps
// the joint as a corner (m_PieceCorner).
void CKelSiteWorkOutline::ReadSides()
{
  const CKelHSite& pieces = Pieces();
  const int m = pieces.GetSize();
  m_SideOfPiece.assign(static_cast<std::size_t>(std::max(m, 0)), -1);
  if (m < 3)
    return;
  std::vector<bool> on(static_cast<std::size_t>(m), false);
  for (int q = 0; q < m; ++q)
    on[static_cast<std::size_t>(q)] = !m_PieceCorner[static_cast<std::size_t>(q)] && RunsOnAt(q);
  int first = 0;
  while (first < m && on[static_cast<std::size_t>(first)])
    ++first;
  if (first == m)
    on.assign(static_cast<std::size_t>(m), false);  // no corner all round: every piece a side
  first %= m;
  for (int s = 0; s < m; ++s) {
    const int q = (first + s) % m;
    if (s == 0 || !on[static_cast<std::size_t>(q)])
      m_Sides.push_back({q, 0, pieces.Vertex(q), {}});
    ++m_Sides.back().m_Count;
    m_SideOfPiece[static_cast<std::size_t>(q)] = static_cast<int>(m_Sides.size()) - 1;
  }
  for (std::size_t k = 0; k < m_Sides.size(); ++k)
    m_Sides[k].m_End = m_Sides[(k + 1) % m_Sides.size()].m_Beg;
}

// Piece q runs on from the piece before it as one side might: both long,
// of one kind, a road running on across their joint.
bool CKelSiteWorkOutline::RunsOnAt(int q) const
{
  const CKelHSite& pieces = Pieces();
  const auto isLong = [&](int k) { return length_2point(pieces.Vertex(k), pieces.Vertex(k + 1)) > m_Tiny; };
  const CKelSiteTable& u = pieces.Vertex(q - 1);
  const CKelSiteTable& v = pieces.Vertex(q);
  return isLong(q - 1) && isLong(q) && ((Kind(u) == 0 && Kind(v) == 0) || Continues(u, v, pieces.Vertex(q + 1)));
}

int CKelSiteWorkOutline::SideOfPiece(int p) const
{
  if (p < 0 || p >= static_cast<int>(m_SideOfPiece.size()))
    return -1;
  return m_SideOfPiece[static_cast<std::size_t>(p)];
}

// A run's edge data (start, direction, length) are those of its whole line:
// from where the side it begins starts (Sides(), so every reader of a run
// reads the side's own ends) to where the next run's does. Never those of its first piece, which a survey point 10 cm along
// and 10 mm off the frontage turns by 6 degrees, nor those of the edge
// kept after a doubled corner, which starts a hair past the corner: the
// kept edge starts where the cleaned outline starts it (CleanOutline).
void CKelSiteWorkOutline::SpanRuns()
{
  const int count = m_Runs.GetSize();
  std::vector<CKelCoord2D> start;
  for (int r = 0; r < count; ++r) {
    const std::vector<int>& edges = StoredOfPiece(PiecesOfRun(r).front());
    const auto kept = std::find_if(edges.begin(), edges.end(), [&](int e) { return !IsDropped(e); });
    // Where folded edges lie before it, or its start was put on its side,
    // the run starts at its joint (MeetAcrossFolds), as far from the edge's
    // listed start as the joint, however little: a point put on a short
    // side from a hair off it would else turn the side by that hair.
    const int at = kept != edges.end() ? m_StartAt[static_cast<std::size_t>(*kept)] : edges.front();
    const CKelSiteTable& first = m_Stored->Vertex(at);
    const int side = SideOfPiece(PiecesOfRun(r).front());
    const bool begins = side >= 0 && m_Sides[static_cast<std::size_t>(side)].m_First == PiecesOfRun(r).front();
    const CKelCoord2D joint = begins ? m_Sides[static_cast<std::size_t>(side)].m_Beg : CKelCoord2D(m_Runs.Vertex(r));
    static_cast<CKelCoord2D&>(m_Runs.m_pt[static_cast<std::size_t>(r)]) = joint;
    const bool moved = joint.m_x != first.m_x || joint.m_y != first.m_y;
    const CKelCoord2D& listed = first.m_Sphere.m_EdgePos[0];
    start.push_back(moved ? CKelCoord2D(listed.m_x + (joint.m_x - first.m_x), listed.m_y + (joint.m_y - first.m_y)) : listed);
  }
  for (int r = 0; r < count; ++r) {
    CKelHsiteSphereTable& edge = m_Runs.m_pt[static_cast<std::size_t>(r)].m_Sphere;
    edge.m_EdgePos[0] = start[static_cast<std::size_t>(r)];
    (void)CalcCosSin(start[static_cast<std::size_t>(r)], start[static_cast<std::size_t>((r + 1) % count)],
                     &edge.m_EdgeCos, &edge.m_EdgeSin, &edge.m_EdgeLen);
  }
  m_Runs.SetMaxMin();
}

// The kept edges, each from where it now starts. An edge whose start (or
// end) moved to another listed point, a back-track's tip, takes the road
// values the listing gives there, from the edge that starts (or ends) at
// that point, where it is of the same road: a tapered road's width at the
// tip is the width listed at the tip.
CKelHSite CKelSiteWorkOutline::Cleaned(const CKelHSite& stored, const KeptOutline& clean)
{
  CKelHSite out = stored;
  out.m_pt.clear();
  const std::size_t m = clean.m_Edges.size();
  for (std::size_t k = 0; k < m; ++k) {
    const int at = clean.m_At[k], end = clean.m_At[(k + 1) % m];
    CKelSiteTable v = stored.Vertex(clean.m_Edges[k]);
    static_cast<CKelCoord2D&>(v) = stored.Vertex(at);
    const CKelSiteTable& begins = stored.Vertex(at);
    if (at != clean.m_Edges[k] && RoadRunsOn(begins, v)) {
      v.m_RoadWidthBeg = begins.m_RoadWidthBeg;
      v.m_RoadHeight1 = begins.m_RoadHeight1;
    }
    const CKelSiteTable& ends = stored.Vertex(end - 1);
    if (end != stored.Next(clean.m_Edges[k]) && RoadRunsOn(v, ends)) {
      v.m_RoadWidthEnd = ends.m_RoadWidthEnd;
      v.m_RoadHeight2 = ends.m_RoadHeight2;
    }
    out.m_pt.push_back(v);
  }
  return out;
}

// The pieces were made on the outline without its repeats and spikes, whose
// edge k is stored edge kept[k]; each dropped stored edge joins the piece
// of the kept edge after it, before that edge, as it lies in the outline.
void CKelSiteWorkOutline::ToStoredEdges(const std::vector<int>& kept, int n, std::vector<Piece>& pieces)
{
  if (kept.empty())
    return;
  std::vector<std::vector<int>> withDropped(kept.size());
  std::vector<int> pending;
  const int first = kept.front();
  std::size_t at = 0;
  for (int s = 1; s <= n; ++s) {
    const int e = (first + s) % n;
    if (m_Dropped[static_cast<std::size_t>(e)]) {
      pending.push_back(e);
      continue;
    }
    at = e == first ? 0 : at + 1;
    pending.push_back(e);
    withDropped[at] = std::move(pending);
    pending.clear();
  }
  for (Piece& p : pieces) {
    std::vector<int> edges;
    for (int c : p.m_Edges)
      edges.insert(edges.end(), withDropped[static_cast<std::size_t>(c)].begin(),
                   withDropped[static_cast<std::size_t>(c)].end());
    p.m_Edges = std::move(edges);
    p.m_Kept = kept[static_cast<std::size_t>(p.m_Kept)];
  }
}

std::vector<CKelSiteWorkOutline::Piece> CKelSiteWorkOutline::EdgeByEdge(const CKelHSite& site)
{
  std::vector<Piece> out;
  out.reserve(static_cast<std::size_t>(site.GetSize()));
  for (int e = 0; e < site.GetSize(); ++e)
    out.push_back(Piece{site.Vertex(e), {e}, e});
  return out;
}

std::vector<CKelSiteWorkOutline::Piece> CKelSiteWorkOutline::OneRunEach(const std::vector<Piece>& pieces)
{
  std::vector<Piece> out;
  out.reserve(pieces.size());
  for (std::size_t p = 0; p < pieces.size(); ++p)
    out.push_back(Piece{pieces[p].m_Rec, {static_cast<int>(p)}, pieces[p].m_Kept});
  return out;
}

// A tiny edge folds into the neighbour of its own kind, or, unmarked, into
// the next edge; a marked one between edges of other kinds (a lone road
// stub) is an edge of its own. Where both neighbours would take it, it
// goes to the one whose line alone it lies on (FoldsBack): a point on an
// edge's line just before a corner then changes nothing. Pieces stay contiguous:
// an edge going back takes the edges before it that wait to go forward
// along.
// Per stored edge of the site, what folding the tiny ones makes of it.
CKelSiteWorkOutline::FoldFates CKelSiteWorkOutline::FatesOfEdges(const CKelHSite& site) const
{
  const int n = site.GetSize();
  std::vector<bool> tiny(static_cast<std::size_t>(n));
  for (int e = 0; e < n; ++e)
    tiny[static_cast<std::size_t>(e)] = length_2point(site.Vertex(e), site.Vertex(e + 1)) <= m_Tiny;
  // A dense chain's pieces stand as edges of their own: each first edge is
  // kept, the rest of its piece follows it.
  const std::vector<int> head = DenseChains(site, tiny);
  int longEdges = 0;
  for (int e = 0; e < n; ++e) {
    if (head[static_cast<std::size_t>(e)] == e)
      tiny[static_cast<std::size_t>(e)] = false;
    longEdges += tiny[static_cast<std::size_t>(e)] ? 0 : 1;
  }
  FoldFates out;
  out.m_LongEdges = longEdges;
  if (longEdges < 3)
    return out;
  auto kindOf = [&](int e) { return Kind(site.Vertex(e)); };
  const std::vector<int> longBefore = NearestLongEdges(tiny, -1);
  const std::vector<int> longAfter = NearestLongEdges(tiny, +1);
  std::vector<int>& fate = out.m_Fate;
  std::vector<bool>& mayAhead = out.m_MayAhead;
  std::vector<bool>& mayBack = out.m_MayBack;
  fate.assign(static_cast<std::size_t>(n), 0);
  mayAhead.assign(static_cast<std::size_t>(n), false);
  mayBack.assign(static_cast<std::size_t>(n), false);
  for (int e = 0; e < n; ++e) {
    if (!tiny[static_cast<std::size_t>(e)])
      continue;
    if (head[static_cast<std::size_t>(e)] >= 0) {
      fate[static_cast<std::size_t>(e)] = 3;
      continue;
    }
    const int k = kindOf(e);
    const int back = longBefore[static_cast<std::size_t>(e)];
    const int ahead = longAfter[static_cast<std::size_t>(e)];
    const int before = kindOf(back);
    const int after = kindOf(ahead);
    if (k != 0 && k != before && k != after)
      continue;
    const bool mayGoBack = k == before;
    const bool mayGoAhead = k == 0 || k == after;
    // Going back, the edge's end becomes the joint of the two pieces;
    // going forward, its start.
    const bool goBack = mayGoBack && (!mayGoAhead || FoldsBack(site, back, ahead, e));
    fate[static_cast<std::size_t>(e)] = goBack ? 1 : 2;
    mayAhead[static_cast<std::size_t>(e)] = mayGoAhead;
    mayBack[static_cast<std::size_t>(e)] = mayGoBack;
  }
  return out;
}

namespace {

// Where the walk of the folding starts: after a kept edge, so no piece
// wraps round it (fate: FoldFates::m_Fate, one edge kept at least).
int WalkStart(const std::vector<int>& fate)
{
  const int n = static_cast<int>(fate.size());
  int start = 0;
  while (fate[static_cast<std::size_t>((start + n - 1) % n)] != 0)
    start = (start + 1) % n;
  return start;
}

}  // namespace

// The walk round the outline from a kept edge, each folded edge joining
// the piece it goes to: the pieces, with the edges folded back before the
// walk met a kept edge (leading) and those still waiting to go forward at
// its end (pending).
std::vector<CKelSiteWorkOutline::Piece> CKelSiteWorkOutline::WalkFolding(const CKelHSite& site, const FoldFates& fates,
                                                                        std::vector<int>& leading,
                                                                        std::vector<int>& pending) const
{
  const int n = site.GetSize();
  const std::vector<int>& fate = fates.m_Fate;
  const std::vector<bool>& mayAhead = fates.m_MayAhead;
  auto kindOf = [&](int e) { return Kind(site.Vertex(e)); };
  std::vector<Piece> pieces;
  pieces.reserve(static_cast<std::size_t>(fates.m_LongEdges));
  const int start = WalkStart(fate);
  WaitingKinds waiting;  // the marked kinds in pending
  const auto settled = [&] {
    pending.clear();
    waiting.Clear();
  };
  for (int s = 0; s < n; ++s) {
    const int e = (start + s) % n;
    int f = fate[static_cast<std::size_t>(e)];
    if (f == 3) {
      // Before any piece only when the walk starts just after its first edge.
      (pieces.empty() ? leading : pieces.back().m_Edges).push_back(e);
      continue;
    }
    // Edges waiting to go forward lie between this one and the piece it
    // goes back to, so they go back with it: an unmarked one, or one of its
    // kind. A marked one of another kind keeps it from going back.
    const bool pastOther = waiting.OtherThan(kindOf(e));
    // Nor does a piece of another kind kept between (a tiny corner cut).
    const bool backOther = !pieces.empty() && kindOf(e) != 0 && Kind(pieces.back().m_Rec) != kindOf(e);
    // A tiny road edge with no road piece to go to, right after a kept
    // corner cut, is part of that corner (its road has no length): as an
    // edge of its own it would make the corner a corner of two roads.
    const bool cornerTakes = !pastOther && !mayAhead[static_cast<std::size_t>(e)] && !pieces.empty() &&
                             kindOf(e) == CKelSiteTable::kRoad && Kind(pieces.back().m_Rec) == CKelSiteTable::kSumikiri;
    if (f == 1 && (pastOther || backOther) && !cornerTakes)
      f = mayAhead[static_cast<std::size_t>(e)] ? 2 : 0;
    if (f == 1 && pieces.empty()) {
      leading.insert(leading.end(), pending.begin(), pending.end());
      leading.push_back(e);
      settled();
    } else if (f == 1) {
      pieces.back().m_Edges.insert(pieces.back().m_Edges.end(), pending.begin(), pending.end());
      pieces.back().m_Edges.push_back(e);
      settled();
    } else if (f != 0) {
      pending.push_back(e);
      waiting.Add(kindOf(e));
    } else {
      SettleWaiting(site, e, fates.m_MayBack, pending, leading, pieces);
      Piece p{site.Vertex(e), pending, e};
      p.m_Edges.push_back(e);
      static_cast<CKelCoord2D&>(p.m_Rec) = site.Vertex(p.m_Edges.front());
      pieces.push_back(std::move(p));
      settled();
    }
  }
  return pieces;
}

std::vector<CKelSiteWorkOutline::Piece> CKelSiteWorkOutline::FoldTinyEdges(const CKelHSite& site) const
{
  const FoldFates fates = FatesOfEdges(site);
  if (fates.m_LongEdges < 3)
    return {};
  const std::vector<int>& fate = fates.m_Fate;
  std::vector<int> leading, pending;
  std::vector<Piece> pieces = WalkFolding(site, fates, leading, pending);
  // The walk's first edges follow its last ones round the outline: edges
  // folded back there go to the last piece, unless edges folded forward lie
  // between; those go to the first piece, whose start then moves back.
  if (pending.empty()) {
    Piece& last = pieces.back();
    last.m_Edges.insert(last.m_Edges.end(), leading.begin(), leading.end());
  } else {
    pending.insert(pending.end(), leading.begin(), leading.end());
    Piece& first = pieces.front();
    first.m_Edges.insert(first.m_Edges.begin(), pending.begin(), pending.end());
    static_cast<CKelCoord2D&>(first.m_Rec) = site.Vertex(pending.front());
  }
  for (Piece& p : pieces) {
    TakeFoldedEnds(site, p);
    MarkCorner(fate, p);
  }
  for (std::size_t q = 0; q < pieces.size(); ++q)
    pieces[q].m_AtCorner = pieces[q].m_AtCorner || EndsAtCorner(pieces[(q + pieces.size() - 1) % pieces.size()]);
  MeetAcrossFolds(site, fate, pieces);
  return pieces;
}

// The sides of the pieces and where they meet. A side is a stretch of
// long pieces of one kind, a road running on across them, whose joints the
// listing's reading does not keep as corners (m_AtCorner); a joint inside a
// side is put on that line, so a point a survey put on a side, or within
// its scatter of it, is no corner for any reader. Where tiny edges were
// folded between two pieces, they meet where their sides' lines cross
// (FoldedJoint); a fold inside one side (a stub on a frontage) then lies on
// it too.
void CKelSiteWorkOutline::MeetAcrossFolds(const CKelHSite& site, const std::vector<int>& fate,
                                          std::vector<Piece>& pieces) const
{
  const std::size_t m = pieces.size();
  if (m < 3)
    return;
  const auto at = [&](std::size_t q) -> const Piece& { return pieces[q % m]; };
  const auto before = [&](std::size_t q) -> const Piece& { return pieces[(q + m - 1) % m]; };
  const auto folded = [&](int e) {
    const int f = fate[static_cast<std::size_t>(e)];
    return f == 1 || f == 2;
  };
  const auto endOf = [&](const Piece& p) { return p.m_Kept + p.m_Own; };
  const auto isLong = [&](const Piece& p) { return length_2point(site.Vertex(p.m_Kept), site.Vertex(endOf(p))) > m_Tiny; };
  // Joint q (where piece q starts): between two pieces of their own with
  // only folded edges between (foldedAt: some), both long and of one kind.
  std::vector<bool> foldedAt(m, false), onSide(m, false), direct(m, false);
  std::vector<CKelCoord2D> joints, listed;
  for (std::size_t q = 0; q < m; ++q) {
    const Piece& b = before(q);
    const Piece& a = at(q);
    std::vector<int> between(std::find(b.m_Edges.begin(), b.m_Edges.end(), b.m_Kept) + b.m_Own, b.m_Edges.end());
    between.insert(between.end(), a.m_Edges.begin(), std::find(a.m_Edges.begin(), a.m_Edges.end(), a.m_Kept));
    const bool plain = fate[static_cast<std::size_t>(b.m_Kept)] == 0 && fate[static_cast<std::size_t>(a.m_Kept)] == 0 &&
                       std::all_of(between.begin(), between.end(), folded);
    foldedAt[q] = plain && !between.empty();
    const CKelSiteTable& u = site.Vertex(b.m_Kept);
    const CKelSiteTable& v = site.Vertex(a.m_Kept);
    onSide[q] = plain && !a.m_AtCorner && isLong(b) && isLong(a) &&
                ((Kind(u) == 0 && Kind(v) == 0) || Continues(u, v, site.Vertex(endOf(a))));
    // The folds' own sides end at the folds, so that their lines are read
    // from the kept edges alone.
    direct[q] = onSide[q] && !foldedAt[q];
    joints.push_back(a.m_Rec);
    listed.push_back(site.Vertex(a.m_Kept));
  }
  // 1. The folds, where the lines of the sides through the kept edges'
  // listed starts cross.
  SideJoints sides = OnSides(direct, m);
  for (std::size_t q = 0; q < m; ++q) {
    if (!foldedAt[q])
      continue;
    std::vector<CKelCoord2D> chain;
    for (int e = endOf(before(q));; ++e) {
      chain.push_back(site.Vertex(e));
      if ((e - at(q).m_Kept) % site.GetSize() == 0)
        break;
    }
    const CKelCoord2D& b0 = listed[sides.m_Start[(q + m - 1) % m]];
    const CKelCoord2D& a1 = site.Vertex(endOf(at(sides.m_End[q])));
    joints[q] = kel_polyline::FoldedJoint(b0, a1, chain, m_Tiny);
  }
  // 2. Every joint inside a side, folds included, onto its line.
  PutOnSides(OnSides(onSide, m), joints);
  for (std::size_t q = 0; q < m; ++q)
    static_cast<CKelCoord2D&>(pieces[q].m_Rec) = joints[q];
}

// The sides of a closed polyline of m joints whose joints may lie on a side
// (on; the others end sides). No side when all may.
CKelSiteWorkOutline::SideJoints CKelSiteWorkOutline::OnSides(const std::vector<bool>& on, std::size_t m)
{
  SideJoints sides{on, std::vector<std::size_t>(m), std::vector<std::size_t>(m)};
  std::size_t first = 0;
  while (first < m && on[first])
    ++first;
  if (first == m) {
    sides.m_On.assign(m, false);
    first = 0;
  }
  for (std::size_t s = 0; s < m; ++s) {
    const std::size_t q = (first + s) % m;
    sides.m_Start[q] = sides.m_On[q] && s > 0 ? sides.m_Start[(q + m - 1) % m] : q;
  }
  for (std::size_t s = m; s-- > 0;) {
    const std::size_t q = (first + s) % m;
    const std::size_t next = (q + 1) % m;
    sides.m_End[q] = sides.m_On[next] && s + 1 < m ? sides.m_End[next] : q;
  }
  return sides;
}

// The listing's reading (kel_reading): per vertex of site, whether it is
// a vertex of the outline the survey drew. A side of it ends wherever the
// edges stop being one side of the lot (another kind, another road).
kel_reading::SurveyReading CKelSiteWorkOutline::ReadCorners(const CKelHSite& site) const
{
  const int n = site.GetSize();
  std::vector<CKelCoord2D> pts(site.m_pt.begin(), site.m_pt.end());
  std::vector<bool> fixed(static_cast<std::size_t>(n));
  for (int e = 0; e < n; ++e)
    fixed[static_cast<std::size_t>(e)] = !OneSide(site.Vertex(e - 1), site.Vertex(e));
  return kel_reading::ReadListing(pts, fixed, KelTol::SiteScatterCap * m_Tiny);
}

// Whether the listing's reading keeps a corner where piece p starts: at its
// kept edge's start or the starts of the folded edges before it. Its own
// line spans the kept edge and the dense chain's edges following it.
void CKelSiteWorkOutline::MarkCorner(const std::vector<int>& fate, Piece& p) const
{
  const auto kept = std::find(p.m_Edges.begin(), p.m_Edges.end(), p.m_Kept);
  p.m_AtCorner = std::any_of(p.m_Edges.begin(), kept + (kept != p.m_Edges.end() ? 1 : 0),
                             [&](int e) { return m_Corner[static_cast<std::size_t>(e)]; });
  p.m_Own = 1;
  for (auto it = kept; it != p.m_Edges.end() && it + 1 != p.m_Edges.end() && fate[static_cast<std::size_t>(*(it + 1))] == 3;
       ++it)
    ++p.m_Own;
}

// Whether the reading keeps a corner among the folded edges that end piece
// p (after its own line), which lie at the joint with the piece after it.
bool CKelSiteWorkOutline::EndsAtCorner(const Piece& p) const
{
  const auto kept = std::find(p.m_Edges.begin(), p.m_Edges.end(), p.m_Kept);
  if (kept == p.m_Edges.end())
    return false;
  return std::any_of(kept + p.m_Own, p.m_Edges.end(), [&](int e) { return m_Corner[static_cast<std::size_t>(e)]; });
}

// Each joint inside a side onto the line between the side's end joints.
void CKelSiteWorkOutline::PutOnSides(const SideJoints& sides, std::vector<CKelCoord2D>& joints)
{
  const std::size_t m = joints.size();
  const std::vector<CKelCoord2D> was = joints;
  for (std::size_t q = 0; q < m; ++q) {
    if (sides.m_On[q])
      joints[q] = kel_polyline::Foot(was[sides.m_Start[q]], was[(sides.m_End[q] + 1) % m], was[q]);
  }
}

// The chains of consecutive tiny edges of one kind drawing more than
// KelTol::SiteDenseTinies tiny sizes, each cut into pieces at the corners
// the listing's reading keeps: a line listed densely stays whole, an arc
// listed in fine chords keeps each chord it draws. Per edge the first edge
// of its piece, -1 outside every chain. An outline that is one chain all
// round has none.
std::vector<int> CKelSiteWorkOutline::DenseChains(const CKelHSite& site, const std::vector<bool>& tiny) const
{
  const int n = site.GetSize();
  std::vector<int> head(static_cast<std::size_t>(n), -1);
  const auto on = [&](int e) { return tiny[static_cast<std::size_t>(e % n)]; };
  // Edge e carries on the chain of the edge before it: of its kind, and of
  // its road where it is one, so a piece of a dense listing never straddles
  // the corner where two roads meet and stays with the road whose line it
  // lies on.
  const auto links = [&](int e) {
    const CKelSiteTable& before = site.Vertex((e + n - 1) % n);
    const CKelSiteTable& own = site.Vertex(e % n);
    return on(e) && on(e + n - 1) && OneSide(before, own);
  };
  int start = 0;
  while (start < n && links(start))
    ++start;
  if (start == n)
    return head;
  for (int s = 0; s < n;) {
    const int e = start + s;
    int len = 1;
    while (on(e) && s + len < n && links(e + len))
      ++len;
    s += len;
    double drawn = 0;
    for (int k = 0; k < len; ++k)
      drawn += length_2point(site.Vertex(e + k), site.Vertex(e + k + 1));
    if (!on(e) || !(drawn > KelTol::SiteDenseTinies * m_Tiny))
      continue;
    int from = 0;
    for (int k = 1; k <= len; ++k) {
      if (k < len && !m_Corner[static_cast<std::size_t>((e + k) % n)])
        continue;
      for (int j = from; j < k; ++j)
        head[static_cast<std::size_t>((e + j) % n)] = (e + from) % n;
      from = k;
    }
  }
  return head;
}

// Edges waiting to go forward meet kept edge e before the long edge they
// were going to (a tiny corner cut kept between its roads): a marked one of
// another kind than e cannot join e's piece, or a road edge would lose its
// road inside a cut. It goes back with the edges before it when the piece
// there is of its kind; else tiny road edges join a kept cut's piece, and
// others make a piece of their own, kept as that edge.
void CKelSiteWorkOutline::SettleWaiting(const CKelHSite& site, int e, const std::vector<bool>& mayBack,
                                        std::vector<int>& pending, std::vector<int>& leading,
                                        std::vector<Piece>& pieces)
{
  const int kind = Kind(site.Vertex(e));
  int last = -1;
  for (std::size_t j = 0; j < pending.size(); ++j) {
    const int k = Kind(site.Vertex(pending[j]));
    if (k != 0 && k != kind)
      last = static_cast<int>(j);
  }
  if (last < 0)
    return;
  const int edge = pending[static_cast<std::size_t>(last)];
  const bool backFits = pieces.empty() ? mayBack[static_cast<std::size_t>(edge)]
                                       : Kind(pieces.back().m_Rec) == Kind(site.Vertex(edge));
  // Tiny road edges before a kept corner cut that cannot go back are part
  // of that corner, as a road edge of their own would make it a corner of
  // two roads: they join the cut's piece, their roads of no length.
  const bool onlyRoads = std::all_of(pending.begin(), pending.begin() + last + 1, [&](int q) {
    const int k = Kind(site.Vertex(q));
    return k == 0 || k == kind || k == CKelSiteTable::kRoad;
  });
  if (!backFits && kind == CKelSiteTable::kSumikiri && onlyRoads)
    return;
  const std::vector<int> head(pending.begin(), pending.begin() + last + 1);
  pending.erase(pending.begin(), pending.begin() + last + 1);
  if (!backFits) {
    Piece own{site.Vertex(edge), head, edge};
    static_cast<CKelCoord2D&>(own.m_Rec) = site.Vertex(head.front());
    pieces.push_back(own);
  } else if (pieces.empty()) {
    leading.insert(leading.end(), head.begin(), head.end());
  } else {
    pieces.back().m_Edges.insert(pieces.back().m_Edges.end(), head.begin(), head.end());
  }
}

// A road piece that starts (or ends) with a folded road edge of the same
// road takes that edge's begin (or end) width and height: a tapered road's
// width at the piece's start is that of the edge lying there, not the kept
// edge's. The same road runs on across the joint (the widths and heights
// meet there); an edge of another road (across a bend where the width
// changes) gives nothing.
void CKelSiteWorkOutline::TakeFoldedEnds(const CKelHSite& site, Piece& p)
{
  if (!p.m_Rec.IsRoad())
    return;
  auto near = [](double a, double b) { return std::fabs(a - b) <= KelTol::SiteOnLine; };
  const auto at = std::find(p.m_Edges.begin(), p.m_Edges.end(), p.m_Kept);
  if (at == p.m_Edges.end())
    return;
  // Walks out from the kept edge while the folded road edges run on.
  double wBeg = p.m_Rec.m_RoadWidthBeg, hBeg = p.m_Rec.m_RoadHeight1;
  for (auto it = std::make_reverse_iterator(at); it != p.m_Edges.rend(); ++it) {
    const CKelSiteTable& v = site.Vertex(*it);
    if (!v.IsRoad() || !near(v.m_RoadWidthEnd, wBeg) || !near(v.m_RoadHeight2, hBeg))
      break;
    wBeg = v.m_RoadWidthBeg;
    hBeg = v.m_RoadHeight1;
  }
  double wEnd = p.m_Rec.m_RoadWidthEnd, hEnd = p.m_Rec.m_RoadHeight2;
  for (auto it = at + 1; it != p.m_Edges.end(); ++it) {
    const CKelSiteTable& v = site.Vertex(*it);
    if (!v.IsRoad() || !near(v.m_RoadWidthBeg, wEnd) || !near(v.m_RoadHeight1, hEnd))
      break;
    wEnd = v.m_RoadWidthEnd;
    hEnd = v.m_RoadHeight2;
  }
  p.m_Rec.m_RoadWidthBeg = wBeg;
  p.m_Rec.m_RoadHeight1 = hBeg;
  p.m_Rec.m_RoadWidthEnd = wEnd;
  p.m_Rec.m_RoadHeight2 = hEnd;
}


// No edge is tiny, none continues the one before and no point lies within
// the survey's on-line distance of its unmarked neighbours' line (a point
// on a side, which the pieces put on it): every edge is a piece and a run
// of its own (most clean outlines).
bool CKelSiteWorkOutline::IsPlain(const CKelHSite& site) const
{
  const int n = site.GetSize();
  if (n < 3)
    return false;
  for (int e = 0; e < n; ++e) {
    const CKelSiteTable& before = site.Vertex(e - 1);
    const CKelSiteTable& own = site.Vertex(e);
    const bool onSide = !m_Corner[static_cast<std::size_t>(e)];
    if (!(length_2point(own, site.Vertex(e + 1)) > m_Tiny) || Continues(before, own, site.Vertex(e + 1)) || onSide)
      return false;
  }
  return true;
}

// Walks the pieces once round from one that does not continue its
// predecessor, so a frontage across the outline's first vertex is met whole.
// A piece joins the run before it where it runs on from it (a neighbour
// after a neighbour, a road running on, a cut after a cut) and the
// listing's reading keeps no corner where it starts, so each run takes its
// direction from its own side (an arc's chords included, at any count).
std::vector<CKelSiteWorkOutline::Piece> CKelSiteWorkOutline::JoinRuns(const std::vector<Piece>& pieces) const
{
  const std::size_t n = pieces.size();
  auto rec = [&](std::size_t k) -> const CKelSiteTable& { return pieces[k % n].m_Rec; };
  const auto joins = [&](std::size_t k) {
    return (Kind(rec(k + n - 1)) == 0 && Kind(rec(k)) == 0) || Continues(rec(k + n - 1), rec(k), rec(k + 1));
  };
  std::size_t start = 0;
  while (start < n && joins(start))
    ++start;
  if (start == n) {
    // A lot of neighbours alone starts where its pieces do not run on.
    start = 0;
    while (start < n && !pieces[start].m_AtCorner)
      ++start;
  }
  if (start == n)
    return OneRunEach(pieces);
  // Room for every piece at once: a densely listed outline's records take
  // megabytes, and each regrowth would copy them all.
  std::vector<Piece> out;
  out.reserve(n);
  for (std::size_t s = 0; s < n; ++s) {
    const std::size_t k = (start + s) % n;
    if (s == 0 || !joins(k) || pieces[k].m_AtCorner) {
      out.push_back(Piece{pieces[k].m_Rec, {static_cast<int>(k)}, pieces[k].m_Kept, 1, pieces[k].m_AtCorner});
      continue;
    }
    Piece& run = out.back();
    run.m_Rec.m_RoadWidthEnd = pieces[k].m_Rec.m_RoadWidthEnd;
    run.m_Rec.m_RoadHeight2 = pieces[k].m_Rec.m_RoadHeight2;
    run.m_Edges.push_back(static_cast<int>(k));
  }
  return out;
}

CKelHSite CKelSiteWorkOutline::MakeSite(const CKelHSite& site, const std::vector<Piece>& pieces)
{
  CKelHSite out = site;
  out.m_pt.clear();
  out.m_pt.reserve(pieces.size());
  for (const Piece& p : pieces)
    out.m_pt.push_back(p.m_Rec);
  out.SetMaxMin();
  return out;
}

int CKelSiteWorkOutline::PieceOf(int i) const
{
  if (i < 0 || i >= static_cast<int>(m_PieceOf.size()))
    return -1;
  return m_PieceOf[static_cast<std::size_t>(i)];
}

bool CKelSiteWorkOutline::IsDropped(int i) const
{
  return i >= 0 && i < static_cast<int>(m_Dropped.size()) && m_Dropped[static_cast<std::size_t>(i)];
}

bool CKelSiteWorkOutline::IsFolded(int i) const
{
  return i >= 0 && i < static_cast<int>(m_Folded.size()) && m_Folded[static_cast<std::size_t>(i)];
}

const std::vector<int>& CKelSiteWorkOutline::StoredOfPiece(int p) const
{
  return m_PieceEdges[static_cast<std::size_t>(p)];
}

int CKelSiteWorkOutline::KeptOfPiece(int p) const { return m_PieceKept[static_cast<std::size_t>(p)]; }

const std::vector<int>& CKelSiteWorkOutline::PiecesOfRun(int r) const
{
  return m_RunPieces[static_cast<std::size_t>(r)];
}

int CKelSiteWorkOutline::FirstOfRun(int r) const
{
  return StoredOfPiece(PiecesOfRun(r).front()).front();
}
