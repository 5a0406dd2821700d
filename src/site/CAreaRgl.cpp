/*
 * Keeps a site's regulation areas, each a plan polygon with a regulation record of two times and a
 * height, and finds the area that governs a point. Look-ups test the areas in list order with
 * InArea. A point inside an area settles the answer at once. Among areas the point only touches on
 * an edge, check_regulate keeps the flagged one with the earliest first time, then the lowest
 * height. The lists convert to and from the old C records through KelOldAreaPoints and
 * KelOldAreaTag, and each area is archived with its regulation record ahead of its polygon.
 */
#include "CAreaRgl.h"

#include "CAreaUsg.h"
#include "CKelArchiveCore.h"
#include "CKelHSite.h"
#include "KelList.h"
#include "KelTolerance.h"

namespace {

// Points in the areas are counted with a tenth of the edge band, so a point
// just off a vertex's level is not taken as level with it.
constexpr auto kAreaCrossing = CKelAreaCoord2D::Crossing::TenthTol;

// A stored area takes at least its record's two doubles and a polygon.
constexpr std::uint64_t kMinAreaBytes = 2 * sizeof(double) + sizeof(std::int32_t) + 5 * sizeof(double);
// Regulated times within this (hours) count as equal.
constexpr double kTimeBand = 0.001;

}  // namespace

// --- CAreaRgl --------------------------------------------------------------------

bool CAreaRgl::operator==(const CAreaRgl& other) const
{
  return CKelArea<CKelCoord2D>::operator==(other) && m_RglTable == other.m_RglTable;
}

bool CAreaRgl::IsNearlyEqual(const CAreaRgl& other) const
{
  return CKelArea<CKelCoord2D>::IsNearlyEqual(other) && m_RglTable.IsNearlyEqual(other.m_RglTable);
}

void CAreaRgl::CompareData(const char* label, const CAreaRgl& other, std::vector<std::string>& lines) const
{
  CKelAreaCoord2D::CompareData(label, other, lines);
  m_RglTable.CompareData(label, other.m_RglTable, lines);
}

void CAreaRgl::copy_carea_data(const CRglCalcArea& calc)
{
  // Takes the box from value slots 1 to 4 as xmin, ymin, xmax, ymax. The polygon becomes the box's
  // four corners, from the lower left and counter-clockwise when y grows upwards. m_area is left
  // as it was.
  m_xmin = calc.m_Value[1];
  m_ymin = calc.m_Value[2];
  m_xmax = calc.m_Value[3];
  m_ymax = calc.m_Value[4];
  m_pt = {{m_xmin, m_ymin}, {m_xmax, m_ymin}, {m_xmax, m_ymax}, {m_xmin, m_ymax}};
}

RGL_ARY CAreaRgl::GetOldTbl() const
{
  // The height is narrowed to float for the old record.
  return RGL_ARY{m_RglTable.m_Time1.GetOldParam(), m_RglTable.m_Time2.GetOldParam(),
                 static_cast<float>(m_RglTable.m_Height)};
}

bool CAreaRgl::Serialize(CKelArchiveCore& ar)
{
  // The regulation record is written before the polygon, the reverse of a zoning area, so reading
  // must take the same order.
  ar.SerializeTag("CAreaRgl");
  if (!m_RglTable.Serialize(ar))
    return false;
  return CKelArea<CKelCoord2D>::Serialize(ar);
}

// --- CAreaRglArray: look-ups ---------------------------------------------------------

int CAreaRglArray::default_regulate_data(const CKelHSite& site, const CRglCalcArea& calc)
{
  // The site is only checked for having vertices; the single area takes its box from calc.
  clear();
  if (site.m_pt.empty())
    return 0;
  CAreaRgl area;
  area.copy_carea_data(calc);
  push_back(std::move(area));
  return 1;
}

bool CAreaRglArray::IsRglSet() const
{
  // True when any area's record is flagged; false for an empty list.
  return std::any_of(begin(), end(), [](const CAreaRgl& a) { return a.m_RglTable.GetFlag(); });
}

int CAreaRglArray::GetRegArea2(const CKelCoord2D& p) const
{
  for (std::size_t i = 0; i < size(); ++i) {
    // Any nonzero InArea result counts, inside or on an edge, and the first such area in list
    // order wins.
    if ((*this)[i].InArea(p, KelTol::OnEdge, KelTol::OnEdge, kAreaCrossing) != 0)
      return static_cast<int>(i);
  }
  return -1;
}

double CAreaRglArray::GetRegHeight2(const CKelCoord2D& p) const
{
  const int i = GetRegArea2(p);
  // With no area under p the height is CRglTable::kNoHeight.
  return i < 0 ? CRglTable::kNoHeight : (*this)[static_cast<std::size_t>(i)].m_RglTable.m_Height;
}

