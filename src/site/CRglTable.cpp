/*
 * Holds two times, a height and an average ground height. They can be compared exactly, within
 * tolerance, or field by field into report lines, and they can be archived. Serialize handles the
 * heights before the times and then puts an unset height back into a single form. GetFlag counts
 * the entry as set when either time falls short of a full day or the height lies below kNoHeight.
 */
#include "CRglTable.h"

#include <cmath>

#include "CKelArchiveCore.h"
#include "KelGeometry.h"
#include "KelList.h"
#include "KelTolerance.h"

namespace {

// A height this close to 300.0 above its level is the unset height.
constexpr double kNoHeightBand = 0.001;

// True only strictly inside plus or minus KelTol::PointEqual, so a difference of exactly that
// tolerance counts as unequal.
bool Within(double d) { return -KelTol::PointEqual < d && d < KelTol::PointEqual; }

}  // namespace

CVcellTime2 CRglTable::FullDay()
{
  CVcellTime2 t;
  t.m_Field1 = 24;
  t.SetValue();
  return t;
}

bool CRglTable::GetFlag() const
{
  // A time short of a full day makes the entry count as set whatever the height is.
  if (!m_Time1.IsFullDay() || !m_Time2.IsFullDay())
    return true;
  return m_Height < kNoHeight;
}

bool CRglTable::operator==(const CRglTable& other) const
{
  return m_Time1 == other.m_Time1 && m_Time2 == other.m_Time2 && Within(m_Height - other.m_Height) &&
         Within(m_AveHeight - other.m_AveHeight);
}

bool CRglTable::IsNearlyEqual(const CRglTable& other) const
{
  return m_Time1.IsNearlyEqual(other.m_Time1) && m_Time2.IsNearlyEqual(other.m_Time2) &&
         fcmpNearly(m_Height - other.m_Height) == 0 && fcmpNearly(m_AveHeight - other.m_AveHeight) == 0;
}

void CRglTable::CompareData(const char* label, const CRglTable& other, std::vector<std::string>& lines) const
{
  using KelList::Format, KelList::kLineLimit;
  m_Time1.CompareData(Format(kLineLimit, "%s, 規制時間1", label).c_str(), other.m_Time1, lines);
  m_Time2.CompareData(Format(kLineLimit, "%s, 規制時間2", label).c_str(), other.m_Time2, lines);
  // Differences are reported with exact comparison, so heights that operator== accepts within
  // tolerance can still produce a line.
  if (!(m_Height == other.m_Height))
    lines.push_back(Format(kLineLimit, "%s, 高さ, %f, %f", label, m_Height, other.m_Height));
  if (!(m_AveHeight == other.m_AveHeight))
    lines.push_back(Format(kLineLimit, "%s, 平均地盤高さ, %f, %f", label, m_AveHeight, other.m_AveHeight));
}

bool CRglTable::Serialize(CKelArchiveCore& ar)
{
  ar.SerializeTag("CRglTable");
  ar.Serialize(m_Height);
  ar.Serialize(m_AveHeight);
  if (ar.GetError() != 0 || !m_Time1.Serialize(ar) || !m_Time2.Serialize(ar))
    return false;
  // When height minus average lies within kNoHeightBand of kNoHeight, the height becomes exactly
  // kNoHeight and the average 0, so later equality checks see one form.
  if (std::fabs(m_Height - m_AveHeight - kNoHeight) <= kNoHeightBand) {
    m_Height = kNoHeight;
    m_AveHeight = 0;
  }
  return ar.GetError() == 0;
}
