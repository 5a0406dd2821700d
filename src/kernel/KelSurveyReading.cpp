// The one reading of a surveyed listing (KelSurveyReading.h): its scatter
// measured per side, then each side simplified within it, top-down and
// then bottom-up.
#include "KelSurveyReading.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>

#include "KelTolerance.h"

namespace kel_reading {

namespace {

using Ring = std::vector<CKelCoord2D>;

// The length of (x, y), at a fraction of hypot's cost; hypot only where the
// squares overflow (a listing far beyond any survey's reach).
double Len(double x, double y)
{
  const double len = std::sqrt(x * x + y * y);
  return std::isfinite(len) ? len : std::hypot(x, y);
}

// Distance of p from the line through a and b, about a (from a when they
// coincide).
double OffLine(const CKelCoord2D& a, const CKelCoord2D& b, const CKelCoord2D& p)
{
  const double ux = b.m_x - a.m_x, uy = b.m_y - a.m_y;
  const double len = Len(ux, uy);
  const double px = p.m_x - a.m_x, py = p.m_y - a.m_y;
  return len > 0 ? std::fabs(ux * py - uy * px) / len : Len(px, py);
}

// Distance of p from the segment a-b, about a.
double OffSegment(const CKelCoord2D& a, const CKelCoord2D& b, const CKelCoord2D& p)
{
  const double ux = b.m_x - a.m_x, uy = b.m_y - a.m_y;
  const double px = p.m_x - a.m_x, py = p.m_y - a.m_y;
  const double len2 = ux * ux + uy * uy;
  const double t = len2 > 0 ? std::clamp((px * ux + py * uy) / len2, 0.0, 1.0) : 0.0;
  return Len(px - t * ux, py - t * uy);
}

// The circle through three points, about the first; none when they lie on
// one line, where the line's distance says it all.
struct Circle {
  CKelCoord2D m_At;
  double m_X = 0, m_Y = 0, m_R = HUGE_VAL;  // the centre about m_At, and the radius
  double m_Bulge = 0;  // how far it bows off the chord over its points
  bool m_Drawn = false;

  Circle(const CKelCoord2D& a, const CKelCoord2D& b, const CKelCoord2D& c) : m_At(a)
  {
    const double bx = b.m_x - a.m_x, by = b.m_y - a.m_y, cx = c.m_x - a.m_x, cy = c.m_y - a.m_y;
    const double d = 2 * (bx * cy - by * cx);
    if (!(std::fabs(d) > 0))
      return;
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    m_X = (cy * b2 - by * c2) / d;
    m_Y = (bx * c2 - cx * b2) / d;
    m_R = Len(m_X, m_Y);
    // A circle bulging less than round-off over its points is a line there,
    // and its distances lose every digit to the far centre.
    m_Bulge = std::max(b2, c2) / (8 * m_R);
    m_Drawn = m_Bulge > KelTol::SiteOnLineExactly;
  }

  // Whether it bows off its chord, over its points, at least as far as
  // `turn`, how far the point it is fitted at lies off its neighbours'
  // line. An arc's joint turns by the arc, and a circle through it and
  // joints farther out bows more than that (the bow grows with the square
  // of the span). A survey point scattered off a straight side lies off its
  // neighbours' line by the scatter, and a circle through it and far points
  // bowing less is that side's line to within the scatter: the side's
  // exactly listed points meet it wherever it crosses them, far more often
  // than chance (ExactnessTells), and say nothing of an arc.
  bool BowsPast(double turn) const { return m_Drawn && m_Bulge >= turn; }

