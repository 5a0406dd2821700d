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


constexpr std::uint16_t kKindBits = CKelSiteTable::kRoad | CKelSiteTable::kSumikiri;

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

}  // namespace

int CKelSiteWorkOutline::Kind(const CKelSiteTable& v) { return v.COND & kKindBits; }

bool CKelSiteWorkOutline::OneSide(const CKelSiteTable& a, const CKelSiteTable& b)
{
  return Kind(a) == Kind(b) && (!a.IsRoad() || RoadRunsOn(a, b));
}

// Whether piece b continues a as one frontage or one corner cut: of one
// kind, a road's widths and heights running on across the joint. Two
// neighbour pieces are one side wherever the listing's reading keeps no
// corner between them, which is for the reading alone to say.
bool CKelSiteWorkOutline::Continues(const CKelSiteTable& a, const CKelSiteTable& b, const CKelCoord2D& end)
{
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
  m_CornerScatter = reading.m_Scatter;
  m_PieceOf.resize(static_cast<std::size_t>(n));
  m_Folded.assign(static_cast<std::size_t>(n), false);
  m_Dropped.assign(static_cast<std::size_t>(n), true);
  m_StartAt.assign(static_cast<std::size_t>(n), -1);
  m_Scatter.assign(static_cast<std::size_t>(n), 0.0);
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const auto e = static_cast<std::size_t>(kept[k]);
    m_Dropped[e] = false;
    m_StartAt[e] = clean.m_At[k];
    m_Scatter[e] = reading.m_Scatter[k];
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

// No edge is tiny, none continues the one before and the listing's reading
// keeps every point as a corner: every edge is a piece and a run of its own
// (most clean outlines).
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

double CKelSiteWorkOutline::ScatterOf(int i) const
{
  if (i < 0 || i >= static_cast<int>(m_Scatter.size()))
    return 0;
  return m_Scatter[static_cast<std::size_t>(i)];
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
