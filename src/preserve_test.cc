#include "preserve.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// The bytes of `valtozo='..'` in tests/verdicts.sh, where the scripts take the
// verdict lines from, written there as hex; empty when the line is missing.
std::string SzkriptBajtjai(const std::string& valtozo) {
  std::ifstream be(std::string(FDPRESERVE_SOURCE_DIR) + "/tests/verdicts.sh");
  const std::string eleje = valtozo + "='";
  for (std::string sor; std::getline(be, sor);) {
    if (sor.compare(0, eleje.size(), eleje) != 0) continue;
    std::istringstream hex(sor.substr(eleje.size(), sor.find('\'', eleje.size()) - eleje.size()));
    std::string bajtok;
    for (unsigned bajt = 0; hex >> std::hex >> bajt;) bajtok += static_cast<char>(bajt);
    return bajtok;
  }
  return "";
}

// The tool's verdict lines, an empty line and the verdict, are the bytes the
// test scripts expect.
TEST(PreserveTest, VerdictBytes) {
  const std::string igen = SzkriptBajtjai("verdict_yes_hex");
  const std::string nem = SzkriptBajtjai("verdict_no_hex");
  ASSERT_EQ(igen.size(), 12u) << "tests/verdicts.sh";
  ASSERT_EQ(nem.size(), 16u) << "tests/verdicts.sh";
  EXPECT_EQ(Itelet(true), "\n" + igen);
  EXPECT_EQ(Itelet(false), "\n" + nem);
}

}  // namespace
