#pragma once
// The one reading of a surveyed listing: which of its points the survey
// drew as vertices of the outline, and with how much scatter. Every reader
// of a site outline takes its corners from here; nothing else decides
// whether a listed point is a corner.
//
// Vocabulary. A listing is a closed ring of points; a side is a stretch of
// it between two fixed points (where the kind of its edges changes), or the
// whole ring when none is fixed. A side's scatter tau is how far its points
// stray from the shape they draw, measured once from the points themselves:
// what remains of each point after the line through its neighbours or the
// circle through them, whichever it lies nearer, is taken away (an evenly or unevenly listed arc's
// joints then leave nothing, and a clean listing's tau is round-off). The
// side is then simplified within tau: the points kept are those the side
// cannot do without if every listed point is to stay within tau of the kept
// chain. A joint standing off by more than tau survives; one within tau may
// go, which moves the outline by no more than tau.
//
// Lengths are metres. Every measure is taken about a point of the listing,
// so coordinates 3e5 m from the origin keep their digits. The result does
// not depend on where the listing starts, which way it runs, its mirror
// image or its placement; an exact tie between two points (a listing drawn
// symmetrically) is broken by the point listed first along its side.

#include <cstddef>
#include <vector>

#include "CKelCoord.h"

namespace kel_reading {

struct SurveyReading {
  std::vector<bool> m_Corner;     // per listed point: a vertex of what the listing draws
  std::vector<double> m_Scatter;  // per listed point: tau of the side it begins or lies on
};

// pts: the closed listing (three points or more, all finite); fixed[i]:
// point i ends one side and begins the next, and stays. cap: the most tau
// may be (the lot's own scale of survey noise). A listing that cannot be
// read (too short, not finite) keeps every point.
SurveyReading ReadListing(const std::vector<CKelCoord2D>& pts, const std::vector<bool>& fixed, double cap);

}  // namespace kel_reading
