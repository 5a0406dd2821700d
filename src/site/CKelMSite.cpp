#include "CKelMSite.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "CKelArchiveCore.h"
#include "CKelHSite.h"
#include "CKelSiteWorkOutline.h"
#include "KelEdge.h"
#include "KelGeometry.h"
#include "KelLineFrame.h"
#include "KelList.h"
#include "KelOrient.h"
#include "KelOutlineClean.h"
#include "KelTolerance.h"
#include "KelVertexTree.h"

namespace {

std::size_t WrapIndex(int i, std::size_t n) { return static_cast<std::size_t>(((i % static_cast<int>(n)) + static_cast<int>(n)) % static_cast<int>(n)); }

}  // namespace

// --- Setting the outline ---------------------------------------------------------------

int CKelMSite::default_minashi_data(const CKelHSite& site)
{
  m_pt.clear();
  m_ChkLine1.clear();
  m_ChkLine2.clear();
  if (site.m_pt.empty())
    return 0;
  for (const CKelSiteTable& v : site.m_pt)
    m_pt.emplace_back(v.m_x, v.m_y);
  SetMaxMin();
  SetArea();
  return 1;
}

int CKelMSite::create_auto_line1(const CKelHSite& site, int i, CXYtemp2* line)
{
  const std::size_t n = site.m_pt.size();
  const CKelSiteTable& v = site.m_pt[WrapIndex(i, n)];
  const CKelCoord2D& next = site.m_pt[WrapIndex(static_cast<int>(WrapIndex(i, n)) + 1, n)];
  if (v.IsSumikiri())
    return kCornerCut;
  if (!v.IsRoad())
    return kNoLine;
  const double w1 = v.m_RoadWidthBeg;
  const double w2 = v.m_RoadWidthEnd;
  auto atLeast = [](double w) { return w >= kWideRoad - kWidthBand; };
  auto atMost = [](double w) { return w <= kWideRoad + kWidthBand; };
  if (atLeast(w1) && atLeast(w2)) {
    const CRoadLineParam far = v.GetRoadLineParam(true, next);
    const double dx = -kFarSideInset * far.m_Sin;
    const double dy = kFarSideInset * far.m_Cos;
    *line = CXYtemp2(CKelCoord2D(far.m_Beg.m_x + dx, far.m_Beg.m_y + dy),
                     CKelCoord2D(far.m_End.m_x + dx, far.m_End.m_y + dy));
    return kLine;
  }
  // Both at most 10 m: the complement of the wide case for every edge
  // SiteMAutoSet leaves (it splits widths straddling 10 m first).
  if (atMost(w1) && atMost(w2)) {
    const CRoadLineParam centre = v.GetRoadCenterLine(true, next);
    *line = CXYtemp2(centre.m_Beg, centre.m_End);
    return kLine;
  }
  return kNoLine;
}

// Deemed lines meet where they cross on either one, not only ahead of the
// first's start and short of the second's end: a stretch shorter than what
// a bend towards the roads cuts off its line is swallowed by its neighbour's
// (the loop left goes with the others), not joined end to start across it.
bool CKelMSite::cross_auto_lines(const CXYtemp2& a, const CXYtemp2& b, CKelCoord2D* x)
{
  int parallel = 0;
  const std::vector<CKelCoord2D> xs = cross_line0(a.m_a, a.m_b, b.m_a, b.m_b, &parallel);
  if (!xs.empty()) {
    const KelLineFrame fa(a.m_a, a.m_b);
    const KelLineFrame fb(b.m_a, b.m_b);
    const double sa = fa.Along(xs[0]), sb = fb.Along(xs[0]);
    if ((sa > 0 && sb < fb.Length()) || (sa >= 0 && sa <= fa.Length()) || (sb >= 0 && sb <= fb.Length())) {
      *x = xs[0];
      return true;
    }
    return false;
  }
  if (parallel == 0)
    return false;
  if (check_point(a.m_b, b.m_a)) {
    *x = a.m_b;
    return true;
  }
  if (check_point(a.m_a, b.m_b)) {
    *x = a.m_a;
    return true;
  }
  return false;
}

