// The survey reading of listed sides (KelSurveyReading.h).
#include "KelSurveyReading.h"
#include "KelLineFrame.h"
#include "KelTolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// A side listed every 1 to 5 cm, scattered either way by up to s, ending at
// a corner read `slide` along the next side beyond a bend of `bend`
// degrees; turned and moved up to 3e5 m, listed either way. Read between
// fixed ends: scatter alone leaves no corner inside the side, and every
// listing keeps as many points either way round. Rounded to the millimetre
// where it lies, as a survey's file stores it, the side's staircase is no
// corner either.
TEST(KelPolyline, ScatteredSidesReadAsOneLineEitherWay)
{
  struct Row {
    double s, slide, bend, bow;
    bool draws;  // once read as one side with the corner's slide
    bool rounded = false;
  };
  const Row rows[] = {
      {0, 0, 0, 0, true},           {1e-3, 0, 0, 0, true},        {1e-3, 0.06, 2, 0, true},
      {1e-3, 0.09, 2, 0, true},     {1.3e-3, 0, 0, 0, false},     {1e-3, 0.3, 2, 0, false},
      {1e-3, 0.06, 10, 0, false},   {0, 0, 0, 1.5e-3, false},     {0, 0, 0, 0.9e-3, true},
      {0, 0, 0, 0, true, true},     {2e-4, 0, 0, 0, true, true},
  };
  std::mt19937_64 rng(1106);
  std::uniform_real_distribution<double> unit(0, 1);
  for (const Row& row : rows) {
    for (int round = 0; round < 20; ++round) {
      const double turn = 6.283185307179586 * unit(rng), c = std::cos(turn), s = std::sin(turn);
      const double far = round % 2 * 3e5, length = 20, pitch = 0.01 + 0.04 * unit(rng);
      std::vector<CKelCoord2D> local{{0, 0}};
      for (double along = pitch; along < length - pitch / 2; along += pitch) {
        const double u = along / length, across = 4 * row.bow * u * (1 - u);
        // The extremes of the scatter, so a row beyond the on-line distance
        // surely lies beyond it.
        local.emplace_back(along, across + (local.size() % 2 == 0 ? row.s : -row.s) * (0.9 + 0.1 * unit(rng)));
      }
      const double b = row.bend * 3.141592653589793 / 180;
      for (double along = pitch; along < row.slide; along += pitch)
        local.emplace_back(length + along * std::cos(b), along * std::sin(b));
      local.emplace_back(length + row.slide * std::cos(b), row.slide * std::sin(b));
      std::vector<CKelCoord2D> pts;
      const auto mm = [&](double v) { return row.rounded ? std::round(v * 1e3) / 1e3 : v; };
      for (const CKelCoord2D& p : local)
        pts.emplace_back(mm(far + c * p.m_x - s * p.m_y), mm(-far + s * p.m_x + c * p.m_y));
      std::vector<bool> fixed(pts.size(), false);
      fixed.front() = fixed.back() = true;
      const std::vector<bool> corner = kel_reading::ReadListing(pts, fixed, 0.025).m_Corner;
      const std::string what = "scatter " + std::to_string(row.s) + ", slide " + std::to_string(row.slide) + ", bend " +
                               std::to_string(row.bend) + ", bow " + std::to_string(row.bow) +
                               (row.rounded ? ", rounded" : "");
      if (row.slide == 0 && row.bow == 0) {
        EXPECT_EQ(std::count(corner.begin(), corner.end(), true), 2) << what;
      }
      std::reverse(pts.begin(), pts.end());
      std::vector<bool> back = kel_reading::ReadListing(pts, fixed, 0.025).m_Corner;
      std::reverse(back.begin(), back.end());
      // The fewest vertices do not depend on the direction; which of
      // equally good chains is kept may (a bow is symmetric), and on a
      // smooth bow read to round-off a chord may meet its tolerance to the
      // last bit either way: a vertex more or less in a hundred.
      const auto kept = std::count(corner.begin(), corner.end(), true);
      EXPECT_LE(std::abs(std::count(back.begin(), back.end(), true) - kept), std::max<std::ptrdiff_t>(1, kept / 100))
          << what << ", reversed";
    }
  }
}

