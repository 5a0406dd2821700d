/*
 * Implements plan and spatial line segments and a list of spatial lines. CoordLine2D caches its
 * unit direction (m_Cos, m_Sin) and length from its two ends through SetCosSin. Each
 * local-coordinate, on-line and range query reads that cache instead of the ends' direction.
 * CoordLine3D adds ends in space on top of the plan line and offers a fixed two-point view, in
 * which every editing method asserts. The archive path transfers the cached values as stored,
 * while the raw LoadData path reads only the ends and recomputes the cache.
 */
#include "CoordLine.h"

#include "CKelArchiveCore.h"
#include "CKelFileIO.h"
#include "KelGeometry.h"
#include "KelList.h"
#include "KelRecord.h"
#include "host_assert.h"

#include <cmath>
#include <cstdint>

// ---------------------------------------------------------------------------
// CoordLine2D
// ---------------------------------------------------------------------------

CoordLine2D::CoordLine2D(double x1, double y1, double x2, double y2) : m_Beg(x1, y1), m_End(x2, y2)
{
  // The cache is filled at construction, so every query works on a new line without a separate
  // setup call.
  SetCosSin();
}

CoordLine2D::CoordLine2D(const CKelCoord2D& beg, const CKelCoord2D& end) : m_Beg(beg), m_End(end)
{
  SetCosSin();
}

void CoordLine2D::SetCosSin()
{
  double c = 0;
  double s = 0;
  double len = 0;
  // A degenerate line keeps its previous direction: dividing by a zero length
  // would leave NaN in every later local coordinate.
  if (CalcCosSin(m_Beg, m_End, &c, &s, &len)) {
    m_Cos = c;
    m_Sin = s;
  }
  // The length is written whether or not the direction changed; len starts at 0, so it stays 0
  // unless CalcCosSin sets it.
  m_Length = len;
}

void CoordLine2D::SetDistance(double d)
{
  // Both ends are moved through CalcMoveLine; m_Cos, m_Sin and m_Length are not recomputed here.
  CalcMoveLine(m_Beg, m_End, d);
}

double CoordLine2D::GetLocalCoordX(const CKelCoord2D& p) const
{
  // Distance along the line from m_Beg, e.g. with m_Beg (0,0) and direction (1,0) the point (3,2)
  // gives 3.
  return (p.m_x - m_Beg.m_x) * m_Cos + (p.m_y - m_Beg.m_y) * m_Sin;
}

double CoordLine2D::GetLocalCoordY(const CKelCoord2D& p) const
{
  // Signed perpendicular offset, positive to the left of the direction from m_Beg to m_End: in the
  // same example (3,2) gives 2 and (3,-2) gives -2.
  return m_Cos * (p.m_y - m_Beg.m_y) - m_Sin * (p.m_x - m_Beg.m_x);
}

bool CoordLine2D::IsOnLine(const CKelCoord2D& p, const double* tol) const
{
  const double t = GetLocalCoordX(p);
  const double d = std::fabs(GetLocalCoordY(p));
  // All bounds are inclusive, so a point exactly at either end or exactly tol away counts; tol is
  // dereferenced, so it must not be null.
  return t >= 0 && d <= *tol && t <= m_Length;
}

bool CoordLine2D::CheckRange(const CKelCoord2D& p, double* io) const
{
  const double t = GetLocalCoordX(p);
  const double d = std::fabs(GetLocalCoordY(p));
  // Unlike IsOnLine, the offset must be strictly below *io; on a hit *io is overwritten with this
  // line's length, and on a miss it is left untouched.
  if (t >= 0 && d < *io && t <= m_Length) {
    *io = m_Length;
    return true;
  }
  return false;
}

bool CoordLine2D::operator==(const CoordLine2D& other) const
{
  // The ends compare within PointEqual, but the cached cos, sin and length must match exactly, so
  // equal ends whose caches came from different paths can still compare unequal.
  return m_Beg == other.m_Beg && m_End == other.m_End && m_Cos == other.m_Cos && m_Sin == other.m_Sin &&
         m_Length == other.m_Length;
}

bool CoordLine2D::operator!=(const CoordLine2D& other) const
{
  return !(*this == other);
}

bool CoordLine2D::IsNearlyEqual(const CoordLine2D& other) const
{
  return m_Beg.IsNearlyEqual(other.m_Beg) && m_End.IsNearlyEqual(other.m_End) && fcmpNearly(m_Cos - other.m_Cos) == 0 &&
         fcmpNearly(m_Sin - other.m_Sin) == 0 && fcmpNearly(m_Length - other.m_Length) == 0;
}

bool CoordLine2D::Serialize(CKelArchiveCore& ar)
{
  ar.SerializeTag("CoordLine2D", 2);
  // The cache is archived and loaded as stored, without recomputation; the order is cos, sin,
  // length, then the two plan ends.
  ar.Serialize(m_Cos);
  ar.Serialize(m_Sin);
  ar.Serialize(m_Length);
  return m_Beg.Serialize(ar) && m_End.Serialize(ar) && ar.GetError() == 0;
}

bool CoordLine2D::SaveData(CKelFileIO& f) const
{
  // Only the two plan ends go into the raw record (32 bytes); LoadData rebuilds the cache from
  // them.
  return m_Beg.SaveData(f) && m_End.SaveData(f);
}

bool CoordLine2D::LoadData(CKelFileIO& f, int* budget)
{
  if (!m_Beg.LoadData(f, budget) || !m_End.LoadData(f, budget))
    return false;
  // Recomputes direction and length from the newly read ends.
  SetCosSin();
  return true;
}

