/*
 * Holds storey profiles. Each CPrfPlanItem keeps the counts m_T, m_B, m_G and m_P and a list of
 * floor entries, each with a height and a level; CPrfPlanParam is the list of items, picked by
 * PpNo. SBCalcEx or SBCalcFL fill the levels as running sums of heights, so the level at index m_B
 * equals entry 0's height. SetFlrLevel2 and GetConvFlr then map a height to a floor number and
 * offset, and map floor numbers to list indices and back. SetZ, SetFlr and SetOff keep z, floor
 * and offset consistent for one profile. The rest compares, archives and names storeys, and
 * converts to and from flat tag-and-float records, where each tag's First indexes a shared entry
 * list.
 */
#include "CPrfPlanParam.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CKelArchiveCore.h"
#include "KelGeometry.h"
#include "KelList.h"
#include "KelTolerance.h"

namespace {

// The fewest bytes one stored entry and one stored item take (version 1, no
// tags); counts read are checked against them before anything is resized.
constexpr std::uint64_t kMinFloorBytes = 2 * sizeof(double);
constexpr std::uint64_t kMinItemBytes = 4 * sizeof(std::uint16_t) + sizeof(std::int32_t);

// GetConvFlr's answer for a floor number or index that the profile's counts do not reach.
constexpr int kOutsideProfile = -1000;

// An inclusive band, used by the exact compares; WithinPoint below is strict and is used when
// matching old records.
bool WithinOnEdge(double a, double b) { return std::fabs(a - b) <= KelTol::BlockOnEdge; }

bool WithinPoint(double a, double b)
{
  const double d = a - b;
  return -KelTol::BlockPoint < d && d < KelTol::BlockPoint;
}

}  // namespace

// --- CPrfFloor -------------------------------------------------------------------

bool CPrfFloor::operator==(const CPrfFloor& other) const
{
  return WithinOnEdge(m_Height, other.m_Height) && WithinOnEdge(m_Level, other.m_Level);
}

// Uses fcmpNearly instead of the BlockOnEdge band that operator== uses.
bool CPrfFloor::IsNearlyEqual(const CPrfFloor& other) const
{
  return fcmpNearly(m_Height - other.m_Height) == 0 && fcmpNearly(m_Level - other.m_Level) == 0;
}

bool CPrfFloor::Serialize(CKelArchiveCore& ar)
{
  ar.SerializeTag("CPrfFloor");
  ar.Serialize(m_Height);
  ar.Serialize(m_Level);
  return ar.GetError() == 0;
}

// --- CPrfFloorArray --------------------------------------------------------------

bool CPrfFloorArray::operator==(const CPrfFloorArray& other) const { return KelList::Equal(*this, other); }

bool CPrfFloorArray::IsNearlyEqual(const CPrfFloorArray& other) const { return KelList::NearlyEqual(*this, other); }

bool CPrfFloorArray::Serialize(CKelArchiveCore& ar)
{
  ar.SerializeTag("CPrfFloorArray");
  return KelList::Serialize(ar, *this, kMinFloorBytes);
}

// --- CPrfPlanItem: compares and archive -----------------------------------------

bool CPrfPlanItem::operator==(const CPrfPlanItem& other) const
{
  return m_T == other.m_T && m_B == other.m_B && m_G == other.m_G && m_P == other.m_P && m_Floor == other.m_Floor;
}

// Counts match exactly in both compares; only the floor lists differ in tolerance.
bool CPrfPlanItem::IsNearlyEqual(const CPrfPlanItem& other) const
{
  return m_T == other.m_T && m_B == other.m_B && m_G == other.m_G && m_P == other.m_P &&
         m_Floor.IsNearlyEqual(other.m_Floor);
}

bool CPrfPlanItem::Serialize(CKelArchiveCore& ar)
{
  ar.SerializeTag("CPrfPlanItem");
  ar.Serialize(m_T);
  ar.Serialize(m_B);
  ar.Serialize(m_G);
  ar.Serialize(m_P);
  // Floors are serialized only if the tag and the four counts went through without an archive
  // error, so a failed read stops before the list.
  if (ar.GetError() != 0 || !m_Floor.Serialize(ar))
    return false;
  return ar.GetError() == 0;
}

// --- CPrfPlanItem: conversions ---------------------------------------------------

bool CPrfPlanItem::IsUsable() const
{
  // Lookups in SetFlrLevel2 read up to index m_B+m_G, and Level(1) needs a second entry.
  const std::size_t needed = std::max<std::size_t>(2, static_cast<std::size_t>(m_B) + m_G + 1);
  return m_Floor.size() >= needed;
}

