// The site sweep (tests/site/SiteLotSweep.h, SiteSweepJudge.h) from fuzzed
// seeds: the first eight bytes seed a generated lot, its placements and its
// changes; the ninth, the number of changes. Every reader must give the
// clean lot for each judged change; any other reading is an invariant
// violation.

#include <cstdint>
#include <cstdio>
#include <optional>

#include "KernelFuzzSupport.h"
#include "SiteSweepJudge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::optional<site_sweep::FuzzedSweep> run = site_sweep::FuzzedSweepOf(data, size);
  if (!run)
    return 0;
  for (const site_sweep::Case& c : site_sweep::Sweep(run->m_Seed, run->m_Changes, site_sweep::JudgedChanges())) {
    if (!c.m_Violations.empty())
      std::fprintf(stderr, "%s\n", c.Text().c_str());
    KernelFuzz::Check(c.m_Violations.empty());
  }
  return 0;
}
