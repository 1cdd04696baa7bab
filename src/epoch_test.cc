#include "epoch.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

// A marker against a std::set, over many emptyings with few epochs, so that
// the marks are cleared again and again: a mark of an old epoch must never
// count, whichever epoch it was made in.
TEST(JeloloTest, AgreesWithASetAcrossClearings) {
  std::mt19937 gen(5);
  for (const std::uint32_t utolso : {2u, 3u, 7u, UINT32_MAX}) {
    Jelolo jelolo(20, utolso);
    std::set<std::size_t> modell;
    for (int lepes = 0; lepes < 5000; ++lepes) {
      const std::size_t i = gen() % 20;
      switch (gen() % 8) {
        case 0:
          jelolo.Urit();
          modell.clear();
          break;
        case 1:
          jelolo.Kivesz(i);
          modell.erase(i);
          break;
        default:
          ASSERT_EQ(jelolo.Betesz(i), modell.insert(i).second) << utolso << " step " << lepes;
      }
      for (std::size_t j = 0; j < 20; ++j) {
        ASSERT_EQ(jelolo.Benne(j), modell.count(j) == 1) << utolso << " step " << lepes;
      }
    }
  }
}

TEST(JeloloTest, GrowingKeepsTheMarks) {
  Jelolo jelolo(2, 3);
  jelolo.Betesz(1);
  jelolo.Meretez(10);
  EXPECT_TRUE(jelolo.Benne(1));
  EXPECT_FALSE(jelolo.Benne(9));
  EXPECT_TRUE(jelolo.Betesz(9));
  jelolo.Urit();
  EXPECT_FALSE(jelolo.Benne(1));
  EXPECT_FALSE(jelolo.Benne(9));
}

}  // namespace
