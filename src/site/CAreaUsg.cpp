/*
 * Keeps a site's zoning areas, each a plan polygon with a zoning record of usage kind, flag,
 * floor-area and coverage ratios, and road and slope parameters, and turns them into site-wide
 * figures. UsageCapacity caps each area's usable ratio by the road width. CalcSitedata then
 * averages the ratios over the site, weighted by area. ResetSitearea and Separate_site_data run
 * these two steps in that order after the areas change. check_usage finds the area under a point,
 * and get_darealen maps a ratio to a distance band by usage code. The old-record helpers used by
 * both zoning and regulation areas, and the setbacks a site vertex takes from a zoning area, are
 * here too.
 */
#include "CAreaUsg.h"

#include <cmath>

#include "CKelArchiveCore.h"
#include "CKelHSite.h"
#include "KelGeometry.h"
#include "KelList.h"
#include "KelTolerance.h"

namespace {

// Points in the areas are counted with a tenth of the edge band, so a point
// just off a vertex's level is not taken as level with it.
constexpr auto kAreaCrossing = CKelAreaCoord2D::Crossing::TenthTol;

// A stored area takes at least its polygon's count and five doubles.
constexpr std::uint64_t kMinAreaBytes = sizeof(std::int32_t) + 5 * sizeof(double);
// A ratio within this of a band's bound belongs to the band.
constexpr double kBandBound = 1e-5;

// Example: AtMost(2.00001, 2) holds because the excess of 1e-5 is within the band; AtMost(2.0001,
// 2) does not.
bool AtMost(double ratio, double bound) { return ratio - bound <= 0 || std::fabs(ratio - bound) <= kBandBound; }

// The distance of the first band whose bound the ratio does not exceed.
double Band(double ratio, std::initializer_list<std::pair<double, double>> bands, double beyond)
{
  // Bands are tried in the order given, so their bounds must rise; a ratio past the last bound
  // gets beyond.
  for (const auto& [bound, distance] : bands) {
    if (AtMost(ratio, bound))
      return distance;
  }
  return beyond;
}

}  // namespace

// --- CAreaUsg ------------------------------------------------------------------------

CAreaUsg::CAreaUsg(const CKelHSite& site)
{
  // Only x and y of each site vertex are kept; the zoning record stays default-constructed.
  for (const CKelSiteTable& v : site.m_pt)
    m_pt.emplace_back(v.m_x, v.m_y);
  m_area = site.m_area;
  m_xmin = site.m_xmin;
  m_xmax = site.m_xmax;
  m_ymin = site.m_ymin;
  m_ymax = site.m_ymax;
}

bool CAreaUsg::operator==(const CAreaUsg& other) const
{
  return CKelArea<CKelCoord2D>::operator==(other) && m_UsgTable == other.m_UsgTable;
}

bool CAreaUsg::IsNearlyEqual(const CAreaUsg& other) const
{
  return CKelArea<CKelCoord2D>::IsNearlyEqual(other) && m_UsgTable.IsNearlyEqual(other.m_UsgTable);
}

void CAreaUsg::CompareData(const char* label, const CAreaUsg& other, std::vector<std::string>& lines) const
{
  CKelAreaCoord2D::CompareData(label, other, lines);
  m_UsgTable.CompareData(label, other.m_UsgTable, lines);
}

bool CAreaUsg::Serialize(CKelArchiveCore& ar)
{
  ar.SerializeTag("CAreaUsg");
  // The polygon is stored before the zoning record, the reverse of the regulation areas.
  if (!CKelArea<CKelCoord2D>::Serialize(ar))
    return false;
  return m_UsgTable.Serialize(ar);
}

std::uint16_t CAreaUsg::GetOldUsg() const
{
  // Example: usage 5 with flag 1 gives 0x0105; the usage kind is cut to its low 8 bits.
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(m_UsgTable.m_Usage) | (m_UsgTable.m_NewFlag << 8));
}

SITECELL CAreaUsg::GetOldInf() const
{
  // The area is narrowed to float alongside the ratios.
  return SITECELL{m_UsgTable.m_UseCapacity, m_UsgTable.m_Coverage, static_cast<float>(m_area)};
}

SITEPARM CAreaUsg::GetOldParm() const
{
  const CUsgTable& t = m_UsgTable;
  return SITEPARM{t.m_Param1, t.m_Param2, t.m_RoadCoef, t.m_RoadSlope, t.m_RinchiSlope, t.m_RinchiHeight};
}

// --- Shared old-record helpers ----------------------------------------------------------

