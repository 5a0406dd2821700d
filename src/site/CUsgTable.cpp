/*
 * Describes one usage entry: a kind, a flag choosing the old or current numbering, ratio fields,
 * and slope and height fields. Per-kind values come from the fixed table kRows through Row, which
 * gives a row only for a current entry whose kind is in range. Every per-kind getter falls back to
 * 0 without a row. GetUsageCode turns the kind into a code, and GetAbsHeight and Get56_4Mode read
 * that code. Names and codes come from a CUsgDefaultTable keyed by flag and kind.
 */
#include "CUsgTable.h"

#include "CAreaRgl.h"
#include "CKelArchiveCore.h"
#include "KelGeometry.h"
#include "KelList.h"
#include "KelTolerance.h"
#include "host_assert.h"

namespace {

// A ratio below this counts as not given.
constexpr double kRatioGiven = 0.01;

// Usage codes of the older numbering by kind.
int OldUsageCode(int kind)
{
  // Older numbering: kind 0 gives 5, kind 1 gives 6, 2 gives 4, 3 gives 3, 4 and 5 give 2, and 6
  // to 8 give 1; negative or larger kinds give 0.
  if (kind < 0)
    return 0;
  if (kind <= 1)
    return 5 + (kind & 1);
  if (kind == 2)
    return 4;
  if (kind == 3)
    return 3;
  if (kind <= 5)
    return 2;
  if (kind <= 8)
    return 1;
  return 0;
}

}  // namespace

struct CUsgTable::KindRow {
  int usage;
  double secondRoadSlope;
  double northHeight;
  double northSlope;  // 0.0 for kinds 4 and 5 under shadow regulation
};

namespace {

// One row per kind, indexed by m_Usage; only kinds 0 to 5, 15 and 16 have a north height and
// slope, and only kinds 4 to 8 have a second road slope.
constexpr CUsgTable::KindRow kRows[CUsgTable::kKindCount] = {
    {5, 0.0, 5.0, 1.25},  {6, 0.0, 5.0, 1.25},  {5, 0.0, 5.0, 1.25},  {6, 0.0, 5.0, 1.25},
    {4, 1.5, 10.0, 1.25}, {4, 1.5, 10.0, 1.25}, {3, 1.5, 0.0, 0.0},   {3, 1.5, 0.0, 0.0},
    {3, 1.5, 0.0, 0.0},   {2, 0.0, 0.0, 0.0},   {2, 0.0, 0.0, 0.0},   {1, 0.0, 0.0, 0.0},
    {1, 0.0, 0.0, 0.0},   {1, 0.0, 0.0, 0.0},   {0, 0.0, 0.0, 0.0},   {5, 0.0, 5.0, 1.25},
    {6, 0.0, 5.0, 1.25},
};

}  // namespace

// --- CUsgDefaultTable ---------------------------------------------------------------

const CUsgDefaultEntry* CUsgDefaultTable::Find(int flag, int kind) const
{
  // Null for a flag other than 0 or 1, or for a kind outside that flag's entries, so callers fall
  // back to an empty name or code 0.
  if (flag < 0 || flag > 1 || kind < 0 || kind >= static_cast<int>(m_Entry[flag].size()))
    return nullptr;
  return &m_Entry[flag][static_cast<std::size_t>(kind)];
}

// --- Per-kind values ------------------------------------------------------------------

const CUsgTable::KindRow* CUsgTable::Row() const
{
  if (!IsCurrent() || m_Usage < 0 || m_Usage >= kKindCount)
    return nullptr;
  return &kRows[m_Usage];
}

int CUsgTable::GetUsageCode() const
{
  // The old numbering maps the kind directly and consults neither IsCurrent nor kRows.
  if (m_NewFlag == 0)
    return OldUsageCode(m_Usage);
  if (!IsCurrent())
    return kRows[kDefaultKind].usage;
  const KindRow* row = Row();
  // Row is null here only for a kind outside the table, and that kind then passes through as its
  // own code.
  return row != nullptr ? row->usage : m_Usage;
}

double CUsgTable::GetAbsHeight() const
{
  const int code = GetUsageCode();
  return code == 6 ? 12.0 : (code == 5 ? 10.0 : 0.0);
}

double CUsgTable::GetRoadSlope(int Flag) const
{
  PLN_ASSERT(Flag == 0 || Flag == 1);
  return Flag == 0 ? GetRoadSlope1() : GetRoadSlope2();
}

double CUsgTable::GetRoadSlope2() const
{
  const KindRow* row = Row();
  return row != nullptr ? row->secondRoadSlope : 0.0;
}

double CUsgTable::GetRinchiHeight() const { return Row() != nullptr ? m_RinchiHeight : 0.0; }

double CUsgTable::GetRinchiSlope() const { return Row() != nullptr ? m_RinchiSlope : 0.0; }

double CUsgTable::GetNorthHeight() const
{
  const KindRow* row = Row();
  return row != nullptr ? row->northHeight : 0.0;
}

double CUsgTable::GetNorthSlope(const CAreaRglArray& rgl) const
{
  const KindRow* row = Row();
  if (row == nullptr)
    return 0.0;
  // Kinds 4 and 5 lose their north slope once the regulation array reports a setting, even though
  // their rows carry 1.25.
  if ((m_Usage == 4 || m_Usage == 5) && rgl.IsRglSet())
    return 0.0;
  return row->northSlope;
}

bool CUsgTable::Get56_4Mode() const
{
  const int code = GetUsageCode();
  return IsCurrent() && (code == 3 || code == 4);
}

