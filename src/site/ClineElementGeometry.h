#pragma once
// The elements of a check line as geometry, shared by its trace and by the
// check of a finished line. Positions along an element (t) are metres from
// its start on a segment and radians from its start on an arc.

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "CClineData.h"
#include "KelGeometry.h"

namespace cline_geometry {

// One raw element as geometry. Positions along it (t) are metres from its
// start on a segment and radians from its start on an arc.
struct Element {
  bool arc = false;
  CKelCoord2D s, e, c;
  double length = 0;  // metres, or the arc's sweep
  double from = 0;    // the arc's start angle about c
  double ux = 0, uy = 0;
  double radius = 0;
  // Metres per unit of t.
  double Scale() const { return arc ? radius : 1.0; }
  CKelCoord2D At(double t) const
  {
    if (arc)
      return {c.m_x + radius * std::cos(from + t), c.m_y + radius * std::sin(from + t)};
    return {s.m_x + ux * t, s.m_y + uy * t};
  }
  // The direction of travel at t.
  CKelCoord2D Heading(double t) const
  {
    if (arc)
      return {-std::sin(from + t), std::cos(from + t)};
    return {ux, uy};
  }
  // t of a point on the element's line or circle; on an arc a point nearer
  // its start than its end, going round, reads as before the start.
  double Position(const CKelCoord2D& p) const
  {
    if (!arc)
      return (p.m_x - s.m_x) * ux + (p.m_y - s.m_y) * uy;
    double a = std::atan2(p.m_y - c.m_y, p.m_x - c.m_x) - from;
    while (a < 0)
      a += KelAngle::TwoPi;
    while (a >= KelAngle::TwoPi)
      a -= KelAngle::TwoPi;
    return a > length && KelAngle::TwoPi - a < a - length ? a - KelAngle::TwoPi : a;
  }
};

inline double TurnAngle(const CKelCoord2D& c, const CKelCoord2D& p, const CKelCoord2D& q)
{
  const double turn = std::atan2(q.m_y - c.m_y, q.m_x - c.m_x) - std::atan2(p.m_y - c.m_y, p.m_x - c.m_x);
  return turn < 0 ? turn + KelAngle::TwoPi : turn;
}

inline Element Segment(const CKelCoord2D& s, const CKelCoord2D& t)
{
  Element e;
  e.s = s;
  e.e = t;
  e.length = length_2point(e.s, e.e);
  if (e.length > 0) {
    e.ux = (e.e.m_x - e.s.m_x) / e.length;
    e.uy = (e.e.m_y - e.s.m_y) / e.length;
  }
  return e;
}

inline Element MakeElement(const CClineData& line, const ClineElement& k, double radius)
{
  const CKelCoord2D& s = line[static_cast<std::size_t>(k.start)];
  const CKelCoord2D& t = line[static_cast<std::size_t>(k.end)];
  if (!k.IsArc())
    return Segment(s, t);
  Element e;
  e.s = s;
  e.e = t;
  e.arc = true;
  e.c = line[static_cast<std::size_t>(k.centre)];
  e.radius = radius;
  e.from = std::atan2(e.s.m_y - e.c.m_y, e.s.m_x - e.c.m_x);
  e.length = TurnAngle(e.c, e.s, e.e);
  return e;
}

// The points where the lines or circles of a and b meet, at most two.
inline int Meet(const Element& a, const Element& b, CKelCoord2D out[2])
{
  if (!a.arc && !b.arc) {
    const double den = a.ux * b.uy - a.uy * b.ux;
    if (den == 0 || a.length == 0 || b.length == 0)
      return 0;
    const double t = ((b.s.m_x - a.s.m_x) * b.uy - (b.s.m_y - a.s.m_y) * b.ux) / den;
    out[0] = a.At(t);
    return 1;
  }
  if (a.arc != b.arc) {
    const Element& seg = a.arc ? b : a;
    const Element& arc = a.arc ? a : b;
    if (seg.length == 0)
      return 0;
    // The foot of the centre on the line, and half the chord about it.
    const double wx = arc.c.m_x - seg.s.m_x, wy = arc.c.m_y - seg.s.m_y;
    const double along = wx * seg.ux + wy * seg.uy;
    const double off = seg.ux * wy - seg.uy * wx;
    const double h2 = arc.radius * arc.radius - off * off;
    if (h2 < 0)
      return 0;
    const double h = std::sqrt(h2);
    out[0] = seg.At(along - h);
    out[1] = seg.At(along + h);
    return h > 0 ? 2 : 1;
  }
  const double dx = b.c.m_x - a.c.m_x, dy = b.c.m_y - a.c.m_y;
  const double dd = std::hypot(dx, dy);
  if (dd == 0 || dd > a.radius + b.radius)
    return 0;
  const double along = (dd * dd + a.radius * a.radius - b.radius * b.radius) / (2 * dd);
  const double h = std::sqrt(std::fmax(0.0, a.radius * a.radius - along * along));
  const double mx = a.c.m_x + dx * along / dd, my = a.c.m_y + dy * along / dd;
  out[0] = CKelCoord2D(mx + dy * h / dd, my - dx * h / dd);
  out[1] = CKelCoord2D(mx - dy * h / dd, my + dx * h / dd);
  return h > 0 ? 2 : 1;
}

struct Box {
  double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
  void Add(const CKelCoord2D& p)
  {
    xmin = std::fmin(xmin, p.m_x);
    xmax = std::fmax(xmax, p.m_x);
    ymin = std::fmin(ymin, p.m_y);
    ymax = std::fmax(ymax, p.m_y);
  }
  void Grow(double m)
  {
    xmin -= m;
    xmax += m;
    ymin -= m;
    ymax += m;
  }
  bool Meets(const Box& o) const { return xmin <= o.xmax && o.xmin <= xmax && ymin <= o.ymax && o.ymin <= ymax; }
};

// The box of the element from t0 to t1, grown by margin.
inline Box PieceBox(const Element& e, double t0, double t1, double margin)
{
  Box b;
  b.Add(t0 <= 0 ? e.s : e.At(t0));
  b.Add(t1 >= e.length ? e.e : e.At(t1));
  // An arc bulges from its chord by its sagitta.
  b.Grow(margin + (e.arc ? e.radius * (1 - std::cos(std::fmin(t1 - t0, KelAngle::Pi) / 2)) : 0));
  return b;
}

// The elements cut into chunks about a cell long, each chunk's box filed by
// the square cells it meets. The grid reads the elements it was built from;
// they outlive it.
class ChunkGrid {
public:
  ChunkGrid(const std::vector<Element>& elements, double margin) : m_Elements(elements), m_Margin(margin)
  {
    SizeCells();
    CutChunks();
    FileChunks();
  }

