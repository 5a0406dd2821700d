#pragma once
// CKelSiteWorkOutline: the outline of a site as the road, corner-cut and
// deemed-site computations see it. A survey delivers an outline with extra
// points: points doubled a hair apart, millimetre notches, a short run back
// along the frontage, edges split off their line by a few millimetres. Such
// points must move no result by more than they move the outline, yet a
// corner test at a 1e-7 m edge, a road on a notch's side or a corner
// crossing stretched along a 2 m piece of a 4 m frontage would. So these
// computations read two derived outlines, both judged by the lot's tiny
// size (SiteTinySize: a share of its diameter, never more than a few
// centimetres, "tiny" below):
//  - the pieces: every tiny edge is folded into the neighbouring edge of its
//    own kind (road, corner cut, neighbour), or into the next edge when it is
//    an unmarked neighbour piece; a lone road or cut between edges of
//    another kind stays as it is, but a lone tiny road beside a kept tiny
//    cut is part of that corner. The kept edge starts where its run of
//    folded edges starts. Consecutive tiny edges of one kind drawing more
//    than KelTol::SiteDenseTinies tiny sizes (a side listed every 20 mm, a
//    rounded corner in short chords) are no noise: they are cut into pieces
//    at the corners the listing's reading keeps. Nor are tiny edges between
//    two corners the reading keeps inside one side, drawing a longer edge
//    (a chord split by a survey point): they stay that edge. Where folded
//    edges hold one point the reading keeps (an arc's joint with survey
//    points just either side), the pieces meet there.
//  - the runs: consecutive road pieces whose widths and heights run on
//    linearly (or consecutive corner-cut pieces, or neighbour pieces) are
//    one run where the listing's reading (KelSurveyReading.h) keeps no
//    corner between them. Every corner the listing draws ends a run,
//    however slight its bend, an evenly listed arc's joints included at any
//    chord count: each run then gives the cuts beside it its own side's
//    direction. The reading decides by the scatter it measures, never by
//    where the lot lies, so the lot turned, moved, mirrored or with its
//    edges split on their lines has the same runs.
// Corners are decided on the runs, and the road table keeps one road per
// stored road edge, each its share of its run's road. The site itself is never
// changed: stored files and callers rely on the outline as entered.
//
// An outline that nothing folds or joins is the stored one (IsIdentity);
// the computations then run on the site itself, so clean outlines keep
// every result to the bit. An outline that would keep fewer than three
// edges is taken as it is.

#include <vector>

#include "CKelHSite.h"
#include "KelSurveyReading.h"

struct KeptOutline;

class CKelSiteWorkOutline {
public:
  // The outline is first taken without its repeats, spikes and back-tracks
  // (CleanOutline); their edges are folded edges of the piece after.
  // An identity outline answers the stored site itself, which must then
  // outlive this object.
  explicit CKelSiteWorkOutline(const CKelHSite& stored);

  bool IsIdentity() const { return m_Identity; }
  double Tiny() const { return m_Tiny; }
  // The stored edge that runs straight back over the one before it by more
  // than the tiny size (RunBackPoint), which the site check refuses; -1.
  int RunsBack() const { return m_RunsBack; }
  // --- The pieces (tiny edges folded away)
  // Its vertices carry the records of the kept stored edges.
  const CKelHSite& Pieces() const { return m_Identity ? *m_Stored : m_Pieces; }
  // The piece that stored edge i was kept as or folded into; -1 outside.
  int PieceOf(int i) const;
  // The scatter the listing's reading read stored edge i's start with (that
  // of the side it lies on): how far the outline read may pass from the
  // listed points. 0 outside and for an edge the cleaning dropped.
  double ScatterOf(int i) const;
  // Stored edge i was folded into a neighbour (it is no piece of its own).
  bool IsFolded(int i) const;
  // Stored edge i is a repeat's edge or a spike's: it encloses nothing.
  bool IsDropped(int i) const;
  // The stored edges of piece p in outline order; its own edge among them.
  const std::vector<int>& StoredOfPiece(int p) const;
  int KeptOfPiece(int p) const;

  // --- The runs (pieces along one chord)
  // Each run's edge data (m_Sphere's start, direction and length) span its
  // whole line.
  const CKelHSite& Runs() const { return m_Identity ? *m_Stored : m_Runs; }
  // The pieces of run r in outline order.
  const std::vector<int>& PiecesOfRun(int r) const;
  // The first stored edge of run r in outline order (the stored edge before
  // it lies in the run before).
  int FirstOfRun(int r) const;

  // --- The sides (the lines the survey drew)
  // Consecutive long pieces of one kind (a road running on across them)
  // with no corner of the listing's reading between them are one side: the
  // line a densely listed or scattered survey draws. A reader that needs a
  // side's direction or its ends (a deemed line squared to it, a slant-line
  // cut along it) takes them from here, never from a piece of it, so every
  // reader sees the same side. A side ends where the next one begins, at
  // the corner the reading keeps there.
  struct SurveyedSide {
    int m_First = 0;  // its first piece
    int m_Count = 1;  // its pieces, from m_First round the outline
    CKelCoord2D m_Beg, m_End;
  };
  const std::vector<SurveyedSide>& Sides() const { return m_Sides; }
  // The side that piece p lies on; -1 outside.
  int SideOfPiece(int p) const;

private:
  struct Piece {
    CKelSiteTable m_Rec;       // the record, its point the working vertex
    std::vector<int> m_Edges;  // stored edges (pieces for a run), in order
    int m_Kept = -1;           // the stored edge whose record it carries
    int m_Own = 1;             // edges from m_Kept on that draw its own line (a dense chain's)
    bool m_AtCorner = true;    // the listing's reading keeps a corner where it starts
  };