  // Distance of p from the circle; infinity where there is none.
  double Off(const CKelCoord2D& p) const
  {
    return m_Drawn ? std::fabs(Len(p.m_x - m_At.m_x - m_X, p.m_y - m_At.m_y - m_Y) - m_R) : HUGE_VAL;
  }
};

// Whether p lies within round-off of both the line through a0 and a1 and
// the line through b0 and b1, lines that part by more than round-off over
// their points: the corner two exactly listed sides draw. Distances from
// the lines, not from their crossing, which slides far along them when
// they nearly run on.
bool OnBothLines(const CKelCoord2D& a0, const CKelCoord2D& a1, const CKelCoord2D& b0, const CKelCoord2D& b1,
                 const CKelCoord2D& p)
{
  const double ux = a1.m_x - a0.m_x, uy = a1.m_y - a0.m_y, vx = b1.m_x - b0.m_x, vy = b1.m_y - b0.m_y;
  const double lu = Len(ux, uy), lv = Len(vx, vy);
  const double sine = std::fabs(ux * vy - uy * vx) / (lu * lv);
  return sine * std::min(lu, lv) > KelTol::SiteOnLineExactly && OffLine(a0, a1, p) <= KelTol::SiteOnArcExactly &&
         OffLine(b0, b1, p) <= KelTol::SiteOnArcExactly;
}

std::size_t Wrap(std::size_t k, std::ptrdiff_t step, std::size_t n)
{
  return static_cast<std::size_t>((static_cast<std::ptrdiff_t>(k % n) + step % static_cast<std::ptrdiff_t>(n) +
                                   static_cast<std::ptrdiff_t>(n)) %
                                  static_cast<std::ptrdiff_t>(n));
}

// The first point from k stepping by step (+1 or -1) round the ring that
// lies farther than apart from it: a point listed again beside a joint is
// no neighbour to weigh the joint by. The next point when none does.
std::size_t Beyond(const Ring& pts, std::size_t k, std::ptrdiff_t step, double apart)
{
  const std::size_t n = pts.size();
  for (std::size_t s = 1, j = Wrap(k, step, n); s < n; ++s, j = Wrap(j, step, n)) {
    if (Len(pts[j].m_x - pts[k].m_x, pts[j].m_y - pts[k].m_y) > apart)
      return j;
  }
  return Wrap(k, step, n);
}

// The point a ring with no fixed point is read from: the one lying
// farthest off its neighbours' line, a corner however the ring is listed.
std::size_t Anchor(const Ring& pts)
{
  const std::size_t n = pts.size();
  std::size_t best = 0;
  double far = -1;
  for (std::size_t k = 0; k < n; ++k) {
    const double off = OffLine(pts[Wrap(k, -1, n)], pts[Wrap(k, 1, n)], pts[k]);
    if (off > far) {
      far = off;
      best = k;
    }
  }
  return best;
}

// A side: ring indices of its points in order, both ends included.
using Side = std::vector<std::size_t>;

std::vector<Side> SidesOf(const Ring& pts, const std::vector<bool>& fixed)
{
  const std::size_t n = pts.size();
  std::vector<std::size_t> ends;
  for (std::size_t k = 0; k < n; ++k) {
    if (fixed[k])
      ends.push_back(k);
  }
  if (ends.empty())
    ends.push_back(Anchor(pts));
  std::vector<Side> sides;
  for (std::size_t s = 0; s < ends.size(); ++s) {
    Side side{ends[s]};
    const std::size_t to = ends[(s + 1) % ends.size()];
    for (std::size_t k = Wrap(ends[s], 1, n);; k = Wrap(k, 1, n)) {
      side.push_back(k);
      if (k == to)
        break;
    }
    sides.push_back(std::move(side));
  }
  return sides;
}

// Of the side's points strictly between positions a and b that lie
// farther than their tolerance (tol, by position) from their segment, the
// farthest: on a convex stretch the joint, never a survey point beside it
// whose own tolerance is smaller. {a, -1} when none does. On an exact tie
// the one nearest the middle (then the first listed), so a regular
// staircase splits in halves, not a step at a time.
std::pair<std::size_t, double> Farthest(const Ring& pts, const Side& side, const std::vector<double>& tol,
                                        std::size_t a, std::size_t b)
{
  std::pair<std::size_t, double> far{a, -1.0};
  const auto fromMiddle = [&](std::size_t j) { return 2 * j > a + b ? 2 * j - a - b : a + b - 2 * j; };
  for (std::size_t j = a + 1; j < b; ++j) {
    const double off = OffSegment(pts[side[a]], pts[side[b]], pts[side[j]]);
    if (off > tol[j] && (off > far.second || (off == far.second && fromMiddle(j) < fromMiddle(far.first))))
      far = {j, off};
  }
  return far;
}

// Top-down: the side split at its farthest point until every point lies
// within its tolerance of its stretch's segment. Positions, ascending.
// Splits that peel a point at a time (a stretch whose farthest point keeps
// lying at one end) would cost the square of the side's points: past
// KelTol::SiteReadingWindow looks per point the split stops, and the
// window's own chords read the rest.
std::vector<std::size_t> SplitWithin(const Ring& pts, const Side& side, const std::vector<double>& tol)
{
  std::vector<bool> keep(side.size(), false);
  keep.front() = keep.back() = true;
  std::vector<std::pair<std::size_t, std::size_t>> todo{{0, side.size() - 1}};
  std::size_t budget = static_cast<std::size_t>(KelTol::SiteReadingWindow) * side.size();
  while (!todo.empty()) {
    const auto [a, b] = todo.back();
    todo.pop_back();
    if (b - a < 2 || b - a > budget)
      continue;
    budget -= b - a;
    const auto [j, off] = Farthest(pts, side, tol, a, b);
    if (j == a)
      continue;
    keep[j] = true;
    todo.push_back({a, j});
    todo.push_back({j, b});
  }
  std::vector<std::size_t> kept;
  for (std::size_t j = 0; j < side.size(); ++j) {
    if (keep[j])
      kept.push_back(j);
  }
  return kept;
}

// Whether every point strictly between positions a and b lies within its
// tolerance of their segment, and how far from it they lie in all (the sum
// of squares, the same whichever way the side is listed).
std::pair<bool, double> Covers(const Ring& pts, const Side& side, const std::vector<double>& tol, std::size_t a,
                               std::size_t b)
{
  double spread = 0;
  for (std::size_t j = a + 1; j < b; ++j) {
    const double off = OffSegment(pts[side[a]], pts[side[b]], pts[side[j]]);
    if (off > tol[j])
      return {false, 0};
    spread += off * off;
  }
  return {true, spread};
}

// The fewest of the side's points whose chain passes every point within its tolerance, of those the chain passing
// nearest (a listing drawn exactly symmetrically: the one found first). A chord spans up to KelTol::SiteReadingWindow
// points, or runs between points of the top-down split (SplitWithin) up to as many of them apart, which covers long
// stretches listed densely at no more cost. One of its ends may lie within the window of a split point instead (the
// split takes a stretch's farthest point, and about a densely listed joint that may be a survey point short of it),
// but only where the side then keeps fewer points: of chains as short, the one with fewer such chords wins, so a tie
// keeps the split's own points (a drawn bend, not a listed point beside it). Positions, ascending.
std::vector<std::size_t> FewestWithin(const Ring& pts, const Side& side, const std::vector<double>& tol,
                                      const std::vector<std::size_t>& split)
{
  const std::size_t m = side.size() - 1;
  const std::size_t w = static_cast<std::size_t>(KelTol::SiteReadingWindow);
  // Per position the best chain to it: the points it keeps, its chords with
  // a free end, its spread; compared in that order.
  using Cost = std::tuple<std::size_t, std::size_t, double>;
  std::vector<Cost> best(m + 1, {SIZE_MAX, 0, HUGE_VAL});
  std::vector<std::size_t> from(m + 1, 0);
  best[0] = {0, 0, 0};
  const auto offer = [&](std::size_t i, std::size_t j, bool free) {
    const auto [count, frees, spreadTo] = best[i];
    const auto [countThere, freesThere, spreadThere] = best[j];
    if (count == SIZE_MAX || std::pair(count + 1, frees + free) > std::pair(countThere, freesThere))
      return;  // it cannot win: spare the cover test
    const auto [ok, spread] = Covers(pts, side, tol, i, j);
    const Cost via{count + 1, frees + free, spreadTo + spread};
    if (ok && via < best[j]) {
      best[j] = via;
      from[j] = i;
    }
  };
  for (std::size_t j = 1; j <= m; ++j) {
    const auto r = static_cast<std::size_t>(std::lower_bound(split.begin(), split.end(), j) - split.begin());
    const bool atSplit = split[r] == j;  // r: the rank of the first split point from j on
    for (std::size_t k = r > w ? r - w : 0; atSplit && k < r; ++k) {
      if (j - split[k] > w)
        offer(split[k], j, false);
    }
    for (std::size_t i = j > w ? j - w : 0; i < j; ++i)
      offer(i, j, false);
    for (std::size_t k = r > w ? r - w : 0, i = 0; k < r; ++k) {
      if (!atSplit && j - split[k] > w && (j - split[r - 1] <= w || split[r] - j <= w))
        offer(split[k], j, true);
      for (i = std::max(i, split[k] > w ? split[k] - w : 0); atSplit && i <= split[k] + w && i + w < j; ++i)
        offer(i, j, true);
    }
  }
  std::vector<std::size_t> kept{m};
  while (kept.back() != 0)
    kept.push_back(from[kept.back()]);
  std::reverse(kept.begin(), kept.end());
  return kept;
}

// Up to KelTol::SiteArcNeighbours points of the side beside position j,
// stepping by step (+1 or -1) and never past the side's ends, each farther
// than round-off from the one before: a point listed again beside another
// is no neighbour of its own. Of how far each point of the side turns off
// its neighbours' line (turn), a point turning less than a tenth as much as
// j is passed over too: on an arc surveyed between its joints, the survey
// points lie on the chords and turn by their scatter alone, and a joint's
// neighbours are the joints either side however many points a chord
// carries. (A point scattered like its neighbours passes over few of them,
// so its chance of meeting a circle stays as it was.)
std::vector<std::size_t> Beside(const Ring& pts, const Side& side, std::size_t j, std::ptrdiff_t step,
                                const std::vector<double>& turn)
{
  const std::size_t count = KelTol::SiteArcNeighbours;
  std::vector<std::size_t> out;
  const CKelCoord2D* last = &pts[side[j]];
  for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(j) + step;
       at >= 0 && at < static_cast<std::ptrdiff_t>(side.size()) && out.size() < count; at += step) {
    const auto q = static_cast<std::size_t>(at);
    const CKelCoord2D& p = pts[side[q]];
    const bool end = q == 0 || q + 1 == side.size();
    if (!end && 10 * turn[q] < turn[j])
      continue;
    if (Len(p.m_x - last->m_x, p.m_y - last->m_y) > KelTol::SiteOnLineExactly) {
      out.push_back(side[q]);
      last = &p;
    }
  }
  return out;
}

// Whether two of the points `of`, besides u and w, lie on the circle.
bool MetTwice(const Circle& arc, const Ring& pts, const std::vector<std::size_t>& of, std::size_t u, std::size_t w,
              double exactly)
{
  int met = 0;
  for (const std::size_t v : of) {
    if (v != u && v != w && arc.Off(pts[v]) <= exactly && ++met == 2)
      return true;
  }
  return false;
}

// Whether point k is exactly, to round-off, a vertex of what its
// neighbours draw: where the lines through the two points either side
// cross, or on a circle through it, a neighbour either side and two more of
// its neighbours that bows as far as the point turns (Circle::BowsPast). A
// corner between sides listed exactly, and an arc's joints however many
// survey points lie between them, are such points; a point a survey
// scattered is not, though it may meet one circle by chance.
bool ExactVertex(const Ring& pts, const Side& side, const std::vector<double>& turn, std::size_t j)
{
  const std::size_t k = side[j];
  // A corner's sides may run on past the side's ends (a corner listed again
  // beside itself ends a side there).
  const double apart = KelTol::SiteOnLineExactly;
  const std::size_t b1 = Beyond(pts, k, -1, apart), a1 = Beyond(pts, k, 1, apart);
  if (OnBothLines(pts[Beyond(pts, b1, -1, apart)], pts[b1], pts[a1], pts[Beyond(pts, a1, 1, apart)], pts[k]))
    return true;
  const std::vector<std::size_t> before = Beside(pts, side, j, -1, turn);
  const std::vector<std::size_t> after = Beside(pts, side, j, 1, turn);
  std::vector<std::size_t> all(before);
  all.insert(all.end(), after.begin(), after.end());
  for (const std::size_t u : before) {
    for (const std::size_t w : after) {
      const Circle arc(pts[u], pts[k], pts[w]);
      if (arc.BowsPast(turn[j]) && MetTwice(arc, pts, all, u, w, KelTol::SiteOnArcExactly))
        return true;
    }
  }
  return false;
}

// How far point j strays from the circle that fits, by least squares, the
// four points of the side nearest it of those turning at least a tenth as
// much as it (Beside: a joint beside a chord listed densely is fitted to
// the joints beyond it, the chord's points to each other): what a survey's
// scatter leaves of it once the arc its neighbours draw is taken away (a
// joint of a rounded arc bulges off its neighbours' line by the arc, not by
// the scatter). None (infinity) where the side has fewer than four points
// besides it or they fix no circle (they lie on a line, whose distance says
// it).
double OffFittedArc(const Ring& pts, const Side& side, const std::vector<double>& turn, std::size_t j)
{
  const std::vector<std::size_t> before = Beside(pts, side, j, -1, turn), after = Beside(pts, side, j, 1, turn);
  // Two either side, or beside an end of the side the four nearest: an
  // arc's end joint has the arc on one side only.
  const std::size_t na = std::min(after.size(), 4 - std::min<std::size_t>(2, before.size()));
  const std::size_t nb = std::min(before.size(), 4 - na);
  if (na + nb < 4)
    return HUGE_VAL;
  std::vector<std::size_t> fit(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(nb));
  fit.insert(fit.end(), after.begin(), after.begin() + static_cast<std::ptrdiff_t>(na));
  const CKelCoord2D& o = pts[side[j]];
  // The circle x^2 + y^2 + d x + e y + f = 0 about o, by its normal
  // equations; the distance of o from it is |f| / (|c| + r), c its centre.
  double a[3][3] = {}, rhs[3] = {};
  for (const std::size_t q : fit) {
    const double x = pts[q].m_x - o.m_x, y = pts[q].m_y - o.m_y, row[3] = {x, y, 1.0}, z = -(x * x + y * y);
    for (int r = 0; r < 3; ++r) {
      rhs[r] += row[r] * z;
      for (int c = 0; c < 3; ++c)
        a[r][c] += row[r] * row[c];
    }
  }
  const auto det3 = [](const double m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  };
  const double det = det3(a);
  double sol[3];
  for (int c = 0; c < 3; ++c) {
    double m[3][3];
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k)
        m[r][k] = k == c ? rhs[r] : a[r][k];
    sol[c] = det3(m) / det;
  }
  const double half = Len(sol[0], sol[1]) / 2, f = sol[2];
  if (!std::isfinite(half) || !std::isfinite(f) || half * half - f < 0)
    return HUGE_VAL;
  return std::fabs(f) / (half + std::sqrt(half * half - f));
}

