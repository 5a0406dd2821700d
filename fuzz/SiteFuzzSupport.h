#pragma once
// What the site's fuzz targets share beyond the kernel's helpers: the input
// layout with a full archive version, and the edits and builders run on
// every site a reader accepted, which must neither crash nor hang whatever
// the stored numbers are; and the whole check of one input of the archive
// and old-record targets, which the site tests replay their corpora through.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "CKelHSite.h"
#include "CLineCondExCondition.h"
#include "KernelFuzzSupport.h"

namespace SiteFuzz {

// The newest archive version the site records know, and one beyond it.
inline constexpr int kVersions = 40;

// Byte 0 picks the reader, byte 1 the archive version (1 to kVersions); the
// rest is the stored data.
struct Selected {
  int reader = 0;
  int version = 1;
  KernelFuzz::Bytes stored;
};

// Precondition: size >= 2.
inline Selected Select(const std::uint8_t* data, std::size_t size)
{
  return Selected{data[0], 1 + data[1] % kVersions, KernelFuzz::Bytes(data + 2, data + size)};
}

// The corners and road numbers every reader of the outline takes as stored.
inline bool OutlineNumbersFinite(const CKelHSite& site)
{
  const auto finite = [](double v) { return std::isfinite(v); };
  for (const CKelSiteTable& v : site.m_pt) {
    if (!finite(v.m_x) || !finite(v.m_y) || !finite(v.m_Sphere.m_EdgeCos) || !finite(v.m_Sphere.m_EdgeSin))
      return false;
    if (v.IsRoad() && !(finite(v.m_RoadWidthBeg) && finite(v.m_RoadWidthEnd) && finite(v.m_RoadHeight1) &&
                        finite(v.m_RoadHeight2)))
      return false;
  }
  return true;
}

// Every query and builder of a site that stored data can reach. A site
// that the check accepts holds finite numbers only.
inline void Exercise(CKelHSite site)
{
  KernelFuzz::Check(site.CheckError(true) != 0 || OutlineNumbersFinite(site));
  const int n = site.GetSize();
  if (n > 64)
    return;  // the builders are quadratic at worst; keep one input fast
  for (int i = 0; i < n; ++i) {
    (void)site.GetRoadShape(i);
    (void)site.m_pt[static_cast<std::size_t>(i)].GetRoadShape(site);
    (void)site.SCrossTarget(i);
    (void)site.m_pt[static_cast<std::size_t>(i)].m_LineCond.m_CalcKind.GetCpntInfo();
    (void)site.m_pt[static_cast<std::size_t>(i)].m_LineCond.m_CalcKind.GetBaseBlockInfo();
    (void)site.GetBegEdgeType(i);
    (void)site.GetEndEdgeType(i);
    (void)site.CheckGroupAngle(i, 1.0);
  }
  (void)site.GetLineCondChangeFlag(site);
  site.SetRoadHeight();
  site.ResetCrossData();
  site.CheckRoadWidth();
  site.CalcSiteMaxRoad();
  (void)site.CheckError(true);
  site.ResetRoadCrossData();
  for (const CSiteRoadTable& r : site.m_Road)
    KernelFuzz::Check(r.m_no >= 0 && r.m_no < n);
  if (n > 3)
    site.DeletePoint(0);
}

// fuzz_site_archive's input: byte 0 picks the reader (the whole site, one
// vertex record, its edge condition or its calculation kind), byte 1 the
// archive version; the rest is the stored data. A site that was accepted
// goes through Exercise. False for an input of a size the target leaves
// unread.
inline bool ReadArchivedForms(const std::uint8_t* data, std::size_t size)
{
  using KernelFuzz::ReadArchived;
  if (size < 2 || size > 1 << 16)
    return false;
  const Selected input = Select(data, size);
  switch (input.reader % 4) {
    case 0: {
      const KernelFuzz::Loaded<CKelHSite> site = ReadArchived<CKelHSite>(input.stored, input.version);
      if (site.read)
        Exercise(site.value);
      break;
    }
    case 1: ReadArchived<CKelSiteTable>(input.stored, input.version); break;
    case 2: ReadArchived<CLineCondExCondition>(input.stored, input.version); break;
    default: ReadArchived<CSyasenCheckCalcKind>(input.stored, input.version); break;
  }
  return true;
}

// The old C records as they lie, one after another; a record the input
// runs out in stays zero from there.
class OldRecordReader {
public:
  OldRecordReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

  template <class Record>
  Record Next()
  {
    Record r{};
    const std::size_t n = std::min(sizeof(Record), m_size - m_pos);
    std::memcpy(&r, m_data + m_pos, n);
    m_pos += n;
    return r;
  }

  template <class Record>
  std::vector<Record> Array(int count)
  {
    std::vector<Record> list;
    for (int k = 0; k < count; ++k)
      list.push_back(Next<Record>());
    return list;
  }

private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

// fuzz_site_oldrecords's input: bytes 0 to 3 the lengths of the point,
// edge, road and crossing arrays; then SITECELL, SITEAREA, MTG_CELL and the
// arrays. A vertex count past either array must be refused; a site that
// was built writes the same records back. The site, its references rebuilt;
// none when refused. Precondition: size >= 4.
inline std::optional<CKelHSite> SiteOfOldRecords(const std::uint8_t* data, std::size_t size)
{
  OldRecordReader in(data + 4, size - 4);
  const SITECELL cell = in.Next<SITECELL>();
  const SITEAREA area = in.Next<SITEAREA>();
  const MTG_CELL mtg = in.Next<MTG_CELL>();
  const std::vector<XY_FPAIR> pts = in.Array<XY_FPAIR>(data[0]);
  const std::vector<LCONDITION> conds = in.Array<LCONDITION>(data[1]);
  const std::vector<RD_CELL> roads = in.Array<RD_CELL>(data[2]);
  const std::vector<CRS_ROAD> crosses = in.Array<CRS_ROAD>(data[3]);

  CKelHSite site;
  const bool built = site.FromOldParam(pts.data(), data[0], cell, area, conds.data(), data[1], mtg);
  KernelFuzz::Check(built == (area.count >= 0 && area.count <= data[0] && area.count <= data[1]));
  if (!built)
    return std::nullopt;
  site.m_Road.FromOldParam(roads.data(), data[2]);
  site.m_Cross.FromOldParam(crosses.data(), data[3]);
  KernelFuzz::Check(site.m_Road.size() == data[2] && site.m_Cross.size() == data[3]);
  const std::vector<LCONDITION> again = site.GetOldLineCond();
  KernelFuzz::Check(static_cast<int>(again.size()) == area.count);
  KernelFuzz::Check(site.m_Road.GetOldParam().size() == roads.size());
  // The old records carry no checked references: the builders rebuild them.
  site.ResetRoadCrossData();
  return site;
}

// The whole check of one input of fuzz_site_oldrecords: a site that was
// built goes through Exercise. False for an input of a size the target
// leaves unread.
inline bool BuildFromOldRecords(const std::uint8_t* data, std::size_t size)
{
  if (size < 4 || size > 1 << 16)
    return false;
  if (const std::optional<CKelHSite> site = SiteOfOldRecords(data, size))
    Exercise(*site);
  return true;
}

}  // namespace SiteFuzz
