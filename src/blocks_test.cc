#include "blocks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>

#include "alloc_failure.h"

namespace {

// Fills across block boundaries, empties, fills again shorter and longer:
// every element reads back as written, whatever the block size.
TEST(DarabosTest, ReadsBackAcrossBlocksAndRefills) {
  Darabos<std::uint32_t, 2> d;  // blocks of four
  for (const std::size_t db : {std::size_t{0}, std::size_t{1}, std::size_t{4}, std::size_t{5},
                               std::size_t{3}, std::size_t{17}, std::size_t{9}}) {
    d.clear();
    for (std::size_t i = 0; i < db; ++i) d.push_back(static_cast<std::uint32_t>(1000 * db + i));
    ASSERT_EQ(d.size(), db);
    for (std::size_t i = 0; i < db; ++i) {
      ASSERT_EQ(d[i], 1000 * db + i) << "fill of " << db << ", element " << i;
    }
    if (db > 0) {
      d[db - 1] = 7;
      const Darabos<std::uint32_t, 2>& c = d;
      EXPECT_EQ(c[db - 1], 7u) << "fill of " << db;
    }
  }
}

// A copy reads back every element and is apart from its source, at every
// fill around the block boundaries; so is a copy assigned over a fuller one.
TEST(DarabosTest, CopiesAreWholeAndApart) {
  for (const std::size_t db : {std::size_t{0}, std::size_t{3}, std::size_t{4}, std::size_t{9}}) {
    Darabos<std::uint32_t, 2> d;  // blocks of four
    for (std::size_t i = 0; i < db; ++i) d.push_back(static_cast<std::uint32_t>(i + 1));
    Darabos<std::uint32_t, 2> masolat(d);
    Darabos<std::uint32_t, 2> felulirt;
    for (std::uint32_t i = 0; i < 11; ++i) felulirt.push_back(99);
    felulirt = d;
    for (const Darabos<std::uint32_t, 2>* c : {&masolat, &felulirt}) {
      ASSERT_EQ(c->size(), db) << "fill of " << db;
      for (std::size_t i = 0; i < db; ++i) ASSERT_EQ((*c)[i], i + 1) << "fill of " << db;
    }
    if (db > 0) {
      d[0] = 7;
      EXPECT_EQ(masolat[0], 1u) << "fill of " << db;
    }
    masolat.push_back(5);  // grows past the blocks it copied
    EXPECT_EQ(masolat[db], 5u) << "fill of " << db;
  }
}

// Emptying keeps the blocks: filling again up to what was held, across every
// boundary, allocates nothing (memory that has run out shows any allocation).
// A block taken at each boundary would grow the array by a block per fill.
TEST(DarabosTest, RefillAfterClearAllocatesNothing) {
  Darabos<std::uint32_t, 2> d;                            // blocks of four
  for (std::uint32_t i = 0; i < 13; ++i) d.push_back(i);  // four blocks, the last begun
  for (const std::size_t db :
       {std::size_t{13}, std::size_t{16}, std::size_t{4}, std::size_t{0}, std::size_t{16}}) {
    d.clear();
    const long elotte = ElokBlokkok();
    try {
      const Hiany hiany(0);
      for (std::size_t i = 0; i < db; ++i) d.push_back(static_cast<std::uint32_t>(i + 100));
    } catch (const std::bad_alloc&) {
      ADD_FAILURE() << "refilling " << db << " elements allocated after " << d.size();
    }
    EXPECT_EQ(ElokBlokkok(), elotte) << "refill of " << db;
    ASSERT_EQ(d.size(), db);
    for (std::size_t i = 0; i < db; ++i) ASSERT_EQ(d[i], i + 100) << "refill of " << db;
  }
}

// A block that cannot be had, or no room to list it, leaves the array as it
// was and nothing allocated.
TEST(DarabosTest, MemoryRunningOutKeepsWhatIsStored) {
  for (long k = 0;; ++k) {
    Darabos<std::uint32_t, 2> d;
    for (std::uint32_t i = 0; i < 4; ++i) d.push_back(i);  // one full block
    const long elotte = ElokBlokkok();
    bool kesz = false;
    {
      Hiany hiany(k);
      try {
        d.push_back(4);
        kesz = true;
      } catch (const std::bad_alloc&) {
      }
    }
    if (kesz) {
      ASSERT_EQ(d.size(), 5u);
      EXPECT_EQ(d[4], 4u);
      EXPECT_GE(k, 2);  // a block and the room to list it
      break;
    }
    EXPECT_EQ(ElokBlokkok(), elotte) << "after " << k << " allocations";
    ASSERT_EQ(d.size(), 4u);
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(d[i], i);
  }
}

}  // namespace