  int Chunks(int k) const
  {
    return m_First[static_cast<std::size_t>(k) + 1] - m_First[static_cast<std::size_t>(k)];
  }
  // The chunks of element k are equal parts of it.
  double Step(int k) const { return m_Step[static_cast<std::size_t>(k)]; }
  // The boxes of arcs (each costing cosines) and of elements of a few
  // chunks are kept; a longer segment's are worked out again when asked
  // for, a few products each and the same numbers every time. The raw line
  // of a side listed at 1e5 points has a million and a half segment
  // chunks, most of them on the joins a distance long through its concave
  // vertices: kept, their boxes came to 50 MB of fresh memory for every
  // check line, and filling it took most of its time. Short runs are asked
  // for over and over where the line is dense, and working their boxes out
  // again cost more than keeping them.
  Box ChunkBox(int k, int j) const
  {
    const int kept = m_Kept[static_cast<std::size_t>(k)];
    if (kept >= 0)
      return m_Boxes[static_cast<std::size_t>(kept + j)];
    return CutBox(m_Elements[static_cast<std::size_t>(k)], j, Chunks(k));
  }
  Box BoxOf(int chunk) const
  {
    const int k = Owner(chunk);
    return ChunkBox(k, chunk - m_First[static_cast<std::size_t>(k)]);
  }
  int Owner(int chunk) const { return m_Owner[static_cast<std::size_t>(chunk)]; }

  // f(cell) for each cell b meets, cell the chunk numbers filed there.
  template <class F>
  void ForCells(const Box& b, F f) const
  {
    ForCellIndices(b, [&](std::size_t c) {
      f(std::span<const int>(m_Filed.data() + m_CellStart[c], m_CellStart[c + 1] - m_CellStart[c]));
    });
  }

private:
  static constexpr int kKeptChunks = 4;

  static double ChunkStart(const Element& e, int j, int count) { return e.length * j / count; }
  static double ChunkEnd(const Element& e, int j, int count)
  {
    return j + 1 == count ? e.length : e.length * (j + 1) / count;
  }
  Box CutBox(const Element& e, int j, int count) const
  {
    return PieceBox(e, ChunkStart(e, j, count), ChunkEnd(e, j, count), m_Margin);
  }

