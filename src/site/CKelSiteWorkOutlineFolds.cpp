// The pieces of the work outline: tiny edges folded into their neighbours,
// dense chains cut at the reading's corners, and the joints put on the
// sides they lie on (CKelSiteWorkOutline.h).
#include "CKelSiteWorkOutline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "KelGeometry.h"
#include "KelPolyline.h"
#include "KelTolerance.h"

namespace {

using kel_polyline::OffLine;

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

}  // namespace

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
// folded between two pieces, they meet at the one folded point the reading
// keeps as a corner: the reading decided where the outline turns, and a
// fold that holds the turn must not move it to a survey point beside it.
// Elsewhere (no such point, or a notch of several) they meet where their
// sides' lines cross (FoldedJoint); a fold inside one side (a stub on a
// frontage) then lies on it too.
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
  // 1. The folds: at the one listed point of the fold the reading keeps
  // as a corner, else where the lines of the sides through the kept
  // edges' listed starts cross.
  SideJoints sides = OnSides(direct, m);
  for (std::size_t q = 0; q < m; ++q) {
    if (foldedAt[q])
      joints[q] = FoldJoint(site, endOf(before(q)), at(q).m_Kept, listed[sides.m_Start[(q + m - 1) % m]],
                            site.Vertex(endOf(at(sides.m_End[q]))));
  }
  // 2. Every joint inside a side, folds included, onto its line.
  PutOnSides(OnSides(onSide, m), joints);
  for (std::size_t q = 0; q < m; ++q)
    static_cast<CKelCoord2D&>(pieces[q].m_Rec) = joints[q];
}

// Where the pieces meet across the folded points from (the end of the
// piece before) to to (the start of the kept edge after), the sides running
// from b0 and on to a1: at the one folded point the reading keeps as a
// corner, else where FoldedJoint puts it.
CKelCoord2D CKelSiteWorkOutline::FoldJoint(const CKelHSite& site, int from, int to, const CKelCoord2D& b0,
                                           const CKelCoord2D& a1) const
{
  const int n = site.GetSize();
  std::vector<CKelCoord2D> chain;
  int corners = 0, corner = -1;
  for (int e = from;; ++e) {
    chain.push_back(site.Vertex(e));
    if (m_Corner[static_cast<std::size_t>(e % n)]) {
      ++corners;
      corner = e;
    }
    if ((e - to) % n == 0)
      break;
  }
  if (corners == 1)
    return site.Vertex(corner);
  return kel_polyline::FoldedJoint(b0, a1, chain, m_Tiny);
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
// listed in fine chords keeps each chord it draws. In a shorter chain only
// the stretches that draw an edge of the reading longer than the tiny size
// (ReadsOneEdge) are pieces; the rest fold. Per edge the first edge of its
// piece, -1 outside every chain. An outline that is one chain all round has
// none.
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
  // A stretch shorter than the on-line distance lies within it of every
  // line through its start: it holds no direction a reader could take as a
  // frontage's (a point listed again a few micrometres away on a densely
  // listed arc), so it folds as a tiny edge does.
  const auto draws = [&](int a, int b) { return length_2point(site.Vertex(a), site.Vertex(b)) > KelTol::SiteOnLine; };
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
    if (!on(e))
      continue;
    double drawn = 0;
    for (int k = 0; k < len; ++k)
      drawn += length_2point(site.Vertex(e + k), site.Vertex(e + k + 1));
    const bool dense = drawn > KelTol::SiteDenseTinies * m_Tiny;
    int from = 0;
    for (int k = 1; k <= len; ++k) {
      if (k < len && !m_Corner[static_cast<std::size_t>((e + k) % n)])
        continue;
      if ((dense && draws(e + from, e + k)) || ReadsOneEdge(site, e + from, e + k)) {
        for (int j = from; j < k; ++j)
          head[static_cast<std::size_t>((e + j) % n)] = (e + from) % n;
      }
      from = k;
    }
  }
  return head;
}

// Whether the listed points a to b of a chain of tiny edges draw an edge
// of the reading longer than the tiny size: both corners the reading
// keeps, every point between put on the line by it. Listed without those
// points it would be one edge, kept as it stands; an arc's chord split by
// a survey point stays that chord. Where the kind or the road changes at
// an end, the outline must turn there: the chain's other end lies off the
// line the outline runs on beyond that end (to the first point farther
// than the tiny size) by more than the scatter the corner was read with
// and the survey's on-line distance (as FoldedJoint takes a stub for a
// point on a side). A chain running straight on, its end surveyed a
// fraction of a millimetre off, is a marked stub (a road's last
// centimetres marked as the next one's) and folds.
bool CKelSiteWorkOutline::ReadsOneEdge(const CKelHSite& site, int a, int b) const
{
  const int n = site.GetSize();
  const auto turnsAt = [&](int v, int step, int other) {
    int u = (v + step + n) % n;
    for (int k = 1; k < n && length_2point(site.Vertex(u), site.Vertex(v)) <= m_Tiny; ++k)
      u = (u + step + n) % n;
    return OffLine(site.Vertex(u), site.Vertex(v), site.Vertex(other)) >
           std::max(m_CornerScatter[static_cast<std::size_t>(v)], KelTol::SiteOnLine);
  };
  const auto corner = [&](int v, int step, int other) {
    return m_Corner[static_cast<std::size_t>(v)] && (OneSide(site.Vertex(v - 1), site.Vertex(v)) || turnsAt(v, step, other));
  };
  return corner(a % n, -1, b % n) && corner(b % n, 1, a % n) && length_2point(site.Vertex(a), site.Vertex(b)) > m_Tiny;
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