// The middle of the values (the upper middle of an even count), found in
// place; 0 for none.
double Middle(std::vector<double>& v)
{
  if (v.empty())
    return 0;
  const auto q = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), q, v.end());
  return *q;
}

double Median(std::vector<double> v) { return Middle(v); }

// A survey's file stores coordinates to the millimetre.
constexpr double kFileStep = 1e-3;

// Whether every point of the side lies on the millimetre: a listing as a
// survey's file stores it. On it means within a thousandth of a step, far
// above the round-off of coordinates 3e5 m out and far below any digit a
// survey writes.
bool RoundedToMillimetre(const Ring& pts, const Side& side)
{
  const auto on = [](double c) { return std::fabs(c / kFileStep - std::round(c / kFileStep)) <= 1e-3; };
  return std::all_of(side.begin(), side.end(), [&](std::size_t k) { return on(pts[k].m_x) && on(pts[k].m_y); });
}

// Whether so many points show a scatter that it can be told: a few say
// nothing of a survey's scatter.
bool TellsScatter(std::size_t showing) { return showing >= static_cast<std::size_t>(KelTol::SiteScatterPoints); }

// How far point k of the ring lies off the line through its neighbours,
// each the nearest point that way farther than apart from the one it is
// taken for (what a survey's scatter leaves there), and how far it lies
// from the nearer of them (the most that distance can be).
std::pair<double, double> Residual(const Ring& pts, std::size_t k, double apart)
{
  const CKelCoord2D &p = pts[k], &b = pts[Beyond(pts, k, -1, apart)], &a = pts[Beyond(pts, k, 1, apart)];
  return {OffLine(b, a, p), std::min(Len(b.m_x - p.m_x, b.m_y - p.m_y), Len(a.m_x - p.m_x, a.m_y - p.m_y))};
}