double CPrfPlanItem::Level(int k) const
{
  // An index outside the list reads as level 0 instead of failing.
  if (k < 0 || static_cast<std::size_t>(k) >= m_Floor.size())
    return 0.0;
  return m_Floor[static_cast<std::size_t>(k)].m_Level;
}

void CPrfPlanItem::SetFlrLevel2(double z, int* pFlr, double* pOff) const
{
  if (!IsUsable())
    return;
  const int b = m_B;
  const int g = m_G;
  // Example with m_B 1, m_G 3 and levels L0..L4: z at or above L4 gives floor 3, z below L1 gives
  // -1, and the loop maps [L1,L2) to -1, [L2,L3) to 1 and [L3,L4) to 2.
  if (z >= Level(b + g)) {
    *pFlr = g;
    *pOff = z - Level(b + g);
    return;
  }
  if (z < Level(1)) {
    // Without basements the storey below L(1) is the ground floor itself.
    *pFlr = -b;
    *pOff = b > 0 ? z - Level(1) : z - Level(0);
    return;
  }
  // A NaN z fails every comparison and leaves both outputs unchanged.
  for (int k = 2; k <= b + g; ++k) {
    if (Level(k - 1) <= z && z < Level(k)) {
      *pFlr = GetConvFlr(0, k - 1);
      *pOff = z - Level(k - 1);
      return;
    }
  }
}

int CPrfPlanItem::GetConvFlr(int mode, int value) const
{
  const int b = m_B;
  const int g = m_G;
  const int p = m_P;
  // A nonzero mode turns a floor number into a list index; mode 0 does the reverse. Example with
  // m_B 2 and m_G 3: numbers -2, -1, 1 and 3 map to indices 1, 2, 3 and 5, and number m_GMax+1
  // maps to index 6 when m_P is at least 1. Mode 0 maps them back, and 0 maps to 0 both ways.
  if (mode != 0) {
    const int n = value;
    if (n == 0)
      return 0;
    if (n < 0)
      return n >= -b ? n + b + 1 : kOutsideProfile;
    if (n < CPrfPlanParam::m_GMax)
      return n <= g ? b + n : kOutsideProfile;
    return n - CPrfPlanParam::m_GMax <= p ? b + g + (n - CPrfPlanParam::m_GMax) : kOutsideProfile;
  }
  const int i = value;
  if (i == 0)
    return 0;
  if (i <= b)
    return i - b - 1;
  if (i <= b + g)
    return i - b;
  // An index no profile can reach would overflow the floor number.
  if (i > std::numeric_limits<int>::max() - CPrfPlanParam::m_GMax)
    return kOutsideProfile;
  return i - b - g + CPrfPlanParam::m_GMax;
}

// Returns false when index names a storey and gives the levels below and at it. Index 0 gives
// entry 0's height twice, and anything else gives zeros; both return true.
bool CPrfPlanItem::SBGetFlrL(int index, double* pLow, double* pHigh) const
{
  if (index > 0 && static_cast<std::size_t>(index) < m_Floor.size()) {
    *pLow = Level(index - 1);
    *pHigh = Level(index);
    return false;
  }
  if (index == 0 && !m_Floor.empty()) {
    *pLow = *pHigh = m_Floor[0].m_Height;
    return true;
  }
  *pLow = *pHigh = 0.0;
  return true;
}

void CPrfPlanItem::SBCalcEx(double base, double height)
{
  // Nothing changes when m_B exceeds m_T, since index m_B would lie past the list.
  if (m_B > m_T)
    return;
  // Example with m_T 3, m_B 1, height 3 and base 0: level 1 is 0, level 0 is -3, and levels 2 and
  // 3 are 3 and 6. Entry 0's height holds the base.
  m_Floor.resize(static_cast<std::size_t>(m_T) + 1);
  for (std::size_t k = 1; k <= m_T; ++k)
    m_Floor[k].m_Height = height;
  m_Floor[0].m_Height = base;
  m_Floor[m_B].m_Level = base;
  // With m_B 0 this loop does not run, so the unsigned k never wraps.
  for (std::size_t k = m_B; k >= 1; --k)
    m_Floor[k - 1].m_Level = m_Floor[k].m_Level - m_Floor[k].m_Height;
  for (std::size_t k = static_cast<std::size_t>(m_B) + 1; k <= m_T; ++k)
    m_Floor[k].m_Level = m_Floor[k - 1].m_Level + m_Floor[k].m_Height;
}

// --- CPrfPlanItem: names -----------------------------------------------------------

