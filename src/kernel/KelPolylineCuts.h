#pragma once
// Where a listed polyline is cut into nearly straight stretches, and the
// line a listed side draws as a whole. Lengths in metres; "tiny" is the
// lot's tiny size, the scatter a stretch may keep off its chord. Like
// KelPolyline.h, every measure is taken about a point of the polyline, so
// coordinates far from the origin keep their digits.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "CKelCoord.h"

namespace kel_polyline {

// A directed line: a point of it and its unit direction.
struct FittedLine {
  CKelCoord2D m_At;        // a point of it
  double m_C = 1, m_S = 0;  // its unit direction
};

// The line the polyline pts (two points or more, not all equal) draws,
// each segment weighing as its length; directed from its first point to
// its last.
FittedLine FitLine(const std::vector<CKelCoord2D>& pts);
// Where lines a and b cross; nothing when they run exactly parallel.
std::optional<CKelCoord2D> Crossing(const FittedLine& a, const FittedLine& b);
// Whether p lies strictly between a and b along the line through them
// (never at a or b, never when a and b coincide).
bool StrictlyBetween(const CKelCoord2D& a, const CKelCoord2D& b, const CKelCoord2D& p);
// The bend of the stretch [a, b] of pts: its first and last point within
// KelTol::SiteChordBand tiny sizes of the farthest off the chord (one point
// if within KelTol::SiteOnLine along); {b, a} when none is farther than tiny.
std::pair<std::size_t, std::size_t> Bend(const std::vector<CKelCoord2D>& pts, std::size_t a, std::size_t b,
                                         double tiny);
// The point, or two equally near points, of the stretch [a, b] of pts
// (b - a >= 2) nearest its middle along it; always strictly inside.
std::pair<std::size_t, std::size_t> Middle(const std::vector<CKelCoord2D>& pts, std::size_t a, std::size_t b);
// The interior indices, ascending, where pts is cut into stretches lying
// within tiny of their chords; a stretch with a chord longer than longest
// is cut at its middle too unless it draws one side (DrawsSide).
std::vector<std::size_t> ChordCuts(const std::vector<CKelCoord2D>& pts, double tiny, double longest);

}  // namespace kel_polyline
