// Cuts of a listed polyline into nearly straight stretches, and the line a
// listed side draws as a whole (KelPolylineCuts.h).
#include "KelPolylineCuts.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "KelGeometry.h"
#include "KelPolyline.h"
#include "KelTolerance.h"

namespace kel_polyline {

// The line the polyline pts draws: through its centroid along its main
// axis, each segment weighing as its length, so a listed point's scatter
// tilts the line by its share of the whole side rather than by its offset
// over one short piece. Directed from the first point to the last; worked
// out from the first point, so it reads alike wherever the lot lies.
FittedLine FitLine(const std::vector<CKelCoord2D>& pts)
{
  const CKelCoord2D& o = pts.front();
  double w = 0, cx = 0, cy = 0;
  for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
    const double l = length_2point(pts[k], pts[k + 1]);
    w += l;
    cx += l * ((pts[k].m_x + pts[k + 1].m_x) / 2 - o.m_x);
    cy += l * ((pts[k].m_y + pts[k + 1].m_y) / 2 - o.m_y);
  }
  cx /= w;
  cy /= w;
  double sxx = 0, syy = 0, sxy = 0;
  for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
    const double l = length_2point(pts[k], pts[k + 1]);
    const double mx = (pts[k].m_x + pts[k + 1].m_x) / 2 - o.m_x - cx;
    const double my = (pts[k].m_y + pts[k + 1].m_y) / 2 - o.m_y - cy;
    const double dx = pts[k + 1].m_x - pts[k].m_x, dy = pts[k + 1].m_y - pts[k].m_y;
    sxx += l * (mx * mx + dx * dx / 12);
    syy += l * (my * my + dy * dy / 12);
    sxy += l * (mx * my + dx * dy / 12);
  }
  const double angle = std::atan2(2 * sxy, sxx - syy) / 2;
  FittedLine line{CKelCoord2D(o.m_x + cx, o.m_y + cy), std::cos(angle), std::sin(angle)};
  if ((pts.back().m_x - o.m_x) * line.m_C + (pts.back().m_y - o.m_y) * line.m_S < 0) {
    line.m_C = -line.m_C;
    line.m_S = -line.m_S;
  }
  return line;
}

// Where lines a and b cross; nothing when they run parallel.
std::optional<CKelCoord2D> Crossing(const FittedLine& a, const FittedLine& b)
{
  const double cross = a.m_C * b.m_S - a.m_S * b.m_C;
  if (!(std::fabs(cross) > 0))
    return std::nullopt;
  const double t = ((b.m_At.m_x - a.m_At.m_x) * b.m_S - (b.m_At.m_y - a.m_At.m_y) * b.m_C) / cross;
  return CKelCoord2D(a.m_At.m_x + t * a.m_C, a.m_At.m_y + t * a.m_S);
}

// p lies strictly between a and b along the line through them.
bool StrictlyBetween(const CKelCoord2D& a, const CKelCoord2D& b, const CKelCoord2D& p)
{
  const double ux = b.m_x - a.m_x, uy = b.m_y - a.m_y;
  return (p.m_x - a.m_x) * ux + (p.m_y - a.m_y) * uy > 0 && (b.m_x - p.m_x) * ux + (b.m_y - p.m_y) * uy > 0;
}

// The bend of a stretch [a, b] of pts: its first and last point off the
// chord within SiteChordBand tiny sizes of the farthest distance (b and a
// when none lies farther than tiny).
std::pair<std::size_t, std::size_t> Bend(const std::vector<CKelCoord2D>& pts, std::size_t a, std::size_t b, double tiny)
{
  std::vector<double> off(b - a + 1, 0.0);
  double far = 0;
  for (std::size_t j = a + 1; j < b; ++j) {
    off[j - a] = OffLine(pts[a], pts[b], pts[j]);
    far = std::max(far, off[j - a]);
  }
  std::size_t first = b, last = a;
  if (!(far > tiny))
    return {first, last};
  for (std::size_t j = a + 1; j < b; ++j) {
    if (off[j - a] >= far - KelTol::SiteChordBand * tiny) {
      first = std::min(first, j);
      last = j;
    }
  }
  // A bend listed twice a hair apart is one point: the one farther off.
  double along = 0;
  for (std::size_t j = first; j < last; ++j)
    along += length_2point(pts[j], pts[j + 1]);
  if (along <= KelTol::SiteOnLine)
    first = last = off[last - a] > off[first - a] ? last : first;
  return {first, last};
}

// The point or points of a stretch [a, b] of pts nearest its middle along
// it: two when they lie equally near, so the halves of an evenly listed arc
// do not depend on the direction it is listed in.
std::pair<std::size_t, std::size_t> Middle(const std::vector<CKelCoord2D>& pts, std::size_t a, std::size_t b)
{
  std::vector<double> along{0};
  for (std::size_t j = a; j < b; ++j)
    along.push_back(along.back() + length_2point(pts[j], pts[j + 1]));
  const auto apart = [&](std::size_t j) { return std::fabs(2 * along[j - a] - along.back()); };
  std::size_t first = a + 1;
  for (std::size_t j = a + 2; j < b; ++j)
    first = apart(j) < apart(first) ? j : first;
  std::size_t last = first;
  while (last + 1 < b && apart(last + 1) <= apart(first) + KelTol::SiteOnLineExactly)
    ++last;
  while (first - 1 > a && apart(first - 1) <= apart(last) + KelTol::SiteOnLineExactly)
    --first;
  return {first, last};
}

// Where the polyline pts is cut into stretches that each lie within tiny of
// their chord, and whose chords are no longer than longest where they bend:
// the interior indices, in order. Each stretch farther off is cut at both
// ends of its bend (KelTol::SiteChordBand), a longer one at its middle, so
// the cuts depend neither on rounding nor on the direction the polyline is
// listed in.
std::vector<std::size_t> ChordCuts(const std::vector<CKelCoord2D>& pts, double tiny, double longest)
{
  std::vector<std::size_t> cuts;
  if (pts.size() < 3)
    return cuts;
  std::vector<std::pair<std::size_t, std::size_t>> todo{{0, pts.size() - 1}};
  while (!todo.empty()) {
    const auto [a, b] = todo.back();
    todo.pop_back();
    if (b - a < 2)
      continue;
    auto [first, last] = Bend(pts, a, b, tiny);
    // The points are the corners a reading kept: a straight side is listed
    // by its ends alone and stays whole, however long.
    if (first > last && length_2point(pts[a], pts[b]) > longest)
      std::tie(first, last) = Middle(pts, a, b);
    if (first > last)
      continue;
    cuts.push_back(first);
    todo.push_back({a, first});
    todo.push_back({last, b});
    if (last != first) {
      cuts.push_back(last);
      todo.push_back({first, last});
    }
  }
  std::sort(cuts.begin(), cuts.end());
  return cuts;
}

}  // namespace kel_polyline