void CPrfPlanItem::SetContourFloorName(std::string& name, int level) const
{
  // Example with m_B 1 and m_T 4: level 0 is B1F, levels 1 to 3 are 1階 to 3階, and level 4 is RF.
  if (level < m_B)
    name = KelList::Format(std::string::npos, "B%dF", m_B - level);
  else if (level != m_T)
    name = KelList::Format(std::string::npos, "%d階", level - m_B + 1);
  else
    name = "RF";
}

// Same numbering as SetContourFloorName without the suffixes: B1, 1, R.
void CPrfPlanItem::SetFloorName(std::string& name, int level) const
{
  if (level < m_B)
    name = KelList::Format(std::string::npos, "B%d", m_B - level);
  else if (level != m_T)
    name = KelList::Format(std::string::npos, "%d", level - m_B + 1);
  else
    name.assign(1, 'R');
}

// --- CPrfPlanItem: old records ---------------------------------------------------

int CPrfPlanItem::Compare(const PRFPLNTag& tag, std::span<const SFloorsTag> floors) const
{
  // Returns 0 on a match and 1 on any difference. With m_T 0, no floor entries are compared.
  if (m_T != tag.T || m_B != tag.B || m_G != tag.G || m_P != tag.P)
    return 1;
  if (m_T == 0)
    return 0;
  const std::size_t count = static_cast<std::size_t>(m_T) + 1;
  // Both sides need m_T+1 entries.
  if (floors.size() < count || m_Floor.size() < count)
    return 1;
  for (std::size_t k = 0; k < count; ++k) {
    const SFloorsTag old = floors[k];
    if (!WithinPoint(m_Floor[k].m_Height, old.Height) || !WithinPoint(m_Floor[k].m_Level, old.Level))
      return 1;
  }
  return 0;
}

PRFPLNTag CPrfPlanItem::GetOldParam() const
{
  // Only the four counts are copied; First is set by CPrfPlanParam::GetOldParam, which knows where
  // the item's entries start in the shared list.
  PRFPLNTag tag;
  tag.T = m_T;
  tag.B = m_B;
  tag.G = m_G;
  tag.P = m_P;
  return tag;
}

// --- CPrfPlanParam -----------------------------------------------------------------

bool CPrfPlanParam::operator==(const CPrfPlanParam& other) const { return KelList::Equal(*this, other); }

bool CPrfPlanParam::IsNearlyEqual(const CPrfPlanParam& other) const { return KelList::NearlyEqual(*this, other); }

const CPrfPlanItem* CPrfPlanParam::GetCurProf(int PpNo) const
{
  if (PpNo < 0 || static_cast<std::size_t>(PpNo) >= size())
    return nullptr;
  return &(*this)[static_cast<std::size_t>(PpNo)];
}

CPrfPlanItem* CPrfPlanParam::GetCurProf(int PpNo)
{
  // Delegates to the const overload; the const_cast only drops the constness added for that call.
  return const_cast<CPrfPlanItem*>(static_cast<const CPrfPlanParam&>(*this).GetCurProf(PpNo));
}

void CPrfPlanParam::SetZ(int PpNo, double& z, double& off, int& flr, double value) const
{
  // Without a usable profile, SetFlrLevel2 writes nothing, so the floor stays 0 and the offset
  // equals the height itself.
  int floor = 0;
  double offset = value;
  if (const CPrfPlanItem* item = GetCurProf(PpNo))
    item->SetFlrLevel2(value, &floor, &offset);
  z = value;
  flr = floor;
  off = offset;
}

void CPrfPlanParam::SetFlr(int PpNo, double& z, double& off, int& flr, int value) const
{
  const CPrfPlanItem* item = GetCurProf(PpNo);
  // Without a usable profile, the floor resets to 0 and the offset takes all of z, which is left
  // unchanged.
  if (item == nullptr || !item->IsUsable()) {
    flr = 0;
    off = z;
    return;
  }
  // Example with m_B 1 and m_G 3: value 5 is clamped to 3, becomes index 4, and gives z = Level(4)
  // + off. Value 0 gives index 0, whose span is entry 0's height.
  const int clamped = std::max(std::min(value, static_cast<int>(item->m_G)), -static_cast<int>(item->m_B));
  double low = 0;
  double high = 0;
  item->SBGetFlrL(item->GetConvFlr(1, clamped), &low, &high);
  flr = clamped;
  z = high + off;
}

void CPrfPlanParam::SetOff(double& z, double& off, double value)
{
  // Moves z by the offset's change so that z minus off stays the same: z 10, off 2 and value 5
  // give z 13.
  z += value - off;
  off = value;
}

