#include "CSyasenCheckSiteRuns.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "KelGeometry.h"
#include "KelPolyline.h"

const CKelSiteWorkOutline& CSyasenCheckSiteRuns::Work() const
{
  if (m_Work)
    return *m_Work;
  const CKelSiteWorkOutline& work = m_Work.emplace(*m_Stored);
  // Each piece's run, the first that lists it, found once for every edge
  // asked about.
  m_RunOfPiece.assign(static_cast<std::size_t>(work.Pieces().GetSize()), -1);
  for (int r = work.Runs().GetSize() - 1; r >= 0; --r) {
    for (int p : work.PiecesOfRun(r)) {
      if (p >= 0 && p < static_cast<int>(m_RunOfPiece.size()))
        m_RunOfPiece[static_cast<std::size_t>(p)] = r;
    }
  }
  return work;
}

int CSyasenCheckSiteRuns::Edge(int storedEdge) const
{
  if (m_Stored == nullptr)
    return -1;
  const int piece = Work().PieceOf(storedEdge);
  if (piece < 0 || piece >= static_cast<int>(m_RunOfPiece.size()))
    return -1;
  return m_RunOfPiece[static_cast<std::size_t>(piece)];
}

namespace {

bool Finite(const CKelCoord2D& p) { return std::isfinite(p.m_x) && std::isfinite(p.m_y); }

}  // namespace

bool CSyasenCheckSiteRuns::ReadsFinite(const CKelHSite& site)
{
  return std::all_of(site.m_pt.begin(), site.m_pt.end(), [](const CKelSiteTable& v) {
    const CKelHsiteSphereTable& sp = v.m_Sphere;
    return Finite(v) && std::all_of(std::begin(sp.m_EdgePos), std::end(sp.m_EdgePos), Finite) &&
           std::isfinite(sp.m_EdgeCos) && std::isfinite(sp.m_EdgeSin) && std::isfinite(sp.m_EdgeLen);
  });
}

int CSyasenCheckSiteRuns::NamedEdge(int storedEdge, const CKelCoord2D& beg, const CKelCoord2D& end) const
{
  // The runs are read only from numbers known finite (the check refuses
  // the others before it reads them).
  if (m_Stored == nullptr || storedEdge < 0 || storedEdge >= m_Stored->GetSize() || !Finite(beg) || !Finite(end) ||
      !ReadsFinite(*m_Stored))
    return storedEdge;
  const auto folded = [&](int stored) { return Work().IsFolded(stored) || Work().IsDropped(stored); };
  const double tiny = Work().Tiny();
  // Near the run itself, not only its line: a stub folded into the side
  // before a slight bend (an arc's joint) lies in a run whose line passes
  // within the tiny size of the next chord's far end too.
  const auto holds = [&](int stored) {
    const int r = Edge(stored);
    if (r < 0)
      return false;
    const CKelHsiteSphereTable& sp = Site()->Vertex(r).m_Sphere;
    const CKelCoord2D& o = sp.m_EdgePos[0];
    const CKelCoord2D far(o.m_x + sp.m_EdgeLen * sp.m_EdgeCos, o.m_y + sp.m_EdgeLen * sp.m_EdgeSin);
    return (end.m_x - beg.m_x) * sp.m_EdgeCos + (end.m_y - beg.m_y) * sp.m_EdgeSin > 0 &&
           SegmentDistance(o, far, beg) <= tiny && SegmentDistance(o, far, end) <= tiny;
  };
  if (!folded(storedEdge) || holds(storedEdge))
    return storedEdge;
  // The stored edges beside it, out to the first on each side that is no
  // fold's.
  const int n = m_Stored->GetSize();
  for (int step = 1; step < n; ++step) {
    const int before = ((storedEdge - step) % n + n) % n, after = (storedEdge + step) % n;
    if (holds(before))
      return before;
    if (holds(after))
      return after;
    if (!folded(before) && !folded(after))
      break;
  }
  return storedEdge;
}