namespace {

// A stretch of the outline that one deemed line follows: the pieces of
// one run of the surveyed outline (CKelSiteWorkOutline) on one side of
// 10 m. Its line is the run's: a piece joint inside a run is no corner of
// the listing's reading, and a run's widths run on across its joints, so
// its pieces draw one line, and where stretches meet is decided on the
// stretches' lines, as the roads' corners are decided on the runs.
struct Stretch {
  int m_Result = CKelMSite::kNoLine;  // of create_auto_line1
  CKelCoord2D m_Vertex;               // the site vertex it starts at
  CXYtemp2 m_Line;                    // the line of the whole stretch
};

constexpr int kNoLine = CKelMSite::kNoLine;
constexpr int kLine = CKelMSite::kLine;
constexpr int kCornerCut = CKelMSite::kCornerCut;

// Step 2 of SiteMAutoSet: splits road edges whose widths straddle 10 m;
// each new vertex copies the tag of the vertex it splits off. An end
// within the width band of 10 m counts as both sides of it already: split
// there, a survey piece of a tapering road ending at 10 m up to round-off
// would leave a piece of no length, whose line has no direction.
void SplitWideningRoads(CKelHSite& site, std::vector<int>& tags)
{
  constexpr double wide = CKelMSite::kWideRoad;
  constexpr double band = CKelMSite::kWidthBand;
  for (std::size_t i = 0; i < site.m_pt.size(); ++i) {
    CKelSiteTable& v = site.m_pt[i];
    if ((v.COND & (CKelSiteTable::kRoad | CKelSiteTable::kSumikiri)) != CKelSiteTable::kRoad)
      continue;
    const double w1 = v.m_RoadWidthBeg;
    const double w2 = v.m_RoadWidthEnd;
    if (!((w1 > wide + band && w2 < wide - band) || (w1 < wide - band && w2 > wide + band)))
      continue;
    const CKelCoord2D& next = site.m_pt[(i + 1) % site.m_pt.size()];
    const double t = (wide - w1) / (w2 - w1);
    CKelSiteTable split(v.GetCoord(next, t));
    split.COND = v.COND;
    split.m_RoadWidthBeg = wide;
    split.m_RoadWidthEnd = w2;
    v.m_RoadWidthEnd = wide;
    site.m_pt.insert(site.m_pt.begin() + static_cast<long>(i) + 1, split);
    tags.insert(tags.begin() + static_cast<long>(i) + 1, tags[i]);
    ++i;  // the new vertex's edge is split already
  }
}

bool IsWide(const CKelSiteTable& v)
{
  auto atLeast = [](double w) { return w >= CKelMSite::kWideRoad - CKelMSite::kWidthBand; };
  return v.IsRoad() && atLeast(v.m_RoadWidthBeg) && atLeast(v.m_RoadWidthEnd);
}

// The run of each piece of the work outline.
std::vector<int> RunOfPiece(const CKelSiteWorkOutline& work)
{
  std::vector<int> runOf(work.Pieces().m_pt.size(), 0);
  for (int r = 0; r < work.Runs().GetSize(); ++r) {
    for (int p : work.PiecesOfRun(r))
      runOf[static_cast<std::size_t>(p)] = r;
  }
  return runOf;
}

// The stretch of one group of consecutive pieces; record is the group as
// one edge (the first piece's record with the last one's end values).
Stretch MakeStretch(const CKelHSite& groups, int g)
{
  Stretch st;
  st.m_Vertex = groups.m_pt[static_cast<std::size_t>(g)];
  st.m_Result = CKelMSite::create_auto_line1(groups, g, &st.m_Line);
  return st;
}

// The pieces, split at 10 m, grouped by run and by kind of line; the
// grouping starts where a stretch starts, so none wraps round the outline.
std::vector<Stretch> Stretches(const CKelHSite& stored)
{
  const CKelSiteWorkOutline work(stored);
  CKelHSite pieces = work.Pieces();
  std::vector<int> runOf = RunOfPiece(work);
  SplitWideningRoads(pieces, runOf);
  const int n = pieces.GetSize();
  std::vector<int> result(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    CXYtemp2 line;
    result[static_cast<std::size_t>(k)] = CKelMSite::create_auto_line1(pieces, k, &line);
  }
  auto startsStretch = [&](int k) {
    const auto a = static_cast<std::size_t>((k + n - 1) % n), b = static_cast<std::size_t>(k);
    return runOf[a] != runOf[b] || result[a] != result[b] || IsWide(pieces.m_pt[a]) != IsWide(pieces.m_pt[b]);
  };
  int first = 0;
  while (first < n && !startsStretch(first))
    ++first;
  first = first == n ? 0 : first;
  CKelHSite groups = pieces;
  groups.m_pt.clear();
  for (int s = 0; s < n; ++s) {
    const int k = (first + s) % n;
    const CKelSiteTable& v = pieces.m_pt[static_cast<std::size_t>(k)];
    if (s == 0 || startsStretch(k))
      groups.m_pt.push_back(v);
    groups.m_pt.back().m_RoadWidthEnd = v.m_RoadWidthEnd;
    groups.m_pt.back().m_RoadHeight2 = v.m_RoadHeight2;
  }
  std::vector<Stretch> out;
  for (int g = 0; g < groups.GetSize(); ++g)
    out.push_back(MakeStretch(groups, g));
  return out;
}

// What the walk over the stretches adds to the outline, in order.
enum class Add { Vertex, Start, End, Meet };
struct Step {
  Add m_Add;
  int m_A = 0;      // the stretch (the first one of a meeting)
  CKelCoord2D m_X;  // the vertex, or where the meeting lines cross
};

// Step 3: walks the stretches, keeping vertices of those without a deemed
// line and joining consecutive deemed lines at their crossings; the lines
// compared are the stretches' own.
std::vector<Step> WalkStretches(const std::vector<Stretch>& st)
{
  const int n = static_cast<int>(st.size());
  std::vector<Step> steps;
  int prev = st.back().m_Result;
  bool have = prev == kLine;
  int remembered = n - 1;
  const bool lastIsCut = prev == kCornerCut;
  bool haveFirst = false;
  int first = 0;
  auto remember = [&](int g) {
    if (lastIsCut && !have) {
      first = g;
      haveFirst = true;
    }
    remembered = g;
    have = true;
  };
  auto join = [&](int a, int b) {
    CKelCoord2D x;
    if (CKelMSite::cross_auto_lines(st[static_cast<std::size_t>(a)].m_Line, st[static_cast<std::size_t>(b)].m_Line, &x)) {
      steps.push_back({Add::Meet, a, x});
    } else {
      steps.push_back({Add::End, a, {}});
      steps.push_back({Add::Start, b, {}});
    }
  };
  for (int g = 0; g < n; ++g) {
    const int r = st[static_cast<std::size_t>(g)].m_Result;
    // A cut that follows an edge without a line (a tiny road edge folded
    // into the cut leaves it there) is a vertex: the road after it starts
    // its own line.
    if (r == kCornerCut && prev == kNoLine) {
      steps.push_back({Add::Vertex, g, st[static_cast<std::size_t>(g)].m_Vertex});
      continue;
    }
    if (r == kCornerCut) {
      prev = kCornerCut;
      continue;
    }
    if (prev == kNoLine) {
      steps.push_back({Add::Vertex, g, st[static_cast<std::size_t>(g)].m_Vertex});
      if (r == kLine) {
        steps.push_back({Add::Start, g, {}});
        remember(g);
      }
    } else if (!have) {
      if (r == kLine)
        remember(g);
    } else if (r == kLine) {
      join(remembered, g);
      remember(g);
    } else {
      steps.push_back({Add::End, remembered, {}});
      steps.push_back({Add::Vertex, g, st[static_cast<std::size_t>(g)].m_Vertex});
    }
    prev = r;
  }
  if (lastIsCut && have && haveFirst)
    join(remembered, first);
  return steps;
}

// The points of the walk's steps: where a stretch's line starts or ends
// on its own, where two lines meet, and the vertices between.
std::vector<CKelCoord2D> LayOut(const std::vector<Stretch>& st, const std::vector<Step>& steps)
{
  std::vector<CKelCoord2D> out;
  for (const Step& s : steps) {
    const Stretch& a = st[static_cast<std::size_t>(s.m_A)];
    switch (s.m_Add) {
      case Add::Vertex:
      case Add::Meet: out.push_back(s.m_X); break;
      case Add::Start: out.push_back(a.m_Line.m_a); break;
      case Add::End: out.push_back(a.m_Line.m_b); break;
    }
  }
  return out;
}

// The outline without a stroke out and straight back along itself: a
// deemed line ending where the next one starts on it (a tapered road's far
// side at a bend) encloses nothing there, and no site has such a stroke.
std::vector<CKelCoord2D> WithoutStrokes(const std::vector<CKelCoord2D>& pts)
{
  std::vector<CKelCoord2D> kept;
  for (int k : CleanOutline(pts, std::numeric_limits<double>::infinity(), false).m_At)
    kept.push_back(pts[static_cast<std::size_t>(k)]);
  return kept;
}

}  // namespace