bool KelOldAreaPoints(const SITESAREATag& tag, const std::vector<XY_FPAIR>& points, CKelAreaCoord2D& area)
{
  // The box is set even when the points are then refused, and earlier points are always cleared.
  area.m_xmax = tag.xmax;
  area.m_xmin = tag.xmin;
  area.m_ymax = tag.ymax;
  area.m_ymin = tag.ymin;
  area.m_pt.clear();
  if (tag.count <= 0)
    return true;
  // The sum is taken in size_t, so a large first plus count cannot wrap around before the test.
  if (tag.first < 0 || static_cast<std::size_t>(tag.first) + static_cast<std::size_t>(tag.count) > points.size())
    return false;
  for (int k = 0; k < tag.count; ++k) {
    const XY_FPAIR& p = points[static_cast<std::size_t>(tag.first + k)];
    area.m_pt.emplace_back(p.x, p.y);
  }
  return true;
}

bool KelOldAreaTag(const CKelAreaCoord2D& polygon, std::vector<XY_FPAIR>& points, SITESAREATag& tag)
{
  // The run starts at the current end of the shared point array, so each polygon's tag indexes its
  // own points.
  const auto first = static_cast<int>(points.size());
  // Both the point count and the start index must fit the old 16-bit fields; on refusal nothing is
  // appended and tag is not written.
  if (polygon.m_pt.size() > static_cast<std::size_t>(KelOldZone::kMaxIndex) || first > KelOldZone::kMaxIndex)
    return false;
  tag = SITESAREATag{static_cast<float>(polygon.m_xmax), static_cast<float>(polygon.m_xmin),
                     static_cast<float>(polygon.m_ymax), static_cast<float>(polygon.m_ymin),
                     static_cast<std::int16_t>(polygon.m_pt.size()), static_cast<std::int16_t>(first)};
  for (const CKelCoord2D& p : polygon.m_pt)
    points.push_back(XY_FPAIR{static_cast<float>(p.m_x), static_cast<float>(p.m_y)});
  return true;
}

// --- CAreaUsgArray: the site's ratios ----------------------------------------------------

int CAreaUsgArray::default_usage_data(const CKelHSite& site, const CUsgDefaultTable& table)
{
  // The list is cleared first, so a site without vertices leaves it empty.
  clear();
  if (site.m_pt.empty())
    return 0;
  CAreaUsg area(site);
  CUsgTable& t = area.m_UsgTable;
  t.m_Usage = CUsgTable::kDefaultKind;
  t.m_NewFlag = 1;
  // The stored and the usable ratio both start from the site's floor-area ratio; UsageCapacity may
  // later lower the usable one.
  t.m_Capacity = t.m_UseCapacity = site.m_FloorAreaRatio;
  t.m_Coverage = site.m_CoverageRatio;
  // With no default entry for this kind, the road and slope fields keep their defaults.
  if (const CUsgDefaultEntry* e = table.Find(1, CUsgTable::kDefaultKind)) {
    t.m_Param1 = e->m_Param;
    t.m_RoadCoef = static_cast<float>(e->m_RoadCoef);
    t.m_RoadSlope = static_cast<float>(e->m_RoadSlope);
    t.m_RinchiSlope = static_cast<float>(e->m_RinchiSlope);
    t.m_RinchiHeight = static_cast<float>(e->m_RinchiHeight);
  }
  t.m_Param2 = 0;
  push_back(std::move(area));
  return 1;
}

void CAreaUsgArray::CalcSitedata(CKelHSite& site) const
{
  double total = 0;
  double capacity = 0;
  double coverage = 0;
  for (const CAreaUsg& a : *this) {
    total += a.m_area;
    capacity += a.m_area * a.m_UsgTable.m_UseCapacity;
    coverage += a.m_area * a.m_UsgTable.m_Coverage;
  }
  // When the areas sum to zero, the site's ratios are left as they were rather than divided by
  // zero.
  if (total == 0)
    return;
  // Example: areas of 100 at 2.0 and 300 at 4.0 give (200 + 1200) / 400 = 3.5.
  site.m_FloorAreaRatio = static_cast<float>(capacity / total);
  site.m_CoverageRatio = static_cast<float>(coverage / total);
}

void CAreaUsgArray::UsageCapacity(const CKelHSite& site)
{
  const float width = site.m_CapacityRoadWidth;
  for (CAreaUsg& a : *this) {
    CUsgTable& t = a.m_UsgTable;
    // Each pass starts again from the stored ratio, so calling again after the width changes does
    // not stack the cap.
    t.m_UseCapacity = t.m_Capacity;
    // Only a positive width below kRatioRoadWidth caps the ratio. Example: coefficient 0.4 and
    // width 6 give 2.4, which replaces a stored 3.0 but not a stored 2.0.
    if (0 < width && width < static_cast<float>(CUsgTable::kRatioRoadWidth)) {
      const float limit = t.m_RoadCoef * width;
      if (limit < t.m_Capacity)
        t.m_UseCapacity = limit;
    }
  }
}

