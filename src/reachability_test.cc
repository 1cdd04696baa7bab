#include "reachability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "testing.h"

namespace {

using Graf = std::vector<std::vector<std::uint32_t>>;

Szomszedsag<std::int32_t> Elek(const Graf& el) {
  return Szomszedsag<std::int32_t>::Epit(el.size(), [&](auto tesz) {
    for (std::size_t v = 0; v < el.size(); ++v) {
      for (std::uint32_t w : el[v]) tesz(v, static_cast<std::int32_t>(w));
    }
  });
}

// The node numbers shuffled, so that no shape relies on the order in which
// it was made.
Graf Kever(const Graf& el, std::mt19937& gen) {
  std::vector<std::uint32_t> uj(el.size());
  for (std::uint32_t v = 0; v < uj.size(); ++v) uj[v] = v;
  std::shuffle(uj.begin(), uj.end(), gen);
  Graf ki(el.size());
  for (std::size_t v = 0; v < el.size(); ++v) {
    for (std::uint32_t w : el[v]) ki[uj[v]].push_back(uj[w]);
  }
  return ki;
}

// Anything goes: cycles, loops, repeated edges.
Graf Veletlen(std::mt19937& gen) {
  const std::size_t n = 1 + gen() % 30;
  Graf el(n);
  for (std::size_t i = gen() % (3 * n); i > 0; --i) el[gen() % n].push_back(gen() % n);
  return el;
}

// Clusters of 1 to 5 nodes, each a cycle, each leading to the next and
// now and then up to three on: the reach of a node is everything from its
// cluster to the last.
Graf Lanc(std::mt19937& gen) {
  Graf el;
  std::vector<std::uint32_t> eleje;
  const std::size_t db = 1 + gen() % 12;
  for (std::size_t k = 0; k < db; ++k) {
    eleje.push_back(static_cast<std::uint32_t>(el.size()));
    const std::size_t m = 1 + gen() % 5;
    for (std::size_t i = 0; i < m; ++i) el.emplace_back();
    for (std::size_t i = 0; m > 1 && i < m; ++i) {
      el[eleje[k] + i].push_back(eleje[k] + static_cast<std::uint32_t>((i + 1) % m));
    }
  }
  eleje.push_back(static_cast<std::uint32_t>(el.size()));
  auto tag = [&](std::size_t k) {
    return eleje[k] + static_cast<std::uint32_t>(gen() % (eleje[k + 1] - eleje[k]));
  };
  for (std::size_t k = 0; k + 1 < db; ++k) {
    el[tag(k)].push_back(tag(k + 1));
    if (gen() % 2 == 0) {
      const std::size_t cel = std::min(db - 1, k + 1 + gen() % 3);
      el[tag(k)].push_back(tag(cel));
    }
  }
  return el;
}

// An ER model: table i has a key and 1 to 3 columns, and refers to up to
// three tables before it (its key leads to theirs): keys share forerunners.
Graf Er(std::mt19937& gen) {
  const std::size_t tablak = 1 + gen() % 10;
  Graf el;
  std::vector<std::uint32_t> kulcs;
  for (std::size_t t = 0; t < tablak; ++t) {
    kulcs.push_back(static_cast<std::uint32_t>(el.size()));
    el.emplace_back();
    for (std::size_t c = 1 + gen() % 3; c > 0; --c) {
      el[kulcs[t]].push_back(static_cast<std::uint32_t>(el.size()));
      el.emplace_back();
    }
    for (std::size_t r = t == 0 ? 0 : gen() % 4; r > 0; --r) {
      el[kulcs[t]].push_back(kulcs[gen() % t]);
    }
  }
  return el;
}

// The ranges and the search never claim a path that is not there; the
// search with no budget finds every one that is, from one start node and
// from several; on a chain of clusters one range per node shows the whole
// reach. Small epochs, so that the marks are cleared often.
TEST(ElerhetosegTest, AgainstTheWalk) {
  struct Alak {
    const char* nev;
    Graf (*epit)(std::mt19937&);
    bool lancos;  // one range shows all
  };
  const Alak alakok[] = {
      {"random", Veletlen, false},
      {"chain of clusters", Lanc, true},
      {"er", Er, false},
  };
  std::mt19937 gen(11);
  for (const Alak& alak : alakok) {
    for (int kor = 0; kor < 200; ++kor) {
      const Graf el = Kever(alak.epit(gen), gen);
      const std::vector<std::vector<bool>> eler = ElerLassan(el);
      const std::size_t n = el.size();
      for (std::size_t k : {1, 2, 4}) {
        Elerhetoseg e(Elek(el), 3);
        // The search first without the ranges, then with them.
        for (std::size_t a = 0; a < n; ++a) {
          for (std::size_t b = 0; b < n; ++b) {
            const auto ai = static_cast<std::int32_t>(a);
            ASSERT_EQ(e.Keres(Szelet<std::int32_t>(&ai, 1), static_cast<std::int32_t>(b), SIZE_MAX),
                      eler[a][b])
                << alak.nev << " round " << kor << " no ranges: " << a << " -> " << b;
          }
        }
        e.Tartomanyoz(k);
        ASSERT_EQ(e.Meret(), n);
        for (std::size_t a = 0; a < n; ++a) {
          for (std::size_t b = 0; b < n; ++b) {
            const auto ai = static_cast<std::int32_t>(a);
            const auto bi = static_cast<std::int32_t>(b);
            const bool ranges = e.Eleri(ai, bi);
            ASSERT_TRUE(!ranges || eler[a][b])
                << alak.nev << " round " << kor << " k " << k << ": " << a << " -> " << b;
            if (alak.lancos) {
              ASSERT_EQ(ranges, eler[a][b])
                  << alak.nev << " round " << kor << " k " << k << ": " << a << " -> " << b;
            }
            ASSERT_EQ(e.Keres(Szelet<std::int32_t>(&ai, 1), bi, SIZE_MAX), eler[a][b])
                << alak.nev << " round " << kor << " k " << k << ": " << a << " -> " << b;
            ASSERT_TRUE(!e.Keres(Szelet<std::int32_t>(&ai, 1), bi, 2) || eler[a][b])
                << alak.nev << " round " << kor << " k " << k << ": " << a << " -> " << b;
          }
        }
        // Several start nodes: reached from any of them.
        const std::int32_t ketto[] = {static_cast<std::int32_t>(gen() % n),
                                      static_cast<std::int32_t>(gen() % n)};
        for (std::size_t b = 0; b < n; ++b) {
          const bool vart = eler[static_cast<std::size_t>(ketto[0])][b] ||
                            eler[static_cast<std::size_t>(ketto[1])][b];
          ASSERT_EQ(e.Keres(Szelet<std::int32_t>(ketto, 2), static_cast<std::int32_t>(b), SIZE_MAX),
                    vart)
              << alak.nev << " round " << kor << " k " << k << ": {" << ketto[0] << ", " << ketto[1]
              << "} -> " << b;
        }
      }
    }
  }
}

// Ranges apart: a node reaching two stretches searched from other roots
// first keeps a range for each while k allows; with k = 1 it keeps only its
// own, and says no (never a wrong yes) for the rest.
TEST(ElerhetosegTest, RangesKept) {
  // 0 -> 1, 2 -> 3 are searched first (roots 0 and 2); 4 -> 1 and 4 -> 3.
  const Graf el = {{1}, {}, {3}, {}, {1, 3}};
  Elerhetoseg egy(Elek(el));
  Elerhetoseg ketto(Elek(el));
  Elerhetoseg harom(Elek(el));
  egy.Tartomanyoz(1);
  ketto.Tartomanyoz(2);
  harom.Tartomanyoz(3);
  EXPECT_TRUE(harom.Eleri(4, 1));
  EXPECT_TRUE(harom.Eleri(4, 3));
  EXPECT_TRUE(ketto.Eleri(4, 1) || ketto.Eleri(4, 3));
  EXPECT_FALSE(egy.Eleri(4, 1) && egy.Eleri(4, 3));
  for (const Elerhetoseg* e : {&egy, &ketto, &harom}) {
    EXPECT_TRUE(e->Eleri(4, 4));
    EXPECT_FALSE(e->Eleri(1, 4));
    EXPECT_FALSE(e->Eleri(0, 3));
  }
}

}  // namespace