namespace {

// An arc of `chords` chords of radius r over `span` radians, with straight
// sides `lead` long on at its ends where lead > 0, each edge listed every
// `pitch` metres with points up to `scatter` off it (or, run on, the pitch
// carried on over the joints, as a surveyor walks the road with a fixed
// step), turned and moved 3e5 m; joints: the indices of the inner joints.
struct ChordSurvey {
  std::vector<CKelCoord2D> m_Pts;
  std::vector<std::size_t> m_Joints;
};

ChordSurvey SurveyArc(int chords, double r, double span, double pitch, double scatter, std::mt19937_64& rng,
                      bool runOn = false, double lead = 0, int reverseChords = 0, double reverseRadius = 0)
{
  std::vector<CKelCoord2D> joints;
  if (lead > 0)
    joints.emplace_back(r, -lead);
  for (int k = 0; k <= chords; ++k)
    joints.emplace_back(r * std::cos(span * k / chords), r * std::sin(span * k / chords));
  // A reverse arc on from its end, turning back by as much: its centre
  // lies beyond the end, away from the first arc's.
  const double grow = 1 + reverseRadius / r;
  const CKelCoord2D centre(joints.back().m_x * grow, joints.back().m_y * grow);
  for (int k = 1; k <= reverseChords; ++k) {
    const double a = span + KelAngle::Pi - span * k / reverseChords;
    joints.emplace_back(centre.m_x + reverseRadius * std::cos(a), centre.m_y + reverseRadius * std::sin(a));
  }
  if (lead > 0)
    joints.emplace_back(r * std::cos(span) - lead * std::sin(span), r * std::sin(span) + lead * std::cos(span));
  double next = pitch;  // run on: how far along the next edge its first point lies
  std::uniform_real_distribution<double> off(-scatter, scatter);
  const double turn = 0.7, c = std::cos(turn), s = std::sin(turn);
  const auto placed = [&](double x, double y) { return CKelCoord2D(3e5 + c * x - s * y, -2e5 + s * x + c * y); };
  ChordSurvey out;
  for (std::size_t k = 0; k < joints.size(); ++k) {
    if (k > 0 && k + 1 < joints.size())
      out.m_Joints.push_back(out.m_Pts.size());
    const CKelCoord2D& a = joints[k];
    out.m_Pts.push_back(placed(a.m_x, a.m_y));
    if (k + 1 == joints.size())
      break;
    const CKelCoord2D& b = joints[k + 1];
    const double len = a.GetLength(b), dx = (b.m_x - a.m_x) / len, dy = (b.m_y - a.m_y) / len;
    const int pieces = static_cast<int>(std::floor(len / pitch));
    std::vector<double> at;
    for (int j = 1; j < pieces && !runOn; ++j)
      at.push_back(len * j / pieces);
    for (; runOn && next < len; next += pitch)
      at.push_back(next);
    next -= runOn ? len : 0;
    for (const double t : at) {
      const double across = off(rng);
      out.m_Pts.push_back(placed(a.m_x + t * dx - across * dy, a.m_y + t * dy + across * dx));
    }
  }
  return out;
}

}  // namespace

