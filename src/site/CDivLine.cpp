/*
 * Holds division lines as point lists in 2D and 3D, a collection of 2D lines, and the conversion
 * of that collection to and from a compact form: a uint16 offset table and float points. Edits
 * take a point or segment index; a segment i runs from point i to point i + 1. Moving a segment
 * changes both of its end points, so the segments on either side change with it. Finding by point
 * or segment uses a square tolerance, KelTol::PointEqual, and returns the first hit. An empty
 * collection converts to empty tables, and a count below one converts back to an empty collection.
 */
#include "CDivLine.h"

#include <algorithm>
#include <stdexcept>

#include "KelGeometry.h"
#include "KelList.h"
#include "KelTolerance.h"
#include "host_assert.h"

namespace {

// What every stored point takes at least: a tag-less x and y.
constexpr std::uint64_t kMinPointBytes = 2 * sizeof(double);
// A stored line takes at least its count.
constexpr std::uint64_t kMinLineBytes = sizeof(std::int32_t);

// Passes only when points i and i + 1 both exist, so a line of zero or one point throws for every
// i. i is tested for being negative before the cast, so it cannot wrap to a large size_t.
template <class Line>
void CheckSegment(const Line& line, int i)
{
  if (i < 0 || static_cast<std::size_t>(i) + 1 >= line.size())
    throw std::out_of_range("division line segment");
}

// Moves segment i parallel to itself: through a point, or by a distance.
template <class Line, class Target>
void MoveSegment(Line& line, int i, const Target& target)
{
  CheckSegment(line, i);
  CalcMoveLine(line[static_cast<std::size_t>(i)], line[static_cast<std::size_t>(i) + 1], target);
}

template <class Line, class Point>
void InsertAfter(Line& line, int i, const Point& p)
{
  // Clamps the position, so any i below zero inserts at the front and any i at or past the end
  // appends. With 3 points, i = 5 gives at = min(6, 3) = 3, which appends, and i = -4 gives max(0,
  // -3) = 0.
  const int at = std::max(0, std::min(i + 1, static_cast<int>(line.size())));
  line.insert(line.begin() + at, p);
}

}  // namespace

// --- CDivLine -----------------------------------------------------------------

void CDivLine::InsertPoint(int i, const CKelCoord3D& p) { InsertAfter(*this, i, CKelCoord2D(p.m_x, p.m_y)); }

// at() throws std::out_of_range for a bad index; the z coordinate is dropped.
void CDivLine::MovePoint(int i, const CKelCoord3D& p) { at(static_cast<std::size_t>(i)) = CKelCoord2D(p.m_x, p.m_y); }

void CDivLine::SwapCoord(int i, int j) { std::swap(at(static_cast<std::size_t>(i)), at(static_cast<std::size_t>(j))); }

void CDivLine::Append(const CKelCoord3D& p) { emplace_back(p.m_x, p.m_y); }

void CDivLine::DeletePoint(int i) { erase(begin() + i); }

CKelCoord3D CDivLine::GetCoord3D(int i) const
{
  PLN_ASSERT(size() > 0);
  const CKelCoord2D& p = at(static_cast<std::size_t>(i));
  // A 2D line always reports z as 0.
  return {p.m_x, p.m_y, 0};
}

CKelCoord3D CDivLine::GetFrontCoord3D() const
{
  PLN_ASSERT(size() > 0);
  return {front().m_x, front().m_y, 0};
}

CKelCoord3D CDivLine::GetBackCoord3D() const
{
  PLN_ASSERT(size() > 0);
  return {back().m_x, back().m_y, 0};
}

void CDivLine::MoveBlock(const CKelCoord2D& to, const CKelCoord3D& from) { KelList::MoveBlock(*this, to, from); }

void CDivLine::MoveLine(int i, const CKelCoord3D& p) { MoveSegment(*this, i, p); }

void CDivLine::MoveLine(int i, double d) { MoveSegment(*this, i, d); }

bool CDivLine::operator==(const CDivLine& other) const { return KelList::Equal(*this, other); }