// The scatter of a side from the distances of the points that show any:
// KelTol::SiteScatterFactor times their median, at least round-off and at
// most cap; round-off where too few show any to tell it.
double Scatter(std::vector<double> shown, double cap)
{
  if (!TellsScatter(shown.size()))
    return KelTol::SiteOnLineExactly;
  return std::max(KelTol::SiteOnLineExactly, std::min(cap, KelTol::SiteScatterFactor * Median(std::move(shown))));
}

// How far each point of a side lies off the line through its neighbours
// (m_Line, how far it turns), from the nearer of them (m_Gap) and off the
// circle fitted to them (m_Arc, OffFittedArc); the side's ends, none.
struct Offsets {
  std::vector<double> m_Line, m_Arc, m_Gap;
  std::vector<double> m_Chord;  // ChordStrays, once the side's vertices are told; none before

  Offsets(const Ring& pts, const Side& side)
      : m_Line(side.size(), 0.0), m_Arc(side.size(), HUGE_VAL), m_Gap(side.size(), HUGE_VAL)
  {
    for (std::size_t j = 1; j + 1 < side.size(); ++j)
      std::tie(m_Line[j], m_Gap[j]) = Residual(pts, side[j], KelTol::SiteOnLineExactly);
    for (std::size_t j = 1; j + 1 < side.size(); ++j)
      m_Arc[j] = OffFittedArc(pts, side, m_Line, j);
  }

