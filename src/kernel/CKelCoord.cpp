/*
 * Implements the kernel's point and vector value types. Each derived point compares, measures and
 * persists its base part through the base class first, then handles its own field. Two equality
 * tests run side by side: a strict one inside KelTol::PointEqual and a looser one through
 * fcmpNearly. Each test chain stops at the first component that differs. The second height, the
 * kind and the tagged-point list enter the archive only from version 9, while the raw
 * SaveData/LoadData records always carry every field.
 */
#include "CKelCoord.h"

#include <cmath>

#include "CKelArchiveCore.h"
#include "CKelFileIO.h"
#include "KelGeometry.h"
#include "KelList.h"
#include "KelRecord.h"
#include "KelTolerance.h"

namespace {

// Strictly inside the point tolerance on both sides.
bool SameComponent(double a, double b)
{
  const double d = a - b;
  // Both bounds are open, so a difference of exactly plus or minus PointEqual makes the components
  // unequal; a NaN on either side fails both comparisons and also counts as unequal.
  return -KelTol::PointEqual < d && d < KelTol::PointEqual;
}

// fcmpNearly is given the difference rather than the two values, so the test is on absolute
// distance: it returns 0 when the gap counts as zero under its tolerance.
bool NearlySameComponent(double a, double b) { return fcmpNearly(a - b) == 0; }

// The version from which the point with a second height and the tagged
// points carry anything in an archive.
constexpr int kSecondHeightVersion = 9;

// Success is read from the archive's error state alone, so a failure in any earlier transfer on
// the same archive also makes this return false.
bool ArchiveFine(CKelArchiveCore& ar) { return ar.GetError() == 0; }

}  // namespace

// --- CKelCoord2D ----------------------------------------------------------------

bool CKelCoord2D::operator==(const CKelCoord2D& p) const
{
  return SameComponent(m_x, p.m_x) && SameComponent(m_y, p.m_y);
}

bool CKelCoord2D::operator!=(const CKelCoord2D& p) const { return !(*this == p); }

bool CKelCoord2D::IsNearlyEqual(const CKelCoord2D& p) const
{
  return NearlySameComponent(m_x, p.m_x) && NearlySameComponent(m_y, p.m_y);
}

double CKelCoord2D::GetLength(const CKelCoord2D& p) const
{
  const double dx = p.m_x - m_x;
  const double dy = p.m_y - m_y;
  // Plain Euclidean plan distance, e.g. (0,0) to (3,4) gives sqrt(9+16) = 5.
  return std::sqrt(dx * dx + dy * dy);
}

CKelCoord2D CKelCoord2D::GetCoord(const CKelCoord2D& p, double t) const
{
  // t = 0 gives this point, t = 1 gives p and t = 0.5 the midpoint; other values extrapolate along
  // the line, e.g. (0,0) towards (2,0) with t = 2 gives (4,0).
  return CKelCoord2D(m_x + t * (p.m_x - m_x), m_y + t * (p.m_y - m_y));
}

void CKelCoord2D::CompareData(const char* label, const CKelCoord2D& other, std::vector<std::string>& out) const
{
  // Cut to what a 512-byte buffer holds.
  constexpr std::size_t kLimit = 511;
  // Exact != rather than either tolerance test, so even a difference far below PointEqual is
  // reported; each differing component adds its own line under the same label.
  if (m_x != other.m_x)
    out.push_back(KelList::Format(kLimit, "%s, %lf, %lf", label, m_x, other.m_x));
  if (m_y != other.m_y)
    out.push_back(KelList::Format(kLimit, "%s, %lf, %lf", label, m_y, other.m_y));
}

bool CKelCoord2D::Serialize(CKelArchiveCore& ar)
{
  // The tag goes first in both directions, so saving and loading walk the same sequence: tag, x,
  // y.
  ar.SerializeTag("CKelCoord2D", 2);
  ar.Serialize(m_x);
  ar.Serialize(m_y);
  return ArchiveFine(ar);
}

bool CKelCoord2D::SaveData(CKelFileIO& f) const
{
  return KelRecord::Write(f, m_x) && KelRecord::Write(f, m_y);
}

bool CKelCoord2D::LoadData(CKelFileIO& f, int* budget)
{
  return KelRecord::Read(f, budget, m_x) && KelRecord::Read(f, budget, m_y);
}

// --- CKelCoord3D ----------------------------------------------------------------

bool CKelCoord3D::operator==(const CKelCoord3D& p) const
{
  return CKelCoord2D::operator==(p) && SameComponent(m_z, p.m_z);
}

bool CKelCoord3D::operator!=(const CKelCoord3D& p) const { return !(*this == p); }