// Arcs whose joints stand off the line through the survey points beside
// them by far less than a millimetre, yet by ten times the survey's scatter
// or more, at 20 to 400 chords, pitches of 5 to 15 cm and 0.1 to 10 um of
// scatter; surveyed chord by chord, or on one pitch run on over joints
// closer than it (a point's neighbours are then the joints of its own
// chord), alone, between straight sides it meets tangentially or running
// on into a reverse arc: every joint is a corner, and the scatter read is
// the survey's. A tangent point whose chords carry about one survey point
// each has only two more joints among its six nearest neighbours on the
// arc's side. On the flat arc of the last row (radius 82 m, 17 cm chords)
// run on every 6.9 cm, a joint stands off its neighbours' line by less
// than the scatter, and its neighbours hold too few other joints to meet.
TEST(KelPolyline, JointsOfAnArcSurveyedAlongItsChordsStayCorners)
{
  struct Row {
    int m_Chords;
    double m_Radius, m_Span, m_Pitch, m_Scatter;
    bool m_RunOn = false;
    double m_Lead = 0;
    int m_ReverseChords = 0;
    double m_ReverseRadius = 0;
  };
  const Row rows[] = {{20, 15, 0.8, 0.05, 1e-7},        {60, 40, 1.0, 0.1, 3e-6},       {200, 40, 1.05, 0.07, 1e-6},
                      {400, 120, 0.9, 0.05, 1e-7},      {120, 60, 0.6, 0.12, 1e-5},     {300, 200, 0.5, 0.08, 3e-6},
                      {141, 7.28, 0.5435, 0.126, 1.4e-7, true}, {64, 8.16, 0.5435, 0.126, 1e-6, true},
                      {400, 20, 1.2, 0.1537, 1e-7, true},
                      {254, 4.36, 1.834, 0.1487, 1.8e-7, false, 19},  {222, 2.39, 1.862, 0.1757, 1e-7, false, 40},
                      {83, 9.21, 0.6237, 0.1978, 0, true, 0.31, 197, 6.32}, {83, 9.21, 0.6237, 0.1978, 0, true, 0.13, 197, 6.32},
                      {180, 77.74, 0.4206, 0.161, 4.5e-5, true, 0.5},  {180, 82, 0.373, 0.069, 5.1e-5, true}};
  std::mt19937_64 rng(7);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.m_Chords) + " chords, pitch " + std::to_string(row.m_Pitch) + ", scatter " +
                 std::to_string(row.m_Scatter) + (row.m_RunOn ? ", run on" : "") + ", lead " +
                 std::to_string(row.m_Lead) + (row.m_ReverseChords > 0 ? ", reversed" : ""));
    const ChordSurvey arc =
        SurveyArc(row.m_Chords, row.m_Radius, row.m_Span, row.m_Pitch, row.m_Scatter, rng, row.m_RunOn, row.m_Lead,
                  row.m_ReverseChords, row.m_ReverseRadius);
    std::vector<bool> fixed(arc.m_Pts.size(), false);
    fixed.front() = fixed.back() = true;
    const kel_reading::SurveyReading reading = kel_reading::ReadListing(arc.m_Pts, fixed, 0.025);
    const std::vector<bool>& corner = reading.m_Corner;
    // The scatter read is the survey's (a few times it: the reading takes
    // five times a median of what the points show), not the depth of the
    // chords below the arc the survey points lie on (hundreds of times it).
    EXPECT_LE(reading.m_Scatter[1], 8 * row.m_Scatter + KelTol::SiteOnLineExactly);
    const auto lost = std::count_if(arc.m_Joints.begin(), arc.m_Joints.end(), [&](std::size_t j) { return !corner[j]; });
    EXPECT_EQ(lost, 0);
  }
}

