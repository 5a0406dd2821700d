#pragma once
// CSyasenCheckSiteRuns: the site as the slant-line check reads the edges
// beside the checked one. A half cut, a vertical cut or a check-point arc
// takes the direction of the previous or the next edge; that is the edge
// the site's roads decide their corners on (the runs of CKelSiteWorkOutline),
// never a repeated point's edge of no length, a spike, a millimetre stub or
// the other part of a frontage split by a point on it, so such points move
// the cuts no more than they move the outline. Every other run is a side of
// its own, however short: a chamfer nobody marked or one chord of a rounded
// corner gives the cut its direction, as the side beside the road. Each
// run's edge data span its whole line.
// Both forms of the check find their edges here: the basic form by the
// checked stored edge, the radial form by its rays' end points.
//
// One object serves one operation (the base blocks of a check, its check
// line): the runs are made on first use and kept, so every source block and
// both ends read the same runs, made once. The stored site must outlive the
// object and stay unchanged while it lives.

#include <optional>
#include <vector>

#include "CKelHSite.h"
#include "CKelSiteWorkOutline.h"

class CSyasenCheckSiteRuns {
public:
  // A null site has no edges.
  explicit CSyasenCheckSiteRuns(const CKelHSite* stored) : m_Stored(stored) {}

  const CKelHSite* Stored() const { return m_Stored; }
  // Whether every number of site the runs read is finite: each corner and
  // the edge data stored with it (the edge's start, corner points,
  // direction and length). The runs are made only of such a site.
  static bool ReadsFinite(const CKelHSite& site);
  // The runs as a site. Precondition: a stored site.
  const CKelHSite* Site() const { return &Work().Runs(); }
  // The run that stored edge lies in; -1 outside the site.
  int Edge(int storedEdge) const;
  // The stored edge a check named through storedEdge from beg to end reads:
  // storedEdge itself, or, where it is an edge a fold took away (a corner
  // listed twice a hair apart) into a run that does not run from beg to
  // end, the nearest stored edge beside it whose run does. A run does where
  // beg and end lie within the tiny size of it (its line between its ends),
  // in its direction.
  int NamedEdge(int storedEdge, const CKelCoord2D& beg, const CKelCoord2D& end) const;
  // The run whose line starts nearest point, within the site's tiny size
  // (a corner the survey listed twice or moved by a folded stub is still
  // that corner); -1 when none starts so near, or there is no site.
  int RunStartingAt(const CKelCoord2D& point) const;
  // The first stored edge of run r in outline order; the stored edge
  // before it lies in the run before. Precondition: a run of the site.
  int FirstStoredEdge(int r) const { return Work().FirstOfRun(r); }
  // The side that a cut or arc at the start (end) of run r takes its
  // direction from: the nearest run before (after) it that is no corner
  // cut; -1 when a whole round finds none.
  int SideBefore(int r) const { return SideFrom(r, -1); }
  int SideAfter(int r) const { return SideFrom(r, +1); }
  // A stretch that begins or ends inside run r (farther than the tiny size
  // from both its ends) is cut there across the run, not along a bisector
  // of the run's far corners: at a joint of its pieces within the tiny size
  // of p, along that joint's bisector (a bend of a fraction of a degree
  // reads as nearly square, as it does once the bend outgrows the run);
  // elsewhere square to the piece p lies on. Sets (c, s) to the unit
  // direction into the site and answers true; false when p does not lie
  // inside run r.
  bool InnerCut(int r, const CKelCoord2D& p, double* c, double* s) const;
  // The unit directions of the pieces of run r before and after p, read as
  // InnerCut reads them (the same piece's twice where p lies on a piece,
  // not at a joint); the vertical cuts and the check-point arcs take the
  // joint there for the corner they turn at. False when p does not lie
  // inside run r.
  bool InnerSides(int r, const CKelCoord2D& p, CKelCoord2D* before, CKelCoord2D* after) const;
  // The unit direction into the site halving the corner where a side along
  // unit direction `before` meets one along `after`; false where the two
  // turn back on each other and no line halves them.
  static bool Bisector(const CKelCoord2D& before, const CKelCoord2D& after, double* c, double* s);

  // --- The checked side
  // A check names one stored edge and runs from beg to end. A straight side
  // whose listed points stray by a few millimetres may be read as several
  // runs, each turning from the next by its points' scatter over its short
  // length; a joint of two of them lying between the check's ends is no end
  // of the check, or the cut there would take a bend of millimetres for the
  // side's corner. So the checked side is every run from the named one back
  // to the one the begin lies in and on to the one the end lies in, across
  // joints whose feet lie between its ends, farther than the tiny size from
  // both (a joint that near an end is that end's corner), and that lie
  // within the tiny size of the line beg -> end: the scale at which the work
  // outline itself reads a survey's points as noise. A joint farther off is
  // a corner of the lot, and the check stops at it as before.
  // A side of one run is that run; a joined side lies on the line beg ->
  // end, from the foot of its first run's start to that of its last run's
  // end.
  struct CheckedSide {
    int m_First = -1, m_Last = -1;  // runs, in outline order (the walk may wrap)
    CKelCoord2D m_Beg, m_End;
    double m_Cos = 1, m_Sin = 0;  // unit direction
    bool Joined() const { return m_First != m_Last; }
  };
  // m_First and m_Last are -1 where storedEdge lies in no run; the side is
  // then the stored edge itself.
  CheckedSide Checked(int storedEdge, const CKelCoord2D& beg, const CKelCoord2D& end) const;
  // The record a joined side reads as one edge: its first run's, starting
  // at the side's start, with the road's width and height at its end taken
  // from its last run.
  CKelSiteTable SideRecord(const CheckedSide& side) const;

private:
  const CKelSiteWorkOutline& Work() const;
  int SideFrom(int r, int step) const;
  // Extends the side by whole runs while the next joint (step +1 after
  // m_Last, -1 before m_First) lies inside the stretch beg -> end.
  void JoinAlong(CheckedSide& side, const CKelCoord2D& beg, const CKelCoord2D& end, int step) const;

  const CKelHSite* m_Stored;
  // Made on first use (a const reader may be the first).
  mutable std::optional<CKelSiteWorkOutline> m_Work;
  mutable std::vector<int> m_RunOfPiece;
};