bool CDivLine::IsNearlyEqual(const CDivLine& other) const { return KelList::NearlyEqual(*this, other); }

void CDivLine::CompareData(const char* label, const CDivLine& other, std::vector<std::string>& lines) const
{
  KelList::CompareEach(label, *this, other, lines, true, 1, KelList::kLineLimit);
}

bool CDivLine::Serialize(CKelArchiveCore& ar)
{
  ar.SerializeTag("CDivLine");
  return KelList::Serialize(ar, *this, kMinPointBytes);
}

// --- CDivLine3D -----------------------------------------------------------------

void CDivLine3D::InsertPoint(int i, const CKelCoord3D& p) { InsertAfter(*this, i, p); }

void CDivLine3D::MovePoint(int i, const CKelCoord3D& p) { at(static_cast<std::size_t>(i)) = p; }

void CDivLine3D::SwapCoord(int i, int j) { std::swap(at(static_cast<std::size_t>(i)), at(static_cast<std::size_t>(j))); }

void CDivLine3D::Append(const CKelCoord3D& p) { push_back(p); }

void CDivLine3D::DeletePoint(int i) { erase(begin() + i); }

CKelCoord3D CDivLine3D::GetCoord3D(int i) const
{
  PLN_ASSERT(size() > 0);
  return at(static_cast<std::size_t>(i));
}

void CDivLine3D::MoveBlock(const CKelCoord2D& to, const CKelCoord3D& from) { KelList::MoveBlock(*this, to, from); }

void CDivLine3D::MoveLine(int i, const CKelCoord3D& p) { MoveSegment(*this, i, p); }

void CDivLine3D::MoveLine(int i, double d) { MoveSegment(*this, i, d); }

bool CDivLine3D::operator==(const CDivLine3D& other) const { return KelList::Equal(*this, other); }

bool CDivLine3D::IsNearlyEqual(const CDivLine3D& other) const { return KelList::NearlyEqual(*this, other); }

// --- CDivLineArray --------------------------------------------------------------

bool CDivLineArray::operator==(const CDivLineArray& other) const { return KelList::Equal(*this, other); }

bool CDivLineArray::IsNearlyEqual(const CDivLineArray& other) const { return KelList::NearlyEqual(*this, other); }

void CDivLineArray::CompareData(const char* label, const CDivLineArray& other, std::vector<std::string>& lines) const
{
  KelList::CompareEach(label, *this, other, lines, true, 1, KelList::kLineLimit);
}

int CDivLineArray::Search(const CDivLine& line) const
{
  // Uses exact equality through operator==, so a line that differs by a rounding error is not
  // found. The result is the first matching index, or -1.
  const auto found = std::find(begin(), end(), line);
  return found == end() ? -1 : static_cast<int>(found - begin());
}

bool CDivLineArray::AddDivLine(const CDivLine& line)
{
  // Rejects only exact duplicates, so a nearly equal line is still appended. Each add scans the
  // whole array.
  if (Search(line) >= 0)
    return false;
  push_back(line);
  return true;
}

int CDivLineArray::GetPntMax() const
{
  int total = 0;
  for (const CDivLine& line : *this)
    total += line.GetSize();
  return total;
}

namespace {

bool NearPoint(const CKelCoord2D& q, const CKelCoord2D& p)
{
  // Tests a square of half-width t, not a circle, and the bound is open: an offset of exactly t in
  // x or y is not near.
  const double t = KelTol::PointEqual;
  const double dx = q.m_x - p.m_x;
  const double dy = q.m_y - p.m_y;
  return -t < dx && dx < t && -t < dy && dy < t;
}

// On the segment a -> b: along from -t to len + t, across strictly inside t.
// A segment of no length has no direction and holds nothing.
bool NearSegment(const CKelCoord2D& a, const CKelCoord2D& b, const CKelCoord2D& p)
{
  const double t = KelTol::PointEqual;
  double ux = 0;
  double uy = 0;
  double len = 0;
  if (!CalcCosSin(a, b, &ux, &uy, &len))
    return false;
  const double wx = p.m_x - a.m_x;
  const double wy = p.m_y - a.m_y;
  // s is the distance along the unit direction and c the signed distance across. For a = (0,0), b
  // = (3,4), len is 5 and u is (0.6, 0.8); p = (3,4) gives s = 5 and c = 0, so p is held at the
  // far end.
  const double s = ux * wx + uy * wy;
  const double c = ux * wy - uy * wx;
  return s > -t && s - len < t && -t < c && c < t;
}

}  // namespace