namespace {

// A listing from a data file: a comment line, the reading's cap, then each
// point's x, y and whether it is fixed.
struct ListingFile {
  double m_Cap = 0;
  std::vector<CKelCoord2D> m_Pts;
  std::vector<bool> m_Fixed;
};

ListingFile ReadListingFile(const std::string& name)
{
  std::ifstream in(std::string(TEST_DATA_DIR) + "/" + name);
  std::string comment;
  std::getline(in, comment);
  ListingFile out;
  in >> out.m_Cap;
  double x = 0, y = 0;
  int fixed = 0;
  while (in >> x >> y >> fixed) {
    out.m_Pts.emplace_back(x, y);
    out.m_Fixed.push_back(fixed != 0);
  }
  return out;
}

// A clean arc of chords whose last joint runs on into a straight road
// surveyed with scatter, bent once 5 to 20 mrad along it: the bend is no
// joint the arc's exact ones tell, and the chord from the arc's last joint
// to the side's end passes it by far more than any point there strays off
// its neighbours' line. The bend stays a corner, and the road's scatter
// is read as the survey's, not as the bend.
TEST(KelPolyline, ABendInAScatteredRoadRunningOnFromAnArcStaysACorner)
{
  std::mt19937_64 rng(1215);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int round = 0; round < 40; ++round) {
    const double bend = 0.005 + 0.015 * unit(rng), s = std::pow(10.0, -6 + 2 * unit(rng));
    const double pitch = 0.05 + 0.15 * unit(rng);
    std::vector<CKelCoord2D> pts;
    for (int k = 0; k <= 40; ++k)
      pts.emplace_back(3e5 + 20 * std::cos(0.02 * k), 2e5 + 20 * std::sin(0.02 * k));
    // Along the tangent 1 m to the knee, then turned by the bend 1 m more.
    const double a0 = 0.8 + KelAngle::HalfPi, a1 = a0 + bend;
    const CKelCoord2D end = pts.back(), knee(end.m_x + std::cos(a0), end.m_y + std::sin(a0));
    const auto at = [&](const CKelCoord2D& o, double a, double t, double across) {
      const double c = std::cos(a), d = std::sin(a);
      return CKelCoord2D(o.m_x + t * c - across * d, o.m_y + t * d + across * c);
    };
    for (double t = pitch; t < 1 - pitch / 2; t += pitch)
      pts.push_back(at(end, a0, t, s * (2 * unit(rng) - 1)));
    const std::size_t kneeAt = pts.size();
    pts.push_back(knee);
    for (double t = pitch; t < 1 - pitch / 2; t += pitch)
      pts.push_back(at(knee, a1, t, s * (2 * unit(rng) - 1)));
    pts.push_back(at(knee, a1, 1, 0));
    std::vector<bool> fixed(pts.size(), false);
    fixed.front() = fixed.back() = true;
    SCOPED_TRACE("bend " + std::to_string(bend) + ", scatter " + std::to_string(s) + ", pitch " +
                 std::to_string(pitch));
    const kel_reading::SurveyReading reading = kel_reading::ReadListing(pts, fixed, 0.025);
    EXPECT_TRUE(reading.m_Corner[kneeAt]);
    EXPECT_LE(reading.m_Scatter[kneeAt], 8 * s);
    EXPECT_EQ(std::count(reading.m_Corner.begin(), reading.m_Corner.begin() + 40, false), 0);
  }
}