void CPrfPlanParam::SBCalcFL()
{
  for (CPrfPlanItem& item : *this) {
    const int sum = item.m_B + item.m_G + item.m_P;
    const auto total = static_cast<std::uint16_t>(sum);
    CPrfFloorArray& floors = item.m_Floor;
    // An item with no entries only gets its total count.
    if (floors.empty()) {
      item.m_T = total;
      continue;
    }
    // Counts whose sum wraps in 16 bits describe no profile: the basements
    // alone would reach past the entries.
    if (sum != total || floors.size() != static_cast<std::size_t>(total) + 1)
      continue;
    // Items skipped above keep their old m_T and levels. Level 0 lies below entry 0's height by
    // the heights of entries 1..m_B, so level m_B equals that height. Example with m_B 2 and
    // heights 0, 3, 3: levels -6, -3, 0.
    item.m_T = total;
    double below = 0;
    for (std::size_t k = 1; k <= item.m_B; ++k)
      below += floors[k].m_Height;
    floors[0].m_Level = floors[0].m_Height - below;
    for (std::size_t k = 1; k <= total; ++k)
      floors[k].m_Level = floors[k - 1].m_Level + floors[k].m_Height;
  }
}

int CPrfPlanParam::FlrCnt() const
{
  std::size_t count = 0;
  for (const CPrfPlanItem& item : *this)
    count += item.m_Floor.size();
  // Counts the entries of all items, not storeys.
  return static_cast<int>(count);
}

bool CPrfPlanParam::FromOldParam(std::span<const PRFPLNTag> tags, std::span<const SFloorsTag> floors)
{
  // Built in a scratch list and swapped in only at the end, so a failed record leaves this list as
  // it was.
  CPrfPlanParam scratch;
  scratch.resize(tags.size());
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const PRFPLNTag tag = tags[i];
    CPrfPlanItem& item = scratch[i];
    item.m_T = tag.T;
    item.m_B = tag.B;
    item.m_G = tag.G;
    item.m_P = tag.P;
    if (tag.T == 0)
      continue;
    const std::size_t first = tag.First;
    const std::size_t count = static_cast<std::size_t>(tag.T) + 1;
    // Each item takes m_T+1 entries starting at its First. The check tests first against the size
    // before subtracting, so it cannot overflow.
    if (first > floors.size() || count > floors.size() - first)
      return false;
    for (std::size_t k = 0; k < count; ++k) {
      const SFloorsTag old = floors[first + k];
      // Float values widen to double here.
      item.m_Floor.emplace_back(static_cast<double>(old.Height), static_cast<double>(old.Level));
    }
  }
  swap(scratch);
  return true;
}

bool CPrfPlanParam::GetOldParam(std::vector<PRFPLNTag>& tags, std::vector<SFloorsTag>& floors) const
{
  // The outputs are cleared first and filled only on success, so a failure leaves them empty.
  tags.clear();
  floors.clear();
  std::vector<PRFPLNTag> newTags;
  std::vector<SFloorsTag> newFloors;
  for (const CPrfPlanItem& item : *this) {
    // An item is written only if it holds no entries with m_T 0, or exactly m_T+1 entries, which
    // is what FromOldParam reads back.
    const bool holdsNothing = item.m_T == 0 && item.m_Floor.empty();
    const bool holdsAll = item.m_T > 0 && static_cast<std::size_t>(item.m_T) + 1 == item.m_Floor.size();
    // The first-entry index is 16 bits wide: a longer list cannot be told.
    if ((!holdsNothing && !holdsAll) || newFloors.size() > std::numeric_limits<std::uint16_t>::max())
      return false;
    PRFPLNTag tag = item.GetOldParam();
    tag.First = static_cast<std::uint16_t>(newFloors.size());
    newTags.push_back(tag);
    for (const CPrfFloor& floor : item.m_Floor)
      newFloors.push_back(SFloorsTag{static_cast<float>(floor.m_Height), static_cast<float>(floor.m_Level)});
  }
  tags.swap(newTags);
  floors.swap(newFloors);
  return true;
}

bool CPrfPlanParam::Serialize2(CKelArchiveCore& ar)
{
  ar.SerializeTag("CPrfPlanParam");
  return KelList::Serialize(ar, *this, kMinItemBytes);
}

bool CPrfPlanParam::Serialize(CKelArchiveCore& ar, int, void* pParam, void*)
{
  // Callback form: the list comes in through pParam, and the other arguments are ignored.
  return static_cast<CPrfPlanParam*>(pParam)->Serialize2(ar);
}