int CAreaUsgArray::CheckUsageData(const CKelHSite& site, int index)
{
  if (empty())
    return 0;
  const double width = site.m_CapacityRoadWidth;
  // An index in range checks that one area; any other index ORs together the results of all areas.
  if (index >= 0 && index < GetSize())
    return (*this)[static_cast<std::size_t>(index)].m_UsgTable.check_usage_data(width);
  int result = 0;
  for (CAreaUsg& a : *this)
    result |= a.m_UsgTable.check_usage_data(width);
  return result;
}

double CAreaUsgArray::CalKenpeiArea() const
{
  // Sums the usable ratio times the area over all areas, with no division, so the total is in the
  // units of m_area.
  double sum = 0;
  for (const CAreaUsg& a : *this)
    sum += a.m_UsgTable.m_UseCapacity * a.m_area;
  return sum;
}

double CAreaUsgArray::CalKentikuArea() const
{
  // The same sum, taken with the coverage ratio.
  double sum = 0;
  for (const CAreaUsg& a : *this)
    sum += a.m_UsgTable.m_Coverage * a.m_area;
  return sum;
}

double CAreaUsgArray::get_darealen(int index, double ratio) const
{
  // at() throws std::out_of_range for an index outside the list.
  const int code = at(static_cast<std::size_t>(index)).m_UsgTable.GetUsageCode();
  if (code == 0)
    return Band(ratio, {{2, 20.0}, {3, 25.0}}, 30.0);
  if (code == 2)
    return Band(ratio, {{4, 20.0}, {6, 25.0}, {8, 30.0}, {10, 35.0}, {11, 40.0}, {12, 45.0}}, 50.0);
  // Every code other than 0 and 2 uses this table.
  return Band(ratio, {{2, 20.0}, {3, 25.0}, {4, 30.0}}, 35.0);
}

int CAreaUsgArray::check_usage(const CKelHSite& site, const CKelCoord2D& p, int* code) const
{
  // With no areas, the result is 0 when p is in the site itself, else -1, and the code is 0.
  if (empty()) {
    if (code != nullptr)
      *code = 0;
    return site.InArea(p, KelTol::OnEdge, KelTol::OnEdge) != 0 ? 0 : -1;
  }
  // A single area is taken for any p, without testing the point.
  if (size() == 1) {
    if (code != nullptr)
      *code = front().m_UsgTable.GetUsageCode();
    return 0;
  }
  int candidate = -1;
  int candidateCode = 0;
  for (std::size_t i = 0; i < size(); ++i) {
    const CAreaUsg& a = (*this)[i];
    const int where = a.InArea(p, KelTol::OnEdge, KelTol::OnEdge, kAreaCrossing);
    const int usage = a.m_UsgTable.GetUsageCode();
    if (where == 1) {
      if (code != nullptr)
        *code = usage;
      return static_cast<int>(i);
    }
    // Among edge hits the higher usage code wins, and a tie keeps the earlier area.
    if (where == -1 && (candidate < 0 || usage > candidateCode)) {
      candidate = static_cast<int>(i);
      candidateCode = usage;
    }
  }
  if (code != nullptr)
    *code = candidate < 0 ? 0 : std::max(candidateCode, 0);
  return candidate;
}

void CAreaUsgArray::ResetSitearea(CKelHSite& site)
{
  // A site with no vertices is left untouched.
  if (site.m_pt.empty())
    return;
  // The order matters: the areas and the site area are recomputed first, then the usable ratios,
  // and only then the weighted site ratios, which read them.
  for (CAreaUsg& a : *this)
    a.SetArea();
  site.SetArea();
  UsageCapacity(site);
  CalcSitedata(site);
}

void CAreaUsgArray::Separate_site_data(CKelHSite& site)
{
  double total = 0;
  for (const CAreaUsg& a : *this)
    total += a.m_area;
  // The site area becomes the sum of the zoning areas, not the area of the site polygon.
  site.m_area = total;
  UsageCapacity(site);
  CalcSitedata(site);
}

bool CAreaUsgArray::IsOldUsg() const
{
  // True when any area has flag 0; default_usage_data sets the flag to 1.
  return std::any_of(begin(), end(), [](const CAreaUsg& a) { return a.m_UsgTable.m_NewFlag == 0; });
}

// --- CAreaUsgArray: old records ------------------------------------------------------------