int CKelMSite::SiteMAutoSet(const CKelHSite& stored)
{
  if (stored.m_Road.empty() || stored.m_pt.empty())
    return 0;
  // The outline as the roads see it: a survey's tiny pieces folded away (a
  // road piece of a doubled point or a notch's side would add a block of
  // road), and the lines those of the runs, meeting where the runs meet:
  // a point the listing's reading put on a frontage's line moves no
  // crossing, and a bend it kept (a frontage bent by 0.005 degrees) stays.
  const std::vector<Stretch> stretches = Stretches(stored);
  const std::vector<Step> steps = WalkStretches(stretches);
  CKelAreaCoord2D outline;
  outline.m_pt = WithoutStrokes(LayOut(stretches, steps));
  // One part per pinch: lines from a side surveyed every few centimetres
  // may cross themselves at several places, and a part kept at the first
  // one still pinches at the others (a lobe the rest already covers).
  if (CheckCrossLine(outline)) {
    for (std::size_t before = outline.m_pt.size() + 1; outline.m_pt.size() < before;) {
      before = outline.m_pt.size();
      DeleteReveseArea(outline);
    }
  }
  m_pt.clear();
  if (outline.m_pt.size() > 2) {
    for (const CKelCoord2D& p : outline.m_pt) {
      if (m_pt.empty() || !(m_pt.back() == p))
        m_pt.push_back(p);
    }
    // Across the ring's close too: the crossing search took the last point
    // and the first for one and passed the edges either side of them.
    while (m_pt.size() > 1 && m_pt.back() == m_pt.front())
      m_pt.pop_back();
    SetMaxMin();
    SetArea();
  }
  return static_cast<int>(outline.m_pt.size());
}