  // How far each point lies off the shape the points about it draw, whose
  // distances are their scatter: the line through its neighbours or the
  // circle fitted to them, whichever the points within
  // KelTol::SiteArcNeighbours of it lie nearer to as a whole (an arc's
  // joints bulge off their neighbours' line by the arc; on a straight
  // stretch the circles bend to the scatter and miss the point between by
  // more). Decided about each point, as one side may hold both: an arc of
  // chords with a chord listed densely, a straight road running on into an
  // arc. Told by every point but the exact ones: a point lying exactly on
  // one shape shows no scatter, but it shows that shape is its own. Where
  // the points about it draw an arc, a point lying nearer its neighbours'
  // line than the circle shows only that nearness: a point listed on, or a
  // hair off, an edge of a bent side, whose bends a fitted arc would take
  // for scatter.
  std::vector<double> Near(const std::vector<bool>& exact) const
  {
    const std::size_t n = exact.size(), w = KelTol::SiteArcNeighbours;
    std::vector<double> near(n, 0.0), offArc, offLine;
    for (std::size_t j = 1; j + 1 < n; ++j) {
      offArc.clear();
      offLine.clear();
      for (std::size_t q = j > w ? j - w : 1; q + 1 < n && q <= j + w; ++q) {
        if (!exact[q]) {
          offArc.push_back(m_Arc[q]);
          offLine.push_back(m_Line[q]);
        }
      }
      near[j] = Middle(offArc) < Middle(offLine) ? std::min(m_Arc[j], m_Line[j]) : m_Line[j];
      if (!m_Chord.empty())
        near[j] = std::max(near[j], m_Chord[j]);
    }
    return near;
  }