std::string CUsgTable::GetUsgName(const CUsgDefaultTable& table) const
{
  const CUsgDefaultEntry* e = table.Find(m_NewFlag, m_Usage);
  return e != nullptr ? e->m_Name : std::string();
}

int CUsgTable::GetAdxCode(const CUsgDefaultTable& table) const
{
  const CUsgDefaultEntry* e = table.Find(m_NewFlag, m_Usage);
  return e != nullptr ? e->m_Code : 0;
}

// --- Ratios ----------------------------------------------------------------------------

void CUsgTable::calc_usage_capacity(double roadWidth)
{
  // Starts from the given capacity and only ever lowers it. With coefficient 0.4, road width 6 and
  // capacity 3.0, the limit 2.4 replaces it; with capacity 2.0 the capacity stays.
  m_UseCapacity = m_Capacity;
  if (LimitsRatio(roadWidth)) {
    const double limit = m_RoadCoef * roadWidth;
    if (limit < m_Capacity)
      m_UseCapacity = static_cast<float>(limit);
  }
}

int CUsgTable::check_usage_data(double roadWidth)
{
  // Returns 3 when neither ratio is given, 2 when only coverage is, 1 when only capacity is, and 0
  // when both are; the used capacity is filled from the road only when capacity is given and the
  // used capacity is still below the threshold.
  const bool noCapacity = m_Capacity < kRatioGiven;
  const bool noCoverage = m_Coverage < kRatioGiven;
  if (noCapacity)
    return noCoverage ? 3 : 2;
  if (m_UseCapacity < kRatioGiven)
    calc_usage_capacity(roadWidth);
  return noCoverage ? 1 : 0;
}

// --- Compares ----------------------------------------------------------------------------

bool CUsgTable::IntegersEqual(const CUsgTable& o) const
{
  return m_Usage == o.m_Usage && m_NewFlag == o.m_NewFlag && m_Param1 == o.m_Param1 && m_Param2 == o.m_Param2;
}

namespace {

std::vector<float> Floats(const CUsgTable& t)
{
  // Both comparisons walk these seven values by position, so the two lists must be built in the
  // same order.
  return {t.m_Capacity, t.m_UseCapacity, t.m_Coverage, t.m_RoadCoef, t.m_RoadSlope, t.m_RinchiSlope, t.m_RinchiHeight};
}

bool Within(double d) { return -KelTol::PointEqual < d && d < KelTol::PointEqual; }

}  // namespace

bool CUsgTable::operator==(const CUsgTable& other) const
{
  if (!IntegersEqual(other))
    return false;
  const std::vector<float> a = Floats(*this);
  const std::vector<float> b = Floats(other);
  for (std::size_t k = 0; k < a.size(); ++k) {
    // Each float is widened to double before subtracting, then the difference is held strictly
    // inside the point tolerance.
    if (!Within(static_cast<double>(a[k]) - b[k]))
      return false;
  }
  return true;
}

bool CUsgTable::IsNearlyEqual(const CUsgTable& other) const
{
  if (!IntegersEqual(other))
    return false;
  const std::vector<float> a = Floats(*this);
  const std::vector<float> b = Floats(other);
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (fcmpNearly(static_cast<double>(a[k]) - b[k]) != 0)
      return false;
  }
  return true;
}

void CUsgTable::CompareData(const char* label, const CUsgTable& other, std::vector<std::string>& lines) const
{
  auto integer = [&](int a, int b) {
    if (a != b)
      lines.push_back(KelList::Format(KelList::kLineLimit, "%s, 高さ, %d, %d", label, a, b));
  };
  auto real = [&](float a, float b) {
    if (!(a == b))
      lines.push_back(KelList::Format(KelList::kLineLimit, "%s, 高さ, %f, %f", label, double{a}, double{b}));
  };
  integer(m_Usage, other.m_Usage);
  integer(m_NewFlag, other.m_NewFlag);
  real(m_Capacity, other.m_Capacity);
  real(m_UseCapacity, other.m_UseCapacity);
  real(m_Coverage, other.m_Coverage);
  integer(m_Param1, other.m_Param1);
  integer(m_Param2, other.m_Param2);
  real(m_RoadCoef, other.m_RoadCoef);
  real(m_RoadSlope, other.m_RoadSlope);
  real(m_RinchiSlope, other.m_RinchiSlope);
  real(m_RinchiHeight, other.m_RinchiHeight);
}

bool CUsgTable::Serialize(CKelArchiveCore& ar)
{
  ar.SerializeTag("CUsgTable");
  // Kind and flag are stored as single bytes; on loading, the kind is read back as a signed 8-bit
  // value and the flag as unsigned.
  auto kind = static_cast<char>(m_Usage);
  auto flag = static_cast<unsigned char>(m_NewFlag);
  ar.Serialize(kind);
  ar.Serialize(flag);
  m_Usage = static_cast<std::int8_t>(kind);
  m_NewFlag = flag;
  // The order of these calls is the stored layout, so reading and writing share it.
  ar.Serialize(m_Capacity);
  ar.Serialize(m_UseCapacity);
  ar.Serialize(m_Coverage);
  ar.Serialize(m_Param1);
  ar.Serialize(m_Param2);
  ar.Serialize(m_RoadCoef);
  ar.Serialize(m_RoadSlope);
  ar.Serialize(m_RinchiSlope);
  ar.Serialize(m_RinchiHeight);
  return ar.GetError() == 0;
}