// Two chords of 5 to 10 m meeting at a joint turned 20 to 100 mrad, the
// first listed every 1 to 2 mm over its last 10 to 40 cm with 0.5 to 0.8 mm
// of scatter, rounded to the millimetre 3e5 m out, read either way. The
// dense points about the joint lie off the side's chord alike, and the
// farthest of them may be a survey point many points short of the joint:
// the side still reads as its two chords, one corner at the joint.
TEST(KelPolyline, ADenseStretchBeforeABendKeepsOneCornerThere)
{
  std::mt19937_64 rng(1216);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int round = 0; round < 40; ++round) {
    const double turn = 0.02 + 0.08 * unit(rng), pitch = 0.001 + 0.001 * unit(rng), s = 5e-4 + 3e-4 * unit(rng);
    const double length = 5 + 5 * unit(rng), dense = 0.1 + 0.3 * unit(rng), a = KelAngle::TwoPi * unit(rng);
    const auto mm = [](double along, double across, double dir, const CKelCoord2D& o) {
      const CKelCoord2D p = KelLineFrame(o, std::cos(dir), std::sin(dir)).At(along, across);
      return CKelCoord2D(std::round(p.m_x * 1e3) / 1e3, std::round(p.m_y * 1e3) / 1e3);
    };
    const CKelCoord2D start(3e5, -1.2e5), joint = mm(length, 0, a, start);
    std::vector<CKelCoord2D> pts{start};
    for (double t = length - dense; t < length - pitch / 2; t += pitch)
      pts.push_back(mm(t, s * (2 * unit(rng) - 1), a, start));
    pts.push_back(joint);
    pts.push_back(mm(5 + 5 * unit(rng), 0, a + turn, joint));
    SCOPED_TRACE("turn " + std::to_string(turn) + ", pitch " + std::to_string(pitch) + ", dense " +
                 std::to_string(dense) + ", scatter " + std::to_string(s));
    for (int way = 0; way < 2; ++way) {
      std::vector<bool> fixed(pts.size(), false);
      fixed.front() = fixed.back() = true;
      const kel_reading::SurveyReading reading = kel_reading::ReadListing(pts, fixed, 0.025);
      std::vector<CKelCoord2D> kept;
      for (std::size_t k = 0; k < pts.size(); ++k) {
        if (reading.m_Corner[k])
          kept.push_back(pts[k]);
      }
      // The corner kept may lie beside the joint, by no more than the
      // chain then passes it by: the scatter read.
      ASSERT_EQ(kept.size(), 3u);
      const double off = std::min(std::fabs(KelLineFrame(kept[0], kept[1]).Across(joint)),
                                  std::fabs(KelLineFrame(kept[1], kept[2]).Across(joint)));
      EXPECT_LE(off, reading.m_Scatter[1]);
      std::reverse(pts.begin(), pts.end());
    }
  }
}

// Two chords of 5 to 10 m meeting at a joint turned 0.1 to 0.8 rad, the
// first listed every 1 to 2 mm over its last 10 to 50 cm with no scatter but
// the rounding to the millimetre 3e5 m out, read either way. A chain through
// the joint keeps as few points as any, so a corner kept among the survey
// points within the reading's window of the joint is one the rounding moved
// farther off the chord between the side's ends than the joint, never one
// beside it that a chain ties with by count.
TEST(KelPolyline, ADenseStretchUpToABendKeepsTheBendUnlessAPointStandsFarther)
{
  std::mt19937_64 rng(1217);
  std::uniform_real_distribution<double> unit(0, 1);
  const auto mm = [](const CKelCoord2D& p) {
    return CKelCoord2D(std::round(p.m_x * 1e3) / 1e3, std::round(p.m_y * 1e3) / 1e3);
  };
  for (int round = 0; round < 60; ++round) {
    const double turn = 0.1 + 0.7 * unit(rng), pitch = 0.001 + 0.001 * unit(rng), dense = 0.1 + 0.4 * unit(rng);
    const double length = 5 + 5 * unit(rng), a = KelAngle::TwoPi * unit(rng);
    const KelLineFrame first(CKelCoord2D(3e5, -1.2e5), std::cos(a), std::sin(a));
    const CKelCoord2D joint = mm(first.At(length));
    std::vector<CKelCoord2D> pts{mm(first.At(0))};
    for (double t = length - dense; t < length - pitch / 2; t += pitch)
      pts.push_back(mm(first.At(t)));
    pts.push_back(joint);
    pts.push_back(mm(KelLineFrame(first.At(length), std::cos(a + turn), std::sin(a + turn)).At(5 + 5 * unit(rng))));
    SCOPED_TRACE("turn " + std::to_string(turn) + ", pitch " + std::to_string(pitch) + ", dense " +
                 std::to_string(dense));
    for (int way = 0; way < 2; ++way) {
      std::vector<bool> fixed(pts.size(), false);
      fixed.front() = fixed.back() = true;
      const kel_reading::SurveyReading reading = kel_reading::ReadListing(pts, fixed, 0.025);
      const KelLineFrame chord(pts.front(), pts.back());
      const std::size_t at = way == 0 ? pts.size() - 2 : 1, w = static_cast<std::size_t>(KelTol::SiteReadingWindow);
      for (std::size_t k = std::max<std::size_t>(at, w + 1) - w; k <= at + w && k + 1 < pts.size(); ++k) {
        if (reading.m_Corner[k] && k != at) {
          EXPECT_GT(std::fabs(chord.Across(pts[k])), std::fabs(chord.Across(joint))) << "point " << k;
        }
      }
      std::reverse(pts.begin(), pts.end());
    }
  }
}

}  // namespace

