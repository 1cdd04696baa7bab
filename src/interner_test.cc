#include "interner.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// The published SipHash-2-4 test vector (key 00..0f, message 00..0e), which
// checks the rounds the tables' SipHash-1-3 shares with it.
TEST(SipHashTest, PublishedVector) {
  unsigned char uzenet[15];
  for (int i = 0; i < 15; ++i) uzenet[i] = static_cast<unsigned char>(i);
  const HasitoKulcs kulcs{0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL};
  const std::uint64_t h = SipHash<2, 4>(uzenet, sizeof uzenet, kulcs);
  EXPECT_EQ(h, 0xa129ca6149be45e5ULL);
}

// Numbers come in order of first appearance whatever the key, so two runs
// with different keys number everything alike.
TEST(NevtarTest, NumbersByFirstAppearanceUnderAnyKey) {
  std::mt19937 gen(11);
  std::vector<std::string> nevek;
  for (int i = 0; i < 20000; ++i) {
    std::string nev(gen() % 4, '\0');
    for (char& c : nev) c = static_cast<char>(gen() % 4);  // short, with NULs: many repeats
    nevek.push_back(nev);
  }
  for (const HasitoKulcs kulcs : {HasitoKulcs{1, 2}, HasitoKulcs{3, 4}, VeletlenKulcs()}) {
    Nevtar tar(kulcs);
    std::map<std::string, std::int32_t> modell;
    for (const std::string& nev : nevek) {
      const auto it = modell.emplace(nev, static_cast<std::int32_t>(modell.size())).first;
      ASSERT_EQ(tar.Felvesz(nev), it->second);
    }
    ASSERT_EQ(tar.Meret(), modell.size());
    for (const auto& [nev, szam] : modell) {
      EXPECT_EQ(tar.Keres(nev), szam);
      EXPECT_EQ(tar[szam], nev);
    }
    EXPECT_EQ(tar.Keres("not there"), -1);
  }
}

TEST(SorozattarTest, EqualSequencesShareANumber) {
  Sorozattar tar(HasitoKulcs{5, 6});
  std::map<std::vector<std::int32_t>, std::uint32_t> modell;
  std::mt19937 gen(7);
  // Enough to make the table grow several times; the empty sequence and
  // prefixes of each other among them.
  for (int i = 0; i < 20000; ++i) {
    std::vector<std::int32_t> v(gen() % 5);
    for (std::int32_t& x : v) x = static_cast<std::int32_t>(gen() % 6);
    bool uj = false;
    const std::uint32_t k = tar.Felvesz(v.data(), v.size(), &uj);
    const auto [it, modellUj] = modell.emplace(v, static_cast<std::uint32_t>(modell.size()));
    ASSERT_EQ(uj, modellUj) << i;
    ASSERT_EQ(k, it->second) << i;
    ASSERT_EQ(std::vector<std::int32_t>(tar[k].begin(), tar[k].end()), v);
  }
  tar.Urit();
  EXPECT_EQ(tar.Meret(), 0u);
  const std::int32_t egy[] = {3};
  EXPECT_EQ(tar.Felvesz(egy, 1), 0u);
}

TEST(PartarTest, PairsAreOrdered) {
  Partar tar(HasitoKulcs{7, 8});
  EXPECT_EQ(tar.Felvesz(1, 2), 0u);
  EXPECT_EQ(tar.Felvesz(2, 1), 1u);
  EXPECT_EQ(tar.Felvesz(1, 2), 0u);
  EXPECT_EQ(tar.Felvesz(0xFFFFFFFFu, 0), 2u);
  EXPECT_EQ(tar.Elso(1), 2u);
  EXPECT_EQ(tar.Masodik(1), 1u);
  EXPECT_EQ(tar.Elso(2), 0xFFFFFFFFu);
  EXPECT_EQ(tar.Meret(), 3u);
}

// Look-ups many at a time number exactly as one at a time, in batches of
// every size, with the tables growing in the middle of a batch.
TEST(InternerTest, BatchesNumberAsSingleLookups) {
  std::mt19937 gen(3);
  const HasitoKulcs kulcs{9, 10};
  Nevtar nevek1(kulcs), nevek2(kulcs);
  Sorozattar sorozatok1(kulcs), sorozatok2(kulcs);
  Partar parok1(kulcs), parok2(kulcs);
  for (const std::size_t db : {0, 1, 3, 8, 17, 100, 5000, 20000}) {
    std::vector<std::string> szovegek(db);
    std::vector<std::string_view> nezetek;
    std::vector<std::int32_t> elemek;
    std::vector<std::size_t> hatar = {0};
    std::vector<std::uint64_t> parKulcsok;
    for (std::string& s : szovegek) {
      s = std::to_string(gen() % 30000);
      nezetek.push_back(s);
      for (std::uint32_t j = gen() % 4; j > 0; --j)
        elemek.push_back(static_cast<std::int32_t>(gen() % 40));
      hatar.push_back(elemek.size());
      parKulcsok.push_back((std::uint64_t{gen() % 200} << 32) | (gen() % 200));
    }
    std::vector<std::int32_t> nevSzam(db);
    std::vector<std::uint32_t> sorSzam(db), parSzam(db);
    nevek2.FelveszMind(nezetek.data(), db, nevSzam.data());
    sorozatok2.FelveszMind(elemek.data(), hatar.data(), db, sorSzam.data());
    parok2.FelveszMind(parKulcsok.data(), db, parSzam.data());
    for (std::size_t i = 0; i < db; ++i) {
      ASSERT_EQ(nevSzam[i], nevek1.Felvesz(nezetek[i])) << db << " " << i;
      ASSERT_EQ(sorSzam[i], sorozatok1.Felvesz(elemek.data() + hatar[i], hatar[i + 1] - hatar[i]))
          << db << " " << i;
      ASSERT_EQ(parSzam[i], parok1.Felvesz(static_cast<std::uint32_t>(parKulcsok[i] >> 32),
                                           static_cast<std::uint32_t>(parKulcsok[i])))
          << db << " " << i;
    }
  }
  EXPECT_EQ(nevek2.Meret(), nevek1.Meret());
  EXPECT_GT(nevek2.Meret(), 10000u);
}

}  // namespace
