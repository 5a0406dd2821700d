// The exact orientation predicate (KelOrient.h) against an independent exact
// reference, over one seeded generator of triples that doubles cannot judge.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>

#include "KelOrient.h"

namespace {

using Triple = std::array<double, 6>;  // ax, ay, bx, by, cx, cy
__extension__ using U128 = unsigned __int128;
// A whole number of units 2^-2148 in 32-bit limbs (64-bit words, for the
// carries): a double is an integer times 2^e, e >= -1074, so a product of two
// is such a number, below 2^2048.
using Big = std::array<std::uint64_t, 132>;

void AddProduct(Big& sum, double x, double y)
{
  int ex = 0, ey = 0;
  (void)std::frexp(x, &ex), (void)std::frexp(y, &ey);
  ex = std::max(ex - 53, -1074), ey = std::max(ey - 53, -1074);
  const U128 m = U128(std::fabs(std::ldexp(x, -ex))) * U128(std::fabs(std::ldexp(y, -ey)));
  for (int k = 0, at = ex + ey + 2148; k < 4; ++k)
    for (std::uint64_t i = at / 32 + k, c = (std::uint64_t(m >> 32 * k) & 0xffffffff) << at % 32; c; ++i, c >>= 32)
      c += sum[i], sum[i] = c & 0xffffffff;
}

// ax by - ay bx + bx cy - by cx + cx ay - cy ax, its positive and negative
// products summed apart, then compared.
int ExactSign(const Triple& t)
{
  Big pos{}, neg{};
  for (int k = 0; k < 6; ++k) {
    const double x = t[k], y = t[(k + (k % 2 ? 1 : 3)) % 6];
    AddProduct(((x < 0) != (y < 0)) != (k % 2 == 1) ? neg : pos, x, y);
  }
  return pos == neg ? 0 : std::lexicographical_compare(pos.rbegin(), pos.rend(), neg.rbegin(), neg.rend()) ? -1 : 1;
}

// On or a few ulps off a line: through two points 1e4 to 3e5 m out (at times
// scaled to products near the subnormals); exactly on one, on a 2^-8 m grid;
// through the origin, at scales up to 2^+-1000 apart.
Triple NextTriple(std::mt19937_64& gen)
{
  const auto unit = [&] { return double(gen() >> 11) * 0x1p-53; };
  const auto far = [&] { return (gen() % 2 ? 1e4 : -1e4) * (1 + 29 * unit()); };
  const auto nudge = [&](double x) {
    for (int k = int(gen() % 7) - 3; k != 0; k -= (k > 0) - (k < 0))
      x = std::nextafter(x, k * INFINITY);
    return x;
  };
  const auto scale = [&] { return int(gen() % 2001) - 1000; };
  const double ax = far(), ay = far(), bx = far(), by = far(), s = 3 * unit() - 1;
  const double gx = std::round(ax), gy = std::round(ay), dx = std::round(bx / 1e3) / 256;
  const double dy = std::round(by / 1e3) / 256;
  const double i = std::round(1e3 * s), j = std::round(1e3 * unit());
  const int ea = scale(), eb = scale(), ec = scale();
  switch (gen() % 3) {
  case 0: {
    const int e = gen() % 2 ? 0 : int(gen() % 32) - 548;
    return {std::ldexp(ax, e), std::ldexp(ay, e), std::ldexp(bx, e), std::ldexp(by, e),
            std::ldexp(nudge(ax + (bx - ax) * s), e), std::ldexp(nudge(ay + (by - ay) * s), e)};
  }
  case 1: return {gx, gy, gx + i * dx, gy + i * dy, gx + j * dx, gy + j * dy};
  default:
    return {nudge(std::ldexp(ax * s, ea)), nudge(std::ldexp(ay * s, ea)), std::ldexp(ax, eb), std::ldexp(ay, eb),
            std::ldexp(ax, ec), nudge(std::ldexp(ay, ec))};
  }
}

int Orient(const Triple& t) { return kel_orient::Orient(t[0], t[1], t[2], t[3], t[4], t[5]); }

}  // namespace

TEST(KelOrient, EqualsTheExactSignRotatedSwappedAndMirrored)
{
  std::mt19937_64 gen{20261213};
  std::array<int, 3> seen{};
  for (int n = 0; n < 40000; ++n) {
    const Triple t = NextTriple(gen);
    const auto [ax, ay, bx, by, cx, cy] = t;
    const int sign = ExactSign(t);
    SCOPED_TRACE(testing::Message() << std::hexfloat << ax << ' ' << ay << ' ' << bx << ' ' << by << ' ' << cx << ' '
                                    << cy);
    ASSERT_EQ(Orient(t), sign);
    ASSERT_EQ(Orient({bx, by, cx, cy, ax, ay}), sign);
    ASSERT_EQ(Orient({bx, by, ax, ay, cx, cy}), -sign);
    ASSERT_EQ(Orient({-ax, ay, -bx, by, -cx, cy}), -sign);
    ++seen[sign + 1];
  }
  for (const int count : seen)  // every answer, exact zeros included, often
    EXPECT_GT(count, 4000);
  EXPECT_EQ(kel_orient::Orient(INFINITY, 0, 0, 1, 1, 0) | kel_orient::Orient(0, 0, 1, NAN, 0, 1), 0);
}