bool CKelCoord3D::IsNearlyEqual(const CKelCoord3D& p) const
{
  return CKelCoord2D::IsNearlyEqual(p) && NearlySameComponent(m_z, p.m_z);
}

double CKelCoord3D::GetLength(const CKelCoord3D& p) const
{
  // Reuses the plan distance and then adds the height, e.g. (0,0,0) to (3,4,12) gives plan 5, then
  // sqrt(25+144) = 13.
  const double plan = CKelCoord2D::GetLength(p);
  const double dz = p.m_z - m_z;
  return std::sqrt(plan * plan + dz * dz);
}

CKelCoord3D CKelCoord3D::GetCoord(const CKelCoord3D& p, double t) const
{
  const CKelCoord2D plan = CKelCoord2D::GetCoord(p, t);
  // The height is interpolated with the same t as the plan position, so the result lies on the
  // straight segment in space.
  return CKelCoord3D(plan.m_x, plan.m_y, m_z + t * (p.m_z - m_z));
}

// Treats both points as vectors from the origin, e.g. (1,2,3) and (4,5,6) give 4+10+18 = 32.
double CKelCoord3D::CalcNaiseki(const CKelCoord3D& p) const { return m_x * p.m_x + m_y * p.m_y + m_z * p.m_z; }

bool CKelCoord3D::Serialize(CKelArchiveCore& ar)
{
  ar.SerializeTag("CKelCoord3D", 2);
  // The height goes before the base class's tag, x and y, so in the archive z precedes the plan
  // position in both directions.
  ar.Serialize(m_z);
  return CKelCoord2D::Serialize(ar);
}

bool CKelCoord3D::SaveData(CKelFileIO& f) const { return CKelCoord2D::SaveData(f) && KelRecord::Write(f, m_z); }

bool CKelCoord3D::LoadData(CKelFileIO& f, int* budget)
{
  return CKelCoord2D::LoadData(f, budget) && KelRecord::Read(f, budget, m_z);
}

// --- CKelVector3D ---------------------------------------------------------------

bool CKelVector3D::IsNearlyEqual(const CKelVector3D& v) const
{
  return NearlySameComponent(m_x, v.m_x) && NearlySameComponent(m_y, v.m_y) && NearlySameComponent(m_z, v.m_z);
}

double CKelVector3D::CalcNaiseki(const CKelVector3D& v) const { return m_x * v.m_x + m_y * v.m_y + m_z * v.m_z; }

double CKelVector3D::GetLength() const { return std::sqrt(m_x * m_x + m_y * m_y + m_z * m_z); }

bool CKelVector3D::Normalize()
{
  const double length = GetLength();
  // Only an exact zero length is refused; any nonzero length, however small, is divided through.
  if (length == 0)
    return false;
  m_x /= length;
  m_y /= length;
  m_z /= length;
  return true;
}

CKelVector3D CKelVector3D::operator*(double s) const { return CKelVector3D(m_x * s, m_y * s, m_z * s); }

CKelVector3D CKelVector3D::operator+(const CKelVector3D& v) const
{
  return CKelVector3D(m_x + v.m_x, m_y + v.m_y, m_z + v.m_z);
}

CKelVector3D CKelVector3D::operator-(const CKelVector3D& v) const
{
  return CKelVector3D(m_x - v.m_x, m_y - v.m_y, m_z - v.m_z);
}

CKelVector3D& CKelVector3D::operator+=(const CKelVector3D& v)
{
  *this = *this + v;
  return *this;
}

CKelVector3D& CKelVector3D::operator-=(const CKelVector3D& v)
{
  *this = *this - v;
  return *this;
}

// --- CKelCoord3DEx --------------------------------------------------------------

bool CKelCoord3DEx::operator==(const CKelCoord3DEx& p) const
{
  return CKelCoord3D::operator==(p) && SameComponent(m_zL, p.m_zL);
}

bool CKelCoord3DEx::operator!=(const CKelCoord3DEx& p) const { return !(*this == p); }

bool CKelCoord3DEx::IsNearlyEqual(const CKelCoord3DEx& p) const
{
  return CKelCoord3D::IsNearlyEqual(p) && NearlySameComponent(m_zL, p.m_zL);
}

bool CKelCoord3DEx::Serialize(CKelArchiveCore& ar)
{
  // Below version 9 no tag and no m_zL pass through, so on load m_zL keeps whatever value it had;
  // the CKelCoord3D part still transfers at every version.
  if (ar.GetVersion() >= kSecondHeightVersion) {
    ar.SerializeTag("CKelCoord3DEx", kSecondHeightVersion);
    ar.Serialize(m_zL);
  }
  return CKelCoord3D::Serialize(ar);
}

