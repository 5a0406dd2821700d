#pragma once
// Drops the points a survey adds to a closed outline (a block's plan, any
// ring of points standing on CKelCoord2D): doubled points, a notch's
// corners, points splitting an edge. Each step decides by distances alone,
// never by which of several equal candidates comes first, so the same
// points stay wherever the outline lies: a curved wall drawn in short
// chords stays as drawn, where a greedy removal (the vertex moving the area
// least first) would take a different share of its chords at each
// placement.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "CKelCoord.h"
#include "KelGeometry.h"
#include "KelOutlineIndex.h"
#include "KelTolerance.h"

namespace kel_survey {

// Keeps the marked vertices when at least three are left. True when any
// went.
template <class Ring>
bool KeepMarked(Ring& ring, const std::vector<bool>& keep)
{
  if (std::count(keep.begin(), keep.end(), true) < 3 || std::count(keep.begin(), keep.end(), false) == 0)
    return false;
  Ring kept;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (keep[i])
      kept.push_back(ring[i]);
  }
  ring.swap(kept);
  return true;
}

// Vertices [lo, hi) of a chain: offsets from its first vertex round the
// ring.
struct Span {
  std::size_t lo = 0, hi = 0;
  std::size_t Size() const { return hi - lo; }
};

// The mean of the span's vertices, taken about its first one so that
// coordinates far from the origin keep their digits.
template <class Ring>
CKelCoord2D CentreOf(const Ring& ring, std::size_t first, Span s)
{
  const std::size_t n = ring.size();
  const CKelCoord2D& o = ring[(first + s.lo) % n];
  double x = 0, y = 0;
  for (std::size_t j = s.lo; j < s.hi; ++j) {
    x += ring[(first + j) % n].m_x - o.m_x;
    y += ring[(first + j) % n].m_y - o.m_y;
  }
  const double count = static_cast<double>(s.Size());
  return {o.m_x + x / count, o.m_y + y / count};
}

// The vertices of span s within tol of its vertex `seed`, running on from
// it both ways.
template <class Ring>
Span GrownFrom(const Ring& ring, std::size_t first, Span s, std::size_t seed, double tol)
{
  const std::size_t n = ring.size();
  const CKelCoord2D& c = ring[(first + seed) % n];
  Span g{seed, seed + 1};
  while (g.lo > s.lo && length_2point(ring[(first + g.lo - 1) % n], c) <= tol)
    --g.lo;
  while (g.hi < s.hi && length_2point(ring[(first + g.hi) % n], c) <= tol)
    ++g.hi;
  return g;
}

// The cluster at the heart of span s of a chain: the vertices within tol of
// its vertex nearest its centre. Where several lie equally near (a chain
// drawn symmetrically), the vertices within tol of each of them, as no
// choice among them would keep to the chain's mirror image; none where no
// vertex is.
template <class Ring>
Span CoreCluster(const Ring& ring, std::size_t first, Span s, double tol)
{
  const std::size_t n = ring.size();
  const CKelCoord2D centre = CentreOf(ring, first, s);
  std::vector<double> d;
  for (std::size_t j = s.lo; j < s.hi; ++j)
    d.push_back(length_2point(ring[(first + j) % n], centre));
  const double nearest = *std::min_element(d.begin(), d.end());
  Span core = s;
  for (std::size_t j = s.lo; j < s.hi; ++j) {
    if (d[j - s.lo] > nearest + KelTol::BlockSurveyTie * tol)
      continue;
    const Span g = GrownFrom(ring, first, s, j, tol);
    core = {std::max(core.lo, g.lo), std::min(core.hi, g.hi)};
  }
  return core.lo < core.hi ? core : Span{s.lo, s.lo};
}