bool CAreaUsgArray::FromOldParam(int n, const CAreaUsgOldParam& old)
{
  // A count below 1 clears the list and succeeds.
  if (n < 1) {
    clear();
    return true;
  }
  const auto need = static_cast<std::size_t>(n);
  if (old.usg.size() < need || old.capacity.size() < need || old.cell.size() < need || old.area.size() < need ||
      old.parm.size() < need)
    return false;
  // Areas are built in a separate list and moved in only after every record is read, so a failure
  // leaves this list unchanged.
  CAreaUsgArray list;
  for (std::size_t i = 0; i < need; ++i) {
    CAreaUsg a;
    CUsgTable& t = a.m_UsgTable;
    t.m_Usage = old.usg[i].usage;
    // The old flag is narrowed to one byte.
    t.m_NewFlag = static_cast<std::uint8_t>(old.usg[i].flag);
    t.m_Capacity = old.capacity[i];
    t.m_UseCapacity = old.cell[i].FloorAreaRatio;
    t.m_Coverage = old.cell[i].CoverageRatio;
    // The area value comes from the old cell record, not from the polygon.
    a.m_area = old.cell[i].Area;
    const SITEPARM& parm = old.parm[i];
    t.m_Param1 = parm.param1;
    t.m_Param2 = parm.param2;
    t.m_RoadCoef = parm.roadCoef;
    t.m_RoadSlope = parm.roadSlope;
    t.m_RinchiSlope = parm.rinchiSlope;
    t.m_RinchiHeight = parm.rinchiHeight;
    if (!KelOldAreaPoints(old.area[i], old.points, a))
      return false;
    list.push_back(std::move(a));
  }
  static_cast<std::vector<CAreaUsg>&>(*this) = std::move(list);
  return true;
}

bool CAreaUsgArray::GetOldParam(CAreaUsgOldParam& old) const
{
  // old is emptied first, so it stays empty when any polygon is refused.
  old = CAreaUsgOldParam();
  CAreaUsgOldParam out;
  for (const CAreaUsg& a : *this) {
    const CUsgTable& t = a.m_UsgTable;
    SITESAREATag tag;
    if (!KelOldAreaTag(a, out.points, tag))
      return false;
    out.usg.push_back(SITEUSG{t.m_Usage, static_cast<std::int8_t>(t.m_NewFlag)});
    out.capacity.push_back(a.GetOldCap());
    out.cell.push_back(a.GetOldInf());
    out.area.push_back(tag);
    out.parm.push_back(a.GetOldParm());
  }
  old = std::move(out);
  return true;
}

// --- CAreaUsgArray: compares and archive ----------------------------------------------------

bool CAreaUsgArray::operator==(const CAreaUsgArray& other) const { return KelList::Equal(*this, other); }

bool CAreaUsgArray::IsNearlyEqual(const CAreaUsgArray& other) const { return KelList::NearlyEqual(*this, other); }

void CAreaUsgArray::CompareData(const CAreaUsgArray& other, std::vector<std::string>& lines) const
{
  KelCompareAreaLists("用途地域", *this, other, lines);
}

// The extra arguments are ignored.
bool CAreaUsgArray::Serialize(CKelArchiveCore& ar, int, void*, void*) { return Serialize2(ar); }

bool CAreaUsgArray::Serialize2(CKelArchiveCore& ar)
{
  ar.SerializeTag("CAreaUsgArray");
  return KelList::Serialize(ar, *this, kMinAreaBytes);
}

bool CUsgLineArray::Serialize(CKelArchiveCore& ar, int, void*, void*) { return Serialize2(ar); }

bool CUsgLineArray::Serialize2(CKelArchiveCore& ar)
{
  ar.SerializeTag("CUsgLineArray");
  return CDivLineArray::Serialize(ar);
}

// --- The site vertex's setbacks by the zoning area ----------------------------------------------

double CKelSiteTable::GetBldDistance(const CAreaUsg& usg) const
{
  // Usage codes below 3 take the setback in slot 1; all others take slot 0.
  return m_Sphere.m_BldBack[usg.m_UsgTable.GetUsageCode() < 3 ? 1 : 0];
}

double CKelSiteTable::GetRinchiAdoptiveDistance(const CAreaUsg& usg) const
{
  const double b = GetBldDistance(usg);
  // A setback within the point tolerance of zero gives half of m_Kanwa1; otherwise the two are
  // added. Example: m_Kanwa1 of 4 gives 2 with no setback and 5.5 with a setback of 1.5.
  return std::fabs(b) < KelTol::PointEqual ? m_Kanwa1 * 0.5 : m_Kanwa1 + b;
}