  void SizeCells()
  {
    Box all;
    double length = 0;
    for (const Element& e : m_Elements) {
      all.Add(e.s);
      all.Add(e.e);
      if (e.arc) {
        all.Add(CKelCoord2D(e.c.m_x - e.radius, e.c.m_y - e.radius));
        all.Add(CKelCoord2D(e.c.m_x + e.radius, e.c.m_y + e.radius));
      }
      length += e.length * e.Scale();
    }
    all.Grow(m_Margin);
    m_X0 = all.xmin;
    m_Y0 = all.ymin;
    const double w = all.xmax - all.xmin, h = all.ymax - all.ymin;
    // About one cell per element over the box, but none shorter than the
    // line's length shared out over sixteen times that many chunks:
    // a comb of short teeth at a large distance has arcs many metres long
    // on top of each other, and a short chunk meets fewer of them.
    const double n = static_cast<double>(m_Elements.size());
    m_Cell = std::max({std::sqrt(w * h / n), length / (16 * n), (w + h) * 1e-9, 1e-9});
    m_Nx = static_cast<long>(w / m_Cell) + 1;
    m_Ny = static_cast<long>(h / m_Cell) + 1;
  }

  // Counted before anything is stored, so that each array is allocated
  // once.
  void CutChunks()
  {
    const std::size_t n = m_Elements.size();
    m_First.resize(n + 1);
    m_Step.resize(n);
    m_Kept.assign(n, -1);
    int total = 0, kept = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const Element& e = m_Elements[k];
      const int count = static_cast<int>(std::fmin(std::ceil(e.length * e.Scale() / m_Cell), 1e7)) + 1;
      m_First[k] = total;
      m_Step[k] = ChunkEnd(e, 0, count) - ChunkStart(e, 0, count);
      total += count;
      if (e.arc || count <= kKeptChunks) {
        m_Kept[k] = kept;
        kept += count;
      }
    }
    m_First[n] = total;
    m_Owner.resize(static_cast<std::size_t>(total));
    m_Boxes.reserve(static_cast<std::size_t>(kept));
    for (std::size_t k = 0; k < n; ++k) {
      const int count = m_First[k + 1] - m_First[k];
      std::fill_n(m_Owner.begin() + m_First[k], count, static_cast<int>(k));
      for (int j = 0; j < count && m_Kept[k] >= 0; ++j)
        m_Boxes.push_back(CutBox(m_Elements[k], j, count));
    }
  }

  template <class F>
  void ForCellIndices(const Box& b, F f) const
  {
    const long i1 = Clamp(Index(b.xmin, m_X0), m_Nx), i2 = Clamp(Index(b.xmax, m_X0), m_Nx);
    const long j1 = Clamp(Index(b.ymin, m_Y0), m_Ny), j2 = Clamp(Index(b.ymax, m_Y0), m_Ny);
    for (long i = i1; i <= i2; ++i) {
      for (long j = j1; j <= j2; ++j)
        f(static_cast<std::size_t>(i * m_Ny + j));
    }
  }

  // The chunks filed by cell in one array (counted, then placed): a vector
  // per cell cost an allocation per cell, most of the grid's time on an
  // outline of 1e5 points.
  void FileChunks()
  {
    const auto cells = static_cast<std::size_t>(m_Nx * m_Ny);
    m_CellStart.assign(cells + 1, 0);
    ForChunks([&](int, const Box& b) { ForCellIndices(b, [&](std::size_t cell) { ++m_CellStart[cell + 1]; }); });
    for (std::size_t c = 0; c < cells; ++c)
      m_CellStart[c + 1] += m_CellStart[c];
    m_Filed.resize(m_CellStart[cells]);
    std::vector<std::size_t> next(m_CellStart.begin(), m_CellStart.end() - 1);
    ForChunks([&](int c, const Box& b) { ForCellIndices(b, [&](std::size_t cell) { m_Filed[next[cell]++] = c; }); });
  }

  // f(chunk, its box) for every chunk in order, element by element.
  template <class F>
  void ForChunks(F f) const
  {
    for (std::size_t k = 0; k + 1 < m_First.size(); ++k) {
      const int count = m_First[k + 1] - m_First[k];
      for (int j = 0; j < count; ++j)
        f(m_First[k] + j, ChunkBox(static_cast<int>(k), j));
    }
  }

  long Index(double v, double v0) const { return static_cast<long>(std::floor((v - v0) / m_Cell)); }
  static long Clamp(long i, long n) { return std::max(0L, std::min(n - 1, i)); }

  const std::vector<Element>& m_Elements;
  double m_Margin;
  double m_X0 = 0, m_Y0 = 0, m_Cell = 1;
  long m_Nx = 1, m_Ny = 1;
  std::vector<std::size_t> m_CellStart;  // per cell: where its chunks begin in m_Filed (and one past the last)
  std::vector<int> m_Filed;              // chunk numbers, cell by cell, ascending within a cell
  std::vector<int> m_Owner;              // per chunk: its element
  std::vector<int> m_First;              // per element: its first chunk (and one past the last chunk)
  std::vector<double> m_Step;            // per element: the length in t of its first chunk
  std::vector<int> m_Kept;               // per element: its first box in m_Boxes, -1 when none is kept
  std::vector<Box> m_Boxes;              // the chunk boxes kept
};

}  // namespace cline_geometry
