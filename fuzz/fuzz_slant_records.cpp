// Reads arbitrary bytes as the stored forms of the slant-line check records:
// the record list of the block file and the archive of the list at any
// version (SlantFuzz::ReadCheckRecords, which the slant-line tests replay
// this corpus through, says the input's layout and the checks).

#include <cstdint>

#include "SlantFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  SlantFuzz::ReadCheckRecords(data, size);
  return 0;
}