int CAreaRglArray::check_regulate(const CKelHSite& site, const CKelCoord2D& p, int* flag) const
{
  // With no areas, the result is 0 when p is in the site itself, else -1, and the flag is 0.
  if (empty()) {
    if (flag != nullptr)
      *flag = 0;
    return site.InArea(p, KelTol::OnEdge, KelTol::OnEdge) != 0 ? 0 : -1;
  }
  // A single area is taken for any p, without testing the point.
  if (size() == 1) {
    if (flag != nullptr)
      *flag = front().m_RglTable.GetFlag() ? 1 : 0;
    return 0;
  }
  int best = -1;
  // Starts at 24 hours, so after an unflagged first candidate a flagged later area can still beat
  // it on time.
  double bestTime = 24.0;
  double bestHeight = CRglTable::kNoHeight;
  int found = 0;
  for (std::size_t i = 0; i < size(); ++i) {
    const CAreaRgl& a = (*this)[i];
    const CRglTable& t = a.m_RglTable;
    const int where = a.InArea(p, KelTol::OnEdge, KelTol::OnEdge, kAreaCrossing);
    if (where == 1) {
      if (flag != nullptr)
        *flag = t.GetFlag() ? 1 : 0;
      return static_cast<int>(i);
    }
    // Only edge results (-1) compete in the choice below; areas that miss p are skipped.
    if (where != -1)
      continue;
    const double time = t.m_Time1.m_Value;
    if (best < 0) {
      best = static_cast<int>(i);
      found = t.GetFlag() ? 1 : 0;
      // The first edge area records its time and height only when it is flagged and its time is
      // more than the band short of 24.
      if (t.GetFlag() && 24.0 - time > kTimeBand) {
        bestTime = time;
        bestHeight = t.m_Height;
      }
    } else if (t.GetFlag()) {
      const double d = bestTime - time;
      // A flagged area replaces the best when its time is not later by more than the band, and is
      // either earlier by more than the band or, within the band, lower. Example: best 10.0 h at
      // height 20; 9.5 h wins on time, 10.0005 h at height 15 wins on height, and 10.5 h does not
      // win.
      if (d >= -kTimeBand && (d > kTimeBand || t.m_Height < bestHeight)) {
        best = static_cast<int>(i);
        found = 1;
        bestTime = time;
        bestHeight = t.m_Height;
      }
    }
  }
  // found is 1 only when the chosen edge area is flagged; -1 with flag 0 means no area held p.
  if (flag != nullptr)
    *flag = found;
  return best;
}

// --- CAreaRglArray: old records ---------------------------------------------------------

bool CAreaRglArray::FromOldParam(int n, const CAreaRglOldParam& old)
{
  // A count below 1 clears the list and succeeds.
  if (n < 1) {
    clear();
    return true;
  }
  const auto need = static_cast<std::size_t>(n);
  if (old.rgl.size() < need || old.area.size() < need)
    return false;
  // Areas are built in a separate list and moved in only after every record is read, so a failure
  // leaves this list unchanged.
  CAreaRglArray list;
  for (std::size_t i = 0; i < need; ++i) {
    CAreaRgl a;
    a.m_RglTable.m_Time1 = CVcellTime2(old.rgl[i].time1);
    a.m_RglTable.m_Time2 = CVcellTime2(old.rgl[i].time2);
    a.m_RglTable.m_Height = old.rgl[i].height;
    if (!KelOldAreaPoints(old.area[i], old.points, a))
      return false;
    list.push_back(std::move(a));
  }
  static_cast<std::vector<CAreaRgl>&>(*this) = std::move(list);
  return true;
}

bool CAreaRglArray::GetOldParam(CAreaRglOldParam& old) const
{
  // old is emptied first, so it stays empty when any polygon is refused.
  old = CAreaRglOldParam();
  CAreaRglOldParam out;
  for (const CAreaRgl& a : *this) {
    SITESAREATag tag;
    // Every polygon appends its points to the one shared point array, and its tag records where
    // its run starts.
    if (!KelOldAreaTag(a, out.points, tag))
      return false;
    out.rgl.push_back(a.GetOldTbl());
    out.flags.push_back(a.GetOldFlg());
    out.area.push_back(tag);
  }
  old = std::move(out);
  return true;
}

// --- CAreaRglArray: compares and archive -------------------------------------------------

bool CAreaRglArray::operator==(const CAreaRglArray& other) const { return KelList::Equal(*this, other); }

bool CAreaRglArray::CheckSyasenCheckCondition(const CAreaRglArray& other) const
{
  return size() == other.size() &&
         std::equal(begin(), end(), other.begin(),
                    [](const CAreaRgl& a, const CAreaRgl& b) { return a.CheckSyasenCheckCondition(b); });
}

bool CAreaRglArray::IsNearlyEqual(const CAreaRglArray& other) const { return KelList::NearlyEqual(*this, other); }

void CAreaRglArray::CompareData(const CAreaRglArray& other, std::vector<std::string>& lines) const
{
  KelCompareAreaLists("日影規制", *this, other, lines);
}

// The extra arguments are ignored.
bool CAreaRglArray::Serialize(CKelArchiveCore& ar, int, void*, void*) { return Serialize2(ar); }

bool CAreaRglArray::Serialize2(CKelArchiveCore& ar)
{
  ar.SerializeTag("CAreaRglArray");
  // kMinAreaBytes is passed as the least size one stored area can take.
  return KelList::Serialize(ar, *this, kMinAreaBytes);
}

bool CRglLineArray::Serialize(CKelArchiveCore& ar, int, void*, void*) { return Serialize2(ar); }

bool CRglLineArray::Serialize2(CKelArchiveCore& ar)
{
  ar.SerializeTag("CRglLineArray");
  return CDivLineArray::Serialize(ar);
}
