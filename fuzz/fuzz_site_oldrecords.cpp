// Builds a site from arbitrary bytes taken as the old C records: the site
// cell, the outline header with its vertex count, the road cell, and arrays
// of points, edge records, roads and crossings whose lengths come from the
// input. A vertex count past either array must be refused; a site that was
// built writes the same records back and goes through every builder.
//
// Input: bytes 0 to 3 the lengths of the point, edge, road and crossing
// arrays; then SITECELL, SITEAREA, MTG_CELL and the arrays, as far as the
// input reaches (missing records stay zero). SiteFuzz::BuildFromOldRecords
// holds the checks, which the site tests replay this corpus through.

#include "SiteFuzzSupport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  SiteFuzz::BuildFromOldRecords(data, size);
  return 0;
}
