// The size of a random sweep or random-sequence test. Each test's default
// size fits the test command's time on two cores; PLN_SWEEP_SCALE (a
// positive number, 1 when unset) multiplies it for a wider run by hand. The
// seeds stay fixed: a wider run draws the same cases first, then more.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pln_test {

inline double SweepScale()
{
  const char* text = std::getenv("PLN_SWEEP_SCALE");
  if (text == nullptr)
    return 1;
  char* end = nullptr;
  const double scale = std::strtod(text, &end);
  // A value that is not a positive number is a typing slip, not a request
  // for an empty sweep.
  return end != text && *end == '\0' && std::isfinite(scale) && scale > 0 ? scale : 1;
}

// COUNT cases at the default size, scaled; never fewer than one.
inline int Swept(int count)
{
  return std::max(1, static_cast<int>(std::ceil(count * SweepScale() - 1e-9)));
}

}  // namespace pln_test