  // The edge's kind: road, corner cut, or 0 for a neighbour.
  static int Kind(const CKelSiteTable& v);
  // Edge b runs on from edge a as one side of the lot: of one kind, and of
  // one road where they are roads.
  static bool OneSide(const CKelSiteTable& a, const CKelSiteTable& b);
  // Piece b (ending at end) continues a as one frontage or one corner cut.
  static bool Continues(const CKelSiteTable& a, const CKelSiteTable& b, const CKelCoord2D& end);
  static CKelHSite Cleaned(const CKelHSite& stored, const KeptOutline& clean);
  // Every stored edge a piece of its own; every piece a run of its own.
  static std::vector<Piece> EdgeByEdge(const CKelHSite& site);
  static std::vector<Piece> OneRunEach(const std::vector<Piece>& pieces);
  kel_reading::SurveyReading ReadCorners(const CKelHSite& site) const;
  void RecordReading(const KeptOutline& clean, const kel_reading::SurveyReading& reading, int n);
  void EveryEdgeItsOwnPiece(int n);
  void RecordPieces(const std::vector<Piece>& pieces);
  // The pieces: tiny edges folded, dense chains cut, joints put on their
  // sides (CKelSiteWorkOutlineFolds.cpp).
  std::vector<int> DenseChains(const CKelHSite& site, const std::vector<bool>& tiny) const;
  bool ReadsOneEdge(const CKelHSite& site, int a, int b) const;
  // Per stored edge: 0 kept, 1 folded back, 2 folded forward, 3 following
  // its dense chain piece's first edge; whether it may go either way.
  struct FoldFates {
    std::vector<int> m_Fate;
    std::vector<bool> m_MayAhead, m_MayBack;
    int m_LongEdges = 0;
  };
  FoldFates FatesOfEdges(const CKelHSite& site) const;
  std::vector<Piece> WalkFolding(const CKelHSite& site, const FoldFates& fates, std::vector<int>& leading,
                                 std::vector<int>& pending) const;
  std::vector<Piece> FoldTinyEdges(const CKelHSite& site) const;
  static void SettleWaiting(const CKelHSite& site, int e, const std::vector<bool>& mayBack, std::vector<int>& pending,
                            std::vector<int>& leading, std::vector<Piece>& pieces);
  static void TakeFoldedEnds(const CKelHSite& site, Piece& p);
  void MarkCorner(const std::vector<int>& fate, Piece& p) const;
  bool EndsAtCorner(const Piece& p) const;
  void MeetAcrossFolds(const CKelHSite& site, const std::vector<int>& fate, std::vector<Piece>& pieces) const;
  CKelCoord2D FoldJoint(const CKelHSite& site, int from, int to, const CKelCoord2D& b0, const CKelCoord2D& a1) const;
  // Per joint of a closed polyline: on a side, and the joints where its
  // side starts and ends.
  struct SideJoints {
    std::vector<bool> m_On;
    std::vector<std::size_t> m_Start, m_End;
  };
  static SideJoints OnSides(const std::vector<bool>& on, std::size_t m);
  static void PutOnSides(const SideJoints& sides, std::vector<CKelCoord2D>& joints);

  // The runs and sides, and what each stored edge became.
  std::vector<Piece> JoinRuns(const std::vector<Piece>& pieces) const;
  void ToStoredEdges(const std::vector<int>& kept, int n, std::vector<Piece>& pieces);
  bool IsPlain(const CKelHSite& site) const;
  static CKelHSite MakeSite(const CKelHSite& site, const std::vector<Piece>& pieces);
  void SpanRuns();
  void ReadSides();
  bool RunsOnAt(int q) const;

  double m_Tiny = 0;
  std::vector<bool> m_Corner;       // per vertex of the cleaned outline: kept by the listing's reading
  std::vector<double> m_CornerScatter;  // per vertex of the cleaned outline: the scatter it was read with
  std::vector<bool> m_PieceCorner;  // per piece: its start is a corner
  int m_RunsBack = -1;
  bool m_Identity = true;
  const CKelHSite* m_Stored = nullptr;
  CKelHSite m_Pieces;  // unless identity
  CKelHSite m_Runs;    // unless identity
  std::vector<std::vector<int>> m_PieceEdges;  // stored edges, per piece
  std::vector<int> m_PieceKept;                // per piece
  std::vector<std::vector<int>> m_RunPieces;   // pieces, per run
  std::vector<int> m_PieceOf;  // per stored edge
  std::vector<bool> m_Folded;  // per stored edge
  std::vector<bool> m_Dropped;  // per stored edge
  std::vector<int> m_StartAt;   // per stored edge: the listed point it starts at once cleaned; -1 dropped
  std::vector<double> m_Scatter;  // per stored edge: its start's scatter as read; 0 dropped
  std::vector<SurveyedSide> m_Sides;
  std::vector<int> m_SideOfPiece;
};
