// The inputs of a fuzz target's committed corpus, for the tests that replay
// each through the target's own checks: the files of its folder in name
// order, their bytes, and a file's name as a test name may spell it.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pln_test {

inline std::vector<std::string> CorpusInputs(const std::filesystem::path& folder)
{
  std::vector<std::string> inputs;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
    inputs.push_back(entry.path().string());
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

inline std::vector<std::uint8_t> CorpusBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string TestName(std::string name)
{
  for (char& c : name)
    c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// The test name of a parameter that is an input's path (a GoogleTest
// TestParamInfo), its file's name.
template <class ParamInfo>
std::string InputTestName(const ParamInfo& input)
{
  return TestName(std::filesystem::path(input.param).filename().string());
}

}  // namespace pln_test