// A reverse arc's road surveyed on one pitch carried on over its joints,
// with no scatter: the chords outnumber the survey points, and the points
// lie exactly on their chords. The scatter read is round-off, however far
// the few points beside a joint lie off the line across it.
TEST(KelPolyline, ARunOnSurveyOnExactChordsReadsNoScatter)
{
  const ListingFile lot = ReadListingFile("run_on_reverse_arc_on_exact_chords.txt");
  ASSERT_EQ(lot.m_Pts.size(), 310u);
  const kel_reading::SurveyReading reading = kel_reading::ReadListing(lot.m_Pts, lot.m_Fixed, lot.m_Cap);
  EXPECT_LE(*std::max_element(reading.m_Scatter.begin(), reading.m_Scatter.end()), KelTol::SiteOnLineExactly);
}

// A straight side listed exactly every 0.2 to 0.5 m, a third of its edges
// surveyed with two or three points scattered by 0.1 to 10 um, turned and
// moved up to 3e5 m: the listed points lie on the line, and circles through
// the scattered points and far ones, bowing less than those points stray,
// cross them wherever they cross the line. No such circle makes a corner:
// the side is read as its line.
TEST(KelPolyline, AnExactSidePartlySurveyedKeepsNoCornerInside)
{
  std::mt19937_64 rng(4503);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int round = 0; round < 30; ++round) {
    const double pitch = 0.2 + 0.3 * unit(rng), scatter = std::pow(10.0, -7 + 2 * unit(rng));
    const double turn = 6.283185307179586 * unit(rng), c = std::cos(turn), s = std::sin(turn);
    const double ox = round % 2 ? 3e5 * unit(rng) : 0, oy = round % 2 ? -3e5 * unit(rng) : 0;
    const auto placed = [&](double x, double y) { return CKelCoord2D(ox + c * x - s * y, oy + s * x + c * y); };
    std::vector<CKelCoord2D> pts;
    const int edges = 60 + static_cast<int>(100 * unit(rng));
    for (int e = 0; e < edges; ++e) {
      pts.push_back(placed(e * pitch, 0));
      const int survey = unit(rng) < 0.33 ? 2 + static_cast<int>(2 * unit(rng)) : 0;
      for (int j = 1; j <= survey; ++j)
        pts.push_back(placed((e + j / (survey + 1.0)) * pitch, scatter * (2 * unit(rng) - 1)));
    }
    const std::size_t last = pts.size();
    pts.push_back(placed(edges * pitch, 0));
    pts.push_back(placed(edges * pitch, -20));
    pts.push_back(placed(0, -20));
    std::vector<bool> fixed(pts.size(), true);
    std::fill(fixed.begin() + 1, fixed.begin() + static_cast<std::ptrdiff_t>(last), false);
    const std::vector<bool> corner = kel_reading::ReadListing(pts, fixed, 0.025).m_Corner;
    EXPECT_EQ(std::count(corner.begin() + 1, corner.begin() + static_cast<std::ptrdiff_t>(last), true), 0)
        << "round " << round << ", pitch " << pitch << ", scatter " << scatter;
  }
}

