// The shared survey-point drop (KelSurveyPoints.h): which vertices stand for
// a cluster of survey points, judged on the points alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CKelCoord.h"
#include "KelSurveyPoints.h"
#include "KelTestSupport.h"
#include "KelTolerance.h"

namespace {

using Pts = std::vector<CKelCoord2D>;

// The ring placed, listed from every point either way round: what `drop`
// keeps, brought back, is `kept` (as a set) every time.
template <class Drop>
void ExpectKeptEverywhere(const Pts& ring, const Pts& kept, const Drop& drop)
{
  const kel_test::Placement places[] = {{0, 0, 0, false}, {0, 0, 0, true},
                                        {0.4, 3e5, -2e5, false}, {2.3, -2.6e5, 1e5, true}};
  for (const kel_test::Placement& at : places) {
    for (std::size_t first = 0; first < 2 * ring.size(); ++first) {
      const bool back = first >= ring.size();
      SCOPED_TRACE("turned " + std::to_string(at.m_Turn) + (at.m_Mirror ? ", mirrored" : "") + ", from point " +
                   std::to_string(first % ring.size()) + (back ? ", the other way round" : ""));
      Pts listed;
      for (std::size_t k = 0; k < ring.size(); ++k)
        listed.push_back(at.To(ring[(first + (back ? ring.size() - k : k)) % ring.size()]));
      drop(listed);
      Pts got;
      for (const CKelCoord2D& q : listed)
        got.push_back(at.Back(q));
      kel_test::ExpectSamePointSet(kept, got, 1e-7);
    }
  }
}

}  // namespace

// A cluster is read from its heart, not from the first of its points the
// listing meets: a corner surveyed 0.8 mm either side of itself (the two
// copies 1.13 mm apart, farther than the band) is one cluster standing at
// the corner; a point doubled exactly is one point; a doubled apex drawn
// symmetrically about its neighbours has no better stand-in, and both
// copies stay.
TEST(KelSurveyPoints, ClustersKeepTheSamePointsFromEveryStartEitherWayAndMirrored)
{
  const double tol = KelTol::BlockSurveyPoint;
  const auto merge = [tol](Pts& pts) { (void)kel_survey::MergeClusters(pts, tol); };
  struct Row {
    const char* m_Name;
    Pts m_Ring, m_Kept;
  };
  const Row rows[] = {
      {"corner surveyed either side", {{0, 0}, {9.9992, 0}, {10, 0}, {10, 0.0008}, {10, 10}, {0, 10}},
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"point doubled exactly", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"apex doubled symmetrically", {{-10, 0}, {10, 0}, {0.0005, 5}, {-0.0005, 5}},
       {{-10, 0}, {10, 0}, {0.0005, 5}, {-0.0005, 5}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.m_Name);
    ExpectKeptEverywhere(row.m_Ring, row.m_Kept, merge);
  }
  // The whole drop: the corner surveyed either side and a point splitting
  // the side after it go, whichever way the block is listed.
  ExpectKeptEverywhere({{0, 0}, {9.9992, 0}, {10, 0}, {10, 0.0008}, {10, 4}, {10, 10}, {0, 10}},
                       {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                       [tol](Pts& pts) { (void)kel_survey::DropSurveyPoints(pts, tol); });
}
