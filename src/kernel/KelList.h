#pragma once
// Helpers shared by the kernel's lists kept in a std::vector (point lists,
// outlines, lists of polygons and lines): element-wise compares and their
// text lines, the move of every point in plan and the archive form of a
// counted list.
//
// Archive form: an i32 count, then each element by its own Serialize. A
// loading list refuses a count that is negative or that the bytes left in
// the archive cannot hold before it resizes anything, and raises the
// archive's error for it; the archive's error decides every result.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "CKelArchiveCore.h"

namespace KelList {

// Same size, and every pair of elements equal by the element's operator==.
template <class List>
bool Equal(const List& a, const List& b)
{
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](const auto& p, const auto& q) { return p == q; });
}

// Same size, and every pair of elements alike by the element's IsNearlyEqual.
template <class List>
bool NearlyEqual(const List& a, const List& b)
{
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](const auto& p, const auto& q) { return p.IsNearlyEqual(q); });
}

// printf-style formatting into a std::string of the whole length (labels are
// the caller's and may be long), or of its first limit bytes, as a buffer of
// limit + 1 bytes would hold it.
template <class... Args>
std::string Format(std::size_t limit, const char* format, Args... args)
{
  const int size = std::snprintf(nullptr, 0, format, args...);
  if (size <= 0)
    return {};
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, args...);
  text.resize(std::min(static_cast<std::size_t>(size), limit));
  return text;
}

// The records' compare lines are cut to what a 256-byte buffer holds.
inline constexpr std::size_t kLineLimit = 255;

// The compare lines of two lists under label: "label, 辺数, n, m" when the
// counts differ, which ends the compare when countEnds; then each common
// element's own lines under "label, k", k counted from first. Lines and
// labels are cut to limit bytes.
template <class List>
void CompareEach(const char* label, const List& own, const List& other, std::vector<std::string>& out,
                 bool countEnds = true, int first = 1, std::size_t limit = std::string::npos)
{
  if (own.size() != other.size()) {
    const auto n = static_cast<int>(own.size());
    out.push_back(Format(limit, "%s, 辺数, %d, %d", label, n, static_cast<int>(other.size())));
    if (countEnds)
      return;
  }
  for (std::size_t k = 0; k < std::min(own.size(), other.size()); ++k)
    own[k].CompareData(Format(limit, "%s, %d", label, static_cast<int>(k) + first).c_str(), other[k], out);
}

// Moves every point of the list by (to - from) in plan; heights stay.
template <class List, class To, class From>
void MoveBlock(List& points, const To& to, const From& from)
{
  const double dx = to.m_x - from.m_x;
  const double dy = to.m_y - from.m_y;
  for (auto& p : points) {
    p.m_x += dx;
    p.m_y += dy;
  }
}

// True when count elements of at least minElementBytes each fit in what the
// archive has left to read; a negative count never does.
[[nodiscard]] inline bool CountFits(CKelArchiveCore& ar, std::int64_t count, std::uint64_t minElementBytes)
{
  return count >= 0 && static_cast<std::uint64_t>(count) * minElementBytes <= ar.RemainingBytes();
}

// The archive form, with accept(count) deciding whether a count read may be
// taken. Stops at the first element that fails.
template <class List, class Accept>
[[nodiscard]] bool SerializeAccepting(CKelArchiveCore& ar, List& list, Accept accept)
{
  auto count = static_cast<std::int32_t>(list.size());
  ar.Serialize(count);
  if (ar.GetError() != 0)
    return false;
  if (ar.IsLoading()) {
    if (!accept(count)) {
      ar.SetError();
      return false;
    }
    list.resize(static_cast<std::size_t>(count));
  }
  for (auto& element : list) {
    if (!element.Serialize(ar))
      return false;
  }
  return ar.GetError() == 0;
}

// The archive form for elements that take at least minElementBytes each.
template <class List>
[[nodiscard]] bool Serialize(CKelArchiveCore& ar, List& list, std::uint64_t minElementBytes)
{
  return SerializeAccepting(ar, list, [&ar, minElementBytes](std::int32_t count) {
    return CountFits(ar, count, minElementBytes);
  });
}

}  // namespace KelList