// A side listed every 6.9 mm up to a bend of 2.4 degrees, rounded to the
// millimetre: three rounded points often lie exactly on one line, so the
// steps of the staircase are no exact vertices: the bend is read as one
// corner, within 2 cm of the listed one, and the lot's other corners as
// listed.
TEST(KelPolyline, ADenseSideRoundedToTheMillimetreKeepsOneCornerAtItsBend)
{
  const ListingFile lot = ReadListingFile("dense_side_rounded_into_a_bend.txt");
  ASSERT_EQ(lot.m_Pts.size(), 307u);
  const std::vector<bool> corner = kel_reading::ReadListing(lot.m_Pts, lot.m_Fixed, lot.m_Cap).m_Corner;
  // The clean lot's corners, as listed; the bend is the point at (-19.406, 0).
  EXPECT_EQ(std::count(corner.begin(), corner.end(), true), 7);
  for (std::size_t k = 0; k < corner.size(); ++k) {
    const CKelCoord2D& p = lot.m_Pts[k];
    if (corner[k] && std::fabs(p.m_y) < 0.01 && p.m_x < -1) {
      EXPECT_NEAR(p.m_x, -19.406, 0.02) << k;
    }
  }
}

// A road running straight into a tangent arc of 1.1 degree chords, one
// chord listed every 1.9 cm with 0.05 mm of scatter, rounded to the
// millimetre 3e5 m out. The dense chord's points lie on their line and the
// joints on the arc: the scatter read is the rounding's, not the joints'
// turn off the line through their neighbours (15 mm), and every joint (a
// point 1 m or more from a neighbour) stays a corner.
TEST(KelPolyline, AnArcOfChordsWithOneChordListedDenselyReadsTheRoundingAsItsScatter)
{
  const ListingFile lot = ReadListingFile("tangent_arc_one_chord_dense_rounded.txt");
  ASSERT_EQ(lot.m_Pts.size(), 145u);
  const kel_reading::SurveyReading reading = kel_reading::ReadListing(lot.m_Pts, lot.m_Fixed, lot.m_Cap);
  EXPECT_LE(*std::max_element(reading.m_Scatter.begin(), reading.m_Scatter.end()), 0.002);
  const std::size_t n = lot.m_Pts.size();
  for (std::size_t k = 0; k < n; ++k) {
    const CKelCoord2D& p = lot.m_Pts[k];
    const double apart = std::max(p.GetLength(lot.m_Pts[(k + n - 1) % n]), p.GetLength(lot.m_Pts[(k + 1) % n]));
    EXPECT_TRUE(apart < 1 || reading.m_Corner[k]) << k;
  }
}

namespace {

// A side of three or four pieces 1 to 3 m long, bent at each joint by 6 to
// 20 mrad the same way round (a coarse arc) or either way, closed far from
// the side; read turned and moved up to 3e5 m. Too sparse to tell a
// scatter: it reads as drawn.
struct BentSide {
  std::vector<CKelCoord2D> m_Ring;
  std::size_t m_Pieces;
  double m_Turn, m_Far;

  BentSide(std::mt19937_64& rng, int round) : m_Ring{{0, 0}}, m_Pieces(static_cast<std::size_t>(3 + round % 2))
  {
    std::uniform_real_distribution<double> unit(0, 1);
    double heading = 0;
    for (std::size_t k = 0; k < m_Pieces; ++k) {
      const double length = 1 + 2 * unit(rng);
      if (k > 0)
        heading += (round % 4 < 2 || unit(rng) < 0.5 ? 1 : -1) * (0.006 + 0.014 * unit(rng));
      m_Ring.emplace_back(m_Ring.back().m_x + length * std::cos(heading), m_Ring.back().m_y + length * std::sin(heading));
    }
    m_Ring.emplace_back(m_Ring.back().m_x, m_Ring.back().m_y + 20);
    m_Ring.emplace_back(0, 20);
    m_Turn = 6.283185307179586 * unit(rng);
    m_Far = round % 8 < 4 ? 0 : 3e5;
  }

