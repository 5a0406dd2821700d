#pragma once
// A line frame: a point's position along a line, measured from a point of
// it, and its offset across it, positive to the left of the direction.
//
// Units are the points' own: metres in plan (the sky factor's chart uses
// radians). The direction is a unit vector (c, s):
// - from two points a and b it is (b - a) / |b - a| as CalcCosSin gives it,
//   the origin is a and Length() is |b - a|; for a == b it is (1, 0) with
//   length 0, so the frame measures the offsets of x and y from a instead of
//   spreading NaN;
// - from an origin and a direction it is taken as given (not normalised
//   again: a direction worked out once for many lines keeps its bits), and
//   Length() is 0: such a frame has no far end.
// Every measure is written in one order of operations, so a caller that
// wrote the same products by hand gets the same doubles from the frame.

#include "CKelCoord.h"
#include "KelGeometry.h"

class KelLineFrame {
public:
  KelLineFrame() = default;
  KelLineFrame(const CKelCoord2D& a, const CKelCoord2D& b) : m_Origin(a)
  {
    CalcCosSin(a, b, &m_Cos, &m_Sin, &m_Length);
  }
  KelLineFrame(const CKelCoord2D& origin, double c, double s) : m_Origin(origin), m_Cos(c), m_Sin(s) {}

  const CKelCoord2D& Origin() const { return m_Origin; }
  double Cos() const { return m_Cos; }
  double Sin() const { return m_Sin; }
  double Length() const { return m_Length; }

  // --- Measures of a point, or of its offset (dx, dy) from the origin -----
  double Along(double dx, double dy) const { return dx * m_Cos + dy * m_Sin; }
  double Across(double dx, double dy) const { return dy * m_Cos - dx * m_Sin; }
  double Along(const CKelCoord2D& p) const { return Along(p.m_x - m_Origin.m_x, p.m_y - m_Origin.m_y); }
  double Across(const CKelCoord2D& p) const { return Across(p.m_x - m_Origin.m_x, p.m_y - m_Origin.m_y); }

  // --- Points given by their measures ---------------------------------------
  CKelCoord2D At(double along) const { return CKelCoord2D(m_Origin.m_x + along * m_Cos, m_Origin.m_y + along * m_Sin); }
  CKelCoord2D At(double along, double across) const
  {
    return CKelCoord2D(m_Origin.m_x + along * m_Cos - across * m_Sin, m_Origin.m_y + along * m_Sin + across * m_Cos);
  }

private:
  CKelCoord2D m_Origin;
  double m_Cos = 1;
  double m_Sin = 0;
  double m_Length = 0;
};