// ---------------------------------------------------------------------------
// CoordLine3D
// ---------------------------------------------------------------------------

bool CoordLine3D::operator==(const CoordLine3D& other) const
{
  return CoordLine2D::operator==(other) && m_Beg3D == other.m_Beg3D && m_End3D == other.m_End3D;
}

bool CoordLine3D::operator!=(const CoordLine3D& other) const
{
  return !(*this == other);
}

bool CoordLine3D::IsNearlyEqual(const CoordLine3D& other) const
{
  return CoordLine2D::IsNearlyEqual(other) && m_Beg3D.IsNearlyEqual(other.m_Beg3D) &&
         m_End3D.IsNearlyEqual(other.m_End3D);
}

bool CoordLine3D::Serialize(CKelArchiveCore& ar)
{
  // Lines in space joined the archive with version 9; older archives hold
  // nothing of them.
  if (ar.GetVersion() < 9)
    return ar.GetError() == 0;
  ar.SerializeTag("CoordLine3D", 9);
  // Archive order: this tag, the whole plan line, then the two spatial ends, each with its own
  // tags.
  return CoordLine2D::Serialize(ar) && m_Beg3D.Serialize(ar) && m_End3D.Serialize(ar) && ar.GetError() == 0;
}

bool CoordLine3D::SaveData(CKelFileIO& f) const
{
  // Raw record: the plan line's two ends, then the two spatial ends.
  return CoordLine2D::SaveData(f) && m_Beg3D.SaveData(f) && m_End3D.SaveData(f);
}

bool CoordLine3D::LoadData(CKelFileIO& f, int* budget)
{
  return CoordLine2D::LoadData(f, budget) && m_Beg3D.LoadData(f, budget) && m_End3D.LoadData(f, budget);
}

// The point-list view is read-only: a line has exactly its two ends.
void CoordLine3D::InsertPoint(int, const CKelCoord2D&)
{
  PLN_ASSERT(false);
}

void CoordLine3D::MovePoint(int, const CKelCoord2D&)
{
  PLN_ASSERT(false);
}

void CoordLine3D::SwapCoord(int, int)
{
  PLN_ASSERT(false);
}

void CoordLine3D::Append(const CKelCoord2D&)
{
  PLN_ASSERT(false);
}

void CoordLine3D::DeletePoint(int)
{
  PLN_ASSERT(false);
}

CKelCoord3D CoordLine3D::GetCoord3D(int index) const
{
  PLN_ASSERT(index == 0 || index == 1);
  // The spatial ends are returned, not the plan ends; any index other than 0 falls to m_End3D in
  // this expression.
  return index == 0 ? m_Beg3D : m_End3D;
}

int CoordLine3D::GetSize() const
{
  // Always two, matching the two ends that GetCoord3D can return.
  return 2;
}

bool CoordLine3D::IsClosed() const
{
  return false;
}

void CoordLine3D::Clear()
{
  PLN_ASSERT(false);
}

void CoordLine3D::InsertPoint(int, const CKelCoord3D&)
{
  PLN_ASSERT(false);
}

void CoordLine3D::MovePoint(int, const CKelCoord3D&)
{
  PLN_ASSERT(false);
}

void CoordLine3D::Append(const CKelCoord3D&)
{
  PLN_ASSERT(false);
}

void CoordLine3D::MoveBlock(const CKelCoord2D&, const CKelCoord3D&)
{
  PLN_ASSERT(false);
}

// ---------------------------------------------------------------------------
// CoordLine3DArray
// ---------------------------------------------------------------------------

namespace {

// The numbers of one line in the archive (cos, sin, length, two plan points,
// two 3D points): a lower bound on its bytes however its tags are spelt.
constexpr std::uint64_t kLineArchiveMinBytes = 13 * sizeof(double);
// Below version 9 a line transfers nothing, so its count cannot be weighed
// against the bytes that remain; this caps what such a count may allocate.
constexpr std::int64_t kMaxEmptyLines = 1 << 16;

bool CountAcceptable(CKelArchiveCore& ar, int count)
{
  if (ar.GetVersion() < 9)
    return count >= 0 && count <= kMaxEmptyLines;
  // From version 9 the count is checked by CountFits at 13 doubles, 104 bytes, per line.
  return KelList::CountFits(ar, count, kLineArchiveMinBytes);
}

}  // namespace

bool CoordLine3DArray::operator==(const CoordLine3DArray& other) const
{
  return KelList::Equal(*this, other);
}

bool CoordLine3DArray::operator!=(const CoordLine3DArray& other) const
{
  return !(*this == other);
}

bool CoordLine3DArray::IsNearlyEqual(const CoordLine3DArray& other) const
{
  return KelList::NearlyEqual(*this, other);
}

bool CoordLine3DArray::Serialize(CKelArchiveCore& ar)
{
  ar.SerializeTag("CoordLine3DArray", 2);
  // The lambda holds ar by reference, so each count is judged against this archive's version and
  // remaining bytes.
  return KelList::SerializeAccepting(ar, *this, [&ar](int count) { return CountAcceptable(ar, count); });
}

bool CoordLine3DArray::SaveData(CKelFileIO& f) const
{
  return KelRecord::SaveList(f, *this);
}

bool CoordLine3DArray::LoadData(CKelFileIO& f, int* budget)
{
  // Each line is read as a fixed record of CoordLine3D::kRecordBytes, and each loaded line
  // rebuilds its plan cache.
  return KelRecord::LoadList(f, budget, *this, CoordLine3D::kRecordBytes);
}