bool CKelCoord3DEx::SaveData(CKelFileIO& f) const { return CKelCoord3D::SaveData(f) && KelRecord::Write(f, m_zL); }

bool CKelCoord3DEx::LoadData(CKelFileIO& f, int* budget)
{
  return CKelCoord3D::LoadData(f, budget) && KelRecord::Read(f, budget, m_zL);
}

// --- CKelCoord3DExCrsPnt --------------------------------------------------------

bool CKelCoord3DExCrsPnt::operator==(const CKelCoord3DExCrsPnt& p) const
{
  // The kind is checked first, so points of different kinds are unequal even at the same position,
  // and coordinates are compared only when the kinds agree.
  return m_nKind == p.m_nKind && CKelCoord3DEx::operator==(p);
}

bool CKelCoord3DExCrsPnt::operator!=(const CKelCoord3DExCrsPnt& p) const { return !(*this == p); }

bool CKelCoord3DExCrsPnt::IsNearlyEqual(const CKelCoord3DExCrsPnt& p) const
{
  return m_nKind == p.m_nKind && CKelCoord3DEx::IsNearlyEqual(p);
}

bool CKelCoord3DExCrsPnt::Serialize(CKelArchiveCore& ar)
{
  // Below version 9 the whole point, coordinates included, transfers nothing and keeps its current
  // values; only the error state decides the result.
  if (ar.GetVersion() < kSecondHeightVersion)
    return ArchiveFine(ar);
  ar.SerializeTag("CKelCoord3DExCrsPnt", kSecondHeightVersion);
  // Archive order: this tag, the kind, then the second height's tag and value, then z, then the
  // plan part.
  ar.Serialize(m_nKind);
  return CKelCoord3DEx::Serialize(ar);
}

bool CKelCoord3DExCrsPnt::SaveData(CKelFileIO& f) const
{
  // Raw record: 32 bytes of x, y, z and second height from the base, then the 4-byte kind, 36 in
  // total, the size the list loader expects per element.
  return CKelCoord3DEx::SaveData(f) && KelRecord::Write(f, m_nKind);
}

bool CKelCoord3DExCrsPnt::LoadData(CKelFileIO& f, int* budget)
{
  return CKelCoord3DEx::LoadData(f, budget) && KelRecord::Read(f, budget, m_nKind);
}

// --- CKelCoord3DExCrsPntArray ---------------------------------------------------

namespace {

// Bytes one element needs at least in an archive: from version 9 on each
// element carries its kind, its second height and three coordinates.
constexpr std::uint64_t kMinArchivedElementBytes = 4 + 8 * 4;

}  // namespace

bool CKelCoord3DExCrsPntArray::operator==(const CKelCoord3DExCrsPntArray& other) const
{
  return KelList::Equal(*this, other);
}

bool CKelCoord3DExCrsPntArray::operator!=(const CKelCoord3DExCrsPntArray& other) const { return !(*this == other); }

bool CKelCoord3DExCrsPntArray::IsNearlyEqual(const CKelCoord3DExCrsPntArray& other) const
{
  return KelList::NearlyEqual(*this, other);
}

bool CKelCoord3DExCrsPntArray::Serialize(CKelArchiveCore& ar)
{
  if (ar.GetVersion() < kSecondHeightVersion)
    return ArchiveFine(ar);
  ar.SerializeTag("CKelCoord3DExCrsPntArray", kSecondHeightVersion);
  // The per-element lower bound of 4 + 8*4 = 36 bytes goes to the list serializer together with
  // the list.
  return KelList::Serialize(ar, *this, kMinArchivedElementBytes);
}

bool CKelCoord3DExCrsPntArray::SaveData(CKelFileIO& f) const
{
  return KelRecord::SaveList(f, *this);
}

bool CKelCoord3DExCrsPntArray::LoadData(CKelFileIO& f, int* budget)
{
  return KelRecord::LoadList(f, budget, *this, kRecordBytes);
}

// --- CKelCoord2DArray -----------------------------------------------------------

int CKelCoord2DArray::Add(const CKelCoord2D& p)
{
  // Linear scan with the strict equality, e.g. adding (0,0), (1,1), (0,0) returns 0, 1, 0 and
  // stores two points; a point within PointEqual of an earlier one also returns that one's index.
  for (std::size_t i = 0; i < size(); ++i) {
    if ((*this)[i] == p)
      return static_cast<int>(i);
  }
  push_back(p);
  // After push_back the new point is last, so its index is size - 1.
  return static_cast<int>(size()) - 1;
}
