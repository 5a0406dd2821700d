// The orientation predicate, in two stages.
//
// Vocabulary: eps is the unit round-off, 2^-53. An expansion is a sum of
// doubles kept unevaluated, whose components do not overlap bitwise and grow
// in magnitude; its sign is the sign of its last non-zero component. Two-sum
// splits a + b exactly into its rounded sum and the rounding error.
//
// 1. Filter: the determinant in doubles beside a rigorous bound on its
//    round-off. A value past the bound has the exact sign.
// 2. Exact: the determinant as six products of coordinates, each split
//    exactly into a rounded product and its error at the product's own binary
//    exponent, added as expansions from the largest products down. Keeping
//    the exponents apart is what makes it exact for any finite doubles: no
//    product is ever formed where it could overflow or underflow.

#include "KelOrient.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace kel_orient {
namespace {

constexpr double kEps = 0x1p-53;

// Why the sign is exact once |det| > (3 eps + 16 eps^2) S, where
// S = |left| + |right| as computed:
//   each product's two differences and the product itself round once, so
//   |left - exact left| <= (3 eps + 3 eps^2 + eps^3) |left|, and so for right;
//   the final subtraction never rounds across zero and shrinks |left - right|
//   by at most a factor 1 + eps; rounding S and then the bound lowers the
//   bound by at most (1 + eps)^2 more;
// so |left - right| > (3 eps + 16 eps^2) S / (1 + eps)^3 > (3 eps + 6 eps^2) S,
// more than both products' errors together.
constexpr double kFilterBound = (3.0 + 16.0 * kEps) * kEps;
// The relative bounds above fail where a product rounds in the subnormal
// range, to an absolute error of up to 2^-1075. From S >= 2^-900 on, the
// spare of over 2 eps^2 S above (>= 2^-1005) covers both products many times
// over; smaller triples go to the exact stage.
constexpr double kFilterSmallest = 0x1p-900;

// Between groups of products (see SignByGroups) at least this many binary
// orders: the products below a group, six at most, then sum to less than
// 2^-125 of the group's smallest, below its last bit (2^-106 of it).
constexpr int kGroupGap = 128;
constexpr std::size_t kProducts = 6;

// +1 or -1 when the double evaluation decides, 0 when it cannot. Overflow
// makes det or the bound infinite or NaN, which never passes.
int FilteredSign(double ax, double ay, double bx, double by, double cx, double cy)
{
  const double left = (bx - ax) * (cy - ay);
  const double right = (by - ay) * (cx - ax);
  const double det = left - right;
  const double sum = std::fabs(left) + std::fabs(right);
  if (!(sum >= kFilterSmallest))
    return 0;
  // One test on |det|, not one per sign: turns that come in no order would
  // mispredict a branch on the sign every other call, which cost four times
  // the evaluation itself.
  if (!(std::fabs(det) > kFilterBound * sum))
    return 0;
  return det > 0 ? 1 : -1;
}

// One product sign * x * y as (m_Hi + m_Lo) * 2^m_Exp exactly: the fractions
// of x and y in [0.5, 1) have 53 bits each, so their product and its fused
// error hold all 106 bits of it, far from overflow and underflow.
struct ScaledProduct {
  double m_Hi = 0;
  double m_Lo = 0;
  int m_Exp = 0;
};

ScaledProduct SplitProduct(double x, double y, double sign)
{
  int ex = 0;
  int ey = 0;
  const double fx = std::frexp(x, &ex) * sign;
  const double fy = std::frexp(y, &ey);
  const double hi = fx * fy;
  return {hi, std::fma(fx, fy, -hi), ex + ey};
}

void TwoSum(double a, double b, double& sum, double& err)
{
  sum = a + b;
  const double bPart = sum - a;
  const double aPart = sum - bPart;
  err = (a - aPart) + (b - bPart);
}

// Adds b to the expansion e[0, n) in place; answers the new length, n + 1.
template <std::size_t N>
std::size_t Grow(std::array<double, N>& e, std::size_t n, double b)
{
  double carry = b;
  for (std::size_t i = 0; i < n; ++i)
    TwoSum(carry, e[i], carry, e[i]);
  e[n] = carry;
  return n + 1;
}

// The exact sign of the products [first, last), exponents falling and at
// most 5 * kGroupGap apart: scaled to the largest, every bit of them stays
// above 2^-(5 * kGroupGap + 106), well within the doubles.
int GroupSign(const ScaledProduct* first, const ScaledProduct* last)
{
  std::array<double, 2 * kProducts> e{};
  std::size_t n = 0;
  for (const ScaledProduct* p = first; p != last; ++p) {
    n = Grow(e, n, std::ldexp(p->m_Hi, p->m_Exp - first->m_Exp));
    n = Grow(e, n, std::ldexp(p->m_Lo, p->m_Exp - first->m_Exp));
  }
  for (std::size_t i = n; i-- > 0;)
    if (e[i] != 0)
      return e[i] > 0 ? 1 : -1;
  return 0;
}

using Products = std::array<ScaledProduct, kProducts>;

// Adds sign * x * y, unless zero, to products[0, n), kept by falling exponent.
void InsertProduct(Products& products, std::size_t& n, double x, double y, double sign)
{
  if (x == 0 || y == 0)
    return;
  const ScaledProduct p = SplitProduct(x, y, sign);
  std::size_t i = n++;
  for (; i > 0 && products[i - 1].m_Exp < p.m_Exp; --i)
    products[i] = products[i - 1];
  products[i] = p;
}

// Products whose exponents chain within kGroupGap of each other form a group;
// the first group with a non-zero sum outweighs everything below it.
int SignByGroups(const Products& products, std::size_t n)
{
  for (std::size_t first = 0, last = 0; first < n; first = last) {
    for (last = first + 1; last < n && products[last - 1].m_Exp - products[last].m_Exp <= kGroupGap;)
      ++last;
    if (const int sign = GroupSign(products.data() + first, products.data() + last); sign != 0)
      return sign;
  }
  return 0;
}

// det = ax by - ay bx + bx cy - by cx + cx ay - cy ax, product by product.
int ExactSign(double ax, double ay, double bx, double by, double cx, double cy)
{
  for (const double v : {ax, ay, bx, by, cx, cy})
    if (!std::isfinite(v))
      return 0;
  Products products;
  std::size_t n = 0;
  InsertProduct(products, n, ax, by, 1);
  InsertProduct(products, n, ay, bx, -1);
  InsertProduct(products, n, bx, cy, 1);
  InsertProduct(products, n, by, cx, -1);
  InsertProduct(products, n, cx, ay, 1);
  InsertProduct(products, n, cy, ax, -1);
  return SignByGroups(products, n);
}

}  // namespace

int Orient(double ax, double ay, double bx, double by, double cx, double cy)
{
  if (const int sign = FilteredSign(ax, ay, bx, by, cx, cy); sign != 0)
    return sign;
  return ExactSign(ax, ay, bx, by, cx, cy);
}

int Orient(const CKelCoord2D& a, const CKelCoord2D& b, const CKelCoord2D& c)
{
  return Orient(a.m_x, a.m_y, b.m_x, b.m_y, c.m_x, c.m_y);
}

}  // namespace kel_orient