int CSyasenCheckSiteRuns::RunStartingAt(const CKelCoord2D& point) const
{
  if (m_Stored == nullptr || m_Stored->GetSize() == 0)
    return -1;
  const CKelHSite& runs = Work().Runs();
  int best = -1;
  double nearest = Work().Tiny();
  for (int r = 0; r < runs.GetSize(); ++r) {
    const double d = length_2point(runs.EdgeStart(r), point);
    if (d <= nearest && (best < 0 || d < nearest)) {
      best = r;
      nearest = d;
    }
  }
  return best;
}

int CSyasenCheckSiteRuns::SideFrom(int r, int step) const
{
  const CKelHSite& runs = Work().Runs();
  const int n = runs.GetSize();
  for (int k = 0, i = r + step; k < n; ++k, i += step) {
    const int w = ((i % n) + n) % n;
    if (!runs.Vertex(w).IsSumikiri())
      return w;
  }
  return -1;
}

namespace {

// The unit direction of the side piece i lies on (Sides(), so a cut inside a
// densely listed side reads the whole side, as the roads and the deemed site
// do); of the piece itself outside every side. (0, 0) for one of no length.
CKelCoord2D PieceDirection(const CKelSiteWorkOutline& work, int i)
{
  const int side = work.SideOfPiece(i);
  const bool onSide = side >= 0 && side < static_cast<int>(work.Sides().size());
  const CKelCoord2D& a = onSide ? work.Sides()[static_cast<std::size_t>(side)].m_Beg : work.Pieces().Vertex(i);
  const CKelCoord2D& b = onSide ? work.Sides()[static_cast<std::size_t>(side)].m_End : work.Pieces().Vertex(i + 1);
  const double len = length_2point(a, b);
  if (!(len > 0))
    return CKelCoord2D(0, 0);
  return CKelCoord2D((b.m_x - a.m_x) / len, (b.m_y - a.m_y) / len);
}

// How far along its sides the reading may have read the corner between
// pieces a and b: a point as far along one of them lies off the other's
// line by the distance times the sine of their turn, and the reading keeps
// none it need not within the scatter it read the side with.
double CornerSlide(const CKelSiteWorkOutline& work, int a, int b)
{
  const CKelCoord2D u = PieceDirection(work, a), v = PieceDirection(work, b);
  const double sine = std::fabs(u.m_x * v.m_y - u.m_y * v.m_x);
  const auto scatter = [&](int piece) {
    const std::vector<int>& stored = work.StoredOfPiece(piece);
    return stored.empty() ? 0.0 : work.ScatterOf(stored.front());
  };
  const double tau = std::max(scatter(a), scatter(b));
  return sine > 0 ? tau / sine : 0.0;
}

// Whether p lies inside run r, not at one of its corners: a point within
// the tiny size of a corner, or as near as the reading may have slid that
// corner from where it is listed (CornerSlide), is that corner; one nearer
// a bend of the run (a joint between pieces of two sides) is not, so a run
// whose neighbour lies on its line, where the slide has no bound, still
// cuts at its own bends.
bool InsideRun(const CKelSiteWorkOutline& work, int r, const CKelCoord2D& p)
{
  const CKelHsiteSphereTable& line = work.Runs().Vertex(r).m_Sphere;
  const auto along = [&](const CKelCoord2D& q) {
    return (q.m_x - line.m_EdgePos[0].m_x) * line.m_EdgeCos + (q.m_y - line.m_EdgePos[0].m_y) * line.m_EdgeSin;
  };
  const CKelHSite& pieces = work.Pieces();
  const std::vector<int>& list = work.PiecesOfRun(r);
  double first = HUGE_VAL, last = -HUGE_VAL;  // where the run's first and last bends lie along it
  for (std::size_t k = 1; k < list.size(); ++k) {
    if (work.SideOfPiece(list[k]) != work.SideOfPiece(list[k - 1])) {
      first = std::min(first, along(pieces.Vertex(list[k])));
      last = std::max(last, along(pieces.Vertex(list[k])));
    }
  }
  const double len = line.m_EdgeLen;
  const double head = std::isfinite(first) ? first / 2 : len / 2;
  const double tail = std::isfinite(last) ? (len - last) / 2 : len / 2;
  const int m = pieces.GetSize();
  const double begin = std::max(work.Tiny(), std::min(head, CornerSlide(work, (list.front() + m - 1) % m, list.front())));
  const double end = std::max(work.Tiny(), std::min(tail, CornerSlide(work, list.back(), (list.back() + 1) % m)));
  const double t = along(p);
  return t > begin && t < len - end;
}

}  // namespace

