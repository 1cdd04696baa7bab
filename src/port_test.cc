#include "port.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The lowest set bit, whatever the bits above it: the bit-parallel pass
// walks a word's closures with it, lowest first.
TEST(PortTest, ElsoBit) {
  struct Eset {
    std::uint64_t szo;
    int vart;
  };
  const Eset esetek[] = {
      {1, 0},
      {2, 1},
      {3, 0},
      {0x8000000000000000ULL, 63},
      {0x8000000000000001ULL, 0},
      {0xC000000000000000ULL, 62},
      {0x0000000100000000ULL, 32},
      {0xFFFFFFFF00000000ULL, 32},
      {0x0000000080000000ULL, 31},
      {0xFFFFFFFFFFFFFFFFULL, 0},
      {0x00F0F00000000000ULL, 44},
  };
  for (const Eset& e : esetek) {
    EXPECT_EQ(ElsoBit(e.szo), e.vart) << std::hex << e.szo;
  }
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(ElsoBit(std::uint64_t{1} << i), i);
    EXPECT_EQ(ElsoBit(~std::uint64_t{0} << i), i);
  }
}

}  // namespace