  // The distances off their shape (Near) of the points that are no exact
  // vertex and show any, up to `most`: a point farther off than any
  // scatter the lot may have is a corner the listing draws, and says
  // nothing of the scatter. Nor does a point nearer a neighbour than the
  // scatter the side's points show (their median): it lies off the line
  // through that neighbour by no more than their distance, whatever the
  // survey's scatter (a point listed again a hair from itself, each copy
  // on the other's line; with them, a side of three bends would show four
  // points and be read as scattered by its bends). Nor does a point
  // showing less than a micrometre (KelTol::SiteSurveyRepeat), or than a
  // 25th of the median where that is less (the median over
  // KelTol::SiteScatterFactor squared; of points scattered alike about one
  // in fifty shows so little): no survey measures so little, so it was put
  // on its line, and a point a hair off an edge between bends shows they
  // are no scatter.
  std::vector<double> Shown(const std::vector<bool>& exact, double most = HUGE_VAL,
                            double least = KelTol::SiteOnLineExactly) const
  {
    const std::vector<double> near = Near(exact);
    const auto pick = [&](double gap, double floor) {
      std::vector<double> shown;
      for (std::size_t j = 1; j + 1 < near.size(); ++j) {
        if (!exact[j] && near[j] > floor && std::isfinite(near[j]) && near[j] <= most && m_Gap[j] >= gap)
          shown.push_back(near[j]);
      }
      return shown;
    };
    const double median = Median(pick(0, least));
    const double unsurveyed = std::min(KelTol::SiteSurveyRepeat, median / std::pow(KelTol::SiteScatterFactor, 2));
    return pick(median, std::max(least, unsurveyed));
  }
};

// Whether `found` exact vertices tell from the scatter of the side's other
// points, whose median distance off their shape is `median`: ExactVertex
// and ToldByFound try up to some eight thousand fits at a point and ask two
// more points to meet one within round-off, so a scattered point passes as
// exact by chance about (round-off / scatter)^2 times that, and over the
// side some number of them, E, is expected. The exact vertices tell where
// so many would pass by chance in fewer than one listing in a billion (the
// tail of a Poisson count of mean E): sweeps and fuzzing read millions of
// scattered listings, and fuzzing seeks out the few whose points happen to
// meet circles. An arc's joints, many more than chance gives, tell; a few
// scattered points meeting fits on a side scattered by micrometres do not,
// and are held no tighter than the scatter. (Scatter uniform by s leaves a
// median of about s / 2 off the shape.)
bool ExactnessTells(std::size_t found, std::size_t points, double median)
{
  // Pairs of k things: fits across a point among its neighbours either side
  // (ExactVertex), and twice the fits through two of the exact vertices
  // nearest it (ToldByFound): counting more fits than a point is tried by
  // only asks more of the exact vertices before they tell.
  const auto pairs = [](double k) { return k * (k - 1) / 2; };
  const double m = KelTol::SiteArcNeighbours;
  const double fits = 2 * pairs(2 * m) * pairs(2 * m - 2) + m * m * pairs(2 * m - 2);
  const double chance = KelTol::SiteOnArcExactly / (2 * median);
  const double expected = static_cast<double>(points) * fits * chance * chance;
  double below = 0, term = std::exp(-expected);  // the chance of fewer than `found`
  for (std::size_t i = 0; i < found && below < 1; ++i) {
    below += term;
    term *= expected / static_cast<double>(i + 1);
  }
  return 1 - below < 1e-9;
}

// The side's points that lie on a circle through two of the exact vertices
// nearest them (up to KelTol::SiteArcNeighbours either way of those
// ExactVertex told that turn at all: a point exactly on a straight side
// draws no arc), met by two more of them, as exact vertices too. An arc's
// end joint (a tangent point, where a reverse arc turns) has its arc on
// one side only; on a flat arc surveyed between its joints, a joint turns
// off its neighbours' line by less than the survey's scatter and its
// nearest neighbours hold too few other joints to meet a circle through it
// (as ExactVertex asks); the joints found farther along draw its arc.
void ToldByFound(const Ring& pts, const Side& side, const std::vector<double>& turn, std::vector<bool>& exact)
{
  std::vector<std::size_t> found;
  for (std::size_t j = 0; j < side.size(); ++j) {
    if (exact[j] && turn[j] > KelTol::SiteOnLineExactly)
      found.push_back(j);
  }
  const auto m = static_cast<std::ptrdiff_t>(KelTol::SiteArcNeighbours);
  std::vector<std::size_t> near;
  for (std::size_t j = 1; j + 1 < side.size(); ++j) {
    if (exact[j])
      continue;
    const auto at = std::lower_bound(found.begin(), found.end(), j) - found.begin();
    const auto from = std::max<std::ptrdiff_t>(0, at - m),
               to = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(found.size()), at + m);
    near.clear();
    for (std::ptrdiff_t q = from; q < to; ++q)
      near.push_back(side[found[static_cast<std::size_t>(q)]]);
    for (std::ptrdiff_t b = from; b < to && !exact[j]; ++b) {
      for (std::ptrdiff_t a = b + 1; a < to && !exact[j]; ++a) {
        const std::size_t u = side[found[static_cast<std::size_t>(b)]], w = side[found[static_cast<std::size_t>(a)]];
        const Circle arc(pts[u], pts[side[j]], pts[w]);
        exact[j] = arc.BowsPast(turn[j]) && MetTwice(arc, pts, near, u, w, KelTol::SiteOnArcExactly);
      }
    }
  }
}

