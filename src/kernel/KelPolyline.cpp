// Distances of listed polylines, and where two sides meet across folded
// edges (KelPolyline.h).
#include "KelPolyline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "KelGeometry.h"
#include "KelTolerance.h"

namespace kel_polyline {

// Distance of p from the line through a and b (from a when they coincide),
// about a so that far coordinates keep their digits.
double OffLine(const CKelCoord2D& a, const CKelCoord2D& b, const CKelCoord2D& p)
{
  const double ux = b.m_x - a.m_x, uy = b.m_y - a.m_y;
  const double px = p.m_x - a.m_x, py = p.m_y - a.m_y;
  const double len = std::hypot(ux, uy);
  if (!(len > 0))
    return std::hypot(px, py);
  return std::fabs(ux * py - uy * px) / len;
}

CKelCoord2D Foot(const CKelCoord2D& a, const CKelCoord2D& b, const CKelCoord2D& p)
{
  const double ux = b.m_x - a.m_x, uy = b.m_y - a.m_y;
  const double len2 = ux * ux + uy * uy;
  if (!(len2 > 0))
    return a;
  const double t = ((p.m_x - a.m_x) * ux + (p.m_y - a.m_y) * uy) / len2;
  return {a.m_x + t * ux, a.m_y + t * uy};
}

// How far p lies from the polyline pts.
double FromPolyline(const std::vector<CKelCoord2D>& pts, const CKelCoord2D& p)
{
  double best = length_2point(pts.front(), p);
  for (std::size_t k = 1; k < pts.size(); ++k)
    best = std::min(best, SegmentDistance(pts[k - 1], pts[k], p));
  return best;
}

double ChainOff(const CKelCoord2D& a, const CKelCoord2D& b, const std::vector<CKelCoord2D>& chain)
{
  double far = 0;
  for (const CKelCoord2D& p : chain)
    far = std::max(far, OffLine(a, b, p));
  return far;
}

namespace {

// How far the sides b0 -> x -> a1 and the listed polyline b0, chain, a1
// lie apart, each weighed from the other: x from the listing, each folded
// point from the sides.
double ReadingApart(const CKelCoord2D& b0, const CKelCoord2D& a1, const std::vector<CKelCoord2D>& chain,
                    const CKelCoord2D& x)
{
  std::vector<CKelCoord2D> listed{b0};
  listed.insert(listed.end(), chain.begin(), chain.end());
  listed.push_back(a1);
  const std::vector<CKelCoord2D> read{b0, x, a1};
  double far = FromPolyline(listed, x);
  for (const CKelCoord2D& p : chain)
    far = std::max(far, FromPolyline(read, p));
  return far;
}

}  // namespace

// Where two sides meet across the tiny edges folded between them (the
// polyline chain from b1 to a0), the sides running b0 -> b1 and a0 -> a1:
// where the sides' lines cross, X, so each keeps its line. A side whose
// listed end is a point within the survey's on-line distance of the line
// from its far end to the fold's other end (b0 -> a0, or b1 -> a1), the
// whole fold lying on that line, takes that line: a stub that close to a
// side beside a corner is a point on the side and moves nothing. Where
// both sides could (a fold short against the bend), the one whose line
// the fold lies nearer does, so the joint stays at an end of the fold
// rather than going to a crossing a shallow bend carries far along the
// frontage; at a tie (a fold symmetric about the corner) neither does.
// The crossing is taken wherever it lies within the lot's tiny size of the
// folded edges, as it does round a corner and at a shallow bend, and the
// sides through it lie no farther from the listing, nor the folded points
// from them, than the folded edges are long. Else it is a crossing the
// survey did not draw: sides parallel, or nearly, across a step; or a
// sharp corner listed again beside itself, whose sides cross up to the
// copy's distance / sin(corner) away (at the small loop's crossing, or
// past both copies), though the corner is where it is listed. The joint
// then goes to the middle C of the folded edges, so both sides meet
// halfway across the step, the same for the lot and its mirror image. Where X leaves the tiny size the
// joint jumps by about the tiny size at most: at the survey's own scale.
// Neither moves the joint more than L / 3 from C, L the shorter of the
// sides as they run with the joint at C (b0 -> C, C -> a1), so no piece
// runs back. Measured from C, not along the kept edges alone: a point
// listed on a side a few centimetres past the corner leaves that side's
// kept edge short, yet the side still reaches C, and the crossing at the
// corner itself must stand.
CKelCoord2D FoldedJoint(const CKelCoord2D& b0, const CKelCoord2D& a1, const std::vector<CKelCoord2D>& chain,
                        double tiny)
{
  const CKelCoord2D& b1 = chain.front();
  const CKelCoord2D& a0 = chain.back();
  const CKelCoord2D mid((b1.m_x + a0.m_x) / 2, (b1.m_y + a0.m_y) / 2);
  const double offB = ChainOff(b0, a0, chain), offA = ChainOff(b1, a1, chain);
  const bool bOn = offB <= KelTol::SiteOnLine && offB < offA;
  const bool aOn = offA <= KelTol::SiteOnLine && offA < offB;
  const CKelCoord2D& bTo = bOn ? a0 : b1;
  const CKelCoord2D& aFrom = aOn ? b1 : a0;
  double bc = 0, bs = 0, ac = 0, as = 0;
  if (!CalcCosSin(b0, bTo, &bc, &bs, nullptr) || !CalcCosSin(aFrom, a1, &ac, &as, nullptr))
    return mid;
  const double sine = bc * as - bs * ac;
  if (sine == 0)
    return mid;
  // X = bTo + t (bc, bs) on a's line, about C.
  const double px = aFrom.m_x - bTo.m_x, py = aFrom.m_y - bTo.m_y;
  const double t = (px * as - py * ac) / sine;
  const double dx = bTo.m_x - mid.m_x + t * bc, dy = bTo.m_y - mid.m_y + t * bs;
  const double apart = std::hypot(dx, dy);
  if (!std::isfinite(apart))
    return mid;
  const CKelCoord2D x(mid.m_x + dx, mid.m_y + dy);
  double folded = 0;
  for (std::size_t k = 1; k < chain.size(); ++k)
    folded += std::hypot(chain[k].m_x - chain[k - 1].m_x, chain[k].m_y - chain[k - 1].m_y);
  const bool drawn = FromPolyline(chain, x) <= std::max(tiny, KelTol::SiteOnLine) &&
                     ReadingApart(b0, a1, chain, x) <= folded + KelTol::SiteOnLineExactly;
  double share = drawn ? 1.0 : 0.0;
  if (apart > 0)
    share = std::min(share, std::min(length_2point(b0, mid), length_2point(mid, a1)) / (3 * apart));
  return {mid.m_x + share * dx, mid.m_y + share * dy};
}

}  // namespace kel_polyline
