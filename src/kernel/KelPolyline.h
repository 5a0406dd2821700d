#pragma once
// Polylines as the site readers measure them: distances of points from
// lines and chains, and where two sides meet across the short edges folded
// between them. Which listed points are corners is the survey reading's
// (KelSurveyReading.h). Every measure is taken about a point of the
// polyline, so coordinates far from the origin keep their digits.

#include <vector>

#include "CKelCoord.h"

namespace kel_polyline {

// Distance of p from the line through a and b (from a when they coincide).
double OffLine(const CKelCoord2D& a, const CKelCoord2D& b, const CKelCoord2D& p);
// The foot of p on the line through a and b (a when they coincide).
CKelCoord2D Foot(const CKelCoord2D& a, const CKelCoord2D& b, const CKelCoord2D& p);
// How far p lies from the polyline pts (not empty).
double FromPolyline(const std::vector<CKelCoord2D>& pts, const CKelCoord2D& p);
// How far the points of chain lie off the line through a and b at most.
double ChainOff(const CKelCoord2D& a, const CKelCoord2D& b, const std::vector<CKelCoord2D>& chain);
// Where the sides b0 -> chain.front() and chain.back() -> a1 meet across
// the folded polyline chain, judged by the lot's tiny size.
CKelCoord2D FoldedJoint(const CKelCoord2D& b0, const CKelCoord2D& a1, const std::vector<CKelCoord2D>& chain,
                        double tiny);

}  // namespace kel_polyline