bool CSyasenCheckSiteRuns::InnerSides(int r, const CKelCoord2D& p, CKelCoord2D* before, CKelCoord2D* after) const
{
  if (m_Stored == nullptr || r < 0 || r >= Work().Runs().GetSize() || !InsideRun(Work(), r, p))
    return false;
  const CKelHsiteSphereTable& line = Work().Runs().Vertex(r).m_Sphere;
  const double tiny = Work().Tiny();
  const CKelHSite& pieces = Work().Pieces();
  const std::vector<int>& list = Work().PiecesOfRun(r);
  // The joint nearest p, within the tiny size; else the piece nearest p.
  std::size_t joint = 0;
  double nearest = tiny;
  for (std::size_t k = 1; k < list.size(); ++k) {
    const double d = length_2point(pieces.Vertex(list[k]), p);
    if (d <= nearest) {
      joint = k;
      nearest = d;
    }
  }
  if (joint > 0) {
    *before = PieceDirection(Work(), list[joint - 1]);
    *after = PieceDirection(Work(), list[joint]);
  } else {
    int on = list.front();
    double gap = std::numeric_limits<double>::infinity();
    for (int k : list) {
      const double d = SegmentDistance(pieces.Vertex(k), pieces.Vertex(k + 1), p);
      if (d < gap) {
        on = k;
        gap = d;
      }
    }
    *before = *after = PieceDirection(Work(), on);
  }
  // No piece of a length to read: the run's own line.
  const CKelCoord2D runLine(line.m_EdgeCos, line.m_EdgeSin);
  const auto none = [](const CKelCoord2D& d) { return d.m_x == 0 && d.m_y == 0; };
  if (none(*before))
    *before = none(*after) ? runLine : *after;
  if (none(*after))
    *after = *before;
  return true;
}

// The sum of the two sides' inward normals halves the joint's angle and
// stays exact as the joint straightens.
bool CSyasenCheckSiteRuns::Bisector(const CKelCoord2D& before, const CKelCoord2D& after, double* c, double* s)
{
  const double nx = -before.m_y - after.m_y, ny = before.m_x + after.m_x, len = std::hypot(nx, ny);
  if (!(len > 0))
    return false;
  *c = nx / len;
  *s = ny / len;
  return true;
}

bool CSyasenCheckSiteRuns::InnerCut(int r, const CKelCoord2D& p, double* c, double* s) const
{
  CKelCoord2D u, v;
  if (!InnerSides(r, p, &u, &v))
    return false;
  if (!Bisector(u, v, c, s)) {
    // Sides turning back on each other: square to the run's own line.
    const CKelHsiteSphereTable& line = Work().Runs().Vertex(r).m_Sphere;
    *c = -line.m_EdgeSin;
    *s = line.m_EdgeCos;
  }
  return true;
}

