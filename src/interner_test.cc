#include "interner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <new>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "alloc_failure.h"
#include "testing.h"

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

// The words read whole and the last one read in at most two loads give the
// hash that reading a byte at a time gives, for every length of tail and
// every alignment of the message.
TEST(SipHashTest, WordsAsBytesRead) {
  std::vector<unsigned char> bajtok(80);
  std::mt19937 gen(3);
  for (unsigned char& b : bajtok) b = static_cast<unsigned char>(gen());
  const HasitoKulcs kulcs{0x0123456789abcdefULL, 0xfedcba9876543210ULL};
  for (std::size_t eltolas = 0; eltolas < 8; ++eltolas) {
    for (std::size_t db = 0; db + eltolas <= bajtok.size() && db <= 70; ++db) {
      const unsigned char* p = bajtok.data() + eltolas;
      ASSERT_EQ((SipHash<1, 3>(p, db, kulcs)), SipHashBajtonkent(p, db, kulcs.k0, kulcs.k1, 1, 3))
          << db << " bytes from offset " << eltolas;
      ASSERT_EQ((SipHash<2, 4>(p, db, kulcs)), SipHashBajtonkent(p, db, kulcs.k0, kulcs.k1, 2, 4))
          << db << " bytes from offset " << eltolas;
    }
  }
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

// Room made ahead for n entries takes them all without growing again (no
// entry is hashed again); without it the table grows on the way.
TEST(HasitotablaTest, RoomMadeAheadIsNotRegrown) {
  for (const std::size_t db :
       {std::size_t{1}, std::size_t{12}, std::size_t{13}, std::size_t{1000}}) {
    for (const bool elore : {false, true}) {
      Hasitotabla t;
      std::size_t ujra = 0;  // hashes computed again by growing
      const auto hasit = [&ujra](std::uint32_t k) {
        ++ujra;
        return std::uint64_t{k} * 0x9e3779b97f4a7c15ULL;
      };
      if (elore) t.Foglal(db, hasit);
      ujra = 0;
      for (std::uint32_t k = 0; k < db; ++k) {
        const std::uint64_t h = std::uint64_t{k} * 0x9e3779b97f4a7c15ULL;
        const std::size_t hely = t.Hely(h, [k](std::uint32_t masik) { return masik == k; });
        ASSERT_TRUE(t.Szabad(hely)) << db << " entries, entry " << k;
        ASSERT_EQ(t.Betesz(hely, h, hasit), k);
      }
      for (std::uint32_t k = 0; k < db; ++k) {
        const std::uint64_t h = std::uint64_t{k} * 0x9e3779b97f4a7c15ULL;
        const std::size_t hely = t.Hely(h, [k](std::uint32_t masik) { return masik == k; });
        ASSERT_FALSE(t.Szabad(hely)) << db << " entries, entry " << k;
        EXPECT_EQ(t.Szam(hely), k);
      }
      if (elore) {
        EXPECT_EQ(ujra, 0u) << db << " entries after room for them was made";
      } else if (db > 12) {
        EXPECT_GT(ujra, 0u) << db << " entries with no room made";
      }
    }
  }
}

// Room made ahead is as many slots as the entries need at 3/4, not a power
// of two, and every entry is found in it: hashes that spread, hashes that
// all agree (one long probe), hashes whose home is the last slot (the probe
// wraps to the first), and hashes that share their lower half (the home)
// but not their tag. Entries are added and then looked up, each twice.
TEST(HasitotablaTest, RoomMadeAheadHoldsEveryShapeOfHash) {
  struct Eset {
    const char* nev;
    std::size_t db;
    std::uint64_t (*hash)(std::uint32_t);
  };
  static const Eset kEsetek[] = {
      {"spread, 13", 13,
       [](std::uint32_t k) -> std::uint64_t { return std::uint64_t{k} * 0x9e3779b97f4a7c15ULL; }},
      {"spread, 5000", 5000,
       [](std::uint32_t k) -> std::uint64_t {
         return (std::uint64_t{k} + 1) * 0xc2b2ae3d27d4eb4fULL;
       }},
      {"spread, 100003", 100003,
       [](std::uint32_t k) -> std::uint64_t {
         return (std::uint64_t{k} + 7) * 0x9e3779b97f4a7c15ULL;
       }},
      {"all alike", 300,
       [](std::uint32_t) -> std::uint64_t { return std::uint64_t{0x1234567887654321ULL}; }},
      {"home is the last slot", 200,
       [](std::uint32_t) -> std::uint64_t { return std::uint64_t{0xffffffffULL}; }},
      {"same home, tags apart", 400,
       [](std::uint32_t k) -> std::uint64_t { return (std::uint64_t{k} << 32) | 0x80000000u; }},
      {"two homes, the last and the first", 500,
       [](std::uint32_t k) -> std::uint64_t {
         return (std::uint64_t{k} << 32) | (k % 2 == 0 ? 0xffffffffu : 0u);
       }},
  };
  for (const Eset& e : kEsetek) {
    Hasitotabla t;
    std::size_t ujra = 0;
    const auto hasit = [&](std::uint32_t k) {
      ++ujra;
      return e.hash(k);
    };
    t.Foglal(e.db, hasit);
    EXPECT_GE(t.Helyszam() * 3, e.db * 4) << e.nev;
    EXPECT_LT((t.Helyszam() - 1) * 3, std::max<std::size_t>(e.db * 4, std::size_t{16} * 3))
        << e.nev;
    ujra = 0;
    for (int kor = 0; kor < 2; ++kor) {
      for (std::uint32_t k = 0; k < e.db; ++k) {
        const std::size_t hely = t.Hely(e.hash(k), [k](std::uint32_t masik) { return masik == k; });
        ASSERT_LT(hely, t.Helyszam()) << e.nev << ", entry " << k;
        if (kor == 0) {
          ASSERT_TRUE(t.Szabad(hely)) << e.nev << ", entry " << k;
          ASSERT_EQ(t.Betesz(hely, e.hash(k), hasit), k) << e.nev;
        } else {
          ASSERT_FALSE(t.Szabad(hely)) << e.nev << ", entry " << k;
          ASSERT_EQ(t.Szam(hely), k) << e.nev;
        }
      }
    }
    EXPECT_EQ(ujra, 0u) << e.nev << ": grew after room for every entry was made";
    EXPECT_EQ(t.Meret(), e.db) << e.nev;
    // One more grows it, and every entry is still there.
    const auto tobb = static_cast<std::uint32_t>(e.db);
    const std::size_t szabad =
        t.Hely(e.hash(tobb), [tobb](std::uint32_t masik) { return masik == tobb; });
    ASSERT_TRUE(t.Szabad(szabad)) << e.nev;
    t.Betesz(szabad, e.hash(tobb), hasit);
    for (std::uint32_t k = 0; k <= tobb; ++k) {
      const std::size_t hely = t.Hely(e.hash(k), [k](std::uint32_t masik) { return masik == k; });
      ASSERT_FALSE(t.Szabad(hely)) << e.nev << " after growing, entry " << k;
      ASSERT_EQ(t.Szam(hely), k) << e.nev << " after growing";
    }
  }
}

// The names of a long line numbered with room made from its commas, as the
// reading does, against a map: many new names, names repeated (the commas
// then count a name many times, and the room is only a bound), names held
// before the room was made, and names that differ in one byte only.
TEST(NevtarTest, RoomFromCommasNumbersAsAMap) {
  struct Eset {
    const char* nev;
    std::vector<std::string> elotte;  // numbered before the room is made
    std::vector<std::string> sor;     // the line's names
  };
  std::vector<Eset> esetek;
  {
    Eset e{"a line of many new names", {}, {}};
    for (int i = 0; i < 70000; ++i) e.sor.push_back("n" + std::to_string(i));
    esetek.push_back(e);
  }
  {
    Eset e{"names repeated", {}, {}};
    for (int i = 0; i < 50000; ++i) e.sor.push_back("r" + std::to_string(i % 97));
    esetek.push_back(e);
  }
  {
    Eset e{"names held before", {}, {}};
    for (int i = 0; i < 3000; ++i) e.elotte.push_back("h" + std::to_string(i));
    for (int i = 0; i < 20000; ++i) e.sor.push_back("h" + std::to_string(i % 6000));
    esetek.push_back(e);
  }
  {
    Eset e{"names one byte apart", {}, {}};
    for (int i = 0; i < 30000; ++i) {
      std::string nev(3, '\0');
      nev[i % 3] = static_cast<char>(i % 251);
      nev[(i + 1) % 3] = static_cast<char>(i / 251 % 251);
      e.sor.push_back(nev);
    }
    esetek.push_back(e);
  }
  for (const Eset& e : esetek) {
    Nevtar tar(HasitoKulcs{21, 22});
    std::map<std::string, std::int32_t> modell;
    const auto szam = [&modell](const std::string& nev) {
      return modell.emplace(nev, static_cast<std::int32_t>(modell.size())).first->second;
    };
    for (const std::string& nev : e.elotte) ASSERT_EQ(tar.Felvesz(nev), szam(nev)) << e.nev;
    tar.Foglal(e.sor.size(), std::size_t{1} << 30);
    std::vector<std::string_view> nevek(e.sor.begin(), e.sor.end());
    for (std::size_t eleje = 0; eleje < nevek.size(); eleje += 4096) {
      const std::size_t db = std::min<std::size_t>(4096, nevek.size() - eleje);
      std::vector<std::int32_t> szamok(db);
      tar.FelveszMind(nevek.data() + eleje, db, szamok.data());
      for (std::size_t i = 0; i < db; ++i) {
        ASSERT_EQ(szamok[i], szam(e.sor[eleje + i])) << e.nev << ", name " << eleje + i;
      }
    }
    ASSERT_EQ(tar.Meret(), modell.size()) << e.nev;
    for (const auto& [nev, k] : modell) {
      ASSERT_EQ(tar.Keres(nev), k) << e.nev;
      ASSERT_EQ(tar[k], nev) << e.nev;
    }
    tar.Elenged();  // built again, at its exact size, by the next look-up
    for (const auto& [nev, k] : modell) ASSERT_EQ(tar.Felvesz(nev), k) << e.nev << " rebuilt";
  }
}

// Room asked for beyond the bound in bytes is not made; under it, the names
// number as before.
TEST(NevtarTest, RoomAheadKeepsNumbers) {
  Nevtar tar(HasitoKulcs{7, 8});
  EXPECT_EQ(tar.Felvesz("a"), 0);
  tar.Foglal(std::size_t{1} << 40, 1 << 20);  // would take terabytes: refused
  tar.Foglal(5000, std::size_t{1} << 20);
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(tar.Felvesz("n" + std::to_string(i)), i + 1);
  EXPECT_EQ(tar.Felvesz("a"), 0);
  EXPECT_EQ(tar.Keres("n4999"), 5000);
}

// A table whose growing runs out of memory is left for its owner to build
// again: afterwards every name has one number, the one whose adding failed
// too, whichever allocation failed.
TEST(NevtarTest, GrowthOutOfMemoryKeepsEveryName) {
  for (long k = 0; k < 6; ++k) {
    Nevtar tar(HasitoKulcs{9, 10});
    for (int i = 0; i < 12; ++i) ASSERT_EQ(tar.Felvesz("n" + std::to_string(i)), i);
    const std::string tizenharmadik = "n12";  // its adding grows the table
    bool elfogyott = false;
    {
      Hiany hiany(k);
      try {
        tar.Felvesz(tizenharmadik);
      } catch (const std::bad_alloc&) {
        elfogyott = true;
      }
    }
    for (int i = 0; i < 13; ++i) {
      EXPECT_EQ(tar.Felvesz("n" + std::to_string(i)), i)
          << "allocation " << k << (elfogyott ? " failed" : " did not fail");
    }
    EXPECT_EQ(tar.Meret(), 13u) << "allocation " << k;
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

// Sequences of one element are answered by the element once met: negative
// elements, elements far past what the table holds, one element met twice
// in its first batch, and tables freed (Elenged) or emptied (Urit) between
// batches all get the numbers of a model, mixed with longer sequences.
TEST(SorozattarTest, SingleElementsKeepTheTablesNumbers) {
  struct Eset {
    const char* leiras;
    std::vector<std::int32_t> egyesek;  // the elements single sequences are drawn from
    bool elenged;                       // Elenged after every batch
    bool urit;                          // Urit (the model too) after every batch
  };
  const Eset esetek[] = {
      {"small elements", {0, 1, 2, 3, 7, 40}, false, false},
      {"negative elements", {-1, -2, INT32_MIN, 0, 5}, false, false},
      {"past the reach", {4095, 4096, 4097, 100000, INT32_MAX, 1}, false, false},
      {"freed between batches", {0, 3, 9, 5000}, true, false},
      {"emptied between batches", {0, 1, 2, 3}, false, true},
  };
  for (const Eset& e : esetek) {
    std::mt19937 gen(11);
    Sorozattar tar(HasitoKulcs{1, 2});
    std::map<std::vector<std::int32_t>, std::uint32_t> modell;
    for (const std::size_t db : {1, 2, 5, 64, 700, 3000}) {
      std::vector<std::int32_t> elemek;
      std::vector<std::size_t> hatar = {0};
      for (std::size_t i = 0; i < db; ++i) {
        const std::uint32_t n = gen() % 3 == 0 ? gen() % 3 : 1;
        for (std::uint32_t j = 0; j < n; ++j) elemek.push_back(e.egyesek[gen() % e.egyesek.size()]);
        hatar.push_back(elemek.size());
      }
      std::vector<std::uint32_t> szamok(db);
      tar.FelveszMind(elemek.data(), hatar.data(), db, szamok.data());
      for (std::size_t i = 0; i < db; ++i) {
        const std::vector<std::int32_t> v(
            elemek.begin() + static_cast<std::ptrdiff_t>(hatar[i]),
            elemek.begin() + static_cast<std::ptrdiff_t>(hatar[i + 1]));
        const auto it = modell.emplace(v, static_cast<std::uint32_t>(modell.size())).first;
        ASSERT_EQ(szamok[i], it->second) << e.leiras << ", batch of " << db << ", sequence " << i;
      }
      ASSERT_EQ(tar.Meret(), modell.size()) << e.leiras;
      if (e.elenged) tar.Elenged();
      if (e.urit) {
        tar.Urit();
        modell.clear();
      }
    }
  }
}

// Two sequences that differ in one place but share their hash's tag and
// home slot are compared element by element: they keep numbers of their own,
// by both ways of looking up, whatever their length (short ones are compared
// in place, long ones with memcmp) and wherever they differ. The pair is
// found by a search over the differing element under the table's key: the
// tag (upper 32 bits) and the home slot among the first 16 (the top 4 bits
// of the lower half) agree for about one in 2^36 pairs.
TEST(SorozattarTest, SharedTagsKeepSequencesApart) {
  struct Eset {
    std::size_t hossz;
    std::size_t hol;  // the place where the two differ
  };
  const Eset esetek[] = {{1, 0}, {2, 1}, {4, 0}, {4, 3}, {9, 0}, {9, 8}};
  const HasitoKulcs kulcs{0x243f6a8885a308d3ULL, 0x13198a2e03707344ULL};
  for (const Eset& e : esetek) {
    std::vector<std::int32_t> a(e.hossz), b;
    for (std::size_t i = 0; i < e.hossz; ++i) a[i] = static_cast<std::int32_t>(3 * i + 1);
    std::unordered_map<std::uint64_t, std::int32_t> latott;
    latott.reserve(std::size_t{1} << 20);
    for (std::int32_t x = 0; b.empty(); ++x) {
      ASSERT_LT(x, 1 << 24) << "no shared tag found, length " << e.hossz;
      a[e.hol] = x;
      const std::uint64_t h = SipHash<1, 3>(a.data(), a.size() * sizeof(std::int32_t), kulcs);
      const std::uint64_t jegy = (h & ~std::uint64_t{0} << 32) | (((h & 0xffffffffu) * 16) >> 32);
      const auto [it, uj] = latott.emplace(jegy, x);
      if (uj) continue;
      b = a;
      a[e.hol] = it->second;
    }
    const std::string eset = "length " + std::to_string(e.hossz) + ", differing at " +
                             std::to_string(e.hol) + " (" + std::to_string(a[e.hol]) + " and " +
                             std::to_string(b[e.hol]) + ")";
    Sorozattar egyenkent(kulcs);
    EXPECT_EQ(egyenkent.Felvesz(a.data(), a.size()), 0u) << eset;
    EXPECT_EQ(egyenkent.Felvesz(b.data(), b.size()), 1u) << eset;
    EXPECT_EQ(egyenkent.Felvesz(a.data(), a.size()), 0u) << eset;
    ASSERT_EQ(egyenkent.Meret(), 2u) << eset;
    EXPECT_EQ(std::vector<std::int32_t>(egyenkent[1].begin(), egyenkent[1].end()), b) << eset;
    // In one batch: b, a, b, with a third sequence, the empty one.
    std::vector<std::int32_t> elemek(b);
    elemek.insert(elemek.end(), a.begin(), a.end());
    elemek.insert(elemek.end(), b.begin(), b.end());
    const std::size_t n = e.hossz;
    const std::size_t hatar[] = {0, n, 2 * n, 3 * n, 3 * n};
    std::uint32_t szamok[4] = {};
    Sorozattar kotegben(kulcs);
    kotegben.FelveszMind(elemek.data(), hatar, 4, szamok);
    EXPECT_EQ(szamok[0], 0u) << eset;
    EXPECT_EQ(szamok[1], 1u) << eset;
    EXPECT_EQ(szamok[2], 0u) << eset;
    EXPECT_EQ(szamok[3], 2u) << eset;
  }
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

// Short names looked up many at a time are answered partly from the recent
// names: names that differ only in a trailing NUL, in one inner byte or in
// the ninth byte, and runs that revisit the same few names, all get the
// numbers of single look-ups in a model, in batches of every size.
TEST(NevtarTest, RecentNamesKeepEveryNameApart) {
  struct Eset {
    const char* leiras;
    std::vector<std::string> abc;  // the bytes names are made of
    std::size_t leghosszabb;       // names of 0..leghosszabb bytes
    std::size_t kulonbozo;         // at most this many distinct names
  };
  const Eset esetek[] = {
      {"NUL and one letter, 0..9 bytes", {std::string(1, '\0'), "A"}, 9, 1000000},
      {"two letters, 8 and 9 bytes mostly", {"a", "b"}, 9, 300},
      {"every byte, 1..3 bytes", {}, 3, 50},
      {"every byte, 4..8 bytes, many names", {}, 8, 100000},
  };
  for (const Eset& e : esetek) {
    std::mt19937 gen(17);
    std::vector<std::string> keszlet;  // the distinct names drawn from
    for (std::size_t i = 0; i < std::min<std::size_t>(e.kulonbozo, 5000); ++i) {
      std::string nev(gen() % (e.leghosszabb + 1), '\0');
      for (char& c : nev) {
        c = e.abc.empty() ? static_cast<char>(gen() % 256) : e.abc[gen() % e.abc.size()][0];
      }
      keszlet.push_back(nev);
    }
    std::vector<std::string> nevek(30000);
    for (std::string& nev : nevek) nev = keszlet[gen() % keszlet.size()];
    Nevtar tar(HasitoKulcs{5, 6});
    std::map<std::string, std::int32_t> modell;
    std::size_t kesz = 0;
    for (const std::size_t db : {1, 2, 7, 64, 4096, 30000}) {
      const std::size_t n = std::min(db, nevek.size() - kesz);
      std::vector<std::string_view> nezetek(nevek.begin() + static_cast<std::ptrdiff_t>(kesz),
                                            nevek.begin() + static_cast<std::ptrdiff_t>(kesz + n));
      std::vector<std::int32_t> szamok(n);
      tar.FelveszMind(nezetek.data(), n, szamok.data());
      for (std::size_t i = 0; i < n; ++i) {
        const std::string& nev = nevek[kesz + i];
        const auto it = modell.emplace(nev, static_cast<std::int32_t>(modell.size())).first;
        ASSERT_EQ(szamok[i], it->second)
            << e.leiras << ", name " << kesz + i << " of " << nev.size() << " bytes";
      }
      kesz += n;
    }
    ASSERT_EQ(tar.Meret(), modell.size()) << e.leiras;
    for (const auto& [nev, szam] : modell) ASSERT_EQ(tar[szam], nev) << e.leiras;
  }
}

}  // namespace
