/*
 * Holds the conditions of one site vertex and the edge from it to the next vertex. COND carries
 * the kind (road, corner cut or neighbour) and the bits of the values in force; the remaining
 * fields are the road's begin and end widths, heights, relaxation widths and specific-road
 * distance. SetFlag checks these fields and rebuilds COND from them. The road methods place the
 * far side and centre line in an edge frame: x runs along the edge, y to its left, and the road
 * lies to the right. The comparisons use exact, point-band and nearly tolerances, and Serialize
 * branches on the archive version.
 */
#include "CKelSiteTable.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "CKelArchiveCore.h"
#include "CKelHSite.h"
#include "KelGeometry.h"
#include "KelList.h"
#include "KelTolerance.h"
#include "host_assert.h"

namespace {

// Archive versions that changed the vertex record.
constexpr int kTwoWidthsFrom = 17;
constexpr int kConditionFrom = 20;
constexpr int kWidthTypeFrom = 25;
// From version 30 the sphere record no longer carries the line condition's option.
constexpr int kOptionLeavesSphere = 30;

// The specific-road rule applies to adopted widths from 6.0 up to 12.0.
constexpr double kTokuteiMinWidth = 6.0;
// The range is half-open, so an adopted width of exactly 12.0 is rejected.
constexpr double kTokuteiMaxWidth = 12.0;
// A site or neighbour more than this above the reference gets relief.
constexpr double kReliefStep = 1.0;

// The test is strict, so a difference of exactly PointEqual counts as different.
bool WithinPointBand(double a, double b) { return std::fabs(a - b) < KelTol::PointEqual; }

bool AllFinite(std::initializer_list<double> values)
{
  // An empty list counts as all finite.
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool Nearly(double a, double b) { return fcmpNearly(a - b) == 0; }

// Edge frame (x along the edge from start, y to its left) to the model.
CKelCoord2D ToModel(const CKelCoord2D& start, double c, double s, double x, double y)
{
  // Rotates (x, y) by the edge direction and then shifts it to the start. For example, with c = 0,
  // s = 1, x = 2 and y = 1, the result is start + (-1, 2).
  return CKelCoord2D(start.m_x + x * c - y * s, start.m_y + x * s + y * c);
}

}  // namespace

// ---------------------------------------------------------------------------
// CKelHsiteSphereTable

bool CKelHsiteSphereTable::EqualExceptPoints(const CKelHsiteSphereTable& o) const
{
  // Exact compares that leave out m_EdgePos, and also m_Opt1, m_Opt2, m_Param, m_Kind and m_Value.
  return m_BldBack[0] == o.m_BldBack[0] && m_BldBack[1] == o.m_BldBack[1] && m_BldBack2[0] == o.m_BldBack2[0] &&
         m_BldBack2[1] == o.m_BldBack2[1] && m_EdgeCos == o.m_EdgeCos && m_EdgeSin == o.m_EdgeSin &&
         m_EdgeLen == o.m_EdgeLen && m_CalcFlag == o.m_CalcFlag;
}

bool CKelHsiteSphereTable::operator==(const CKelHsiteSphereTable& o) const
{
  return EqualExceptPoints(o) && std::equal(std::begin(m_EdgePos), std::end(m_EdgePos), std::begin(o.m_EdgePos));
}

bool CKelHsiteSphereTable::CheckSyasenCheckCondition(const CKelHsiteSphereTable& o) const
{
  // Only m_EdgePos[0], the edge start, must match; the other edge points may differ.
  return EqualExceptPoints(o) && m_EdgePos[0] == o.m_EdgePos[0];
}

bool CKelHsiteSphereTable::Serialize(CKelArchiveCore& ar, CLineCondExCondition& cond)
{
  // Before version 20 nothing is read or written. The order of the steps below is the stored
  // layout.
  const int v = ar.GetVersion();
  if (v >= kConditionFrom) {
    ar.SerializeTag("CKelHsiteSphereTable");
    for (double& d : m_BldBack)
      ar.Serialize(d);
    for (double& d : m_BldBack2)
      ar.Serialize(d);
    ar.Serialize(m_EdgeCos);
    ar.Serialize(m_EdgeSin);
    ar.Serialize(m_EdgeLen);
    // cond.m_Option is stored here only for versions 20 to 29.
    if (v < kOptionLeavesSphere)
      ar.Serialize(cond.m_Option);
    ar.Serialize(m_Opt1);
    ar.Serialize(m_Opt2);
    for (double& d : m_Param)
      ar.Serialize(d);
    for (CKelCoord2D& p : m_EdgePos) {
      if (!p.Serialize(ar))
        return false;
    }
    if (!m_CalcFlag.Serialize(ar, nullptr))
      return false;
  }
  if (v >= kWidthTypeFrom) {
    ar.Serialize(m_Kind);
    ar.Serialize(m_Value);
  }
  // The individual value transfers are not checked; the archive's error state alone decides the
  // result.
  return ar.GetError() == 0;
}

// ---------------------------------------------------------------------------
// Widths and kind

double CKelSiteTable::GetAdoptRoadWidth(bool bPlain) const
{
  // Type 1 uses the user's adopted width; any other type uses the narrower end. For example, with
  // widths 6 and 4, m_Kanwa1 2 and type 0, the plain width is 4 and the relaxed one is 6.
  const double w = m_RoadWidthType == 1 ? m_AdoptRoadWidth : GetMinRoadWidth();
  return bPlain ? w : w + m_Kanwa1;
}

double CKelSiteTable::GetMinRoadWidth() const { return std::min(m_RoadWidthBeg, m_RoadWidthEnd); }

void CKelSiteTable::CheckRoadWuser()
{
  // Keeps the adopted width equal to the narrower end while the type is not user-chosen.
  if (m_RoadWidthType == 0)
    m_AdoptRoadWidth = GetMinRoadWidth();
}

CKelSiteTable::TYPE CKelSiteTable::GetType() const
{
  // A road flag wins over a corner-cut flag.
  if (IsRoad())
    return TYPE_ROAD;
  return IsSumikiri() ? TYPE_SUMIKIRI : TYPE_RINCHI;
}

// Bits 3 and 4 from the relaxation widths in force; smaller values are cleared.
void CKelSiteTable::SetKanwaBits()
{
  KeepIfGiven(m_Kanwa1, m_Kanwa1 > KelTol::SiteValueInForce, kKanwa1);
  KeepIfGiven(m_Kanwa2, m_Kanwa2 > KelTol::SiteValueInForce, kKanwa2);
}

void CKelSiteTable::KeepIfGiven(float& value, bool given, std::uint16_t bit)
{
  // KeepIfGiven only ever adds a bit. Callers reset COND first, so the bits reflect only the
  // current values.
  if (given)
    COND |= bit;
  else
    value = 0;
}

// The road's widths, heights and relaxation widths, and the adopted width
// where it is the one in force: an infinite one puts the far side nowhere.
bool CKelSiteTable::RoadValuesFinite() const
{
  // A relaxation width is part of the far side's offset, so every such width must be finite.
  return AllFinite({m_RoadWidthBeg, m_RoadWidthEnd, m_RoadHeight1, m_RoadHeight2, m_Kanwa1, m_Kanwa2}) &&
         (m_RoadWidthType != 1 || std::isfinite(m_AdoptRoadWidth));
}

int CKelSiteTable::SetRoadFlag(double defaultDistance, bool bCheckOnly)
{
  // "Not above 0" as a negation, so that a NaN width fails too.
  if (!(m_RoadWidthBeg > 0) || !(m_RoadWidthEnd > 0) || !RoadValuesFinite())
    return 1;
  // The plain width, without relaxation, is what the specific-road range is tested against.
  const double w = GetAdoptRoadWidth(true);
  // A negative, NaN or infinite distance gives 3, after the width checks that give 1.
  if (!(m_TokuteiDistance >= 0) || !std::isfinite(m_TokuteiDistance))
    return 3;
  // A non-zero distance equal to the default marks a plain road and skips the width range. For
  // example, with default 50: a distance of 50 gives kRoad; 20 with width 8 gives kRoad |
  // kTokutei; 20 with width 4 gives 2.
  if (m_TokuteiDistance == defaultDistance && m_TokuteiDistance != 0) {
    if (!bCheckOnly) {
      COND = kRoad;
      m_TokuteiDistance = static_cast<float>(defaultDistance);
    }
  } else {
    if (w < kTokuteiMinWidth || w >= kTokuteiMaxWidth)
      return 2;
    if (!bCheckOnly) {
      COND = kRoad | kTokutei;
      // A specific road with no distance takes the default.
      if (m_TokuteiDistance == 0)
        m_TokuteiDistance = static_cast<float>(defaultDistance);
    }
  }
  // In check-only mode only the return code is produced; no field changes.
  if (!bCheckOnly) {
    // Heights are tested by their magnitude, so a road lying below counts as given.
    KeepIfGiven(m_RoadHeight1, std::fabs(m_RoadHeight1) > KelTol::SiteValueInForce, kRoadHeight1);
    KeepIfGiven(m_RoadHeight2, std::fabs(m_RoadHeight2) > KelTol::SiteValueInForce, kRoadHeight2);
    SetKanwaBits();
  }
  return 0;
}

int CKelSiteTable::SetFlag(TYPE type, double defaultDistance, bool bCheckOnly)
{
  const CKelHsiteSphereTable& sp = m_Sphere;
  // Setbacks that are not finite fail every kind with 3, before the kind is looked at.
  if (!AllFinite({sp.m_BldBack[0], sp.m_BldBack[1], sp.m_BldBack2[0], sp.m_BldBack2[1]}))
    return 3;
  switch (type) {
    case TYPE_RINCHI:
      if (!bCheckOnly) {
        // A neighbour drops any road tie (optno -1) and any specific distance, but keeps the
        // relaxation bits its widths still earn.
        m_TokuteiDistance = static_cast<float>(defaultDistance);
        COND = 0;
        optno = -1;
        SetKanwaBits();
      }
      return 0;
    case TYPE_SUMIKIRI:
      // Only COND changes; the road values stay stored.
      if (!bCheckOnly)
        COND = kSumikiri;
      return 0;
    case TYPE_ROAD:
      return SetRoadFlag(defaultDistance, bCheckOnly);
  }
  PLN_ASSERT(false);
  return 0;
}

double CKelSiteTable::_2A_and_35() const
{
  // The width used includes m_Kanwa1. For w of 4 or more the result is 2w capped at 35: 6 gives 12
  // and 20 gives 35. Below 4 it is 10 - w/2: 2 gives 9. Both forms give 8 at w = 4.
  const double w = GetAdoptRoadWidth(false);
  if (w >= 4.0)
    return std::min(35.0, 2 * w);
  return 10 - w / 2;
}

// ---------------------------------------------------------------------------
// Road geometry

CKelSiteTable::Tilt CKelSiteTable::RoadTilt(double len) const
{
  Tilt t;
  if (len > 0)
    t.s = std::clamp((m_RoadWidthBeg - m_RoadWidthEnd) / len, -1.0, 1.0);
  t.c = std::sqrt(std::max(0.0, 1 - t.s * t.s));
  return t;
}

double CKelSiteTable::GetRoadCos(double len) const { return RoadTilt(len).c; }
double CKelSiteTable::GetRoadSin(double len) const { return RoadTilt(len).s; }

CRoadLineParam CKelSiteTable::GetRoadLineParam(bool bPlain, const CKelCoord2D& next) const
{
  PLN_ASSERT(IsRoad());
  double ca = 1, sa = 0, len = 0;
  CalcCosSin(*this, next, &ca, &sa, &len);
  const Tilt t = RoadTilt(len);
  // The far side lies on the right, along the normal (s, -c) of the edge frame.
  const double k = (!bPlain && m_Kanwa1 > 0) ? static_cast<double>(m_Kanwa1) : 0.0;
  const double w1 = m_RoadWidthBeg + k;
  const double w2 = m_RoadWidthEnd + k;
  // Offsets each end along the edge frame's right normal (s, -c) by its width. For s = 0 and w1 =
  // 6 the point is (0, -6), 6 m to the right of the start. Heights come from the centre line at
  // these points.
  const CKelCoord2D b = ToModel(*this, ca, sa, t.s * w1, -t.c * w1);
  const CKelCoord2D e = ToModel(*this, ca, sa, len + t.s * w2, -t.c * w2);
  const CRoadLineParam centre = GetRoadCenterLine(true, next);
  return CRoadLineParam(CKelCoord3D(b.m_x, b.m_y, centre.HeightAt(b)), CKelCoord3D(e.m_x, e.m_y, centre.HeightAt(e)));
}

// The centre line bisects the edge's line and the far side: a point at
// depth d below the edge is d from the edge and w - c d from the far side,
// so d = w / (1 + c). For equal widths c = 1 and d = w / 2; computing the
// factor directly keeps nearly equal widths close to that limit, where the
// half-angle form loses every digit.
CRoadLineParam CKelSiteTable::GetRoadCenterLine(bool bPlain, const CKelCoord2D& next) const
{
  double ca = 1, sa = 0, len = 0;
  CalcCosSin(*this, next, &ca, &sa, &len);
  const Tilt t = RoadTilt(len);
  const double k = bPlain ? 0.0 : static_cast<double>(m_Kanwa1);
  // For equal widths c = 1 and the factor is 0.5. For widths 6 and 4 over a length of 10, c ≈
  // 0.980, the factor ≈ 0.505, d1 ≈ 3.03 and d2 ≈ 2.02.
  const double factor = 1 / (1 + t.c);
  const double d1 = (m_RoadWidthBeg + k) * factor;
  const double d2 = (m_RoadWidthEnd + k) * factor;
  // Feet of the edge's ends on the line through (0, -d1) and (len, -d2).
  const CRoadLineParam frameLine(CKelCoord3D(0, -d1, 0), CKelCoord3D(len > 0 ? len : 1, -d2, 0));
  // The centre line starts and ends across from the edge's own ends.
  const CKelCoord2D f1 = frameLine.FootOf(CKelCoord2D(0, 0));
  const CKelCoord2D f2 = frameLine.FootOf(CKelCoord2D(len, 0));
  const CKelCoord2D b = ToModel(*this, ca, sa, f1.m_x, f1.m_y);
  const CKelCoord2D e = ToModel(*this, ca, sa, f2.m_x, f2.m_y);
  // The heights are the two stored road heights, with no relief applied.
  return CRoadLineParam(CKelCoord3D(b.m_x, b.m_y, m_RoadHeight1), CKelCoord3D(e.m_x, e.m_y, m_RoadHeight2));
}

void CKelSiteTable::calc_roadline2(const CKelCoord2D& next, CKelCoord2D* pBeg, CKelCoord2D* pEnd) const
{
  const CRoadLineParam far = GetRoadLineParam(true, next);
  if (pBeg != nullptr)
    *pBeg = far.m_Beg;
  if (pEnd != nullptr)
    *pEnd = far.m_End;
}

double CKelSiteTable::GetRoadWidth(const CKelCoord2D& next, const CKelCoord2D& p) const
{
  const CRoadLineParam far = GetRoadLineParam(true, next);
  // The cross product of (m_Cos, m_Sin) with p's offset from the far side's start.
  return far.m_Cos * (p.m_y - far.m_Beg.m_y) - far.m_Sin * (p.m_x - far.m_Beg.m_x);
}

double CKelSiteTable::GetRoadHeight(const CKelCoord2D& next, const CKelCoord2D& p) const
{
  return GetRoadCenterLine(true, next).HeightAt(p);
}

double CKelSiteTable::GetRoadHeight(double groundHeight, const CKelCoord2D& p) const
{
  const CKelCoord2D& start = m_Sphere.m_EdgePos[0];
  // The edge end is rebuilt from the stored start, direction and length rather than taken from a
  // next vertex.
  const CKelCoord2D end(start.m_x + m_Sphere.m_EdgeLen * m_Sphere.m_EdgeCos,
                        start.m_y + m_Sphere.m_EdgeLen * m_Sphere.m_EdgeSin);
  const double z = GetRoadHeight(end, p);
  const double d = groundHeight - z;
  // Relief applies from a ground height 1 m above the road. For example, with z = 10: ground 13
  // gives 11, and ground 10.5 gives 10.
  return d >= kReliefStep ? z + (d - kReliefStep) / 2 : z;
}

bool CKelSiteTable::CalKanwaPosition2(double groundHeight, double* pos) const
{
  const double h1 = m_RoadHeight1;
  const double h2 = m_RoadHeight2;
  // Returns false with *pos untouched when the vertex is not a road or its end heights are within
  // one step of each other.
  if (!IsRoad() || std::fabs(h1 - h2) <= KelTol::SiteRoadHeightStep)
    return false;
  // The distance along the edge at which the linearly interpolated road height lies exactly
  // kReliefStep below the ground. For h1 = 10, h2 = 8, ground 10 and length 20, pos = 10, where
  // the road is at 9.
  if (pos != nullptr)
    *pos = (kReliefStep - (groundHeight - h1)) / (h1 - h2) * m_Sphere.m_EdgeLen;
  return true;
}

// The cut bits of the road's two ends: without a crossing from the road's
// own shape, with one from the crossing's shape. Shapes stored outside their
// tables cut nothing.
int CKelSiteTable::GetRoadShape(const CKelHSite& site) const
{
  if (optno < 0 || optno >= static_cast<int>(site.m_Road.size()))
    return 0;
  const CSiteRoadTable& r = site.m_Road[static_cast<std::size_t>(optno)];
  // A crossing index outside m_Cross gives -1, meaning no crossing, so the road's own shape
  // decides.
  auto crossShape = [&site](int index) {
    return index >= 0 && index < static_cast<int>(site.m_Cross.size())
               ? site.m_Cross[static_cast<std::size_t>(index)].GetShape()
               : -1;
  };
  const int shape = r.GetShape();
  const int beg = crossShape(r.m_BegCross);
  const int end = crossShape(r.m_EndCross);
  int bits = 0;
  // Bit 2 cuts the begin end and bit 1 cuts the end end. The road's own shapes and the crossing's
  // shapes map to the bits through different value sets.
  if (beg < 0 ? (shape == 2 || shape == 3) : (beg == 0 || beg == 1 || beg == 3))
    bits |= 2;
  if (end < 0 ? (shape == 1 || shape == 3) : (end == 0 || end == 1 || end == 2))
    bits |= 1;
  return bits;
}

// ---------------------------------------------------------------------------
// Corner cuts

// Mode 1 has one point for both roads; mode 2 one for the road before the
// cut (the edge after it reads [2]) and one for the road after it ([3]).
CKelCoord2D CKelSiteTable::CutPoint(int splitIndex, const CKelCoord2D& otherwise) const
{
  // Only corner-cut vertices substitute a cut point.
  if (!IsSumikiri())
    return otherwise;
  if (m_LineCond.m_CutMode == CLineCondExCondition::kCutModeSingle)
    return m_Sphere.m_EdgePos[1];
  if (m_LineCond.m_CutMode == CLineCondExCondition::kCutModeSplit)
    return m_Sphere.m_EdgePos[splitIndex];
  // Any other cut mode keeps the caller's point.
  return otherwise;
}

CKelCoord2D CKelSiteTable::CutPointForNextEdge(const CKelCoord2D& otherwise) const { return CutPoint(2, otherwise); }
CKelCoord2D CKelSiteTable::CutPointForPrevEdge(const CKelCoord2D& otherwise) const { return CutPoint(3, otherwise); }

// ---------------------------------------------------------------------------
// Neighbouring plot and setback

double CKelSiteTable::GetRinchiHeight(double groundHeight) const
{
  const double d = m_RinchiHeight - groundHeight;
  // The neighbour counts from 1 m above the ground. For example, ground 5 and neighbour 8 give 6.
  return d < kReliefStep ? groundHeight : groundHeight + (d - kReliefStep) / 2;
}

void CKelSiteTable::SetBldBack()
{
  // Switch values other than 1 mean no setback. With the second switch set, the stored setbacks
  // are copied; otherwise the condition's own setbacks are used.
  if (m_LineCond.m_BackSwitch != 1) {
    m_Sphere.m_BldBack[0] = m_Sphere.m_BldBack[1] = 0;
  } else if (m_LineCond.m_BackSwitch2 != 0) {
    m_Sphere.m_BldBack[0] = m_Sphere.m_BldBack2[0];
    m_Sphere.m_BldBack[1] = m_Sphere.m_BldBack2[1];
  } else {
    m_Sphere.m_BldBack[0] = m_LineCond.m_Back1;
    m_Sphere.m_BldBack[1] = m_LineCond.m_Back2;
  }
}

// ---------------------------------------------------------------------------
// Compares

bool CKelSiteTable::EqualExceptSphere(const CKelSiteTable& o) const
{
  // The base point, integers and line condition compare exactly; the stored reals compare within
  // the point band.
  return CKelCoord2D::operator==(o) && COND == o.COND && optno == o.optno && m_RoadWidthType == o.m_RoadWidthType &&
         WithinPointBand(m_RinchiHeight, o.m_RinchiHeight) && WithinPointBand(m_RoadWidthBeg, o.m_RoadWidthBeg) &&
         WithinPointBand(m_RoadWidthEnd, o.m_RoadWidthEnd) &&
         WithinPointBand(m_AdoptRoadWidth, o.m_AdoptRoadWidth) &&
         WithinPointBand(m_RoadHeight1, o.m_RoadHeight1) && WithinPointBand(m_RoadHeight2, o.m_RoadHeight2) &&
         WithinPointBand(m_TokuteiDistance, o.m_TokuteiDistance) && WithinPointBand(m_Kanwa1, o.m_Kanwa1) &&
         WithinPointBand(m_Kanwa2, o.m_Kanwa2) && m_LineCond == o.m_LineCond;
}

bool CKelSiteTable::operator==(const CKelSiteTable& o) const { return EqualExceptSphere(o) && m_Sphere == o.m_Sphere; }

bool CKelSiteTable::CheckSyasenCheckCondition(const CKelSiteTable& o) const
{
  return EqualExceptSphere(o) && m_Sphere.CheckSyasenCheckCondition(o.m_Sphere);
}

bool CKelSiteTable::IsNearlyEqual(const CKelSiteTable& o) const
{
  // The line condition and the sphere table are not compared here.
  return CKelCoord2D::IsNearlyEqual(o) && COND == o.COND && optno == o.optno &&
         m_RoadWidthType == o.m_RoadWidthType && Nearly(m_RinchiHeight, o.m_RinchiHeight) &&
         Nearly(m_RoadWidthBeg, o.m_RoadWidthBeg) && Nearly(m_RoadWidthEnd, o.m_RoadWidthEnd) &&
         Nearly(m_AdoptRoadWidth, o.m_AdoptRoadWidth) && Nearly(m_RoadHeight1, o.m_RoadHeight1) &&
         Nearly(m_RoadHeight2, o.m_RoadHeight2) && Nearly(m_TokuteiDistance, o.m_TokuteiDistance) &&
         Nearly(m_Kanwa1, o.m_Kanwa1) && Nearly(m_Kanwa2, o.m_Kanwa2);
}

void CKelSiteTable::CompareData(const char* label, const CKelSiteTable& o, std::vector<std::string>& lines) const
{
  // Each differing field adds a line with the label, the field name and both values.
  auto real = [&](const char* name, double a, double b) {
    if (a != b)
      lines.push_back(KelList::Format(KelList::kLineLimit, "%s, %s, %lf, %lf", label, name, a, b));
  };
  auto whole = [&](const char* name, int a, int b) {
    if (a != b)
      lines.push_back(KelList::Format(KelList::kLineLimit, "%s, %s, %d, %d", label, name, a, b));
  };
  real("X", m_x, o.m_x);
  real("Y", m_y, o.m_y);
  whole("optno", optno, o.optno);
  real("隣地高さ", m_RinchiHeight, o.m_RinchiHeight);
  real("道路幅員", m_RoadWidthBeg, o.m_RoadWidthBeg);
  real("道路幅員", m_RoadWidthEnd, o.m_RoadWidthEnd);
  real("採用道路幅員", m_AdoptRoadWidth, o.m_AdoptRoadWidth);
  whole("道路幅員タイプ", m_RoadWidthType, o.m_RoadWidthType);
  real("道路高さ1", m_RoadHeight1, o.m_RoadHeight1);
  real("道路高さ2", m_RoadHeight2, o.m_RoadHeight2);
  real("特定道路距離", m_TokuteiDistance, o.m_TokuteiDistance);
  real("緩和幅1", m_Kanwa1, o.m_Kanwa1);
  real("緩和幅2", m_Kanwa2, o.m_Kanwa2);
  // COND is written in hex so that its bits can be read.
  if (COND != o.COND)
    lines.push_back(KelList::Format(KelList::kLineLimit, "%s, %s, %x, %x", label, "COND", static_cast<unsigned>(COND),
                                    static_cast<unsigned>(o.COND)));
}

// ---------------------------------------------------------------------------
// Stored forms

bool CKelSiteTable::Serialize(CKelArchiveCore& ar)
{
  const int v = ar.GetVersion();
  ar.SerializeTag("CKelSiteTable");
  ar.Serialize(COND);
  ar.Serialize(optno);
  ar.Serialize(m_RinchiHeight);
  // Before version 17 there is a single width. On load it fills both ends; on save the plain
  // adopted width is written as a float.
  if (v >= kTwoWidthsFrom) {
    ar.Serialize(m_RoadWidthBeg);
    ar.Serialize(m_RoadWidthEnd);
  } else if (ar.IsLoading()) {
    float width = 0;
    ar >> width;
    m_RoadWidthBeg = m_RoadWidthEnd = width;
  } else {
    ar << static_cast<float>(GetAdoptRoadWidth(true));
  }
  ar.Serialize(m_RoadHeight1);
  ar.Serialize(m_RoadHeight2);
  ar.Serialize(m_TokuteiDistance);
  ar.Serialize(m_Kanwa1);
  ar.Serialize(m_Kanwa2);
  if (!CKelCoord2D::Serialize(ar))
    return false;
  if (v >= kConditionFrom) {
    // The line condition must be read first, because older sphere records store its option.
    if (!m_LineCond.Serialize(ar) || !m_Sphere.Serialize(ar, m_LineCond))
      return false;
  }
  if (v >= kWidthTypeFrom) {
    ar.Serialize(m_RoadWidthType);
    ar.Serialize(m_AdoptRoadWidth);
  } else if (ar.IsLoading()) {
    m_RoadWidthType = 0;
    m_AdoptRoadWidth = GetMinRoadWidth();
  }
  return ar.GetError() == 0;
}

// The old record has a single width, so the plain adopted width is stored there, and COND is
// narrowed to 16 bits.
LCONDITION CKelSiteTable::GetOldLineCond() const
{
  LCONDITION r;
  r.COND = static_cast<std::int16_t>(COND);
  r.optno = optno;
  r.RinchiHeight = m_RinchiHeight;
  r.RoadWidth = static_cast<float>(GetAdoptRoadWidth(true));
  r.RoadHeight1 = m_RoadHeight1;
  r.RoadHeight2 = m_RoadHeight2;
  r.TokuteiDistance = m_TokuteiDistance;
  r.Kanwa1 = m_Kanwa1;
  r.Kanwa2 = m_Kanwa2;
  return r;
}