// --- Self-crossings ----------------------------------------------------------------------

namespace {

// Whether edge p -> q of an outline meets the segment from a to b: not an
// edge that starts at b or ends at a, or the segment itself. Decided by
// exact signs, so that a vertex lying on another edge (deemed lines on a
// grid of whole metres) meets it whichever way round the outline is
// listed, not as the round-off of an offset falls; the same answer with
// the two taken the other way round.
bool Meets(const CKelCoord2D& a, const CKelCoord2D& b, const CKelCoord2D& p, const CKelCoord2D& q)
{
  if (p == b || q == a || (p == a && q == b))
    return false;
  const int sideA = kel_orient::Orient(p, q, a);
  return kel_orient::Orient(a, b, p) != kel_orient::Orient(a, b, q) &&
         (sideA == 0 || sideA != kel_orient::Orient(p, q, b));
}

// Where edge p -> q crosses the line of a -> b (frame f), as a position
// along it; within [0, L] where they meet.
double CrossingAlong(const KelLineFrame& f, const CKelCoord2D& p, const CKelCoord2D& q)
{
  const double sp = f.Along(p);
  const double sq = f.Along(q);
  const double vp = f.Across(p);
  const double vq = f.Across(q);
  const double s = vp == vq ? sp : sp + (0 - vp) * (sq - sp) / (vq - vp);
  return std::clamp(s, 0.0, f.Length());
}

bool Before(const CKelCoord2D& u, const CKelCoord2D& v) { return std::tie(u.m_x, u.m_y) < std::tie(v.m_x, v.m_y); }

// The point where two meeting segments cross, worked out from the pair
// taken in one order whichever way the outline runs and wherever its
// listing starts, so that both edges, and every listing, get the very same
// point.
CKelCoord2D CrossingPoint(CKelCoord2D a, CKelCoord2D b, CKelCoord2D p, CKelCoord2D q)
{
  if (Before(b, a))
    std::swap(a, b);
  if (Before(q, p))
    std::swap(p, q);
  if (Before(p, a) || (!Before(a, p) && Before(q, b))) {
    std::swap(a, p);
    std::swap(b, q);
  }
  const KelLineFrame f(a, b);
  return f.At(CrossingAlong(f, p, q));
}

// No edge inside the box can meet the segment of frame f: the box lies
// wholly to one side of its line, before its start or past its end, by more
// than the round-off of the frame's measures (of the box's size about the
// segment's start), so that the exact signs cannot find an edge inside it
// meeting the segment. A box without finite bounds is never clear.
bool ClearOfSegment(const KelLineFrame& f, const KelBox& box)
{
  const KelBoxCorners k(box, f.Origin());
  const double need = 64 * std::numeric_limits<double>::epsilon() * (k.reach + f.Length());
  if (!(need < std::numeric_limits<double>::infinity()))
    return false;
  return k.All([&](double dx, double dy) { return f.Across(dx, dy) > need; }) ||
         k.All([&](double dx, double dy) { return f.Across(dx, dy) < -need; }) ||
         k.All([&](double dx, double dy) { return f.Along(dx, dy) < -need; }) ||
         k.All([&](double dx, double dy) { return f.Along(dx, dy) > f.Length() + need; });
}

// A crossing on an edge: how far along it (in units of its length
// squared) and where.
struct OnEdge {
  double m_Along;
  CKelCoord2D m_At;
};

double AlongEdge(const CKelCoord2D& a, const CKelCoord2D& b, const CKelCoord2D& x)
{
  return (x.m_x - a.m_x) * (b.m_x - a.m_x) + (x.m_y - a.m_y) * (b.m_y - a.m_y);
}

// Every pair of edges that meet, found once (a box tree over the outline
// asked for the edges after each edge that meet it), their crossing filed
// on both edges.
std::vector<std::vector<OnEdge>> CrossingsOnEdges(const std::vector<CKelCoord2D>& pts)
{
  const std::size_t n = pts.size();
  std::vector<std::vector<OnEdge>> on(n);
  const KelVertexTree tree(pts);
  for (std::size_t i = 0; i < n; ++i) {
    const CKelCoord2D& a = pts[i];
    const CKelCoord2D& b = pts[(i + 1) % n];
    const KelLineFrame f(a, b);
    tree.FindEdge(static_cast<int>(i) + 1, static_cast<int>(n), [&f](const KelBox& box) { return ClearOfSegment(f, box); },
                  [&](int e) {
                    const auto k = static_cast<std::size_t>(e);
                    const CKelCoord2D& p = pts[k];
                    const CKelCoord2D& q = pts[(k + 1) % n];
                    if (Meets(a, b, p, q)) {
                      const CKelCoord2D x = CrossingPoint(a, b, p, q);
                      on[i].push_back({AlongEdge(a, b, x), x});
                      on[k].push_back({AlongEdge(p, q, x), x});
                    }
                    return false;
                  });
  }
  return on;
}

}  // namespace

