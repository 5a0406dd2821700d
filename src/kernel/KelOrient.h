#pragma once
// The exact orientation of three plane points: which way a, b, c turn, read
// from the doubles exactly as given, as if they were real numbers.
//
// No tolerance: a triple one unit in the last place off a line is not on it,
// wherever it lies (3e5 m from the origin as much as at it). Callers that
// want "nearly collinear" keep their own tolerance from KelTolerance.h.
//
// Cost: a plain double evaluation with a bound on its round-off decides
// almost every call; only triples too close to collinear for that bound
// (and exactly collinear ones) pay for the exact sum.

#include "CKelCoord.h"

namespace kel_orient {

// The sign of det[b - a, c - a] = (bx - ax)(cy - ay) - (by - ay)(cx - ax),
// exact for any finite doubles (no rounding, overflow or underflow):
//   +1  a, b, c turn left (counter-clockwise; c left of the line a->b),
//   -1  they turn right,
//    0  they are exactly collinear (two or three of them may coincide).
// Rotating the points keeps the sign, swapping two or mirroring flips it.
// A non-finite coordinate answers 0: no turn can be read from it.
[[nodiscard]] int Orient(double ax, double ay, double bx, double by, double cx, double cy);
[[nodiscard]] int Orient(const CKelCoord2D& a, const CKelCoord2D& b, const CKelCoord2D& c);

}  // namespace kel_orient