// The vertices that stand for cluster c of the chain from `first`: the one
// moving the area least, of those the one nearest the cluster's centre.
// Vertices that tie on both (a cluster drawn symmetrically about its
// neighbours) all stay, as no choice among them would keep to the mirror
// image; coinciding vertices are one.
template <class Ring>
void KeepStandIns(const Ring& ring, std::size_t first, Span c, double tol, std::vector<bool>& keep)
{
  const std::size_t n = ring.size();
  const auto at = [&](std::size_t j) -> const CKelCoord2D& { return ring[(first + j + n) % n]; };
  const CKelCoord2D& before = at(c.lo + n - 1);
  const CKelCoord2D& after = at(c.hi);
  // Twice the areas, about `before`.
  const auto cross = [&](const CKelCoord2D& p, const CKelCoord2D& q) {
    return (p.m_x - before.m_x) * (q.m_y - before.m_y) - (q.m_x - before.m_x) * (p.m_y - before.m_y);
  };
  double drawn = cross(at(c.hi - 1), after);
  for (std::size_t j = c.lo; j + 1 < c.hi; ++j)
    drawn += cross(at(j), at(j + 1));
  std::vector<double> moved;
  for (std::size_t j = c.lo; j < c.hi; ++j)
    moved.push_back(std::fabs(drawn - cross(at(j), after)));
  // Moved areas compared as heights over the chord between the neighbours.
  const double areaTie = 2 * KelTol::BlockSurveyTie * tol * std::max(length_2point(before, after), tol);
  const double least = *std::min_element(moved.begin(), moved.end());
  const CKelCoord2D centre = CentreOf(ring, first, c);
  double nearest = HUGE_VAL;
  for (std::size_t j = c.lo; j < c.hi; ++j) {
    if (moved[j - c.lo] <= least + areaTie)
      nearest = std::min(nearest, length_2point(at(j), centre));
  }
  for (std::size_t j = c.lo; j < c.hi; ++j) {
    bool stays = moved[j - c.lo] <= least + areaTie &&
                 length_2point(at(j), centre) <= nearest + KelTol::BlockSurveyTie * tol;
    for (std::size_t k = c.lo; k < j && stays; ++k)
      stays = !(keep[(first + k) % n] && at(k).m_x == at(j).m_x && at(k).m_y == at(j).m_y);
    keep[(first + j) % n] = stays;
  }
}

// Clusters of neighbours lying within tol of one of them (a doubled point,
// a notch's corners, a corner surveyed a millimetre either side) become the
// vertices that stand for them (KeepStandIns). A chain of neighbours each
// within tol of the next is taken apart from its heart (CoreCluster), then
// what lies either side of that, so that the clusters depend on the
// points alone: neither on where the listing starts nor on which way it
// runs (growing them from a chain's first vertex would read a corner
// surveyed as (9.9992, 0), (10, 0), (10, 0.0008) one way and its mirror
// image another).
template <class Ring>
bool MergeClusters(Ring& ring, double tol)
{
  const std::size_t n = ring.size();
  std::size_t start = 0;
  while (start < n && length_2point(ring[(start + n - 1) % n], ring[start]) <= tol)
    ++start;
  if (start == n)
    return false;  // the whole outline within the band: nothing to tell apart
  std::vector<bool> keep(n, true);
  for (std::size_t k = 0; k < n;) {
    const std::size_t first = (start + k) % n;
    std::size_t len = 1;
    while (k + len < n && length_2point(ring[(first + len - 1) % n], ring[(first + len) % n]) <= tol)
      ++len;
    std::vector<Span> todo{{0, len}};
    while (!todo.empty()) {
      const Span s = todo.back();
      todo.pop_back();
      if (s.Size() < 2)
        continue;
      const Span core = CoreCluster(ring, first, s, tol);
      if (core.Size() == 0)
        continue;  // left as listed
      if (core.Size() > 1)
        KeepStandIns(ring, first, core, tol, keep);
      todo.push_back({s.lo, core.lo});
      todo.push_back({core.hi, s.hi});
    }
    k += len;
  }
  return KeepMarked(ring, keep);
}

// A chain of vertices each within tol of the segment between its
// neighbours goes when every one of them lies within tol of the segment
// between the corners at its ends (points splitting an edge, to the
// survey's millimetre); a chain that draws more (a curve in short chords)
// stays.
template <class Ring>
bool DropStraightChains(Ring& ring, double tol)
{
  const std::size_t n = ring.size();
  std::vector<bool> onLine(n);
  for (std::size_t i = 0; i < n; ++i)
    onLine[i] = linedist(ring[(i + n - 1) % n], ring[(i + 1) % n], ring[i], nullptr) <= tol;
  const auto corner = std::find(onLine.begin(), onLine.end(), false);
  if (corner == onLine.end())
    return false;
  const auto start = static_cast<std::size_t>(corner - onLine.begin());
  std::vector<bool> keep(n, true);
  for (std::size_t k = 1; k <= n;) {
    if (!onLine[(start + k) % n]) {
      ++k;
      continue;
    }
    std::size_t len = 0;
    while (onLine[(start + k + len) % n])
      ++len;
    const CKelCoord2D& a = ring[(start + k - 1) % n];
    const CKelCoord2D& b = ring[(start + k + len) % n];
    bool straight = true;
    for (std::size_t j = 0; j < len && straight; ++j)
      straight = linedist(a, b, ring[(start + k + j) % n], nullptr) <= tol;
    for (std::size_t j = 0; straight && j < len; ++j)
      keep[(start + k + j) % n] = false;
    k += len;
  }
  return KeepMarked(ring, keep);
}

// Clusters first, then straight chains; three vertices always stay. True
// when any went.
template <class Ring>
bool DropSurveyPoints(Ring& ring, double tol)
{
  if (ring.size() <= 3)
    return false;
  const bool merged = MergeClusters(ring, tol);
  const bool dropped = DropStraightChains(ring, tol);
  return merged || dropped;
}

}  // namespace kel_survey