bool CDivLineArray::Search(const CKelCoord2D& p, bool onSegment, int* lineIndex, int* pointIndex) const
{
  for (std::size_t i = 0; i < size(); ++i) {
    const CDivLine& line = (*this)[i];
    // A line of n points has n - 1 segments, and the min keeps an empty line at 0 rather than
    // wrapping. With 4 points, j runs from 0 to 2, so j + 1 stays in range.
    const std::size_t last = onSegment ? line.size() - std::min<std::size_t>(line.size(), 1) : line.size();
    for (std::size_t j = 0; j < last; ++j) {
      const bool hit = onSegment ? NearSegment(line[j], line[j + 1], p) : NearPoint(line[j], p);
      if (hit) {
        // With onSegment, pointIndex is the start point of the segment hit. Earlier lines, then
        // earlier indices, win.
        if (lineIndex != nullptr)
          *lineIndex = static_cast<int>(i);
        if (pointIndex != nullptr)
          *pointIndex = static_cast<int>(j);
        return true;
      }
    }
  }
  return false;
}

bool CDivLineArray::FromOldParam(int count, const std::uint16_t* index, int indexCount, const XY_FPAIR* points,
                                 int pointCount)
{
  // Succeeds without reading the pointers.
  if (count < 1) {
    clear();
    return true;
  }
  if (index == nullptr || indexCount < count + 1 || pointCount < 0)
    return false;
  // A non-decreasing table whose last entry is at most pointCount keeps every k in [index[i],
  // index[i+1]) inside points. For count = 2 and index {0,3,5}, the lines get 3 and 2 points, and
  // pointCount must be at least 5.
  if (!std::is_sorted(index, index + count + 1) || index[count] > pointCount || (index[count] > 0 && points == nullptr))
    return false;
  CDivLineArray lines;
  for (int i = 0; i < count; ++i) {
    CDivLine line;
    for (int k = index[i]; k < index[i + 1]; ++k)
      line.emplace_back(points[k].x, points[k].y);
    lines.push_back(std::move(line));
  }
  // Built in a local and assigned only at the end, so an exception while building leaves this
  // array as it was.
  static_cast<std::vector<CDivLine>&>(*this) = std::move(lines);
  return true;
}

bool CDivLineArray::GetOldParam(std::vector<std::uint16_t>& index, std::vector<XY_FPAIR>& points) const
{
  index.clear();
  points.clear();
  if (empty())
    return true;
  // The table holds size() + 1 entries, each at most the total.
  if (GetPntMax() > UINT16_MAX || size() > UINT16_MAX)
    return false;
  for (const CDivLine& line : *this) {
    // Entry i is the offset of line i's first point, and the final entry pushed after the loop is
    // the total. Lines of 3 and 2 points give {0,3,5}. The float cast keeps only about seven
    // significant digits of each coordinate.
    index.push_back(static_cast<std::uint16_t>(points.size()));
    for (const CKelCoord2D& p : line)
      points.push_back(XY_FPAIR{static_cast<float>(p.m_x), static_cast<float>(p.m_y)});
  }
  index.push_back(static_cast<std::uint16_t>(points.size()));
  return true;
}

bool CDivLineArray::Serialize(CKelArchiveCore& ar)
{
  ar.SerializeTag("CDivLineArray");
  return KelList::Serialize(ar, *this, kMinLineBytes);
}

// --- CDivLine3DArray --------------------------------------------------------------

bool CDivLine3DArray::operator==(const CDivLine3DArray& other) const { return KelList::Equal(*this, other); }

bool CDivLine3DArray::IsNearlyEqual(const CDivLine3DArray& other) const { return KelList::NearlyEqual(*this, other); }
