// Reads arbitrary bytes as the archive forms of the site: the whole site,
// one vertex record, its edge condition and calculation kind, at a version
// picked by the input. A site whose tables point nowhere must be refused;
// whatever was read must write back and read again to the same bytes, and a
// site that was accepted goes through every edit and builder.
//
// Input: byte 0 picks the reader, byte 1 the archive version; the rest is
// the stored data (SiteFuzz::ReadArchivedForms, which the site tests replay
// this corpus through).

#include "SiteFuzzSupport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  SiteFuzz::ReadArchivedForms(data, size);
  return 0;
}