CSyasenCheckSiteRuns::CheckedSide CSyasenCheckSiteRuns::Checked(int storedEdge, const CKelCoord2D& beg,
                                                                const CKelCoord2D& end) const
{
  CheckedSide side;
  const int run = Edge(storedEdge);
  if (run < 0) {
    // Outside every run: the stored edge as it stands, where there is one.
    if (m_Stored != nullptr && storedEdge >= 0 && storedEdge < m_Stored->GetSize()) {
      const CKelHsiteSphereTable& own = m_Stored->Vertex(storedEdge).m_Sphere;
      side.m_Beg = m_Stored->EdgeStart(storedEdge);
      side.m_End = m_Stored->EdgeStart(storedEdge + 1);
      side.m_Cos = own.m_EdgeCos;
      side.m_Sin = own.m_EdgeSin;
    }
    return side;
  }
  side.m_First = side.m_Last = run;
  if (Finite(beg) && Finite(end)) {
    JoinAlong(side, beg, end, +1);
    JoinAlong(side, beg, end, -1);
  }
  const CKelHSite& runs = Work().Runs();
  side.m_Beg = runs.EdgeStart(side.m_First);
  side.m_End = runs.EdgeStart(side.m_Last + 1);
  const CKelHsiteSphereTable& own = runs.Vertex(run).m_Sphere;
  side.m_Cos = own.m_EdgeCos;
  side.m_Sin = own.m_EdgeSin;
  if (!side.Joined())
    return side;
  // A joined side is the check's own line, from beg to end, spanning its
  // runs: neither the line of whichever run the check was named by nor the
  // chord between corners the reading may have moved by the survey's
  // scatter, whose tilt a short side would carry far across a deep lot.
  const double len = length_2point(beg, end);
  side.m_Cos = (end.m_x - beg.m_x) / len;
  side.m_Sin = (end.m_y - beg.m_y) / len;
  side.m_Beg = kel_polyline::Foot(beg, end, side.m_Beg);
  side.m_End = kel_polyline::Foot(beg, end, side.m_End);
  return side;
}

void CSyasenCheckSiteRuns::JoinAlong(CheckedSide& side, const CKelCoord2D& beg, const CKelCoord2D& end, int step) const
{
  const CKelHSite& runs = Work().Runs();
  const int n = runs.GetSize();
  const double tiny = Work().Tiny();
  const double len = length_2point(beg, end);
  if (!(len > 2 * tiny))
    return;
  const double c = (end.m_x - beg.m_x) / len, s = (end.m_y - beg.m_y) / len;
  // Each joint crossed lies farther on towards the end sought than the one
  // before, so the walk never turns back round a spike or the outline. A
  // joint within the tiny size of the end sought is that end's corner, as a
  // run starting there is (RunStartingAt), unless the run beyond it ends
  // nearer that end still: a stub the reading kept short of the corner (a
  // survey point a few centimetres before an arc's first joint), which the
  // side runs on through. A joint near the end walked away from stops
  // nothing: it is where such a stub at that end begins.
  const CKelCoord2D& sought = step > 0 ? end : beg;
  double reached = step > 0 ? 0 : len;
  const auto count = [&] { return ((side.m_Last - side.m_First) % n + n) % n + 1; };
  while (count() < n) {
    const CKelCoord2D& joint = runs.EdgeStart(step > 0 ? side.m_Last + 1 : side.m_First);
    const CKelCoord2D& beyond = runs.EdgeStart(step > 0 ? side.m_Last + 2 : side.m_First - 1);
    const double t = (joint.m_x - beg.m_x) * c + (joint.m_y - beg.m_y) * s;
    const bool ahead = step > 0 ? t > reached && t < len : t < reached && t > 0;
    const double gap = length_2point(joint, sought);
    if (!ahead || !(gap > tiny || length_2point(beyond, sought) < gap) ||
        !(kel_polyline::OffLine(beg, end, joint) <= tiny))
      return;
    reached = t;
    if (step > 0)
      side.m_Last = (side.m_Last + 1) % n;
    else
      side.m_First = (side.m_First + n - 1) % n;
  }
}

CKelSiteTable CSyasenCheckSiteRuns::SideRecord(const CheckedSide& side) const
{
  const CKelHSite& runs = Work().Runs();
  CKelSiteTable rec = runs.Vertex(side.m_First);
  const CKelSiteTable& last = runs.Vertex(side.m_Last);
  rec.m_RoadWidthEnd = last.m_RoadWidthEnd;
  rec.m_RoadHeight2 = last.m_RoadHeight2;
  static_cast<CKelCoord2D&>(rec) = side.m_Beg;
  rec.m_Sphere.m_EdgePos[0] = side.m_Beg;
  rec.m_Sphere.m_EdgeCos = side.m_Cos;
  rec.m_Sphere.m_EdgeSin = side.m_Sin;
  rec.m_Sphere.m_EdgeLen = length_2point(side.m_Beg, side.m_End);
  return rec;
}