// The side's exact vertices told about each point alone (ExactVertex):
// none where no point shows any distance off its shape (there is nothing
// to tell them from), and none on a side rounded to the millimetre:
// rounding leaves points exactly on their neighbours' lines by chance, at
// every step of a staircase.
std::vector<bool> ExactVertices(const Ring& pts, const Side& side, const Offsets& off, bool rounded)
{
  std::vector<bool> exact(side.size(), false);
  if (rounded || off.Shown(exact).empty())
    return exact;
  for (std::size_t j = 1; j + 1 < side.size(); ++j)
    exact[j] = ExactVertex(pts, side, off.m_Line, j);
  return exact;
}

// How far point j lies off the shape its exact neighbours on one side draw
// (ExactVertices): the line through the nearest two, or the circle through
// the nearest three. A joint where an arc ends (a tangent point, where a
// reverse arc turns) has its shape on one side only, and moved off it (a
// copy of it read in its place) strays by the move, not by its turn.
double OffOneSide(const Ring& pts, const Side& side, const std::vector<bool>& exact, std::size_t j)
{
  double off = HUGE_VAL;
  const CKelCoord2D& p = pts[side[j]];
  for (const std::ptrdiff_t step : {-1, 1}) {
    std::vector<CKelCoord2D> q;
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(j) + step; q.size() < 3; at += step) {
      const auto k = static_cast<std::size_t>(at);
      if (at <= 0 || k + 1 >= side.size() || !exact[k])
        break;
      q.push_back(pts[side[k]]);
    }
    if (q.size() >= 2)
      off = std::min(off, OffLine(q[0], q[1], p));
    if (q.size() >= 3)
      off = std::min(off, Circle(q[0], q[1], q[2]).Off(p));
  }
  return off;
}

// Per position along the side, how far the point lies off its shape (the
// nearest of its neighbours' line, the circle fitted to them and what its
// exact neighbours draw on one side, OffOneSide), raised to the most of
// the run of consecutive points it lies in that show any (no exact vertex,
// no farther off than cap): points a survey moved alike lie on each other's
// lines, and only the run shows how far they strayed.
std::vector<double> RunStrays(const Ring& pts, const Side& side, const Offsets& off, const std::vector<bool>& exact,
                              double cap)
{
  const std::size_t n = exact.size();
  std::vector<double> stray(n, 0.0);
  for (std::size_t j = 1; j + 1 < n; ++j)
    stray[j] = std::min({off.m_Line[j], off.m_Arc[j], OffOneSide(pts, side, exact, j)});
  const auto shows = [&](std::size_t j) { return !exact[j] && stray[j] > KelTol::SiteOnLineExactly && stray[j] <= cap; };
  for (std::size_t j = 1; j + 1 < n;) {
    std::size_t end = j;
    double most = 0;
    for (; end + 1 < n && shows(end); ++end)
      most = std::max(most, stray[end]);
    for (std::size_t q = j; q < end; ++q)
      stray[q] = most;
    j = std::max(end, j + 1);
  }
  return stray;
}

// Per position along the side, how far the point lies off the chord between
// the vertices about it the listing surely draws (exact vertices that tell,
// the side's ends), where the chord explains the run between them: each of
// its points lies off its neighbours' line by more than round-off, and none
// off the chord by more than the most any lies off its neighbours' line.
// Points a survey moved alike lie on each other's lines: only the chord
// shows how far they strayed. A run bending at a vertex not found exact, or
// drawn exactly (a lead run on past an arc's last joint), shows nothing here.
std::vector<double> ChordStrays(const Ring& pts, const Side& side, const std::vector<double>& line,
                                const std::vector<bool>& exact)
{
  std::vector<double> chord(side.size(), 0.0);
  for (std::size_t lo = 0, hi = 1; hi < side.size(); lo = hi++) {
    while (hi + 1 < side.size() && !exact[hi])
      ++hi;
    double rough = 0, most = 0, least = HUGE_VAL;
    for (std::size_t q = lo + 1; q < hi; ++q) {
      rough = std::max(rough, line[q]);
      least = std::min(least, line[q]);
      most = std::max(most, OffLine(pts[side[lo]], pts[side[hi]], pts[side[q]]));
    }
    for (std::size_t q = lo + 1; q < hi && most <= rough && least > KelTol::SiteOnLineExactly; ++q)
      chord[q] = OffLine(pts[side[lo]], pts[side[hi]], pts[side[q]]);
  }
  return chord;
}

