// Draws a street scene of the sky-factor sweep (tests/skyfactor/SkySweep.h)
// from the input and checks one setting at one road point against the
// sweep's invariants: a ratio wherever the outline method gives one,
// steady under moves of the point and the corners by 1e-9 and 1e-6 m, the
// same moved and turned and, where the sector lines allow, mirrored, and
// the unexpanded settings near the exact sky. A violation aborts.
//
// Input: bytes 0 to 7 the scene's seed (little-endian), byte 8 the setting
// (of the 44 of steps 1, 5, 7 and 10), byte 9 which of the scene's four
// road points; shorter inputs are padded with zeros (sky_test::SweepInputOf;
// the sky-factor tests replay this corpus through the same checks).

#include <cstddef>
#include <cstdint>
#include <optional>

#include "KernelFuzzSupport.h"
#include "SkySweep.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::optional<sky_test::SweepInput> in = sky_test::SweepInputOf(data, size);
  if (!in)
    return 0;
  KernelFuzz::Check(sky_test::SweepInputViolations(*in).empty());
  return 0;
}