bool CKelMSite::CheckCrossLine(const CKelAreaCoord2D& poly, const CKelCoord2D& a, const CKelCoord2D& b, int* from,
                               int* to, CKelCoord2D* x)
{
  const KelLineFrame f(a, b);
  const std::size_t n = poly.m_pt.size();
  for (std::size_t k = 0; k < n; ++k) {
    const CKelCoord2D& p = poly.m_pt[k];
    const CKelCoord2D& q = poly.m_pt[(k + 1) % n];
    if (!Meets(a, b, p, q))
      continue;
    *x = f.At(CrossingAlong(f, p, q));
    *from = static_cast<int>(k);
    *to = static_cast<int>((k + 1) % n);
    return true;
  }
  return false;
}

// Every crossing of two edges goes into both, in order along each: the
// crossings of every pair of edges are found first, on the edges as
// listed, and put in after. Put in edge by edge instead, each at the first
// edge it meets, an edge meeting several (the deemed lines of an arc's
// chords turned back on themselves, the arc tighter than the road's reach)
// would keep crossing the others, and which crossings went in, so which
// part is kept, would depend on where the outline's listing starts. A
// crossing at an edge's end (to the point equality) goes into the other
// edge only.
bool CKelMSite::CheckCrossLine(CKelAreaCoord2D& poly)
{
  const std::size_t n = poly.m_pt.size();
  std::vector<std::vector<OnEdge>> on = CrossingsOnEdges(poly.m_pt);
  std::vector<CKelCoord2D> out;
  bool inserted = false;
  for (std::size_t i = 0; i < n; ++i) {
    const CKelCoord2D& end = poly.m_pt[(i + 1) % n];
    out.push_back(poly.m_pt[i]);
    std::sort(on[i].begin(), on[i].end(), [](const OnEdge& u, const OnEdge& v) { return u.m_Along < v.m_Along; });
    for (const OnEdge& x : on[i]) {
      if (!(x.m_At == out.back()) && !(x.m_At == end)) {
        out.push_back(x.m_At);
        inserted = true;
      }
    }
  }
  if (inserted)
    poly.m_pt = std::move(out);
  return inserted;
}