// Per position along the side, how far the kept chain may pass from the
// point. An exact vertex none: the chain keeps it. Any other the side's
// scatter tau, measured once from the points that show any, each off the
// shape it lies nearer to (an arc's joints, rounded or not, show the
// scatter and not the arc; points that show none tell nothing of it).
// Where too few points show any to tell it, three times how far the point,
// or the run of points showing any that it lies in, strays off that shape
// where larger (RunStrays: a lone point a hair off a clean side is that
// hair of noise, up to the survey's on-line distance). Never more than cap.
std::vector<double> Tolerances(const Ring& pts, const Side& side, double cap, double& tau)
{
  Offsets off(pts, side);
  const bool rounded = RoundedToMillimetre(pts, side);
  std::vector<bool> exact = ExactVertices(pts, side, off, rounded);
  std::vector<double> shown = off.Shown(exact, cap);
  const auto found = static_cast<std::size_t>(std::count(exact.begin(), exact.end(), true));
  // Where too few points show a scatter to tell it, but enough lie farther
  // off their shape than a circle is met within (a side scattered by about
  // round-off), exact vertices no more than chance gives among points
  // scattered as those are (ExactnessTells) are points like them, and show
  // the scatter with them. A lone point off a clean arc weighs nothing.
  if (!TellsScatter(shown.size())) {
    const std::vector<double> spread = off.Shown(exact, cap, KelTol::SiteOnArcExactly);
    if (TellsScatter(spread.size()) && !ExactnessTells(found, side.size(), Median(spread))) {
      exact.assign(side.size(), false);
      shown = off.Shown(exact, cap);
    }
  }
  tau = Scatter(shown, cap);
  bool told = TellsScatter(shown.size());
  const bool tells = !told || ExactnessTells(found, side.size(), Median(shown));
  // Exact vertices that tell are joints the listing draws, and tell the
  // rest of their arcs (ToldByFound).
  if (tells && found > 0) {
    ToldByFound(pts, side, off.m_Line, exact);
    off.m_Chord = ChordStrays(pts, side, off.m_Line, exact);
    shown = off.Shown(exact, cap);
    tau = Scatter(shown, cap);
    told = TellsScatter(shown.size());
  }
  // A rounded side's points stray off its line by up to half a
  // millimetre's diagonal, and a chord's own ends as far: however few of
  // them the rounding leaves off their neighbours' lines, and by however
  // little, the side is read with no less.
  if (told && rounded)
    tau = std::max(tau, std::min(cap, std::sqrt(2.0) * kFileStep));
  std::vector<double> tol(side.size(), KelTol::SiteOnLineExactly);
  // Only a side too sparse to tell its scatter reads its points' strays.
  const std::vector<double> stray = told ? std::vector<double>{} : RunStrays(pts, side, off, exact, cap);
  for (std::size_t j = 1; j + 1 < side.size(); ++j) {
    if (exact[j]) {
      tol[j] = tells ? KelTol::SiteOnLineExactly : tau;
      continue;
    }
    tol[j] = told ? tau : std::max(tau, std::min(3 * stray[j], std::min(cap, KelTol::SiteOnLine)));
  }
  return tol;
}

// The last listing read on this thread and its reading: a site's readers
// (its check, roads, crossings, deemed site) each build the same work
// outline in turn, and the reading is most of its cost.
struct LastReading {
  Ring m_Pts;
  std::vector<bool> m_Fixed;
  double m_Cap = 0;
  SurveyReading m_Reading;
};

bool SameListing(const LastReading& last, const Ring& pts, const std::vector<bool>& fixed, double cap)
{
  return last.m_Cap == cap && last.m_Fixed == fixed &&
         std::equal(pts.begin(), pts.end(), last.m_Pts.begin(), last.m_Pts.end(),
                    [](const CKelCoord2D& a, const CKelCoord2D& b) { return a.m_x == b.m_x && a.m_y == b.m_y; });
}

}  // namespace

SurveyReading ReadListing(const Ring& pts, const std::vector<bool>& fixed, double cap)
{
  const std::size_t n = pts.size();
  SurveyReading out{std::vector<bool>(n, true), std::vector<double>(n, KelTol::SiteOnLineExactly)};
  const bool finite = std::all_of(pts.begin(), pts.end(),
                                  [](const CKelCoord2D& p) { return std::isfinite(p.m_x) && std::isfinite(p.m_y); });
  if (n < 4 || fixed.size() != n || !finite)
    return out;
  thread_local LastReading last;
  if (SameListing(last, pts, fixed, cap))
    return last.m_Reading;
  for (const Side& side : SidesOf(pts, fixed)) {
    double tau = 0;
    const std::vector<double> tol = Tolerances(pts, side, cap, tau);
    std::vector<bool> keep(side.size(), false);
    for (const std::size_t j : FewestWithin(pts, side, tol, SplitWithin(pts, side, tol)))
      keep[j] = true;
    for (std::size_t j = 0; j + 1 < side.size(); ++j) {
      out.m_Corner[side[j]] = keep[j];
      out.m_Scatter[side[j]] = tau;
    }
  }
  last = {pts, fixed, cap, out};
  return out;
}

}  // namespace kel_reading
