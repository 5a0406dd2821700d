// Builds the check line of an outline made of arbitrary bytes: surveyed
// boundaries of many short edges, and any other polygon, clockwise,
// crossing itself or degenerate (ClineFuzz::TraceCheckLine says the input's
// layout and the checks, which the check-line tests replay this corpus
// through).

#include <cstdint>

#include "ClineFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  ClineFuzz::TraceCheckLine(data, size);
  return 0;
}
