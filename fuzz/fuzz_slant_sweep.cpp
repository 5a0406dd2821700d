// The slant-line sweep (tests/slantline/SlantLotSweep.h) from fuzzed seeds:
// the first eight bytes seed a generated lot, its placements and changes;
// the ninth, the number of changes. Every reading of a change that means the
// same lot must be the clean one; any other is an invariant violation.

#include <cstdint>
#include <cstdio>
#include <optional>

#include "KernelFuzzSupport.h"
#include "SlantLotSweep.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::optional<site_sweep::FuzzedSweep> run = site_sweep::FuzzedSweepOf(data, size);
  if (!run)
    return 0;
  for (const slant_sweep::Case& c : slant_sweep::Sweep(run->m_Seed, run->m_Changes)) {
    if (!c.m_Violation.empty())
      std::fprintf(stderr, "%s\n", c.Text().c_str());
    KernelFuzz::Check(c.m_Violation.empty());
  }
  return 0;
}