namespace {

// A part of a pinched outline: its points, and its area taken about the
// pinch (so that coordinates far from the origin keep their digits) with
// the sum of its shoelace terms' sizes, the scale of its round-off.
// m_Drop/m_DropCount: the points of the whole left out of it, as a run
// from m_Drop around the ring.
struct Part {
  std::vector<CKelCoord2D> m_Pts;
  double m_Area = 0;
  double m_Terms = 0;
  std::size_t m_Drop = 0;
  std::size_t m_DropCount = 0;
};

Part PartOf(std::vector<CKelCoord2D> pts, std::size_t drop = 0, std::size_t dropCount = 0)
{
  Part part{std::move(pts), 0, 0, drop, dropCount};
  const CKelCoord2D& o = part.m_Pts.front();
  for (std::size_t k = 1; k + 1 < part.m_Pts.size(); ++k) {
    const CKelCoord2D& a = part.m_Pts[k];
    const CKelCoord2D& b = part.m_Pts[k + 1];
    const double term = (a.m_x - o.m_x) * (b.m_y - o.m_y) - (b.m_x - o.m_x) * (a.m_y - o.m_y);
    part.m_Area += term / 2;
    part.m_Terms += std::fabs(term) / 2;
  }
  return part;
}

// The pinches of pts (points listed twice, i < j), in the order of i then
// j. Found among points sorted by x, each against those less than the
// equality's reach farther on: a deemed outline of a densely listed arc
// has tens of thousands of points and hardly a pinch, and comparing every
// pair of them took minutes.
std::vector<std::pair<std::size_t, std::size_t>> Pinches(const std::vector<CKelCoord2D>& pts)
{
  std::vector<std::size_t> byX(pts.size());
  for (std::size_t k = 0; k < byX.size(); ++k)
    byX[k] = k;
  // A coordinate that is no number equals nothing: last, past every window.
  std::sort(byX.begin(), byX.end(), [&](std::size_t a, std::size_t b) {
    const double x = pts[a].m_x, y = pts[b].m_x;
    return std::isnan(y) ? !std::isnan(x) : x < y;
  });
  std::vector<std::pair<std::size_t, std::size_t>> out;
  for (std::size_t s = 0; s < byX.size(); ++s) {
    for (std::size_t t = s + 1; t < byX.size() && pts[byX[t]].m_x - pts[byX[s]].m_x <= KelTol::PointEqual; ++t) {
      if (pts[byX[s]] == pts[byX[t]])
        out.emplace_back(std::min(byX[s], byX[t]), std::max(byX[s], byX[t]));
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The parts of every pinch (a point listed twice) that enclose ground.
std::vector<Part> PartsAtPinches(const std::vector<CKelCoord2D>& pts)
{
  std::vector<Part> parts;
  const std::size_t n = pts.size();
  for (const auto& [i, j] : Pinches(pts)) {
    std::vector<CKelCoord2D> rest(pts.begin() + static_cast<long>(j), pts.end());
    rest.insert(rest.end(), pts.begin(), pts.begin() + static_cast<long>(i));
    for (Part part : {PartOf({pts.begin() + static_cast<long>(i), pts.begin() + static_cast<long>(j)}, j, n - (j - i)),
                      PartOf(std::move(rest), i, j - i)}) {
      if (part.m_Area > 0)
        parts.push_back(std::move(part));
    }
  }
  return parts;
}

// Two parts of one area, to round-off.
bool OfOneSize(const Part& a, const Part& b)
{
  return std::fabs(a.m_Area - b.m_Area) <= KelTol::ShoelaceRound * (a.m_Terms + b.m_Terms);
}

// The parts that tie for the largest (to round-off).
std::vector<const Part*> Largest(const std::vector<Part>& parts)
{
  const Part* best = nullptr;
  for (const Part& part : parts) {
    if (best == nullptr || part.m_Area > best->m_Area)
      best = &part;
  }
  std::vector<const Part*> tied;
  for (const Part& part : parts) {
    if (OfOneSize(*best, part))
      tied.push_back(&part);
  }
  return tied;
}

// Whether two outlines are one, listed from other starts.
bool SameRing(const std::vector<CKelCoord2D>& a, const std::vector<CKelCoord2D>& b)
{
  const std::size_t n = a.size();
  if (b.size() != n)
    return false;
  for (std::size_t s = 0; s < n; ++s) {
    std::size_t k = 0;
    while (k < n && a[k].m_x == b[(s + k) % n].m_x && a[k].m_y == b[(s + k) % n].m_y)
      ++k;
    if (k == n)
      return true;
  }
  return n == 0;
}

// How far point k of a ring of n points lies on from where the run that
// part p leaves out begins.
std::size_t Along(const Part& p, std::size_t k, std::size_t n) { return (k + n - p.m_Drop) % n; }

// Whether the run p leaves out holds the whole run q does.
bool Holds(const Part& p, const Part& q, std::size_t n) { return Along(p, q.m_Drop, n) + q.m_DropCount <= p.m_DropCount; }

// Whether the runs p and q leave out share a point.
bool Meet(const Part& p, const Part& q, std::size_t n)
{
  return Along(p, q.m_Drop, n) < p.m_DropCount || Along(q, p.m_Drop, n) < q.m_DropCount;
}

// The length of the lobe part p leaves out: its run and the edge back to the pinch.
double LobeLength(const std::vector<CKelCoord2D>& pts, const Part& p)
{
  const std::size_t n = pts.size();
  double length = 0;
  for (std::size_t k = 0; k < p.m_DropCount; ++k)
    length += pts[(p.m_Drop + k) % n].GetLength(pts[(p.m_Drop + k + 1) % n]);
  return length;
}

// Whether of two crossing lobes of no ground (lengths lq, lp) q's goes first. Either cut keeps one of two paths
// between their pinches, and the lobes differ by those alone: the longer in metres goes (points would order them
// by how densely each is listed), lengths within round-off by more points, then the first listed, whose path is
// then the same points where a side is retraced and either cut leaves the same outline. No start, direction,
// mirror or placement changes the keys.
bool GoesBefore(const Part& q, double lq, const Part& p, double lp)
{
  if (std::fabs(lq - lp) > KelTol::PointEqual)
    return lq > lp;
  return q.m_DropCount != p.m_DropCount ? q.m_DropCount > p.m_DropCount : &q < &p;
}

// Tied parts that each leave out a lobe of their own (dense outlines leave
// dozens of lobes of no area) end alike whichever is cut first, and
// following each in turn costs twice as much per lobe: the lobes that
// cross no other are cut at once, and lobes of no ground at once but for
// those crossing a longer one. A lobe within another goes with it. Nothing
// is cut where every lobe with ground crosses another, or where they
// together leave no ground (the two lobes of a figure of eight).
std::optional<std::vector<CKelCoord2D>> WithoutLobes(const std::vector<CKelCoord2D>& pts,
                                                     const std::vector<const Part*>& tied)
{
  const std::size_t n = pts.size();
  std::vector<const Part*> outer;
  for (const Part* p : tied) {
    bool within = false;
    for (const Part* q : tied) {
      // Of two equal runs, the first listed stands for both.
      within |= q != p && Holds(*q, *p, n) && (q->m_DropCount != p->m_DropCount || q->m_Drop != p->m_Drop || q < p);
    }
    if (!within)
      outer.push_back(p);
  }
  // Parts as large as the whole leave out lobes of no ground: cut at once, they leave what any order of cuts would,
  // to round-off. Of two that cross, the longer goes (GoesBefore) and the other is left to the next round: cut
  // together they join two points no pinch joins, an edge that may cross what stays, and the shorter cut first leaves
  // the longer one's far end hanging with no pinch left to cut it at; the longer cut first leaves the least of the
  // shorter.
  const bool noGround = !outer.empty() && OfOneSize(PartOf(pts), *outer.front());
  std::vector<double> lengths;
  for (const Part* p : outer)
    lengths.push_back(noGround ? LobeLength(pts, *p) : 0);
  std::vector<bool> dropped(n, false);
  bool any = false;
  for (std::size_t i = 0; i < outer.size(); ++i) {
    const Part& p = *outer[i];
    bool meets = false;
    for (std::size_t j = 0; j < outer.size() && !meets; ++j)
      meets = j != i && Meet(p, *outer[j], n) && (!noGround || GoesBefore(*outer[j], lengths[j], p, lengths[i]));
    if (meets)
      continue;
    any = true;
    for (std::size_t k = 0; k < p.m_DropCount; ++k)
      dropped[(p.m_Drop + k) % n] = true;
  }
  if (!any)
    return std::nullopt;
  std::vector<CKelCoord2D> rest;
  for (std::size_t k = 0; k < n; ++k) {
    if (!dropped[k])
      rest.push_back(pts[k]);
  }
  if (rest.size() < 3 || PartOf(rest).m_Area <= 0)
    return std::nullopt;
  return rest;
}

// The outline the cuts end at: the largest part at any pinch, cut again
// until no pinch holds ground on both sides. Where parts tie for the
// largest, their lobes are cut at once where they are apart; otherwise
// each is followed: one end (symmetric loops cut off in either
// order) is that end. Ends that differ but each hold more than half the
// outline's area overlap: they differ by lobes of next to no ground
// (pinches a hair apart along a densely listed side), and the largest is
// the end, to round-off. Ends apart (a figure of eight of two equal lobes,
// its own mirror image and half turn, which another start lists alike)
// leave the outline whole, as no rule choosing one could keep the
// mirrored lobe of the mirrored figure.
std::optional<std::vector<CKelCoord2D>> CutEnd(std::vector<CKelCoord2D> pts)
{
  for (;;) {
    const std::vector<Part> parts = PartsAtPinches(pts);
    if (parts.empty())
      return pts;
    const std::vector<const Part*> tied = Largest(parts);
    if (tied.size() == 1) {
      pts = tied.front()->m_Pts;
      continue;
    }
    if (std::optional<std::vector<CKelCoord2D>> rest = WithoutLobes(pts, tied)) {
      pts = std::move(*rest);
      continue;
    }
    std::vector<Part> ends;
    bool alike = true;
    for (const Part* part : tied) {
      std::optional<std::vector<CKelCoord2D>> one = CutEnd(part->m_Pts);
      if (!one)
        return std::nullopt;
      alike = alike && (ends.empty() || SameRing(ends.front().m_Pts, *one));
      ends.push_back(PartOf(std::move(*one)));
    }
    if (alike)
      return ends.back().m_Pts;
    // Beyond round-off, as two lobes of half the area each are apart.
    const Part whole = PartOf(pts);
    const auto most = [&](const Part& e) {
      return e.m_Area - whole.m_Area / 2 > KelTol::ShoelaceRound * (e.m_Terms + whole.m_Terms);
    };
    if (!std::all_of(ends.begin(), ends.end(), most))
      return std::nullopt;
    const auto largest = [](const Part& a, const Part& b) { return a.m_Area < b.m_Area; };
    return std::max_element(ends.begin(), ends.end(), largest)->m_Pts;
  }
}

}  // namespace

void CKelMSite::DeleteReveseArea(CKelAreaCoord2D& poly)
{
  // The largest part is kept, not the part at the first pinch in the
  // listing's order, which would depend on where the outline starts and
  // which way it runs, so that a site read mirrored or from another corner
  // could lose another lobe; and cut again until it holds no ground on
  // both sides of a pinch.
  const std::optional<std::vector<CKelCoord2D>> end = CutEnd(poly.m_pt);
  if (!end || end->size() == poly.m_pt.size())
    return;
  poly.m_pt = *end;
  poly.m_area = poly.m_xmin = poly.m_xmax = poly.m_ymin = poly.m_ymax = 0;
}

// --- Check lines and distances -------------------------------------------------------------

bool CKelMSite::CreateCheckLine()
{
  m_ChkLine1.m_Distance = std::max(m_ChkLine1.m_Distance, m_MinRegLine1);
  m_ChkLine2.m_Distance = std::max(m_ChkLine2.m_Distance, m_MinRegLine2);
  // The outline from its northernmost vertex, so that the lines begin there.
  std::size_t start = 0;
  for (std::size_t k = 1; k < m_pt.size(); ++k) {
    if (m_pt[k].m_y > m_pt[start].m_y)
      start = k;
  }
  CKelArea<CKelCoord2D> outline;
  outline.m_pt.assign(m_pt.begin() + static_cast<long>(start), m_pt.end());
  outline.m_pt.insert(outline.m_pt.end(), m_pt.begin(), m_pt.begin() + static_cast<long>(start));
  const bool first = m_ChkLine1.CreateCheckline(outline);
  const bool second = m_ChkLine2.CreateCheckline(outline);
  return first && second;
}

double CKelMSite::CalcSiteDistance(const CKelCoord2D& p) const
{
  double best = kFarDistance;
  const std::size_t n = m_pt.size();
  for (std::size_t k = 0; k < n; ++k) {
    const KelLineFrame f(m_pt[k], m_pt[(k + 1) % n]);
    const double s = f.Along(p);
    const double v = f.Across(p);
    double d = best;
    if (s < 0)
      d = std::hypot(s, v);
    else if (s > f.Length())
      d = std::hypot(s - f.Length(), v);
    else if (v < 0)
      d = -v;  // only the outside of a counter-clockwise edge counts
    best = std::min(best, d);
  }
  return best;
}

double CKelMSite::CalcSiteDistance3(const CKelCoord2D& p) const
{
  if (m_pt.empty() || InArea(p, KelTol::OnEdge, KelTol::OnEdge, Crossing::TenthTol) != 0 ||
      KelEdge::CrossesOddly(m_pt, p))
    return 0;
  return CalcSiteDistance(p);
}

// --- Old record, compares and archive ---------------------------------------------------------

bool CKelMSite::FromOldParam(const SITEAREA& old, const XY_FPAIR* points, int pointCount, double distance1,
                             double distance2)
{
  if (old.count < 0 || old.count > pointCount || (old.count > 0 && points == nullptr))
    return false;
  m_pt.clear();
  for (int k = 0; k < old.count; ++k)
    m_pt.emplace_back(points[k].x, points[k].y);
  SetMaxMin();
  SetArea();
  m_ChkLine1.m_Distance = distance1;
  m_ChkLine2.m_Distance = distance2;
  return true;
}

bool CKelMSite::operator==(const CKelMSite& other) const
{
  return CKelArea<CKelCoord2D>::operator==(other) && m_ChkLine1 == other.m_ChkLine1 && m_ChkLine2 == other.m_ChkLine2;
}

bool CKelMSite::IsNearlyEqual(const CKelMSite& other) const
{
  return CKelArea<CKelCoord2D>::IsNearlyEqual(other) && m_ChkLine1.IsNearlyEqual(other.m_ChkLine1) &&
         m_ChkLine2.IsNearlyEqual(other.m_ChkLine2);
}

bool CKelMSite::Serialize(CKelArchiveCore& ar, int, void*, void*) { return Serialize2(ar); }

bool CKelMSite::Serialize2(CKelArchiveCore& ar)
{
  ar.SerializeTag("CKelMSite");
  if (!CKelArea<CKelCoord2D>::Serialize(ar))
    return false;
  return m_ChkLine1.Serialize(ar) && m_ChkLine2.Serialize(ar);
}

bool CKelMSiteArray::operator==(const CKelMSiteArray& other) const { return KelList::Equal(*this, other); }

bool CKelMSiteArray::IsNearlyEqual(const CKelMSiteArray& other) const { return KelList::NearlyEqual(*this, other); }