  // The corners read of `ring`, this side's ring with `extra` points listed
  // on its side.
  std::vector<bool> Read(const std::vector<CKelCoord2D>& ring, std::size_t extra = 0) const
  {
    std::vector<CKelCoord2D> pts;
    for (const CKelCoord2D& p : ring)
      pts.emplace_back(m_Far + std::cos(m_Turn) * p.m_x - std::sin(m_Turn) * p.m_y,
                       -m_Far + std::sin(m_Turn) * p.m_x + std::cos(m_Turn) * p.m_y);
    std::vector<bool> fixed(pts.size(), true);
    std::fill(fixed.begin() + 1, fixed.begin() + static_cast<std::ptrdiff_t>(m_Pieces + extra), false);
    return kel_reading::ReadListing(pts, fixed, 0.01).m_Corner;
  }
};

}  // namespace

// A point listed on a piece of a sparsely bent side, exactly or a hair
// (1e-8 to 1e-6 m) off it, the side read with it and without: the point
// shows no scatter of the bends', they are read alike, and the point is no
// corner.
TEST(KelPolyline, APointListedOnAPieceOfASparselyBentSideChangesNothing)
{
  std::mt19937_64 rng(43945), hairs(8211);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int round = 0; round < 400; ++round) {
    const BentSide side(rng, round);
    const std::size_t on = 1 + std::min(side.m_Pieces - 1, static_cast<std::size_t>(unit(rng) * side.m_Pieces));
    const double t = 0.02 + 0.96 * unit(rng);
    const double hair = (unit(hairs) < 0.5 ? -1 : 1) * std::pow(10, -8 + 2 * unit(hairs));
    for (const double off : {0.0, hair}) {
      std::vector<CKelCoord2D> more = side.m_Ring;
      const CKelCoord2D &a = more[on - 1], &b = more[on];
      const double across = off / a.GetLength(b);
      more.insert(more.begin() + static_cast<std::ptrdiff_t>(on),
                  CKelCoord2D(a.m_x + t * (b.m_x - a.m_x) - across * (b.m_y - a.m_y),
                              a.m_y + t * (b.m_y - a.m_y) + across * (b.m_x - a.m_x)));
      std::vector<bool> after = side.Read(more, 1);
      EXPECT_FALSE(after[on]) << "round " << round << ", " << off << " off";
      after.erase(after.begin() + static_cast<std::ptrdiff_t>(on));
      EXPECT_EQ(after, side.Read(side.m_Ring)) << "round " << round << ", a side of " << side.m_Pieces
                                               << " pieces, the point on piece " << on << ", " << off << " off";
    }
  }
}

// A bend of a sparsely bent side listed again 0.1 um to 1 mm away, in any
// direction: the two copies lie on each other's line and show no scatter
// of the side's, and the side reads as with the bend listed once, at one
// of the copies.
TEST(KelPolyline, ABendListedAgainOnASparselyBentSideChangesNothing)
{
  std::mt19937_64 rng(54621);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int round = 0; round < 400; ++round) {
    const BentSide side(rng, round);
    const std::size_t on = 1 + std::min(side.m_Pieces - 2, static_cast<std::size_t>(unit(rng) * (side.m_Pieces - 1)));
    const double gap = std::pow(10, -7 + 4 * unit(rng)), dir = 6.283185307179586 * unit(rng);
    std::vector<CKelCoord2D> more = side.m_Ring;
    more.insert(more.begin() + static_cast<std::ptrdiff_t>(on) + 1,
                CKelCoord2D(more[on].m_x + gap * std::cos(dir), more[on].m_y + gap * std::sin(dir)));
    std::vector<bool> after = side.Read(more, 1);
    const bool either = after[on] || after[on + 1];
    after.erase(after.begin() + static_cast<std::ptrdiff_t>(on) + 1);
    after[on] = either;
    EXPECT_EQ(after, side.Read(side.m_Ring)) << "round " << round << ", a side of " << side.m_Pieces
                                             << " pieces, bend " << on << " listed again " << gap << " away";
  }
}

